// calder, the updater: started by the login window when the operator agrees to
// an update, it installs the version UpdateTime.ini lists and starts the
// program again (the new version, or the old one when the update failed).
//
//   calder [--dir FOLDER] [--port N] [--from-program] [--no-window] [--no-restart]
//
// FOLDER is the program's directory (default: calder's own), N the update
// server's port (default 8695). It installs only while no program of that
// directory runs: one that started it (--from-program) is given time to end,
// any other is asked to be closed. It starts the program afterwards only when
// the program started it or was closed for it. Exit status 0 when the new
// version is in place.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "calder/install/installer.h"
#include "calder/window/progress_window.h"
#include "client/core/settings/server_trust.h"
#include "client/core/workers/hand_over.h"
#include "updatekit/folder_lock.h"

namespace {

using marlo::calder::InstallProgress;
using marlo::calder::Installer;
using marlo::calder::InstallerOptions;
using marlo::updatekit::FolderHold;

// How long a program that started the updater may take to end.
constexpr auto kProgramEnding = std::chrono::seconds(15);

struct Arguments {
  InstallerOptions options;
  bool window = true;
  bool restart = true;
  bool fromProgram = false;
};

bool ParseArguments(const QStringList& args, Arguments* out) {
  QCommandLineParser parser;
  parser.addOptions({{"dir", "The program's directory.", "folder"},
                     {"port", "The update server's port.", "port"},
                     {"from-program", "Started by the program for the update: wait for it to end, start it again afterwards."},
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
  out->fromProgram = parser.isSet("from-program");
  return true;
}

// The operator closes the program and tries again, or gives up.
bool AskToCloseProgram() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("系统升级"),
                  QStringLiteral("程序正在运行，请先退出程序，再点击“重试”继续升级。"),
                  QMessageBox::Retry | QMessageBox::Cancel);
  box.button(QMessageBox::Retry)->setText(QStringLiteral("重试"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
  box.setDefaultButton(QMessageBox::Retry);
  return box.exec() == QMessageBox::Retry;
}

// The program's directory for the updater alone. *closedForUs is set when a
// running program was asked to be closed and was; *othersThere when a program
// or another updater has the directory after all.
std::unique_ptr<FolderHold> TakeFolder(const Arguments& args, bool* closedForUs, bool* othersThere,
                                       std::string* error) {
  const auto deadline = std::chrono::steady_clock::now() + (args.fromProgram ? kProgramEnding : std::chrono::seconds(0));
  for (;;) {
    FolderHold::Holder holder = FolderHold::Holder::Nobody;
    if (auto hold = FolderHold::ForUpdate(args.options.programDir, &holder)) return hold;
    if (holder == FolderHold::Holder::Updater) {
      *othersThere = true;
      *error = "另一个升级程序正在运行";
      return nullptr;
    }
    if (holder == FolderHold::Holder::Nobody) {
      *error = "无法锁定程序目录：" + args.options.programDir;
      return nullptr;
    }
    if (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    if (!args.window || !AskToCloseProgram()) {
      *othersThere = true;
      *error = "程序正在运行，请先退出程序再升级";
      return nullptr;
    }
    *closedForUs = true;
  }
}

// The run on its own thread, its progress and result shown in the window.
bool RunInWindow(InstallerOptions options, std::string* error, bool* intact) {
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
    const bool untouched = installer.intact();
    marlo::PostTo(&window, [&window, ok, text, untouched] { window.showResult(ok, text, untouched); });
  });
  window.exec();
  // Closed before the end: give up before the swap, then wait for the run.
  installer.cancel();
  worker.join();
  *intact = installer.intact();
  return ok;
}

bool RunWithoutWindow(InstallerOptions options, std::string* error, bool* intact) {
  Installer installer(std::move(options), [](const InstallProgress& p) {
    std::fprintf(stderr, "calder: %d/%d %s %llu/%llu\n", p.file, p.files, p.name.c_str(),
                 static_cast<unsigned long long>(p.bytes), static_cast<unsigned long long>(p.totalBytes));
  });
  const bool ok = installer.run(error);
  *intact = installer.intact();
  return ok;
}

// A refusal before anything was done, shown as a failed update.
void ShowRefusal(const std::string& error) {
  marlo::calder::ProgressWindow window;
  window.show();
  window.showResult(false, QString::fromStdString(error), true);
  window.exec();
}

}  // namespace

int main(int argc, char** argv) {
  bool window = true;
  for (int i = 1; i < argc; ++i) window = window && QByteArray(argv[i]) != "--no-window";
  std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
  Arguments args;
  if (!ParseArguments(QCoreApplication::arguments(), &args)) return 2;

  bool closedForUs = false, othersThere = false;
  std::string error;
  auto hold = TakeFolder(args, &closedForUs, &othersThere, &error);
  bool ok = false, intact = true;
  if (hold) {
    // The update server is verified as the program verifies its server.
    marlo::ApplyServerTrust(args.options.programDir);
    ok = args.window ? RunInWindow(args.options, &error, &intact) : RunWithoutWindow(args.options, &error, &intact);
  } else if (args.window) {
    ShowRefusal(error);
  }
  if (!ok) {
    std::fprintf(stderr, "calder: %s\n", error.c_str());
    if (!intact) std::fprintf(stderr, "calder: the installed version is not as it was; its next start undoes the rest\n");
  }
  // The program starts again when it made way for the update, and not while
  // the updater holds its directory.
  hold.reset();
  if (args.restart && (args.fromProgram || closedForUs) && !othersThere) {
    const QString dir = QString::fromStdString(args.options.programDir);
    QProcess::startDetached(QDir(dir).filePath("marlo"), {}, dir);
  }
  return ok ? 0 : 1;
}
