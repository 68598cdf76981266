// The pages of the main window's bulletin strip.
#pragma once

#include <QString>

namespace marlo {

// The blank page the strip shows until the first bulletin arrives.
QString EmptyBulletinPage();

// The page that scrolls a bulletin upward, pausing under the mouse.
QString BulletinPage(const QString& bulletin);

// A bulletin as the window keeps it: carriage returns become blanks, so a
// text that differs from the last one only in them is the same bulletin.
QString CleanBulletin(const QString& text);

}  // namespace marlo
