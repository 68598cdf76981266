/*
 * Turns the values typed in an entry window into one GBK INSERT statement and finds the first
 * check those values fail. FailedCheck walks member.checks in order. BuildSideStatement walks
 * member.columns in order, renders each value as a literal according to its form, and joins the
 * column names and the literals with commas. A statement is refused when a text value cannot be
 * encoded or when the encoded statement is longer than kMaxStatementBytes; the refusal names the
 * control to correct. A control missing from the value maps reads through ValueOf as its type's
 * fallback.
 */
#include "client/records/side/side_statement.h"

#include "common/gbk.h"

namespace marlo {

namespace {

// Returns fallback when the key is absent. A control that was never filled therefore reads as
// empty text, 0, no amount, index -1 or a null date.
template <typename T>
T ValueOf(const std::map<QString, T>& map, const QString& key, T fallback) {
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

// Falls back to the control's own name when no control matches, so an error message always names
// something.
QString TitleOf(const SideEntryMember& member, const QString& control) {
  for (const EntryControl& c : member.controls)
    if (c.name == control) return c.title;
  return control;
}

QString Quoted(const QString& text) {
  // The value is trimmed before the quotes are doubled. For example, " it's " becomes 'it''s'.
  QString doubled = text.trimmed();
  doubled.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

}  // namespace

const EntryCheck* FailedCheck(const SideEntryMember& member, const EntryValues& values) {
  for (const EntryCheck& check : member.checks) {
    bool ok = true;
    switch (check.kind) {
      case EntryCheckKind::NotBlank:
        ok = !ValueOf(values.texts, check.control, QString()).trimmed().isEmpty();
        break;
      case EntryCheckKind::Positive:
        // Passes when either the number map or the amount map holds a positive value for the
        // control; a control absent from both maps fails.
        ok = ValueOf(values.numbers, check.control, 0.0) > 0 || ValueOf(values.amounts, check.control, Money()).positive();
        break;
      case EntryCheckKind::Chosen:
        // An absent index falls back to -1, so a list with nothing chosen fails this check.
        ok = ValueOf(values.indexes, check.control, -1) >= 0;
        break;
    }
    // The first failing check wins, so the order of member.checks decides which message the
    // operator sees.
    if (!ok) return &check;
  }
  return nullptr;
}

SideStatement BuildSideStatement(const SideEntryMember& member, const EntryValues& values, int32_t accountId,
                                 const QString& dateDelimiter) {
  const QString delimiter = member.hashDates ? QStringLiteral("#") : dateDelimiter;
  QString names;
  QString literals;
  // The text column with the most bytes: the one to shorten when too long.
  QString longest;
  size_t longestBytes = 0;
  for (const StatementColumn& column : member.columns) {
    QString literal;
    switch (column.form) {
      case ColumnForm::Text: {
        literal = Quoted(ValueOf(values.texts, column.control, QString()));
        // Each quoted text is encoded on its own, so a character GBK cannot hold is blamed on its
        // own column before the statement is assembled.
        const auto bytes = ToGbk(literal.toStdString());
        if (!bytes) return {{}, TitleOf(member, column.control) + QStringLiteral("含有无法识别的字符！"), column.control};
        // Uses a strict comparison, so among text columns of equal byte length the first one is
        // kept.
        if (bytes->size() > longestBytes) {
          longestBytes = bytes->size();
          longest = column.control;
        }
        break;
      }
      case ColumnForm::Number:
        // Uses up to 15 significant digits with no group separators; for example, 1234.5 is
        // written as "1234.5".
        literal = QString::number(ValueOf(values.numbers, column.control, 0.0), 'g', 15);
        break;
      case ColumnForm::Amount:
        literal = QString::fromStdString(ShortYuan(ValueOf(values.amounts, column.control, Money())));
        break;
      case ColumnForm::Index:
        literal = QString::number(ValueOf(values.indexes, column.control, -1));
        break;
      case ColumnForm::IndexPlusOne:
        // With no choice (-1) this writes 0; the first item writes 1.
        literal = QString::number(ValueOf(values.indexes, column.control, -1) + 1);
        break;
      case ColumnForm::Time:
        // An invalid (absent) date formats as an empty string, leaving just the two delimiters.
        literal = delimiter +
                  ValueOf(values.times, column.control, QDateTime()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                  delimiter;
        break;
      case ColumnForm::Account:
        literal = QString::number(accountId);
        break;
    }
    // A comma goes only before the second and later columns, and always into both lists together,
    // so names and literals stay aligned.
    if (!names.isEmpty()) {
      names += QLatin1Char(',');
      literals += QLatin1Char(',');
    }
    names += column.column;
    literals += literal;
  }
  const QString text = QStringLiteral("insert into ") + member.table + QLatin1Char('(') + names +
                       QStringLiteral(") values(") + literals + QLatin1Char(')');
  std::string gbk = ToGbk(text.toStdString()).value_or(std::string());
  // The limit counts encoded GBK bytes, not characters, because a Chinese character takes two
  // bytes.
  if (gbk.size() > kMaxStatementBytes)
    return {{}, QStringLiteral("提交内容过长，请缩短%1！").arg(TitleOf(member, longest)), longest};
  // On success both error and control are empty.
  return {std::move(gbk), {}, {}};
}

}  // namespace marlo
