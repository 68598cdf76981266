// calder, the updater: started by the login window when the operator agrees to
// an update, it installs the version UpdateTime.ini lists and starts the
// program again (the new version, or the old one when the update failed).
//
//   calder [--dir FOLDER] [--port N] [--no-window] [--no-restart]
//
// FOLDER is the program's directory (default: calder's own), N the update
// server's port (default 8695). Exit status 0 when the new version is in place.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <thread>

#include "calder/install/installer.h"
#include "calder/window/progress_window.h"
#include "client/core/settings/server_trust.h"
#include "client/core/workers/hand_over.h"

namespace {

using marlo::calder::InstallProgress;
using marlo::calder::Installer;
using marlo::calder::InstallerOptions;

struct Arguments {
  InstallerOptions options;
  bool window = true;
  bool restart = true;
};

bool ParseArguments(const QStringList& args, Arguments* out) {
  QCommandLineParser parser;
  parser.addOptions({{"dir", "The program's directory.", "folder"},
                     {"port", "The update server's port.", "port"},
                     {"no-window", "Report on the standard error instead of a window."},
                     {"no-restart", "Do not start the program afterwards."}});
  if (!parser.parse(args)) {
    std::fprintf(stderr, "calder: %s\n", qPrintable(parser.errorText()));
    return false;
  }
  out->options.programDir = QDir(parser.isSet("dir") ? parser.value("dir") : QCoreApplication::applicationDirPath())
                                .absolutePath()
                                .toStdString();
  if (parser.isSet("port")) {
    bool ok = false;
    out->options.port = parser.value("port").toInt(&ok);
    if (!ok || out->options.port <= 0 || out->options.port > 65535) {
      std::fprintf(stderr, "calder: --port needs a port number 1-65535\n");
      return false;
    }
  }
  out->window = !parser.isSet("no-window");
  out->restart = !parser.isSet("no-restart");
  return true;
}

// The run on its own thread, its progress and result shown in the window.
bool RunInWindow(InstallerOptions options, std::string* error) {
  marlo::calder::ProgressWindow window;
  Installer installer(std::move(options), [&window](const InstallProgress& p) {
    marlo::PostTo(&window, [&window, p] { window.showProgress(p); });
  });
  bool ok = false;
  window.show();
  // A plain thread: joining it orders its result before the reads below in
  // a way a race detector sees too.
  std::thread worker([&] {
    ok = installer.run(error);
    const QString text = QString::fromStdString(*error);
    marlo::PostTo(&window, [&window, ok, text] { window.showResult(ok, text); });
  });
  window.exec();
  // Closed before the end: give up before the swap, then wait for the run.
  installer.cancel();
  worker.join();
  return ok;
}

bool RunWithoutWindow(InstallerOptions options, std::string* error) {
  Installer installer(std::move(options), [](const InstallProgress& p) {
    std::fprintf(stderr, "calder: %d/%d %s %llu/%llu\n", p.file, p.files, p.name.c_str(),
                 static_cast<unsigned long long>(p.bytes), static_cast<unsigned long long>(p.totalBytes));
  });
  return installer.run(error);
}

}  // namespace

int main(int argc, char** argv) {
  bool window = true;
  for (int i = 1; i < argc; ++i) window = window && QByteArray(argv[i]) != "--no-window";
  std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
  Arguments args;
  if (!ParseArguments(QCoreApplication::arguments(), &args)) return 2;

  // The update server is verified as the program verifies its server.
  marlo::ApplyServerTrust(args.options.programDir);
  std::string error;
  const bool ok = args.window ? RunInWindow(args.options, &error) : RunWithoutWindow(args.options, &error);
  if (!ok) std::fprintf(stderr, "calder: %s\n", error.c_str());
  if (args.restart) {
    const QString dir = QString::fromStdString(args.options.programDir);
    QProcess::startDetached(QDir(dir).filePath("marlo"), {}, dir);
  }
  return ok ? 0 : 1;
}
