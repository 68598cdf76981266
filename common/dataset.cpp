#include "common/dataset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace marlo {
namespace {

const Value kNull{};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> parseInt(std::string_view t) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc{} || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

std::optional<double> parseDouble(std::string_view t) {
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc{} || end != t.data() + t.size() || t.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(std::string_view t) {
  if (EqualsNoCase(t, "true") || t == "1" || t == "-1") return true;
  if (EqualsNoCase(t, "false") || t == "0") return false;
  return std::nullopt;
}

// Doubles this far from zero no longer fit an int64 (2^63).
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<std::int64_t> roundToInt(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::round(v);
  if (r >= kInt64Limit || r < -kInt64Limit) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string floatText(double v) {
  // 15 significant digits, as the desktop platform shows floats (0.1+0.2 is
  // "0.3"); to_chars does not depend on the C locale a Qt program sets.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

int compareValues(const Value& a, const Value& b) {
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;  // NULL (index 0) first
  const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (a.index()) {
    case 1: return order(std::get<1>(a), std::get<1>(b));
    case 2: return order(std::get<2>(a), std::get<2>(b));
    case 3: return order(std::get<3>(a).units, std::get<3>(b).units);
    case 4: return order(std::get<4>(a), std::get<4>(b));
    case 5: {
      const int c = std::get<5>(a).compare(std::get<5>(b));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 6: return order(std::get<6>(a).linear(), std::get<6>(b).linear());
    default: return 0;
  }
}

// A column name in a sort or filter text: bare, or in [brackets] when it has spaces.
std::string_view unbracket(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

// ---------------------------------------------------------------- values

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "Integer";
    case FieldType::Float: return "Float";
    case FieldType::Currency: return "Currency";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Text: return "Text";
    case FieldType::DateTime: return "DateTime";
  }
  return "?";
}

std::optional<Currency> Currency::fromDouble(double value) {
  const auto units = roundToInt(value * kScale);
  if (!units) return std::nullopt;
  return Currency{*units};
}

std::optional<Currency> Currency::parse(std::string_view text) {
  // Exact decimal first, so that "0.1" is 1000 units and not a rounded double.
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t whole = 0;
  std::size_t digits = 0;
  bool exact = true;
  constexpr std::uint64_t kMaxWhole = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / kScale + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (whole > kMaxWhole) return std::nullopt;
  }
  std::uint64_t frac = 0;
  std::size_t fracDigits = 0;
  bool roundUp = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fracDigits) {
      if (fracDigits < 4)
        frac = frac * 10 + static_cast<std::uint64_t>(text[i] - '0');
      else if (fracDigits == 4)
        roundUp = text[i] >= '5';
    }
  }
  if (i != text.size() || digits + fracDigits == 0) exact = false;
  if (!exact) {
    // "1E+3" and the like: go through a double, still refusing garbage.
    const auto d = parseDouble(text);
    if (!d) return std::nullopt;
    return fromDouble(*d);
  }
  for (std::size_t k = fracDigits; k < 4; ++k) frac *= 10;
  const std::uint64_t magnitude = whole * static_cast<std::uint64_t>(kScale) + frac + (roundUp ? 1 : 0);
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
  if (negative) return Currency{magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(magnitude)};
  return Currency{static_cast<std::int64_t>(magnitude)};
}

std::string Currency::toString() const {
  const bool negative = units < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
  char buf[32];
  char* p = buf;
  if (negative) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, magnitude / kScale).ptr;
  if (auto frac = static_cast<unsigned>(magnitude % kScale); frac != 0) {
    *p++ = '.';
    for (unsigned div = 1000; frac != 0; div /= 10) {
      *p++ = static_cast<char>('0' + frac / div);
      frac %= div;
    }
  }
  return std::string(buf, p);
}

bool ParseValueInto(std::string_view text, FieldType to, Value& cell) {
  switch (to) {
    case FieldType::Integer:
      if (auto v = parseInt(text)) return cell.emplace<std::int64_t>(*v), true;
      return false;
    case FieldType::Float:
      if (auto v = parseDouble(text)) return cell.emplace<double>(*v), true;
      return false;
    case FieldType::Currency:
      if (auto v = Currency::parse(text)) return cell.emplace<Currency>(*v), true;
      return false;
    case FieldType::Boolean:
      if (auto v = parseBool(text)) return cell.emplace<bool>(*v), true;
      return false;
    case FieldType::Text:
      cell.emplace<std::string>(text);
      return true;
    case FieldType::DateTime:
      if (auto v = DateTime::parse(text)) return cell.emplace<DateTime>(*v), true;
      return false;
  }
  return false;
}

