// CliSet.ini, the client's settings beside the program: one table of every
// key with its default, and the readers and writers the windows use.
//
// Two keys have a different default depending on who reads them: the login
// reads a missing Port as 8699 and a missing IsNeedPrint as 0, while the
// settings window shows 5877 and a ticked box, and writes those back on OK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/core/settings/ini_file.h"

namespace marlo {

struct ClientState;

inline constexpr char kCliSetFileName[] = "CliSet.ini";
inline constexpr char kCliSetSection[] = "ServerSet";

enum class SettingType { Text, Integer };
enum class SettingsReader { Login, SettingsWindow };

struct SettingKey {
  std::string name;
  SettingType type;
  std::string loginDefault;     // also the default of every other reader
  std::string windowDefault;    // the settings window's default
};

// Every key of the file, in the order of the settings table.
const std::vector<SettingKey>& CliSetKeys();
const SettingKey* FindCliSetKey(std::string_view name);  // case-insensitive; nullptr if unknown
// The default text of a key for a reader ("" for unknown keys).
std::string CliSetDefault(std::string_view name, SettingsReader reader = SettingsReader::Login);

std::string CliSetPath(const std::string& programDir);

// Readers of single keys with the table's default.
std::string ReadSettingText(const IniFile& ini, std::string_view key,
                            SettingsReader reader = SettingsReader::Login);
int ReadSettingInt(const IniFile& ini, std::string_view key,
                   SettingsReader reader = SettingsReader::Login);
// A switch is on exactly when its value is 1.
bool ReadSettingSwitch(const IniFile& ini, std::string_view key,
                       SettingsReader reader = SettingsReader::Login);

// The login window's read when it shows: every key it uses, in its order,
// into the state fields of the same names.
void ReadLoginSettings(const IniFile& ini, ClientState& state);

// What the settings window edits.
struct SettingsWindowValues {
  std::string ServerAdress;
  std::string Adress;
  int Port = 0;
  int ReadTimeOut = 0;
  std::string ApplicaName;
  std::string PayItemName;
  int CheckNetTime = 0;
  std::string BillMemo;
  bool IsNeedPrint = false;
};
SettingsWindowValues ReadSettingsWindowValues(const IniFile& ini);
// The settings window's OK: writes its keys in order (ServerAdress trimmed),
// then IsNeedVoice, which also takes effect in the state at once. Write
// failures are ignored as the window ignores them; the result says whether all went in.
bool WriteSettingsWindowValues(IniFile& ini, const SettingsWindowValues& values,
                               bool isNeedVoice, ClientState& state);

// Single-key writers of the other windows.
bool WriteIsNeedVoice(IniFile& ini, ClientState& state, bool on);
bool WriteAutoFind(IniFile& ini, ClientState& state, bool on);
bool WriteServerAdress(IniFile& ini, std::string_view address);
bool WriteLastLoginNo(IniFile& ini, std::string_view userNo);

// The marketplace window's four texts.
struct MarketSettings {
  std::string TBJGTime, TBKeyWord, TBUserNo, TBPW;
};
MarketSettings ReadMarketSettings(const IniFile& ini);
bool WriteMarketSettings(IniFile& ini, const MarketSettings& values);

}  // namespace marlo
