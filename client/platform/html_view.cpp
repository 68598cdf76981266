/*
 * Forwards a page to QTextBrowser::setHtml and does nothing for a null browser.
 */
#include "client/platform/html_view.h"

#include <QTextBrowser>

namespace marlo::ui {

void LoadHtml(QTextBrowser* browser, const QString& html) {
  if (browser == nullptr) return;
  browser->setHtml(html);
}

}  // namespace marlo::ui
