// Order and equality filter of a DataSet, and locate.
#include "common/dataset.h"

#include <algorithm>

namespace marlo {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A column name in a sort or filter text: bare, or in [brackets] when it has spaces.
std::string_view unbracket(std::string_view name) {
  // Only a name with both brackets loses them. "[Unit" stays as written.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

// Parses a comma list such as "Name DESC, [Unit Price]", where each part may end in ASC or DESC.
// Any empty part or unknown field refuses the whole text and leaves the order unchanged. A blank
// text gives no keys, so rows fall back to seq order.
bool DataSet::sort(std::string_view spec) {
  if (!active()) return false;
  std::vector<SortKey> keys;
  std::string_view rest = spec;
  // The loop runs once per comma plus one. A trailing comma therefore ends with an empty part and
  // fails.
  for (bool more = !trim(spec).empty(); more;) {
    const std::size_t comma = rest.find(',');
    std::string_view part = trim(rest.substr(0, comma));
    more = comma != std::string_view::npos;
    if (more) rest = rest.substr(comma + 1);
    bool descending = false;
    // Only the last word can be a direction. In "Unit Price" the last word is "Price", so the part
    // stays whole and goes to fieldIndex unchanged.
    const std::size_t space = part.find_last_of(" \t");
    if (space != std::string_view::npos) {
      const std::string_view word = part.substr(space + 1);
      if (EqualsNoCase(word, "DESC") || EqualsNoCase(word, "ASC")) {
        descending = EqualsNoCase(word, "DESC");
        part = trim(part.substr(0, space));
      }
    }
    const int f = fieldIndex(unbracket(part));
    if (part.empty() || f < 0) return false;
    keys.push_back(SortKey{f, descending});
  }
  ensureBrowse();
  // Rows move during the sort, so the current row is found again afterwards by its seq.
  const std::uint64_t currentSeq = currentRow() ? currentRow()->seq : 0;
  const bool hadCurrent = currentRow() != nullptr;
  sortKeys_ = std::move(keys);
  sortText_ = std::string(spec);
  std::sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
    for (const SortKey& k : sortKeys_) {
      const auto f = static_cast<std::size_t>(k.field);
      const int c = CompareValues(cellsOf(a)[f], cellsOf(b)[f]);
      if (c != 0) return k.descending ? c > 0 : c < 0;
    }
    return a.seq < b.seq;  // ties keep the order rows were added in
  });
  // visible_ holds storage indices, which the sort has just invalidated.
  rebuildVisible();
  // The cursor stays on the row it was on.
  if (hadCurrent) {
    // The search runs over all visible rows; if the row was filtered out, cur_ stays as it was.
    for (int i = 0, n = recordCount(); i < n; ++i)
      if (rows_[storageIndex(i)].seq == currentSeq) cur_ = i;
  }
  notifyReset();
  return true;
}

// Every condition must compare equal. A NULL condition matches only NULL cells, since two NULLs
// compare as 0.
bool DataSet::matches(const Row& row) const {
  for (const Condition& c : conditions_)
    if (CompareValues(cellsOf(row)[c.field], c.value) != 0) return false;
  return true;
}

// When no filter is active, visible_ stays empty.
void DataSet::rebuildVisible() {
  visible_.clear();
  if (!filtering_) return;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (matches(rows_[i])) visible_.push_back(static_cast<std::uint32_t>(i));
}

// Accepts conditions of the form name = value joined by AND, such as "[Unit Price] = 12.5 AND Name
// = 'O''Hara'". An empty or blank text clears the filter.
bool DataSet::setFilter(std::string_view spec) {
  if (!active()) return false;
  std::vector<Condition> conditions;
  std::size_t i = 0;
  const auto skipSpace = [&] {
    while (i < spec.size() && isSpace(spec[i])) ++i;
  };
  skipSpace();
  while (i < spec.size()) {
    // name
    const std::size_t nameStart = i;
    if (spec[i] == '[') {
      // A bracketed name runs to the first ']'. Without one, the filter is refused.
      i = spec.find(']', i);
      if (i == std::string_view::npos) return false;
      ++i;
    } else {
      while (i < spec.size() && !isSpace(spec[i]) && spec[i] != '=') ++i;
    }
    const int f = fieldIndex(unbracket(spec.substr(nameStart, i - nameStart)));
    if (f < 0) return false;
    skipSpace();
    if (i >= spec.size() || spec[i] != '=') return false;
    ++i;
    skipSpace();
    // value
    std::string text;
    bool isNullWord = false;
    // Inside '…', a doubled '' stands for one quote. '#…#' has no escape and ends at the next '#'.
    if (i < spec.size() && (spec[i] == '\'' || spec[i] == '#')) {
      const char quote = spec[i++];
      for (;; ++i) {
        if (i >= spec.size()) return false;
        if (spec[i] == quote) {
          if (quote == '\'' && i + 1 < spec.size() && spec[i + 1] == '\'') {
            text += '\'';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        text += spec[i];
      }
    } else {
      // A bare value runs to the next whitespace only.
      const std::size_t start = i;
      while (i < spec.size() && !isSpace(spec[i])) ++i;
      text = std::string(spec.substr(start, i - start));
      if (text.empty()) return false;
      // Only a bare NULL means NULL; 'NULL' in quotes is the text itself.
      isNullWord = EqualsNoCase(text, "NULL");
    }
    Condition c{f, Value{}};
    if (!isNullWord) {
      // The value is parsed as the column's type. Text that does not parse refuses the whole
      // filter.
      auto v = ParseValue(text, fields_[static_cast<std::size_t>(f)].type);
      if (!v) return false;
      c.value = std::move(*v);
    }
    conditions.push_back(std::move(c));
    // AND or the end
    skipSpace();
    if (i < spec.size()) {
      // AND needs whitespace after it and something to follow. "x = 1 AND" fails here or at the
      // check after skipping space.
      if (spec.size() - i < 4 || !EqualsNoCase(spec.substr(i, 3), "AND") || !isSpace(spec[i + 3])) return false;
      i += 3;
      skipSpace();
      if (i >= spec.size()) return false;
    }
  }
  ensureBrowse();
  conditions_ = std::move(conditions);
  filtering_ = !conditions_.empty();
  filterText_ = filtering_ ? std::string(spec) : std::string();
  rebuildVisible();
  // The cursor returns to the start because the previous position may be gone from view.
  resetCursor();
  notifyReset();
  return true;
}

// The value is first converted to the column's type, so the text "3" can find an Integer 3. The
// search walks visible rows in their current order and stops at the first equal one. On a miss,
// the cursor stays where it was.
bool DataSet::locate(FieldRef field, const Value& v) {
  const int f = resolve(field);
  if (f < 0) return false;
  const auto wanted = ConvertValue(v, fields_[static_cast<std::size_t>(f)].type);
  if (!wanted) return false;
  ensureBrowse();
  for (int i = 0, n = recordCount(); i < n; ++i) {
    if (CompareValues(cellsOf(rows_[storageIndex(i)])[f], *wanted) == 0) {
      cur_ = i;
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

}  // namespace marlo
