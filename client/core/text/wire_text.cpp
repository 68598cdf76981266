/*
 * Checks typed texts in order and builds the refusal message that names the first field GBK cannot
 * hold.
 */
#include "client/core/text/wire_text.h"

#include "common/gbk.h"

namespace marlo {

QString UnreadableTextMessage(const QString& field) { return field + QStringLiteral("含有无法识别的字符！"); }

std::optional<QString> UnreadableText(std::initializer_list<TypedText> texts) {
  for (const TypedText& t : texts)
    if (!ToGbk(t.text.toStdString())) return UnreadableTextMessage(t.field);
  return std::nullopt;
}

}  // namespace marlo
