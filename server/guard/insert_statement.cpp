/*
 * Takes apart the single insert form a client may send, without running it. ParseInsert caps the
 * text's length, lexes it with the shared client lexer, and walks the significant tokens through
 * Cursor, which skips spaces and matches words, punctuation and names case-insensitively. Literal
 * reads each value, accepting only a signed number, a string, a #date# or True/False. The result
 * holds the table name, the column names and one literal per column; any deviation yields nullopt
 * and a reason.
 */
#include "server/guard/insert_statement.h"

#include <cmath>
#include <cstdlib>

#include "server/guard/sql_text.h"
#include "server/guard/sql_tokens.h"

namespace marlo::topupd {

namespace {

// Walks the significant tokens of the text.
class Cursor {
 public:
  // Keeps pointers into the token vector, so that vector must outlive the cursor; ParseInsert's
  // lexed result does.
  Cursor(std::string_view text, const std::vector<Token>& tokens) : text_(text) {
    for (const Token& t : tokens) {
      if (t.kind != Tok::Space) tokens_.push_back(&t);
    }
  }
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  const Token* Peek() const { return AtEnd() ? nullptr : tokens_[pos_]; }
  const Token* Next() { return AtEnd() ? nullptr : tokens_[pos_++]; }
  std::string_view Raw(const Token& t) const { return text_.substr(t.begin, t.end - t.begin); }

  // Matches only a bare identifier, so a quoted "insert" is not taken as the keyword.
  bool Word(std::string_view word) {
    const Token* t = Peek();
    if (t == nullptr || t->kind != Tok::Ident || !SameName(t->name, word)) return false;
    ++pos_;
    return true;
  }
  bool Punct(std::string_view p) {
    const Token* t = Peek();
    if (t == nullptr || t->kind != Tok::Punct || Raw(*t) != p) return false;
    ++pos_;
    return true;
  }
  std::optional<std::string> Name() {
    const Token* t = Peek();
    if (t == nullptr || (t->kind != Tok::Ident && t->kind != Tok::QuotedIdent)) return std::nullopt;
    ++pos_;
    return t->name;
  }

 private:
  std::string_view text_;
  std::vector<const Token*> tokens_;
  size_t pos_ = 0;
};

// A leading '-' or '+' is consumed here; only a number may follow a '-'.
std::optional<InsertLiteral> Literal(Cursor& c, std::string* reason) {
  bool negative = false;
  if (c.Punct("-")) {
    negative = true;
  } else {
    c.Punct("+");
  }
  const Token* t = c.Next();
  if (t == nullptr) {
    *reason = "missing value";
    return std::nullopt;
  }
  InsertLiteral v;
  if (t->kind == Tok::Number) {
    const std::string raw(c.Raw(*t));
    char* end = nullptr;
    // The lexer folds letters after digits into the number token, so "12abc" reaches here whole
    // and is refused when strtod stops before its end.
    v.number = std::strtod(raw.c_str(), &end);
    if (end != raw.c_str() + raw.size() || !std::isfinite(v.number)) {
      *reason = "bad number " + raw;
      return std::nullopt;
    }
    if (negative) v.number = -v.number;
    v.kind = InsertLiteral::Kind::Number;
    // The text keeps the sign and the spelling: "-1.50" gives number -1.5 and text "-1.50".
    v.text = (negative ? "-" : "") + raw;
    return v;
  }
  if (negative) {
    *reason = "a sign before a value that is no number";
    return std::nullopt;
  }
  // Kind is left at its default, Text.
  if (t->kind == Tok::String) {
    v.text = t->name;
    return v;
  }
  if (t->kind == Tok::Date) {
    v.kind = InsertLiteral::Kind::Date;
    if (!NormalDate(t->name, &v.text)) {
      *reason = "bad date #" + t->name + "#";
      return std::nullopt;
    }
    return v;
  }
  if (t->kind == Tok::Ident && (SameName(t->name, "true") || SameName(t->name, "false"))) {
    v.kind = InsertLiteral::Kind::Number;
    v.number = SameName(t->name, "true") ? 1 : 0;
    v.text = SameName(t->name, "true") ? "1" : "0";
    return v;
  }
  *reason = "value " + std::string(c.Raw(*t)) + " is no literal";
  return std::nullopt;
}

}  // namespace

// The client's limit counts the statement's GBK bytes, which the caller
// checks; in UTF-8 the same text is up to half as long again (a Chinese
// character is two bytes in GBK, three in UTF-8).
constexpr size_t MaxInsertUtf8Bytes() { return kMaxClientSqlBytes * 3 / 2; }

// A null reason is pointed at a local so every later step can write to it without checking.
std::optional<InsertStatement> ParseInsert(std::string_view utf8, std::string* reason) {
  std::string ignored;
  if (reason == nullptr) reason = &ignored;
  // 1023 * 3 / 2 makes the limit 1534 UTF-8 bytes.
  if (utf8.size() > MaxInsertUtf8Bytes()) {
    *reason = "text of " + std::to_string(utf8.size()) + " bytes";
    return std::nullopt;
  }
  const Tokens lexed = LexClientSql(utf8);
  if (!lexed.error.empty()) {
    *reason = lexed.error;
    return std::nullopt;
  }
  Cursor c(utf8, lexed.tokens);
  InsertStatement out;
  if (!c.Word("insert") || !c.Word("into")) {
    *reason = "not an insert";
    return std::nullopt;
  }
  auto table = c.Name();
  // A '.' right after the name means a qualified name such as "main.t", which is refused.
  if (!table || c.Punct(".")) {
    *reason = "no plain table name";
    return std::nullopt;
  }
  out.table = *table;
  if (!c.Punct("(")) {
    *reason = "no column list";
    return std::nullopt;
  }
  do {
    auto column = c.Name();
    if (!column) {
      *reason = "bad column list";
      return std::nullopt;
    }
    out.columns.push_back(*column);
  } while (c.Punct(","));
  if (!c.Punct(")") || !c.Word("values") || !c.Punct("(")) {
    *reason = "bad column list or no values";
    return std::nullopt;
  }
  do {
    auto value = Literal(c, reason);
    if (!value) return std::nullopt;
    out.values.push_back(std::move(*value));
  } while (c.Punct(","));
  if (!c.Punct(")")) {
    *reason = "bad value list";
    return std::nullopt;
  }
  // One trailing semicolon is allowed; anything after it is not.
  c.Punct(";");
  if (!c.AtEnd()) {
    *reason = "more after the statement";
    return std::nullopt;
  }
  // The count check runs after the whole text has been read, so a syntax error is reported before
  // a mismatch.
  if (out.columns.size() != out.values.size()) {
    *reason = std::to_string(out.columns.size()) + " columns but " +
              std::to_string(out.values.size()) + " values";
    return std::nullopt;
  }
  return out;
}

}  // namespace marlo::topupd
