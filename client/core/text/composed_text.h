// Texts the program composes itself (notices, worker messages, home
// locations read from the local database) on their way into a record's GBK
// fields. Such a text should always have a GBK form; one that has not is
// reported once in the log and written with '?' for each character GBK
// cannot hold (SetComposedText of common/records.h), so the record still
// says what it can.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

#include "common/gbk.h"
#include "common/records.h"

namespace marlo {

// Logs the first composed text that GBK could not hold whole (once per run).
void ReportUnreadableComposedText(const QString& text);

template <size_t N>
void SetComposedText(char (&field)[N], const QString& text) {
  const std::string utf8 = text.toStdString();
  if (!ToGbk(utf8)) ReportUnreadableComposedText(text);
  SetComposedText(field, std::string_view(utf8));
}

}  // namespace marlo
