/*
 * Splits a client's text into tokens for the translator and the insert parser. LexClientSql first
 * refuses the whole text if any control character appears, then reads one token at a time,
 * choosing the token kind from its first byte: whitespace runs, quoted strings and names through
 * ReadQuoted, #date# runs, numbers, identifiers and operators. Comments, parameters and unknown
 * characters end the reading with an error. SameName and NormalDate are shared helpers that
 * compare names and put a date into the form SQLite's stored time texts compare by.
 */
#include "server/guard/sql_tokens.h"

#include <array>
#include <cstdio>

#include "common/datetime.h"

namespace marlo::topupd {

namespace {

bool IsIdentStart(unsigned char c) {
  // Every byte from 0x80 up counts as a letter, so multibyte UTF-8 names such as Chinese column
  // names lex as one identifier.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsIdentPart(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$';
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads a run quoted by `close`, where a doubled `close` stands for itself.
// Returns the position after the closing quote, or npos when unterminated.
size_t ReadQuoted(std::string_view s, size_t i, char close, std::string* value) {
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] != close) {
      value->push_back(s[j]);
      continue;
    }
    // The ']' closer has no doubling: [a]]b] ends at the first ']' and leaves "]b]" to be lexed.
    if (j + 1 < s.size() && s[j + 1] == close && close != ']') {
      value->push_back(close);
      ++j;
      continue;
    }
    return j + 1;
  }
  return std::string_view::npos;
}

}  // namespace

Tokens LexClientSql(std::string_view s) {
  Tokens out;
  auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  // Control characters have no business anywhere, quoted or not (a NUL
  // would end the text SQLite reads).
  for (size_t k = 0; k < s.size(); ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    // Tab, CR, LF and form feed are the only control characters allowed, as whitespace.
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || c == 0x7f) {
      return fail("control character at byte " + std::to_string(k));
    }
  }
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The default is a one-byte Punct token; the operator branch below only widens or refuses it.
    Token t{Tok::Punct, i, i + 1, {}};
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      size_t j = i;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r' || s[j] == '\n' ||
                              s[j] == '\f')) {
        ++j;
      }
      t = {Tok::Space, i, j, {}};
    } else if (c == '\'') {
      const size_t end = ReadQuoted(s, i, '\'', &t.name);
      if (end == std::string_view::npos) return fail("unterminated string");
      t = {Tok::String, i, end, std::move(t.name)};
    } else if (c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : static_cast<char>(c);
      const size_t end = ReadQuoted(s, i, close, &t.name);
      if (end == std::string_view::npos) return fail("unterminated quoted name");
      t = {Tok::QuotedIdent, i, end, std::move(t.name)};
    } else if (c == '#') {
      // Everything up to the next '#' is taken as the date text; it is checked later by
      // NormalDate.
      const size_t close = s.find('#', i + 1);
      if (close == std::string_view::npos) return fail("unterminated #date#");
      t = {Tok::Date, i, close + 1, std::string(s.substr(i + 1, close - i - 1))};
    } else if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
      size_t j = i;
      // A sign is taken only right after e or E, so "1.5e-3" is one token while "1-3" splits into
      // 1, -, 3.
      while (j < s.size() && (IsIdentPart(s[j]) || s[j] == '.' ||
                              ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E')))) {
        ++j;
      }
      t = {Tok::Number, i, j, {}};
    } else if (IsIdentStart(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentPart(s[j])) ++j;
      t = {Tok::Ident, i, j, std::string(s.substr(i, j - i))};
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      return fail("comment");
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      return fail("comment");
    } else if (c == '?' || c == ':' || c == '@' || c == '$') {
      return fail("parameter");
    } else {
      static constexpr std::array<std::string_view, 8> kTwo = {"<=", ">=", "<>", "!=",
                                                               "==", "||", "<<", ">>"};
      bool two = false;
      // Two-character operators are tried first, so "<=" is never split into '<' and '='.
      for (std::string_view op : kTwo) two = two || s.substr(i, 2) == op;
      if (two) {
        t.end = i + 2;
      } else if (std::string_view("(),.=<>+-*/%&|~;").find(static_cast<char>(c)) ==
                 std::string_view::npos) {
        return fail(std::string("unexpected character '") + static_cast<char>(c) + "'");
      }
    }
    i = t.end;
    out.tokens.push_back(std::move(t));
  }
  return out;
}

// Only A to Z are folded; bytes outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool NormalDate(std::string_view text, std::string* out) {
  // Access takes one-digit months and days and '/' between the parts; the
  // windows write "YYYY-MM-DD[ hh:nn:ss]".
  const std::string t(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  char s1 = 0, s2 = 0;
  // %4d and %2d cap the digits, so "2024-5-1" reads as 2024, 5, 1; both separators must be the
  // same '-' or '/'.
  if (std::sscanf(t.c_str(), " %4d%c%2d%c%2d%n", &y, &s1, &mo, &s2, &d, &used) != 5 ||
      s1 != s2 || (s1 != '-' && s1 != '/')) {
    return false;
  }
  std::string_view rest = std::string_view(t).substr(static_cast<size_t>(used));
  bool withTime = false;
  if (rest.find_first_not_of(' ') != std::string_view::npos) {
    int more = 0;
    const std::string r(rest);
    // %n after the minutes is overwritten by the one after the seconds when they are present, so
    // more always marks where parsing stopped.
    const int n = std::sscanf(r.c_str(), " %2d:%2d%n:%2d%n", &h, &mi, &more, &sec, &more);
    // Anything but spaces after the time refuses the date: "2024-5-1 9:30" passes, "2024-5-1
    // 9:30x" does not.
    if (n < 2 || r.find_first_not_of(' ', static_cast<size_t>(more)) != std::string::npos) {
      return false;
    }
    withTime = true;
  }
  // A date DateTime::fromParts cannot build is refused.
  const auto dt = DateTime::fromParts(y, mo, d, h, mi, sec);
  if (!dt) return false;
  const std::string full = dt->toString();  // "YYYY-MM-DD hh:mm:ss"
  *out = withTime ? full : full.substr(0, 10);
  return true;
}

}  // namespace marlo::topupd
