// The pages the program builds for the bulletin strip and the notice window.
#include <gtest/gtest.h>

#include "client/platform/bulletin_strip.h"
#include "client/shell/main/bulletin_pages.h"
#include "client/shell/notices/notice_page.h"

namespace marlo {
namespace {

TEST(BulletinPages, MarqueeAroundTheBulletin) {
  const QString page = BulletinPage(QStringLiteral("今晚系统维护"));
  EXPECT_TRUE(page.startsWith("<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"));
  EXPECT_TRUE(page.contains("<marquee behavior=\"scroll\"  loop=\"-1\" direction=up width=100% height=100% "
                            "onMouseOver=this.stop() onMouseOut=this.start() scrollamount=2>"));
  EXPECT_TRUE(page.endsWith("<strong>今晚系统维护</strong></font> </div></marquee></body></html>"));
  // The strip scrolls what is inside the marquee.
  EXPECT_TRUE(ui::MarqueeContent(page).contains("今晚系统维护"));
  EXPECT_TRUE(EmptyBulletinPage().contains("bgcolor=#D4D0C8> </body></html>"));
  EXPECT_EQ(CleanBulletin(QStringLiteral("第一行\r\n第二行\r")), QStringLiteral("第一行 \n第二行 "));
}

TEST(NoticePage, PlainTextUnderARedTitleAPageAsItIs) {
  EXPECT_EQ(NoticePage(QStringLiteral("公告"), QStringLiteral("明天休息")),
            QStringLiteral("<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                           "<title></title></head><body><div align=\"center\"><align=\"center\"><b>"
                           "<font size=\"5\" color=\"#FF0000\">公告</font></div></b><hr color=\"#FF0000\">明天休息"
                           "</body>"));
  const QString page = QStringLiteral("<html><body>自带页面</body></html>");
  EXPECT_EQ(NoticePage(QStringLiteral("公告"), page), page);
  // Only the exact lower-case tag counts as a page of its own.
  EXPECT_TRUE(NoticePage(QStringLiteral("公告"), QStringLiteral("<HTML>x")).contains("#FF0000"));
}

}  // namespace
}  // namespace marlo
