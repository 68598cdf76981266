// Operator texts inside the condition texts and statements the windows send.
#pragma once

#include <QString>

namespace marlo {

// Doubles every quote, so a text typed by the operator stays one string
// literal inside a condition whatever it holds.
QString QuoteEscaped(const QString& text);

// " and <column> like '<text, quoted>%'": the rows whose column starts with
// the text.
QString PrefixMatch(const QString& column, const QString& text);

}  // namespace marlo
