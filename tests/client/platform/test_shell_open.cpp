/*
 * Tests ShellOpen and StartProgram, which open a file or start a program without waiting for it,
 * and also tests LocalIPv4List. Failures return false rather than throwing. A started program is
 * detected by the file it leaves behind, polled for with WaitUntil.
 */
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>

#include <gtest/gtest.h>

#include "../core/event_loop.h"
#include "../core/temp_dir.h"
#include "client/platform/local_ipv4.h"
#include "client/platform/shell_open.h"

namespace marlo::ui {
namespace {

TEST(ShellOpen, MissingFilesAndProgramsDoNothing) {
  test::TempDir dir;
  const QString missing = QString::fromStdString(dir.file("no-such-file.txt"));
  EXPECT_FALSE(ShellOpen(missing));
  EXPECT_FALSE(ShellOpen(QStringLiteral("file://") + missing));
  EXPECT_FALSE(ShellOpen(QStringLiteral("elp/no-such-help.exe")));  // relative: from the program's directory
  EXPECT_FALSE(ShellOpen(QStringLiteral("   ")));
  EXPECT_FALSE(StartProgram(missing));
  dir.write("not-executable.sh", "#!/bin/sh\n");
  // A file without the execute bit is refused even though it exists.
  EXPECT_FALSE(StartProgram(QString::fromStdString(dir.file("not-executable.sh"))));
}

TEST(StartProgram, RunsDetachedInItsOwnDirectoryWithArguments) {
  test::TempDir dir;
  // Writing ran.tmp and then renaming it makes ran.txt appear only once it is complete, so the
  // wait never reads a half-written file. The relative names also show that the script ran in its
  // own directory.
  dir.write("help.sh", "#!/bin/sh\necho \"$1 $2\" > ran.tmp && mv ran.tmp ran.txt\n");
  const QString script = QString::fromStdString(dir.file("help.sh"));
  QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);

  // "a b" must arrive as a single argument, so echoing $1 and $2 gives "a b c".
  ASSERT_TRUE(StartProgram(script, {QStringLiteral("a b"), QStringLiteral("c")}));
  ASSERT_TRUE(test::WaitUntil([&] { return QFile::exists(QString::fromStdString(dir.file("ran.txt"))); }));
  EXPECT_EQ(dir.read("ran.txt"), "a b c\n");

  // Opening an executable file starts it the same way.
  QFile::remove(QString::fromStdString(dir.file("ran.txt")));
  ASSERT_TRUE(ShellOpen(script));
  EXPECT_TRUE(test::WaitUntil([&] { return QFile::exists(QString::fromStdString(dir.file("ran.txt"))); }));
}

// The same addresses Qt's own interface list gives, in the same order.
TEST(LocalIPv4List, HoldsTheUpNonLoopbackIPv4AddressesOfTheInterfaces) {
  QStringList expected;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    const auto flags = nic.flags();
    // Interfaces that are down or loopback are skipped before their addresses are looked at.
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) expected << ip.toString();
    }
  }
  EXPECT_EQ(LocalIPv4List(), expected);
}

}  // namespace
}  // namespace marlo::ui
