/*
 * Checks how the client's settings file is read and written: the login reader's defaults when the
 * file is missing, the one key table both readers share, how the settings window's own defaults
 * reach the file on OK and are then seen by the next login read, how malformed values fall back,
 * and that single-key writers leave every other line as it was.
 */
#include "client/core/settings/cliset.h"

#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;

TEST(CliSet, MissingFileGivesTheLoginDefaults) {
  TempDir dir;
  // The IniFile is built on a path that does not exist yet; reading through it must not create the
  // file, as the last check confirms.
  IniFile ini(CliSetPath(dir.path()));
  ClientState s;
  ReadLoginSettings(ini, s);
  EXPECT_EQ(s.ServerAdress, "127.0.0.1");
  EXPECT_EQ(s.Port, 8699);
  EXPECT_EQ(s.MesPort, 8799);
  EXPECT_EQ(s.ReadTimeOut, 60);
  EXPECT_EQ(s.PayItemName, "预存话费");
  EXPECT_EQ(s.ServerType, 1);
  EXPECT_FALSE(s.IsNeedPrint);
  EXPECT_TRUE(s.IsNeedVoice);
  EXPECT_FALSE(s.AutoFind);
  EXPECT_EQ(s.UserType, 0);
  EXPECT_TRUE(s.ServerAdressList.empty());
  EXPECT_TRUE(s.FenIP.empty());
  // TBJGTime is read as text, so its default compares as the string "10", not a number.
  EXPECT_EQ(ReadMarketSettings(ini).TBJGTime, "10");
  // Nothing was written by reading.
  EXPECT_FALSE(std::filesystem::exists(CliSetPath(dir.path())));
}

TEST(CliSet, EveryKeyIsInTheTableOnce) {
  // Looking each key up by its own name must return that very table entry, so a name listed twice
  // would resolve to its first entry and fail for the second.
  for (const SettingKey& k : CliSetKeys()) EXPECT_EQ(FindCliSetKey(k.name), &k) << k.name;
  // Only two keys differ between the readers.
  std::vector<std::string> differing;
  for (const SettingKey& k : CliSetKeys())
    if (k.loginDefault != k.windowDefault) differing.push_back(k.name);
  // The list is built by walking the table, so the expected order is the table's order.
  EXPECT_EQ(differing, (std::vector<std::string>{"Port", "IsNeedPrint"}));
}

// The settings window shows 5877 and a ticked box for missing keys and writes
// them on OK, so the next start connects to 5877 and asks to print.
TEST(CliSet, SettingsWindowDefaultsTakeOverAfterOk) {
  TempDir dir;
  IniFile ini(CliSetPath(dir.path()));
  ClientState s;
  ReadLoginSettings(ini, s);
  ASSERT_EQ(s.Port, 8699);
  ASSERT_FALSE(s.IsNeedPrint);

  // Read from the same missing file, the window values use the window defaults of 5877 and
  // printing on, where the login read above gave 8699 and off.
  SettingsWindowValues shown = ReadSettingsWindowValues(ini);
  EXPECT_EQ(shown.Port, 5877);
  EXPECT_TRUE(shown.IsNeedPrint);
  EXPECT_EQ(shown.CheckNetTime, 30);
  EXPECT_EQ(shown.ServerAdress, "127.0.0.1");
  // The padding is there so the written file can show the address trimmed.
  shown.ServerAdress = "  10.1.2.3 ";
  // Port and IsNeedPrint in s keep their login values; they change only through the next
  // ReadLoginSettings, as the read into next shows.
  EXPECT_TRUE(WriteSettingsWindowValues(ini, shown, false, s));
  EXPECT_FALSE(s.IsNeedVoice);  // the only value that applies at once

  // A new file gets CRLF line ends and every window key in a fixed order, empty ones included.
  EXPECT_EQ(dir.read(kCliSetFileName),
            "[ServerSet]\r\nServerAdress=10.1.2.3\r\nAdress=\r\nPort=5877\r\nReadTimeOut=60\r\n"
            "ApplicaName=\r\nPayItemName=\xD4\xA4\xB4\xE6\xBB\xB0\xB7\xD1\r\nCheckNetTime=30\r\n"
            "BillMemo=\r\nIsNeedPrint=1\r\nIsNeedVoice=0\r\n");
  ClientState next;
  // A fresh IniFile on the same path re-reads what the writer left on disk.
  ReadLoginSettings(IniFile(CliSetPath(dir.path())), next);
  EXPECT_EQ(next.Port, 5877);
  EXPECT_TRUE(next.IsNeedPrint);
  EXPECT_EQ(next.ServerAdress, "10.1.2.3");
}

