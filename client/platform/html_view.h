// HTML the program builds itself, shown in a QTextBrowser.
#pragma once

#include <QString>

class QTextBrowser;

namespace marlo::ui {

// Puts a page into the browser. The text goes in unchanged: the pages declare
// charset=gb2312 for the old browser control, but the text is Unicode already,
// so the declaration changes nothing here. A null browser is ignored.
void LoadHtml(QTextBrowser* browser, const QString& html);

}  // namespace marlo::ui
