/*
 * Builds the HTML for the notice window: text already containing "<html>" is returned as it is,
 * and any other text is placed in a page under the caption.
 */
#include "client/shell/notices/notice_page.h"

namespace marlo {

QString NoticePage(const QString& caption, const QString& text) {
  // A plain, case-sensitive substring test, so text with "<HTML>" still gets wrapped.
  if (text.contains(QLatin1String("<html>"))) return text;
  return QStringLiteral(
             "<html><head ><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><title></title>"
             "</head><body><div align=\"center\"><align=\"center\"><b><font size=\"5\" color=\"#FF0000\">") +
         caption + QStringLiteral("</font></div></b><hr color=\"#FF0000\">") + text + QStringLiteral("</body>");
}

}  // namespace marlo
