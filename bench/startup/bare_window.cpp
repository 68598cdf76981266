// The yardstick of the start-up benchmark: a Qt application with one plain
// window, reporting the moment it is shown the same way marlo does.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(420, 330);
  window.setWindowTitle(QStringLiteral("bare"));
  window.show();
  QTimer::singleShot(0, [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    ::_exit(0);
  });
  return app.exec();
}
