/*
 * Tests the HTML display helpers used for the bulletin. LoadHtml must show the Unicode text even
 * though the page declares gb2312. MarqueeContent pulls the inner markup out of a page.
 * BulletinStrip keeps the whole page but shows only that inner content; it moves the content up 2
 * per step until it passes the top, then restarts at offset 0, and it pauses while the mouse is
 * over it.
 */
#include <QCoreApplication>
#include <QEnterEvent>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "client/platform/bulletin_strip.h"
#include "client/platform/html_view.h"

namespace marlo::ui {
namespace {

// The main window's bulletin page around one bulletin text.
QString BulletinPage(const QString& bulletin) {
  return QStringLiteral(
             "<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><title></title>"
             "</head><body style=\"border:none; overflow:hidden\" topmargin=0 leftmargin =0 rightmargin =0 "
             "bottommargin =0><marquee behavior=\"scroll\"  loop=\"-1\" direction=up width=100% height=100% "
             "onMouseOver=this.stop() onMouseOut=this.start() scrollamount=2><div style=\"vertical-align:middle;"
             "color:#FFFFFF\" ><font  color =red size=3><strong>") +
         bulletin + QStringLiteral("</strong></font> </div></marquee></body></html>");
}

// Loading a second page replaces the first, and a null browser is accepted without effect.
TEST(LoadHtml, ShowsTheUnicodeTextDespiteTheDeclaredCharset) {
  QTextBrowser browser;
  LoadHtml(&browser, BulletinPage(QStringLiteral("系统维护通知：今晚停机")));
  EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("系统维护通知：今晚停机")));
  LoadHtml(&browser, QStringLiteral("<p>第二页</p>"));
  EXPECT_EQ(browser.toPlainText(), QStringLiteral("第二页"));
  LoadHtml(nullptr, QStringLiteral("<p>x</p>"));  // ignored
}

// Tags match in any letter case. Without a marquee the body's inner part is taken, and without
// either the page is taken as it is. An unclosed marquee yields what follows its opening tag, and
// an empty marquee gives an empty string rather than falling back to the body.
TEST(MarqueeContent, TakesTheMarqueeElseTheBodyElseTheText) {
  const struct {
    QString page, content;
  } cases[] = {
      {QStringLiteral("<body><MARQUEE direction=up>a<b>b</b></Marquee></body>"), QStringLiteral("a<b>b</b>")},
      {QStringLiteral("<html><body bgcolor=red>plain</body></html>"), QStringLiteral("plain")},
      {QStringLiteral("just text"), QStringLiteral("just text")},
      {QStringLiteral("<marquee>unclosed"), QStringLiteral("unclosed")},
      {QStringLiteral("<body><marquee></marquee></body>"), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(MarqueeContent(c.page), c.content) << c.page.toStdString();
}

TEST(BulletinStrip, KeepsThePageAndScrollsItsTextUpwardPausingUnderTheMouse) {
  BulletinStrip strip;
  strip.resize(300, 40);
  EXPECT_FALSE(strip.scrolling());  // nothing to show yet

  const QString page = BulletinPage(QStringLiteral("春节期间正常营业"));
  strip.setPage(page);
  EXPECT_EQ(strip.page(), page);
  EXPECT_TRUE(strip.content().contains(QStringLiteral("春节期间正常营业")));
  EXPECT_FALSE(strip.content().contains(QStringLiteral("marquee")));
  EXPECT_TRUE(strip.scrolling());
  EXPECT_EQ(strip.offset(), 0);

  // Each step moves the content by 2, so two steps give offset 4.
  strip.step();
  strip.step();
  EXPECT_EQ(strip.offset(), 4);

  // Entering pauses the strip and stops its scrolling, and leaving resumes it.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&strip, &enter);
  EXPECT_TRUE(strip.paused());
  EXPECT_FALSE(strip.scrolling());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&strip, &leave);
  EXPECT_TRUE(strip.scrolling());

  // Gone past the top: starts again from below.
  int previous = strip.offset();
  // Steps until the offset drops, capped at 1000 steps so a strip that never wraps fails instead
  // of looping forever. The drop must land on 0 after the offset has passed the strip's 40-pixel
  // height.
  for (int i = 0; i < 1000 && strip.offset() >= previous; ++i) {
    previous = strip.offset();
    strip.step();
  }
  EXPECT_EQ(strip.offset(), 0);
  EXPECT_GT(previous, strip.height());

  // A new page starts from the bottom again.
  strip.step();
  strip.setPage(BulletinPage(QStringLiteral("新公告")));
  EXPECT_EQ(strip.offset(), 0);
  EXPECT_TRUE(strip.content().contains(QStringLiteral("新公告")));
}

}  // namespace
}  // namespace marlo::ui
