// The page of the notice window: a plain text gets the title in large red
// bold type over a red rule; a text that is a page of its own is shown as it is.
#pragma once

#include <QString>

namespace marlo {

QString NoticePage(const QString& caption, const QString& text);

}  // namespace marlo
