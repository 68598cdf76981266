// The tokens of a client's SQL text, in both dialects the clients speak:
// 'text' and #date# literals, bare and quoted names, numbers and operators.
// Comments, parameters and characters SQL has no use for end the reading with
// an error, so nothing later has to think about them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marlo::topupd {

enum class Tok { Space, Ident, QuotedIdent, Number, String, Date, Punct };

struct Token {
  Tok kind;
  size_t begin;      // byte range in the text
  size_t end;
  std::string name;  // names without their quotes, string values unescaped, dates' inner text
};

struct Tokens {
  std::vector<Token> tokens;
  std::string error;  // empty when the whole text was read
};

Tokens LexClientSql(std::string_view text);

// Case-insensitive ASCII comparison, as SQLite compares names and keywords.
bool SameName(std::string_view a, std::string_view b);

// The text of "#...#" as SQLite's stored time texts compare: 'YYYY-MM-DD' or
// 'YYYY-MM-DD hh:mm:ss' (without quotes); false when it is no date.
bool NormalDate(std::string_view text, std::string* out);

}  // namespace marlo::topupd