std::optional<Value> ParseValue(std::string_view text, FieldType to) {
  Value v;
  if (!ParseValueInto(text, to, v)) return std::nullopt;
  return v;
}

std::optional<Value> ConvertValue(const Value& value, FieldType to) {
  if (IsNull(value)) return Value{};
  if (const auto* text = std::get_if<std::string>(&value)) return ParseValue(*text, to);
  if (to == FieldType::Text) return Value{DisplayText(value)};
  if (value.index() == static_cast<std::size_t>(to) + 1) {
    // Same type: only refuse what the column could not hold.
    if (const auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return std::nullopt;
    if (const auto* dt = std::get_if<DateTime>(&value); dt && !dt->isValid()) return std::nullopt;
    return value;
  }
  // Numbers and booleans as one number line; a date-time only from a day count.
  std::optional<double> number;
  std::optional<std::int64_t> whole;
  std::optional<Currency> money;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    whole = *i;
    number = static_cast<double>(*i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) return std::nullopt;
    number = *d;
  } else if (const auto* c = std::get_if<Currency>(&value)) {
    money = *c;
    number = c->toDouble();
  } else if (const auto* b = std::get_if<bool>(&value)) {
    whole = *b ? 1 : 0;
    number = *b ? 1.0 : 0.0;
  } else if (const auto* dt = std::get_if<DateTime>(&value)) {
    if (to == FieldType::Float) return Value{dt->days()};
    return std::nullopt;
  }
  switch (to) {
    case FieldType::Integer:
      if (whole) return Value{*whole};
      if (money) {
        const std::int64_t u = money->units;
        const std::int64_t q = u / Currency::kScale, r = u % Currency::kScale;
        return Value{q + (r >= Currency::kScale / 2 ? 1 : (r <= -Currency::kScale / 2 ? -1 : 0))};
      }
      if (auto r = roundToInt(*number)) return Value{*r};
      return std::nullopt;
    case FieldType::Float: return Value{*number};
    case FieldType::Currency:
      if (whole) {
        if (*whole > std::numeric_limits<std::int64_t>::max() / Currency::kScale ||
            *whole < std::numeric_limits<std::int64_t>::min() / Currency::kScale)
          return std::nullopt;
        return Value{Currency{*whole * Currency::kScale}};
      }
      if (auto c = Currency::fromDouble(*number)) return Value{*c};
      return std::nullopt;
    case FieldType::Boolean: return Value{money ? money->units != 0 : *number != 0.0};
    case FieldType::DateTime: {
      const DateTime dt(*number);
      if (!dt.isValid()) return std::nullopt;
      return Value{dt};
    }
    case FieldType::Text: break;  // handled above
  }
  return std::nullopt;
}

std::string DisplayText(const Value& value) {
  switch (value.index()) {
    case 1: return std::to_string(std::get<1>(value));
    case 2: return floatText(std::get<2>(value));
    case 3: return std::get<3>(value).toString();
    case 4: return std::get<4>(value) ? "True" : "False";
    case 5: return std::get<5>(value);
    case 6: return std::get<6>(value).toString();
    default: return {};
  }
}

// ---------------------------------------------------------------- structure

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

bool DataSet::setFields(std::vector<FieldDef> fields) {
  if (active()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name.empty() || fields[i].width < 0) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (EqualsNoCase(fields[i].name, fields[j].name)) return false;
  }
  fields_ = std::move(fields);
  notifyReset();
  return true;
}

bool DataSet::addField(std::string name, FieldType type, int width) {
  auto copy = fields_;
  copy.push_back(FieldDef{std::move(name), type, width, {}});
  return setFields(std::move(copy));
}

int DataSet::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int DataSet::resolve(FieldRef field) const {
  if (field.byName_) return fieldIndex(field.name_);
  return field.index_ >= 0 && field.index_ < fieldCount() ? field.index_ : -1;
}

