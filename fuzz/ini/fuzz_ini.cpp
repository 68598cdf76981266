// Arbitrary bytes as an INI file on disk. Every section and key that reads
// back reads the same after a write of one more key and after erasing it
// again: a write changes its own line and nothing else. A write that is
// refused says why and leaves the file as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/core/settings/ini_file.h"
#include "common/gbk.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Section names as the lines of the file spell them, in UTF-8.
std::vector<std::string> SectionNames(const std::string& gbk) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < gbk.size()) {
    size_t end = gbk.find('\n', at);
    if (end == std::string::npos) end = gbk.size();
    const std::string line = gbk.substr(at, end - at);
    const size_t open = line.find('['), close = line.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close)
      names.push_back(marlo::FromGbk(line.substr(open + 1, close - open - 1)));
    at = end + 1;
  }
  return names;
}

Values Snapshot(const marlo::IniFile& ini, const std::vector<std::string>& sections) {
  Values values;
  for (const std::string& s : sections) {
    if (!ini.sectionExists(s)) continue;
    for (const std::string& k : ini.keys(s)) {
      Check(ini.keyExists(s, k));
      values[{s, k}] = ini.readString(s, k);
      (void)ini.readInteger(s, k, 0);
    }
  }
  return values;
}

// The values but those of one key, under any spelling of its names.
Values WithoutKey(Values values, const std::string& section, const std::string& key) {
  for (auto it = values.begin(); it != values.end();)
    it = marlo::IniNamesEqual(it->first.first, section) && marlo::IniNamesEqual(it->first.second, key)
             ? values.erase(it)
             : std::next(it);
  return values;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_ini_" + std::to_string(getpid()) + ".ini";
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << input;
  }
  std::vector<std::string> sections = SectionNames(input);
  sections.push_back("Fuzz");
  marlo::IniFile ini(path);

  for (const std::string& section : {sections.front(), std::string("Fuzz")}) {
    const Values was = WithoutKey(Snapshot(ini, sections), section, "FuzzKey");
    std::string error;
    if (!ini.writeString(section, "FuzzKey", "值 1", &error)) {
      Check(!error.empty() && ReadAll(path) == input);
      continue;
    }
    ini.reload();
    Check(ini.readString(section, "FuzzKey") == "值 1");
    Check(WithoutKey(Snapshot(ini, sections), section, "FuzzKey") == was);
    Check(ini.eraseKey(section, "FuzzKey", &error));
    ini.reload();
    Check(WithoutKey(Snapshot(ini, sections), section, "FuzzKey") == was);
  }
  std::remove(path.c_str());
  return 0;
}
