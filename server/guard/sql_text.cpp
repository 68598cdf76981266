/*
 * Turns a client's condition or SELECT into SQLite's dialect, or refuses it. The text is lexed,
 * then each token is copied, rewritten or refused in order: spaces pass through, names are checked
 * against schema names, write words and the caller's forbiddenName, literals are rewritten, and
 * parentheses are counted. The helpers above TranslateClientSql classify and quote single tokens.
 * A refusal clears the output SQL so only the reason remains.
 */
#include "server/guard/sql_text.h"

#include <array>
#include <vector>

#include "server/guard/sql_tokens.h"

namespace marlo::topupd {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Schema names and SQLite's own tables: a client never needs to say them, and
// saying them is the way around the record sources the guard puts in place.
bool IsSchemaName(const std::string& lower) {
  return lower == "main" || lower == "temp" || lower == "temporary" ||
         StartsWith(lower, "sqlite_") || StartsWith(lower, "pragma_");
}

bool IsWriteWord(const std::string& lower) {
  static constexpr std::array<std::string_view, 18> kWords = {
      "insert", "update",  "delete", "drop",   "create",   "alter",    "attach",
      "detach", "pragma",  "vacuum", "reindex", "analyze", "begin",    "commit",
      "rollback", "savepoint", "release", "transaction"};
  for (std::string_view w : kWords) {
    if (lower == w) return true;
  }
  return false;
}

// "#2024-05-01#" as the quoted text SQLite compares.
bool DateLiteral(std::string_view text, std::string* out) {
  std::string inner;
  if (!NormalDate(text, &inner)) return false;
  *out = "'" + inner + "'";
  return true;
}

std::string QuoteString(std::string_view value) {
  std::string out = "'";
  for (char ch : value) {
    out.push_back(ch);
    // A quote inside the value is doubled: it's becomes 'it''s'.
    if (ch == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

// Steps back over spaces to the nearest token that carries meaning, or null at the start.
const Token* PreviousSignificant(const std::vector<Token>& tokens, size_t index) {
  while (index > 0) {
    --index;
    if (tokens[index].kind != Tok::Space) return &tokens[index];
  }
  return nullptr;
}

}  // namespace

SqlText TranslateClientSql(std::string_view utf8, const SqlTextRules& rules) {
  SqlText out;
  // Returns a copy of out, so each refusal is a single return statement.
  auto refuse = [&](std::string why) {
    out.ok = false;
    out.sql.clear();
    out.reason = std::move(why);
    return out;
  };
  if (utf8.size() > kMaxClientSqlBytes) {
    return refuse("text of " + std::to_string(utf8.size()) + " bytes, at most " +
                  std::to_string(kMaxClientSqlBytes));
  }
  Tokens lexed = LexClientSql(utf8);
  if (!lexed.error.empty()) return refuse(lexed.error);
  const std::vector<Token>& tokens = lexed.tokens;
  const bool select = rules.kind == SqlTextKind::Select;

  int depth = 0;
  bool first = true;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    const std::string_view raw = utf8.substr(t.begin, t.end - t.begin);
    if (t.kind == Tok::Space) {
      out.sql += raw;
      continue;
    }
    // Only the first significant token is tested; leading spaces have already been copied.
    if (first && select && !(t.kind == Tok::Ident && SameName(t.name, "select"))) {
      return refuse("a statement must start with select");
    }
    first = false;
    switch (t.kind) {
      case Tok::Ident:
      case Tok::QuotedIdent: {
        const std::string lower = Lower(t.name);
        // Quoted names go through these two checks too, so "sqlite_master" in quotes is still
        // refused.
        if (IsSchemaName(lower)) return refuse("schema name " + t.name);
        if (rules.forbiddenName && rules.forbiddenName(t.name)) {
          return refuse("table " + t.name + " is not open to clients");
        }
        if (t.kind == Tok::QuotedIdent) {
          // A quoted name keeps its quotes and is exempt from the keyword checks below, since
          // SQLite reads it as a name.
          out.sql += raw;
          break;
        }
        if (IsWriteWord(lower)) return refuse("the word " + t.name + " is not allowed");
        if (lower == "with") return refuse("with clause");
        // In a condition, select or values would start a subquery that could read outside the
        // record source.
        if (!select && (lower == "select" || lower == "values")) return refuse("subquery");
        if (lower == "true") {
          out.sql += "1";
        } else if (lower == "false") {
          out.sql += "0";
        } else {
          out.sql += raw;
        }
        break;
      }
      case Tok::String: {
        const Token* before = PreviousSignificant(tokens, k);
        // Only a string directly after LIKE is a pattern: name like 'A*' becomes name like 'A%'.
        if (before != nullptr && before->kind == Tok::Ident && SameName(before->name, "like")) {
          std::string pattern = t.name;
          for (char& ch : pattern) {
            if (ch == '*') ch = '%';
          }
          out.sql += QuoteString(pattern);
        } else {
          out.sql += raw;
        }
        break;
      }
      case Tok::Date: {
        std::string literal;
        // #2024-5-1# becomes '2024-05-01'.
        if (!DateLiteral(t.name, &literal)) return refuse("bad date #" + t.name + "#");
        out.sql += literal;
        break;
      }
      case Tok::Punct:
        if (raw == "(") ++depth;
        // A ')' with no open '(' is refused at once; a '(' left open is caught after the loop.
        if (raw == ")" && --depth < 0) return refuse("unbalanced parentheses");
        if (raw == ";") {
          bool last = true;
          for (size_t j = k + 1; j < tokens.size(); ++j) last = last && tokens[j].kind == Tok::Space;
          if (!select || !last) return refuse("more than one statement");
          // Setting k past the end stops the loop, and the break leaves the switch.
          k = tokens.size();  // the closing semicolon is dropped
          break;
        }
        out.sql += raw;
        break;
      case Tok::Number:
      case Tok::Space:
        out.sql += raw;
        break;
    }
  }
  if (depth != 0) return refuse("unbalanced parentheses");
  // A Select text holding only spaces never clears first; an empty condition passes with empty
  // SQL.
  if (select && first) return refuse("empty statement");
  out.ok = true;
  return out;
}

}  // namespace marlo::topupd
