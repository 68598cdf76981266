// TabSheet6 ("QQ专区"), the QQ page of the payment window: a QQ service of
// the catalog bought in whole units for a QQ account, and the account's
// nickname from the QQ web service.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TQQPage;
}

namespace marlo {

class TAddPayForm;

class TQQPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TQQPage(TAddPayForm& frame, QWidget* parent = nullptr);
  ~TQQPage() override;
  TQQPage(const TQQPage&) = delete;
  TQQPage& operator=(const TQQPage&) = delete;
  Ui::TQQPage& ui() { return *ui_; }

 public slots:
  void btnQQClick();
  void btnQQFindClick();

 private:
  void cmbQQChange(int index);

  std::unique_ptr<Ui::TQQPage> ui_;
  TAddPayForm& frame_;
};

}  // namespace marlo