TEST(CliSet, LoginReadsListsSwitchesAndOffsets) {
  TempDir dir;
  // Written with bare LF line ends, which the reader accepts as well.
  dir.write(kCliSetFileName,
            "[ServerSet]\n"
            "ServerAdressList=a.example,,b.example,\n"
            "IsNeedVoice=2\n"   // a switch is on only at 1
            "AutoFind=1\n"
            "IsNeedPrint=yes\n" // not a number: the default
            "Port=abc\n"
            "moX3=-12\n"
            "moY7=5\n"
            "FenIP1=  10.0.0.0,10.0.0.1 \n"
            "FenIP2=   \n"
            "FenIP3=172.16.0.0,172.16.0.1\n"
            "UserType=1\n"
            "LastLoginNo=8001\n");
  ClientState s;
  ReadLoginSettings(IniFile(CliSetPath(dir.path())), s);
  // Empty items between commas are kept but a trailing comma adds none: "a.example,,b.example,"
  // gives three items.
  EXPECT_EQ(s.ServerAdressList, (std::vector<std::string>{"a.example", "", "b.example"}));
  EXPECT_FALSE(s.IsNeedVoice);
  EXPECT_TRUE(s.AutoFind);
  EXPECT_FALSE(s.IsNeedPrint);
  EXPECT_EQ(s.Port, 8699);
  // moX3 and moY7 fill index 3 and 7 of the offset arrays; indexes with no key stay 0.
  EXPECT_EQ(s.moX[3], -12);
  EXPECT_EQ(s.moY[7], 5);
  EXPECT_EQ(s.moX[0], 0);
  // FenIP values are trimmed and the blank FenIP2 is dropped, so two items come back, not three.
  EXPECT_EQ(s.FenIP, (std::vector<std::string>{"10.0.0.0,10.0.0.1", "172.16.0.0,172.16.0.1"}));
  EXPECT_EQ(s.UserType, 1);
  EXPECT_EQ(s.LastLoginNo, "8001");
}

TEST(CliSet, SingleKeyWritersTouchOnlyTheirKey) {
  TempDir dir;
  dir.write(kCliSetFileName, "[ServerSet]\nPort=9000\nTBPW=secret\n");
  IniFile ini(CliSetPath(dir.path()));
  ClientState s;
  EXPECT_TRUE(WriteAutoFind(ini, s, true));
  EXPECT_TRUE(WriteIsNeedVoice(ini, s, false));
  EXPECT_TRUE(WriteLastLoginNo(ini, "8002"));
  EXPECT_TRUE(s.AutoFind);
  // New keys are appended at the end of the section in call order with the file's LF ends, and the
  // existing lines, TBPW included, stay as they were.
  EXPECT_EQ(dir.read(kCliSetFileName),
            "[ServerSet]\nPort=9000\nTBPW=secret\nAutoFind=1\nIsNeedVoice=0\nLastLoginNo=8002\n");
  MarketSettings m = ReadMarketSettings(ini);
  EXPECT_EQ(m.TBPW, "secret");
  m.TBKeyWord = "话费";
  EXPECT_TRUE(WriteMarketSettings(ini, m));
  // A new IniFile confirms that the market write reached the file.
  EXPECT_EQ(ReadMarketSettings(IniFile(CliSetPath(dir.path()))).TBKeyWord, "话费");
}

}  // namespace
}  // namespace marlo
