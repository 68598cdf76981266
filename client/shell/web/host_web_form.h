// THostWebForm, "主页": a child window around a browser. The main window
// opens it and points it at one of the login's web addresses.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class THostWebForm;
}

namespace marlo {

class WebPage;

class THostWebForm final : public QWidget {
  Q_OBJECT
 public:
  explicit THostWebForm(QWidget* parent = nullptr);
  ~THostWebForm() override;
  THostWebForm(const THostWebForm&) = delete;
  THostWebForm& operator=(const THostWebForm&) = delete;

  // A blank page first, then the address when there is one.
  void Navigate(const QString& address);
  WebPage* browser() const { return WebBrowser1; }

 private:
  std::unique_ptr<Ui::THostWebForm> ui;
  WebPage* WebBrowser1;
};

}  // namespace marlo