// ---------------------------------------------------------------- life cycle

bool DataSet::open() {
  if (active()) return true;
  if (fields_.empty()) return false;
  state_ = State::Browse;
  resetCursor();
  notifyReset();
  return true;
}

void DataSet::close() {
  if (!active()) return;
  rows_.clear();
  visible_.clear();
  backup_.clear();
  filtering_ = false;
  conditions_.clear();
  filterText_.clear();
  sortKeys_.clear();
  sortText_.clear();
  state_ = State::Inactive;
  resetCursor();
  notifyReset();
}

void DataSet::clear() {
  if (!active()) return;
  rows_.clear();
  visible_.clear();
  backup_.clear();
  state_ = State::Browse;
  resetCursor();
  notifyReset();
}

// ---------------------------------------------------------------- navigation

int DataSet::recordCount() const {
  return static_cast<int>(filtering_ ? visible_.size() : rows_.size());
}

std::size_t DataSet::storageIndex(int visibleRow) const {
  const auto v = static_cast<std::size_t>(visibleRow);
  return filtering_ ? visible_[v] : v;
}

DataSet::Row* DataSet::currentRow() {
  return cur_ >= 0 && cur_ < recordCount() ? &rows_[storageIndex(cur_)] : nullptr;
}

const DataSet::Row* DataSet::currentRow() const {
  return cur_ >= 0 && cur_ < recordCount() ? &rows_[storageIndex(cur_)] : nullptr;
}

void DataSet::resetCursor() {
  cur_ = recordCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = cur_ < 0;
}

void DataSet::ensureBrowse() {
  if (state_ == State::Edit || state_ == State::Insert) post();
}

bool DataSet::moveTo(int row) {
  ensureBrowse();
  if (row < 0 || row >= recordCount()) return false;
  cur_ = row;
  bof_ = eof_ = false;
  return true;
}

void DataSet::first() {
  ensureBrowse();
  resetCursor();
}

void DataSet::last() {
  ensureBrowse();
  cur_ = recordCount() - 1;
  eof_ = true;
  bof_ = cur_ < 0;
}

void DataSet::next() {
  ensureBrowse();
  if (cur_ + 1 < recordCount()) {
    ++cur_;
    bof_ = eof_ = false;
  } else {
    eof_ = true;
    bof_ = cur_ < 0;
  }
}

void DataSet::prior() {
  ensureBrowse();
  if (cur_ > 0) {
    --cur_;
    bof_ = eof_ = false;
  } else {
    bof_ = true;
    eof_ = cur_ < 0;
  }
}

// ---------------------------------------------------------------- fields

const Value& DataSet::value(FieldRef field) const {
  const int f = resolve(field);
  const Row* row = currentRow();
  return f >= 0 && row ? row->cells[static_cast<std::size_t>(f)] : kNull;
}

std::int64_t DataSet::asInt(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::Integer);
  return v && !IsNull(*v) ? std::get<std::int64_t>(*v) : 0;
}

double DataSet::asDouble(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::Float);
  return v && !IsNull(*v) ? std::get<double>(*v) : 0.0;
}

Currency DataSet::asCurrency(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::Currency);
  return v && !IsNull(*v) ? std::get<Currency>(*v) : Currency{};
}

bool DataSet::asBool(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::Boolean);
  return v && !IsNull(*v) ? std::get<bool>(*v) : false;
}

DateTime DataSet::asDateTime(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::DateTime);
  return v && !IsNull(*v) ? std::get<DateTime>(*v) : DateTime{};
}

bool DataSet::setValue(FieldRef field, const Value& v) {
  const int f = resolve(field);
  if (f < 0 || !currentRow()) return false;
  auto converted = ConvertValue(v, fields_[static_cast<std::size_t>(f)].type);
  if (!converted) return false;
  if (state_ == State::Browse && !edit()) return false;
  currentRow()->cells[static_cast<std::size_t>(f)] = std::move(*converted);
  notifyChanged(cur_);
  return true;
}

const Value& DataSet::cell(int row, int field) const {
  if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount()) return kNull;
  return rows_[storageIndex(row)].cells[static_cast<std::size_t>(field)];
}

// ---------------------------------------------------------------- editing

