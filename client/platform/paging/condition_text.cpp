/*
 * Builds condition fragments. PrefixMatch for the text it's gives " and <column> like 'it''s%'",
 * with the column name put in as given.
 */
#include "client/platform/paging/condition_text.h"

namespace marlo {

QString QuoteEscaped(const QString& text) {
  QString escaped = text;
  return escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString PrefixMatch(const QString& column, const QString& text) {
  return QStringLiteral(" and ") + column + QStringLiteral(" like '") + QuoteEscaped(text) + QStringLiteral("%'");
}

}  // namespace marlo
