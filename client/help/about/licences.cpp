/*
 * Holds the fixed list behind the about box's licence table, and the rows appear there in this
 * order.
 */
#include "client/help/about/licences.h"

namespace marlo::help {

const std::vector<ShippedLibrary>& ShippedLibraries() {
  // Built once, on the first call, and returned by reference, so the reference stays valid for the
  // rest of the run.
  static const std::vector<ShippedLibrary> libraries = {
      {"Qt 6", "窗口、网络、打印", "LGPL-3.0", "libqt6core6"},
      {"Qt WebEngine", "网页窗口", "LGPL-3.0（内含 Chromium：BSD-3-Clause 等）", "libqt6webenginecore6"},
      {"SQLite", "本地数据库", "公有领域", "libsqlite3-0"},
      {"pugixml", "记录集 XML", "MIT", "libpugixml1v5"},
      {"OpenSSL", "文件校验", "Apache-2.0", "libssl3"},
      {"libcurl", "网店与 QQ 网页访问", "curl（MIT 类）", "libcurl4"},
      {"libphonenumber", "号码归属地", "Apache-2.0", "libphonenumber8"},
      {"ICU", "文字编码", "Unicode-3.0", "libicu72"},
      {"FreeXL", "读取 Excel 表格", "MPL-1.1 / GPL-2.0+ / LGPL-2.1+ 任选", "libfreexl1"},
      {"alsa-lib", "语音播报", "LGPL-2.1+", "libasound2"},
      {"Noto Sans CJK", "中文字体", "OFL-1.1", "fonts-noto-cjk"},
  };
  return libraries;
}

}  // namespace marlo::help
