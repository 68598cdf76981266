// The operator's manual: the HTML pages shipped in elp/manual, shown in a
// window of their own, so that no browser is needed at the counter. Links
// between the pages stay in the window; outside addresses go to the browser.
#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace marlo::help {

class ManualWindow final : public QMainWindow {
  Q_OBJECT
 public:
  // Opens the page (index.html of the manual folder).
  explicit ManualWindow(const QString& page, QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace marlo::help
