// What the program sets up around its windows: the process environment
// before the application object exists, and the look and the library's
// message pump after.
#pragma once

class QApplication;

namespace marlo {

// Before the QApplication: a root process needs Chromium's sandbox off for
// the web page windows, and the web engine module, loaded later, needs
// shared OpenGL contexts from the start.
void PrepareProcess();

// After the QApplication: Qt's own texts in Chinese, one style (Fusion,
// "*" in password boxes) for every window, the breeze
// icon theme, a font with Chinese glyphs, and the message pump the library
// runs while the window thread waits for the server.
void SetUpApplication(QApplication& app);

}  // namespace marlo
