/*
 * Produces the HTML of the bulletin strip: a blank grey page and a page that scrolls one bulletin.
 * It also normalises a bulletin so the window can tell whether it is new.
 */
#include "client/shell/main/bulletin_pages.h"

namespace marlo {

QString EmptyBulletinPage() {
  return QStringLiteral(
      "<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><title></title></head>"
      "<body style=\"border:none; overflow:hidden\" topmargin=0 leftmargin =0  rightmargin =0 bottommargin =0 "
      "bgcolor=#D4D0C8> </body></html>");
}

QString BulletinPage(const QString& bulletin) {
  // The bulletin goes in as it is, between the strong tags and in red. The marquee loops without
  // end, moving two pixels a step.
  return QStringLiteral(
             "<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><title></title>"
             "</head><body style=\"border:none; overflow:hidden\" topmargin=0 leftmargin =0 rightmargin =0 "
             "bottommargin =0><marquee behavior=\"scroll\"  loop=\"-1\" direction=up width=100% height=100% "
             "onMouseOver=this.stop() onMouseOut=this.start() scrollamount=2><div style=\"vertical-align:middle;"
             "color:#FFFFFF\" ><font  color =red size=3><strong>") +
         bulletin + QStringLiteral("</strong></font> </div></marquee></body></html>");
}

QString CleanBulletin(const QString& text) {
  QString clean = text;
  // Line feeds stay; only carriage returns are replaced.
  clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return clean;
}

}  // namespace marlo
