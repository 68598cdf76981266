// The in-memory table every layer uses where the desktop platform had an ADO
// query component: typed nullable columns, a current row, editing with
// cancel, sort, an equality filter, locate, a busy tag and change
// notification for views. The library replaces its content from server
// replies (recordset_xml.h); grids show it through one model adapter.
//
// Not thread-safe: mutate a DataSet that a view shows on that view's thread.
// Only tag() may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dataset_cells.h"
#include "common/dataset_values.h"

namespace marlo {

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int width = 0;        // characters a text column holds; 0 = unlimited
  std::string xmlType;  // the dt:type it was read with ("i4", "int", "uuid"...); empty = the type's own
};

// Change notification for a view of the data set. Row numbers are visible rows
// (after the filter), as they were at the moment of the change.
class DataSetObserver {
 public:
  virtual ~DataSetObserver() = default;
  virtual void dataSetReset() {}  // structure, order or every row changed
  virtual void rowChanged(int row) { (void)row; }
  virtual void rowInserted(int row) { (void)row; }
  virtual void rowRemoved(int row) { (void)row; }
};

// Names a field by index or by name (case-insensitive, as ADO looks fields up).
class FieldRef {
 public:
  FieldRef(int index) : index_(index) {}  // NOLINT: implicit by design
  FieldRef(std::string_view name) : name_(name), byName_(true) {}
  FieldRef(const char* name) : name_(name), byName_(true) {}
  FieldRef(const std::string& name) : name_(name), byName_(true) {}

 private:
  friend class DataSet;
  int index_ = -1;
  std::string_view name_;
  bool byName_ = false;
};

class DataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  DataSet();
  ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  // ---- structure (only while closed) ----
  // Names must be non-empty and unique regardless of case; false changes nothing.
  bool setFields(std::vector<FieldDef> fields);
  bool addField(std::string name, FieldType type, int width = 0);
  const std::vector<FieldDef>& fields() const { return fields_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  int fieldIndex(std::string_view name) const;  // -1 when there is none

  // ---- life cycle ----
  bool open();   // an empty table of the defined fields; false without fields
  void close();  // drops the rows, the sort and the filter
  bool active() const { return state_ != State::Inactive; }
  State state() const { return state_; }

  // ---- navigation over the visible rows ----
  // Leaving a row that is being edited or inserted posts it first, as the
  // desktop platform does.
  int recordCount() const;
  bool isEmpty() const { return recordCount() == 0; }
  int recNo() const { return cur_; }  // 0-based; -1 when there is no current row
  bool moveTo(int row);
  void first();
  void last();
  void next();  // at the last row: stays there and sets eof()
  void prior();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }

  // ---- fields of the current row (NULL, 0, "" ... when there is none) ----
  const Value& value(FieldRef field) const;
  bool isNull(FieldRef field) const { return IsNull(value(field)); }
  std::int64_t asInt(FieldRef field) const;
  double asDouble(FieldRef field) const;
  Currency asCurrency(FieldRef field) const;
  std::string asString(FieldRef field) const { return DisplayText(value(field)); }
  bool asBool(FieldRef field) const;
  DateTime asDateTime(FieldRef field) const;

  // Converts to the field's type; false (and nothing changed) when it does not
  // convert or there is no current row. In browse state it starts an edit, as
  // assigning an ADO field does.
  bool setValue(FieldRef field, const Value& value);
  bool setNull(FieldRef field) { return setValue(field, Value{}); }

  // ---- any visible row, without moving (for views) ----
  const Value& cell(int row, int field) const;
  std::string displayText(int row, int field) const { return DisplayText(cell(row, field)); }

  // ---- editing ----
  bool append();  // a new all-NULL row after the last visible row, made current
  bool insert();  // a new all-NULL row before the current row, made current
  bool edit();
  bool post();    // keeps the row where it is; a filtered set hides it if it no longer matches
  bool cancel();  // an edit gets its old values back, an insert disappears
  bool remove();  // deletes the current row
  void clear();   // deletes every row, keeps the structure

  // Adds a whole row at the end without touching the cursor's row: for
  // loaders. Values must already be of the field types (or NULL).
  bool appendRow(std::vector<Value> cells);
  // The same, the row's cells (all NULL at first) filled in place by
  // fill(Value* cells), which returns false to drop the row: a loader so needs
  // no vector per row. fill must not touch the set. False when fill refused or
  // a cell is not of its field's type (the row is then not added).
  template <class Fill>
  bool appendRowWith(Fill&& fill);
  // Room for this many rows in all, taken before a loader adds them.
  void reserveRows(std::size_t count);

  // ---- order and filter ----
  // "JFRQ DESC", "A, B DESC", "[Two words] ASC"; "" = the order rows were added in.
  // Stable; NULL sorts first ascending. The text is kept until the next sort,
  // so sort(sortText()) puts added rows in place.
  bool sort(std::string_view spec);
  const std::string& sortText() const { return sortText_; }
  // "Field=value", joined by AND; values bare, 'quoted' ('' for a quote),
  // #date# or NULL. "" turns the filter off. False changes nothing.
  bool setFilter(std::string_view spec);
  const std::string& filter() const { return filterText_; }

  // Moves to the first visible row whose field equals the value (converted to
  // the field's type). False and no move when there is none.
  bool locate(FieldRef field, const Value& value);

  // ---- the rest ----
  std::atomic<int>& tag() { return tag_; }
  void addObserver(DataSetObserver* observer);
  void removeObserver(DataSetObserver* observer);

  // Structure, rows, order and filter of the other set (not its tag or observers).
  void copyFrom(const DataSet& other);
  // Exchanges structure, rows, order, filter and cursor with another set; both
  // notify a reset. Lets a loader fill a fresh set and publish it at once.
  void swapContent(DataSet& other);

 private:
  struct Row {
    std::uint32_t slot;  // where its cells are in cells_
    std::uint64_t seq;   // position in the order rows were added
  };
  struct SortKey {
    int field;
    bool descending;
  };
  struct Condition {
    int field;
    Value value;
  };

  Value* cellsOf(const Row& row) { return cells_.row(row.slot); }
  const Value* cellsOf(const Row& row) const { return cells_.row(row.slot); }
  Value* beginAppend();
  bool endAppend(bool keep);
  void releaseSlot(std::uint32_t slot);
  void resetCells();

  int resolve(FieldRef field) const;
  std::size_t storageIndex(int visibleRow) const;
  Row* currentRow();
  const Row* currentRow() const;
  bool matches(const Row& row) const;
  void rebuildVisible();
  void ensureBrowse();
  bool insertAt(int visibleRow);
  void removeVisible(int visibleRow, bool erase);
  void resetCursor();
  void renumber();

  void notifyReset();
  void notifyChanged(int row);
  void notifyInserted(int row);
  void notifyRemoved(int row);

  std::vector<FieldDef> fields_;
  CellStore cells_;                     // every row's cells, in no particular order
  std::vector<Row> rows_;               // in the current order, hidden rows included
  std::vector<std::uint32_t> visible_;  // rows_ indexes of the visible rows, while filtering
  bool filtering_ = false;
  std::vector<Condition> conditions_;
  std::string filterText_;
  std::vector<SortKey> sortKeys_;
  std::string sortText_;
  int cur_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  State state_ = State::Inactive;
  std::vector<Value> backup_;  // the row's values when the edit began
  std::uint64_t nextSeq_ = 0;
  std::atomic<int> tag_{0};
  std::vector<DataSetObserver*> observers_;
};

template <class Fill>
bool DataSet::appendRowWith(Fill&& fill) {
  Value* cells = beginAppend();
  if (!cells) return false;
  bool keep = false;
  try {
    keep = fill(cells);
  } catch (...) {
    endAppend(false);
    throw;
  }
  return endAppend(keep);
}

}  // namespace marlo
