// The yardstick of the start-up benchmark: a Qt application with one plain
// window, reporting the moment it is shown the same way marlo does. With
// "--text" the window holds one line of Chinese text, so the figure includes
// what any window with text pays first: the font configuration and the CJK
// font.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication app(argc, argv);
  QWidget window;
  if (withText) (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("系统登入")));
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
