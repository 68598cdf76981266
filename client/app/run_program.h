// The program from start to end: the data module, the login window, the
// main window, the event loop.
#pragma once

class QApplication;

namespace marlo {

int RunProgram(QApplication& app);

}  // namespace marlo
