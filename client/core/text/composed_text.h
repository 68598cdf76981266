// Texts the program composes itself (notices, worker messages, home
// locations read from the local database) on their way into a record's GBK
// fields. Such a text should always have a GBK form; one that has not is
// reported once in the log and written with '?' for each character GBK
// cannot hold, so the record still says what it can.
#pragma once

#include <QString>

#include <cstddef>

#include "common/records.h"

namespace marlo {

// The text with '?' for every character GBK has no form for.
QString GbkReadable(const QString& text);
// Logs the first composed text that needed GbkReadable (once per run).
void ReportUnreadableComposedText(const QString& text);

template <size_t N>
void SetComposedText(char (&field)[N], const QString& text) {
  if (SetText(field, text.toStdString())) return;
  ReportUnreadableComposedText(text);
  if (!SetText(field, GbkReadable(text).toStdString())) field[0] = '\0';
}

}  // namespace marlo
