// The INSERT statement an entry window sends, built from what was typed.
// Text values are trimmed and written between single quotes with every
// quote doubled, so a typed quote never ends the value; numbers are written
// plainly (no thousands separators). The statement travels in GBK and must
// fit the library's statement buffer.
#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <string>

#include "client/records/side/side_entry_member.h"
#include "common/money.h"

namespace marlo {

// The longest statement the library sends whole (its buffer holds 1024
// bytes with the terminator).
constexpr size_t kMaxStatementBytes = 1023;

struct EntryValues {
  std::map<QString, QString> texts;    // line edits and memos, as typed
  std::map<QString, double> numbers;   // numeric boxes
  std::map<QString, Money> amounts;    // amount boxes; absent when the box holds no amount
  std::map<QString, int> indexes;      // lists: the chosen position, -1 none
  std::map<QString, QDateTime> times;  // by the date picker's name: its date with the time picker's time
};

struct SideStatement {
  std::string gbk;  // the statement; empty when refused
  QString error;    // why it was refused
  QString control;  // the control to correct
};

// dateDelimiter is used unless the member writes "#" around its dates.
SideStatement BuildSideStatement(const SideEntryMember& member, const EntryValues& values, int32_t accountId,
                                 const QString& dateDelimiter);

// The first check the values fail, or nullptr.
const EntryCheck* FailedCheck(const SideEntryMember& member, const EntryValues& values);

}  // namespace marlo
