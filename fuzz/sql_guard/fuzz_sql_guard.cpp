// Arbitrary client texts through the guard's readers: the lexer's tokens
// stay inside the text and in order, a date is either refused or normal, the
// translator either refuses with a reason or gives a text without comments
// or a second statement, and a parsed INSERT has a value per column.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "server/guard/insert_statement.h"
#include "server/guard/sql_text.h"
#include "server/guard/sql_tokens.h"

namespace {

using namespace marlo::topupd;
using marlo::fuzz::Check;

bool Digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void CheckDate(std::string_view text) {
  std::string out;
  if (!NormalDate(text, &out)) return;
  Check(out.size() == 10 || out.size() == 19);
  Check(Digits(out.substr(0, 4)) && out[4] == '-' && Digits(out.substr(5, 2)) && out[7] == '-' &&
        Digits(out.substr(8, 2)));
  if (out.size() == 19) Check(out[10] == ' ' && out[13] == ':' && out[16] == ':');
}

void CheckTranslation(std::string_view text, SqlTextKind kind) {
  SqlTextRules rules;
  rules.kind = kind;
  rules.forbiddenName = [](std::string_view name) {
    return SameName(name.substr(0, 6), "sqlite") || SameName(name, "main") || SameName(name, "tJMYH");
  };
  const SqlText t = TranslateClientSql(text, rules);
  if (!t.ok) {
    Check(!t.reason.empty());
    return;
  }
  // What passes is read again by the lexer: whole, and without anything that
  // could end the statement or hide the rest of it.
  const Tokens again = LexClientSql(t.sql);
  for (const Token& k : again.tokens) {
    if (k.kind != Tok::Punct) continue;
    const std::string_view p(t.sql.data() + k.begin, k.end - k.begin);
    Check(p != ";" && p != "--" && p != "/*" && p != "?");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Tokens tokens = LexClientSql(text);
  size_t last = 0;
  for (const Token& t : tokens.tokens) {
    Check(t.begin >= last && t.begin <= t.end && t.end <= text.size());
    last = t.end;
    if (t.kind == Tok::Date) CheckDate(t.name);
  }
  CheckDate(text);
  CheckTranslation(text, SqlTextKind::Condition);
  CheckTranslation(text, SqlTextKind::Select);
  std::string reason;
  if (const auto insert = ParseInsert(text, &reason)) {
    Check(!insert->table.empty() && insert->columns.size() == insert->values.size());
  } else {
    Check(!reason.empty());
  }
  return 0;
}
