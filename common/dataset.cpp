/*
 * Rows are Row handles in rows_, kept in the current order, each pointing to a slot of cells in
 * cells_. While filtering, visible_ maps visible row numbers to rows_ indexes, and every row
 * number in the public interface is a visible one. The cursor cur_ with bof_ and eof_ is measured
 * against recordCount(). Every move first posts a pending edit or insert through ensureBrowse.
 * Structural and bulk changes notify observers with a reset, and a single-cell write notifies
 * rowChanged.
 */
#include "common/dataset.h"

#include <algorithm>

namespace marlo {
namespace {

// Returned by reference for a missing field or row, so it must outlive every caller.
const Value kNull{};

}  // namespace

// ---------------------------------------------------------------- structure

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

bool DataSet::setFields(std::vector<FieldDef> fields) {
  if (active()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Every name is checked before anything is assigned, so a false result changes nothing. For
    // example, "JE" after "je" is refused, as is a negative width.
    if (fields[i].name.empty() || fields[i].width < 0) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (EqualsNoCase(fields[i].name, fields[j].name)) return false;
  }
  fields_ = std::move(fields);
  // Structure changes only while closed, so dropping every cell here loses no open rows.
  resetCells();
  notifyReset();
  return true;
}

bool DataSet::addField(std::string name, FieldType type, int width) {
  // Works on a copy, so a refusal, for example while open, leaves fields_ as it was.
  auto copy = fields_;
  copy.push_back(FieldDef{std::move(name), type, width, {}});
  return setFields(std::move(copy));
}

// Records the Text column indexes so CellStore can release strings alone. For example, fields
// Text, Integer, Text give {0, 2}. Any existing cells are discarded.
void DataSet::resetCells() {
  std::vector<std::uint32_t> texts;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].type == FieldType::Text) texts.push_back(static_cast<std::uint32_t>(i));
  cells_.reset(fields_.size(), std::move(texts));
}

int DataSet::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int DataSet::resolve(FieldRef field) const {
  if (field.byName_) return fieldIndex(field.name_);
  // A name that matches no field and an index outside 0..fieldCount()-1 both give -1.
  return field.index_ >= 0 && field.index_ < fieldCount() ? field.index_ : -1;
}

// ---------------------------------------------------------------- life cycle

bool DataSet::open() {
  if (active()) return true;
  if (fields_.empty()) return false;
  state_ = State::Browse;
  // With no rows this leaves cur_ at -1 with bof_ and eof_ both true.
  resetCursor();
  notifyReset();
  return true;
}

// Unlike clear(), close also drops the sort and the filter.
void DataSet::close() {
  if (!active()) return;
  rows_.clear();
  resetCells();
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

// Keeps the sort and filter settings. A pending edit is not posted: backup_ is dropped and the
// state returns to Browse.
void DataSet::clear() {
  if (!active()) return;
  rows_.clear();
  resetCells();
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
  // No bounds check; every caller range-checks visibleRow against recordCount() first.
  return filtering_ ? visible_[v] : v;
}

DataSet::Row* DataSet::currentRow() {
  return cur_ >= 0 && cur_ < recordCount() ? &rows_[storageIndex(cur_)] : nullptr;
}

const DataSet::Row* DataSet::currentRow() const {
  return cur_ >= 0 && cur_ < recordCount() ? &rows_[storageIndex(cur_)] : nullptr;
}

void DataSet::resetCursor() {
  // With 3 rows this gives cur_ 0, bof_ true and eof_ false. With none it gives cur_ -1 and both
  // flags true.
  cur_ = recordCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = cur_ < 0;
}

void DataSet::ensureBrowse() {
  if (state_ == State::Edit || state_ == State::Insert) post();
}

bool DataSet::moveTo(int row) {
  ensureBrowse();
  // The pending edit has already been posted even when the row is out of range and false is
  // returned.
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
  // On an empty set cur_ becomes -1, and eof_ and bof_ are both true.
  cur_ = recordCount() - 1;
  eof_ = true;
  bof_ = cur_ < 0;
}

void DataSet::next() {
  ensureBrowse();
  // For example, with 3 rows and cur_ at 2, the cursor stays at 2 and eof_ becomes true. bof_ is
  // true only when there is no current row.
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
  // At row 0 the cursor stays put and bof_ is set, mirroring next().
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
  // Any missing field or current row yields the shared NULL.
  return f >= 0 && row ? cellsOf(*row)[f] : kNull;
}

std::int64_t DataSet::asInt(FieldRef field) const {
  const auto v = ConvertValue(value(field), FieldType::Integer);
  // A value that does not convert and a NULL both read as 0. The other as* getters follow the same
  // rule with their own defaults.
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
  // Converts before starting an edit, so a value that does not convert leaves the state at Browse.
  auto converted = ConvertValue(v, fields_[static_cast<std::size_t>(f)].type);
  if (!converted) return false;
  // In Edit or Insert the cell is written directly. From Browse an edit begins first, and a
  // refused edit aborts the write.
  if (state_ == State::Browse && !edit()) return false;
  cellsOf(*currentRow())[f] = std::move(*converted);
  notifyChanged(cur_);
  return true;
}

const Value& DataSet::cell(int row, int field) const {
  // Row is a visible row number, so the filter is applied through storageIndex.
  if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount()) return kNull;
  return cellsOf(rows_[storageIndex(row)])[field];
}

// ---------------------------------------------------------------- observers and copies

void DataSet::addObserver(DataSetObserver* observer) {
  // Null pointers and observers already registered are ignored.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
  // Removing an observer that is not registered does nothing.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Observers may unregister themselves while being told: work on a copy.
void DataSet::notifyReset() {
  if (observers_.empty()) return;
  // Iterating a copy means an observer that unregisters itself during the call does not invalidate
  // the loop.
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
  cells_ = other.cells_;
  rows_ = other.rows_;
  visible_ = other.visible_;
  filtering_ = other.filtering_;
  conditions_ = other.conditions_;
  filterText_ = other.filterText_;
  sortKeys_ = other.sortKeys_;
  sortText_ = other.sortText_;
  nextSeq_ = other.nextSeq_;
  // The cursor position and edit state are not copied. Any pending edit here is discarded, the
  // state becomes Browse or Inactive to match the other set, and the cursor goes to the first row.
  backup_.clear();
  state_ = other.active() ? State::Browse : State::Inactive;
  resetCursor();
  notifyReset();
}

void DataSet::swapContent(DataSet& other) {
  if (&other == this) return;
  // backup_ is not exchanged, so any pending edit on either set is posted before the swap.
  ensureBrowse();
  other.ensureBrowse();
  std::swap(fields_, other.fields_);
  cells_.swap(other.cells_);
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
  // Both sets notify, since the observers of each now see different content.
  notifyReset();
  other.notifyReset();
}

}  // namespace marlo
