// TPhotoForm, "相片冲洗": a child window with the photo order grid; the
// service has no data yet, so the grid stays empty.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TPhotoForm;
}

namespace marlo {

class TPhotoForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TPhotoForm(QWidget* parent = nullptr);
  ~TPhotoForm() override;
  TPhotoForm(const TPhotoForm&) = delete;
  TPhotoForm& operator=(const TPhotoForm&) = delete;

 private:
  std::unique_ptr<Ui::TPhotoForm> ui;
};

}  // namespace marlo
