// TMesForm, "信息提示": the small always-on-top window that slides up into
// the bottom right corner of the desktop with each notice or message. One
// instance, owned by the main window; closing it only hides it.
#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class TMesForm;
}

namespace marlo {

class TMesForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TMesForm(QWidget* owner = nullptr);
  ~TMesForm() override;
  TMesForm(const TMesForm&) = delete;
  TMesForm& operator=(const TMesForm&) = delete;

  // Shows the notice: from just below the desktop, rising 10 pixels every
  // 10 ms until it rests 30 pixels above the desktop's bottom. A notice
  // while one is shown starts the slide again with the new page.
  void ShowNotice(const QString& title, const QString& text);

  // The page shown (as loaded), and whether the window is still rising.
  QString page() const { return page_; }
  bool sliding() const { return Timer1.isActive(); }
  // Where the slide starts and where it stops, in screen coordinates.
  int startTop() const;
  int restTop() const;

 public slots:
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::TMesForm> ui;
  QTimer Timer1;
  QString page_;
};

}  // namespace marlo
