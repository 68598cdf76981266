// Texts the clerk typed, on their way into a request's GBK fields.
//
// A text GBK cannot hold is refused before any question is asked, naming its
// field: "〈field〉含有无法识别的字符！". A sale never leaves with an empty field
// where the clerk typed something: a request builder that meets such a text
// anyway (WireFields::put fails) sends nothing.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

#include "common/records.h"

namespace marlo {

struct TypedText {
  QString text;
  QString field;  // the field's name as the window labels it: "缴费号码", "QQ号码"
};

// "〈field〉含有无法识别的字符！" for the first text GBK cannot hold; nothing when all can.
std::optional<QString> UnreadableText(std::initializer_list<TypedText> texts);
QString UnreadableTextMessage(const QString& field);

// Writes texts into a request's fields and remembers the first that failed.
class WireFields {
 public:
  template <size_t N>
  WireFields& put(char (&field)[N], const QString& text, const QString& name) {
    if (!SetText(field, text.toStdString()) && !refusal_) refusal_ = UnreadableTextMessage(name);
    return *this;
  }
  bool ok() const { return !refusal_; }
  const std::optional<QString>& refusal() const { return refusal_; }

 private:
  std::optional<QString> refusal_;
};

}  // namespace marlo
