/*
 * Sets up a text browser with back, forward and contents actions wired to its history, then loads
 * the start page.
 */
#include "client/help/viewer/manual_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace marlo::help {

ManualWindow::ManualWindow(const QString& page, QWidget* parent)
    : QMainWindow(parent), browser_(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("操作手册"));
  resize(980, 720);
  browser_->setObjectName("wbManual");
  // The browser does not follow links by itself. The anchorClicked handler decides where each one
  // goes.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Relative and local-file links open in this window, and any other link is handed to the
    // desktop's default handler.
    if (url.isLocalFile() || url.isRelative()) browser_->setSource(url);
    else QDesktopServices::openUrl(url);
  });
  setCentralWidget(browser_);

  QToolBar* bar = addToolBar(QStringLiteral("导航"));
  bar->setMovable(false);
  QAction* back = bar->addAction(QStringLiteral("后退"), browser_, &QTextBrowser::backward);
  QAction* forward = bar->addAction(QStringLiteral("前进"), browser_, &QTextBrowser::forward);
  bar->addAction(QStringLiteral("目录"), browser_, &QTextBrowser::home);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

  // Loaded after the connections are made, so the history signals from the first page already
  // reach the buttons.
  browser_->setSource(QUrl::fromLocalFile(page));
}

}  // namespace marlo::help