bool DataSet::edit() {
  if (state_ == State::Edit || state_ == State::Insert) return true;
  Row* row = currentRow();
  if (state_ != State::Browse || !row) return false;
  backup_ = row->cells;
  state_ = State::Edit;
  return true;
}

bool DataSet::insertAt(int visibleRow) {
  ensureBrowse();
  if (state_ != State::Browse) return false;
  const int count = recordCount();
  const std::size_t at = visibleRow < count ? storageIndex(visibleRow) : rows_.size();
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
               Row{std::vector<Value>(fields_.size()), nextSeq_++});
  if (filtering_) {
    for (auto& s : visible_)
      if (s >= at) ++s;
    visible_.insert(visible_.begin() + visibleRow, static_cast<std::uint32_t>(at));
  }
  // Unsorted, the rows' order is the original order: an inserted row keeps its place.
  if (sortKeys_.empty()) renumber();
  cur_ = visibleRow;
  bof_ = eof_ = false;
  state_ = State::Insert;
  notifyInserted(visibleRow);
  return true;
}

void DataSet::renumber() {
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].seq = i;
  nextSeq_ = rows_.size();
}

bool DataSet::append() { return active() && insertAt(recordCount()); }

bool DataSet::insert() { return active() && insertAt(cur_ < 0 ? 0 : cur_); }

bool DataSet::post() {
  if (state_ != State::Edit && state_ != State::Insert) return state_ == State::Browse;
  state_ = State::Browse;
  backup_.clear();
  if (filtering_ && !matches(*currentRow())) removeVisible(cur_, false);
  return true;
}

bool DataSet::cancel() {
  if (state_ == State::Edit) {
    currentRow()->cells = std::move(backup_);
    backup_.clear();
    state_ = State::Browse;
    notifyChanged(cur_);
    return true;
  }
  if (state_ == State::Insert) {
    state_ = State::Browse;
    removeVisible(cur_, true);
    return true;
  }
  return state_ == State::Browse;
}

bool DataSet::remove() {
  if (state_ == State::Insert) return cancel();
  if (state_ == State::Edit) cancel();
  if (state_ != State::Browse || !currentRow()) return false;
  removeVisible(cur_, true);
  return true;
}

// Takes a visible row out of view (and out of the table when erase is set);
// the cursor stays at the same position, or on the new last row.
void DataSet::removeVisible(int visibleRow, bool erase) {
  const std::size_t at = storageIndex(visibleRow);
  if (filtering_) {
    visible_.erase(visible_.begin() + visibleRow);
    if (erase)
      for (auto& s : visible_)
        if (s > at) --s;
  }
  if (erase) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
  const int count = recordCount();
  if (cur_ >= count) cur_ = count - 1;
  if (count == 0) bof_ = eof_ = true;
  notifyRemoved(visibleRow);
}

bool DataSet::appendRow(std::vector<Value> cells) {
  ensureBrowse();
  if (state_ != State::Browse || cells.size() != fields_.size()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (!IsNull(cells[i]) && cells[i].index() != static_cast<std::size_t>(fields_[i].type) + 1) return false;
  rows_.push_back(Row{std::move(cells), nextSeq_++});
  if (filtering_) {
    if (!matches(rows_.back())) return true;
    visible_.push_back(static_cast<std::uint32_t>(rows_.size() - 1));
  }
  const int row = recordCount() - 1;
  if (cur_ < 0) resetCursor();
  notifyInserted(row);
  return true;
}

// ---------------------------------------------------------------- order and filter

bool DataSet::sort(std::string_view spec) {
  if (!active()) return false;
  std::vector<SortKey> keys;
  std::string_view rest = spec;
  for (bool more = !trim(spec).empty(); more;) {
    const std::size_t comma = rest.find(',');
    std::string_view part = trim(rest.substr(0, comma));
    more = comma != std::string_view::npos;
    if (more) rest = rest.substr(comma + 1);
    bool descending = false;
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
  const std::uint64_t currentSeq = currentRow() ? currentRow()->seq : 0;
  const bool hadCurrent = currentRow() != nullptr;
  sortKeys_ = std::move(keys);
  sortText_ = std::string(spec);
  std::sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
    for (const SortKey& k : sortKeys_) {
      const auto f = static_cast<std::size_t>(k.field);
      const int c = compareValues(a.cells[f], b.cells[f]);
      if (c != 0) return k.descending ? c > 0 : c < 0;
    }
    return a.seq < b.seq;  // ties keep the order rows were added in
  });
  rebuildVisible();
  // The cursor stays on the row it was on.
  if (hadCurrent) {
    for (int i = 0, n = recordCount(); i < n; ++i)
      if (rows_[storageIndex(i)].seq == currentSeq) cur_ = i;
  }
  notifyReset();
  return true;
}

