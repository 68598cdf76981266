// TPhoneLocalForm, "OA办公系统": a child window showing the office-system
// page of the login (OAURL).
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TPhoneLocalForm;
}

namespace marlo {

class WebPage;

class TPhoneLocalForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TPhoneLocalForm(QWidget* parent = nullptr);
  ~TPhoneLocalForm() override;
  TPhoneLocalForm(const TPhoneLocalForm&) = delete;
  TPhoneLocalForm& operator=(const TPhoneLocalForm&) = delete;

  WebPage* browser() const { return WebBrowser1; }

 public slots:
  void tbtnSelClick() {}
  void tbtnCloseClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  std::unique_ptr<Ui::TPhoneLocalForm> ui;
  WebPage* WebBrowser1;
  bool shown_ = false;
};

}  // namespace marlo
