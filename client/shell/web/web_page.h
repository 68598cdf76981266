// The browser of the web page windows: pages at outside addresses need a
// real engine (Qt WebEngine). The engine lives in a module of its own that
// is loaded the first time a page is opened, so that a counter that never
// opens one does not pay for it at start-up.
#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

namespace marlo {

class WebPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Navigates to the address. Script errors on the page never raise dialogs.
  virtual void navigate(const QUrl& url) = 0;
  // Every address navigated to, in order (about:blank included).
  const QList<QUrl>& history() const { return history_; }

 protected:
  QList<QUrl> history_;
};

// Creates the browser of a window: the web engine, or, when its module is
// missing or cannot load, a plain page that says so and names the address.
WebPage* CreateWebPage(QWidget* parent);

// Replaces the engine (tests). An empty factory restores it.
using WebPageFactory = std::function<WebPage*(QWidget* parent)>;
void SetWebPageFactory(WebPageFactory factory);

}  // namespace marlo