bool DataSet::matches(const Row& row) const {
  for (const Condition& c : conditions_)
    if (compareValues(row.cells[static_cast<std::size_t>(c.field)], c.value) != 0) return false;
  return true;
}

void DataSet::rebuildVisible() {
  visible_.clear();
  if (!filtering_) return;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (matches(rows_[i])) visible_.push_back(static_cast<std::uint32_t>(i));
}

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
      const std::size_t start = i;
      while (i < spec.size() && !isSpace(spec[i])) ++i;
      text = std::string(spec.substr(start, i - start));
      if (text.empty()) return false;
      isNullWord = EqualsNoCase(text, "NULL");
    }
    Condition c{f, Value{}};
    if (!isNullWord) {
      auto v = ParseValue(text, fields_[static_cast<std::size_t>(f)].type);
      if (!v) return false;
      c.value = std::move(*v);
    }
    conditions.push_back(std::move(c));
    // AND or the end
    skipSpace();
    if (i < spec.size()) {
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
  resetCursor();
  notifyReset();
  return true;
}

bool DataSet::locate(FieldRef field, const Value& v) {
  const int f = resolve(field);
  if (f < 0) return false;
  const auto wanted = ConvertValue(v, fields_[static_cast<std::size_t>(f)].type);
  if (!wanted) return false;
  ensureBrowse();
  for (int i = 0, n = recordCount(); i < n; ++i) {
    if (compareValues(rows_[storageIndex(i)].cells[static_cast<std::size_t>(f)], *wanted) == 0) {
      cur_ = i;
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- observers and copies

void DataSet::addObserver(DataSetObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Observers may unregister themselves while being told: work on a copy.
void DataSet::notifyReset() {
  if (observers_.empty()) return;
  for (auto* o : std::vector<DataSetObserver*>(observers_)) o->dataSetReset();
}

void DataSet::notifyChanged(int row) {
  if (observers_.empty()) return;
  for (auto* o : std::vector<DataSetObserver*>(observers_)) o->rowChanged(row);
}

void DataSet::notifyInserted(int row) {
  if (observers_.empty()) return;
  for (auto* o : std::vector<DataSetObserver*>(observers_)) o->rowInserted(row);
}

void DataSet::notifyRemoved(int row) {
  if (observers_.empty()) return;
  for (auto* o : std::vector<DataSetObserver*>(observers_)) o->rowRemoved(row);
}

void DataSet::copyFrom(const DataSet& other) {
  if (&other == this) return;
  fields_ = other.fields_;
  rows_ = other.rows_;
  visible_ = other.visible_;
  filtering_ = other.filtering_;
  conditions_ = other.conditions_;
  filterText_ = other.filterText_;
  sortKeys_ = other.sortKeys_;
  sortText_ = other.sortText_;
  nextSeq_ = other.nextSeq_;
  backup_.clear();
  state_ = other.active() ? State::Browse : State::Inactive;
  resetCursor();
  notifyReset();
}

void DataSet::swapContent(DataSet& other) {
  if (&other == this) return;
  ensureBrowse();
  other.ensureBrowse();
  std::swap(fields_, other.fields_);
  std::swap(rows_, other.rows_);
  std::swap(visible_, other.visible_);
  std::swap(filtering_, other.filtering_);
  std::swap(conditions_, other.conditions_);
  std::swap(filterText_, other.filterText_);
  std::swap(sortKeys_, other.sortKeys_);
  std::swap(sortText_, other.sortText_);
  std::swap(cur_, other.cur_);
  std::swap(bof_, other.bof_);
  std::swap(eof_, other.eof_);
  std::swap(state_, other.state_);
  std::swap(nextSeq_, other.nextSeq_);
  notifyReset();
  other.notifyReset();
}

}  // namespace marlo
