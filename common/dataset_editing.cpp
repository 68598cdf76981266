// Editing a DataSet: edit, insert, post, cancel, remove, and rows added by loaders.
#include "common/dataset.h"

#include <algorithm>

namespace marlo {

// Already editing or inserting counts as success. Otherwise the data set must be browsing on a
// row. The row's fields_.size() cells are copied into backup_ so that cancel() can put them back.
bool DataSet::edit() {
  if (state_ == State::Edit || state_ == State::Insert) return true;
  Row* row = currentRow();
  if (state_ != State::Browse || !row) return false;
  const Value* cells = cellsOf(*row);
  backup_.assign(cells, cells + fields_.size());
  state_ = State::Edit;
  return true;
}

bool DataSet::insertAt(int visibleRow) {
  ensureBrowse();
  if (state_ != State::Browse) return false;
  const int count = recordCount();
  // A visible position at or past recordCount() appends at the end of storage. Any other position
  // inserts before the storage index that visible row has now.
  const std::size_t at = visibleRow < count ? storageIndex(visibleRow) : rows_.size();
  // The cell row is added first. If rows_.insert throws, that slot is still the last one, so
  // removing it moves no other row, and cells_ and rows_ keep the same count.
  const std::uint32_t slot = cells_.add();
  try {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), Row{slot, nextSeq_++});
  } catch (...) {
    cells_.removeByMovingLast(slot);
    throw;
  }
  if (filtering_) {
    // Storage indices at or after the insertion point shift up by one. The new row is shown at
    // visibleRow whether or not it matches the filter; post() checks it again.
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
  // seq becomes the storage position. Ties in a later sort then keep today's order, and nextSeq_
  // stays past every seq.
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].seq = i;
  nextSeq_ = rows_.size();
}

bool DataSet::append() { return active() && insertAt(recordCount()); }

// With no cursor (cur_ < 0), the new row goes first.
bool DataSet::insert() { return active() && insertAt(cur_ < 0 ? 0 : cur_); }

bool DataSet::post() {
  // Outside Edit and Insert there is nothing to post; it succeeds only when browsing.
  if (state_ != State::Edit && state_ != State::Insert) return state_ == State::Browse;
  state_ = State::Browse;
  backup_.clear();
  // A posted row that no longer matches the filter leaves the view but stays in the table (erase
  // is false).
  if (filtering_ && !matches(*currentRow())) removeVisible(cur_, false);
  return true;
}

bool DataSet::cancel() {
  if (state_ == State::Edit) {
    // Moving the backup back restores the cells as edit() copied them.
    std::move(backup_.begin(), backup_.end(), cellsOf(*currentRow()));
    backup_.clear();
    state_ = State::Browse;
    notifyChanged(cur_);
    return true;
  }
  if (state_ == State::Insert) {
    state_ = State::Browse;
    // An unposted inserted row is erased from the table, not just hidden.
    removeVisible(cur_, true);
    return true;
  }
  return state_ == State::Browse;
}

bool DataSet::remove() {
  // In Insert state, removing means dropping the unposted row. In Edit state, the edits are undone
  // before the row is removed.
  if (state_ == State::Insert) return cancel();
  if (state_ == State::Edit) cancel();
  if (state_ != State::Browse || !currentRow()) return false;
  removeVisible(cur_, true);
  return true;
}

// Takes a visible row out of view (and out of the table when erase is set);
// the cursor stays at the same position, or on the new last row.
void DataSet::removeVisible(int visibleRow, bool erase) {
  // The storage index must be read before visible_ loses the entry it comes from.
  const std::size_t at = storageIndex(visibleRow);
  if (filtering_) {
    visible_.erase(visible_.begin() + visibleRow);
    // Visible entries pointing past the erased storage row shift down by one.
    if (erase)
      for (auto& s : visible_)
        if (s > at) --s;
  }
  if (erase) {
    releaseSlot(rows_[at].slot);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  const int count = recordCount();
  // With no rows left, cur_ becomes -1 and both bof_ and eof_ are set.
  if (cur_ >= count) cur_ = count - 1;
  if (count == 0) bof_ = eof_ = true;
  notifyRemoved(visibleRow);
}

// The last slot moves into the freed one: the row that had it follows.
void DataSet::releaseSlot(std::uint32_t slot) {
  // Only one row can have held the last slot. A linear search finds it and gives it the freed
  // slot.
  const std::uint32_t moved = cells_.removeByMovingLast(slot);
  if (moved == slot) return;
  for (Row& r : rows_)
    if (r.slot == moved) {
      r.slot = slot;
      break;
    }
}

void DataSet::reserveRows(std::size_t count) {
  rows_.reserve(count);
  cells_.reserve(count);
}

bool DataSet::appendRow(std::vector<Value> cells) {
  ensureBrowse();
  // A row with the wrong number of cells is refused before any slot is taken.
  if (cells.size() != fields_.size()) return false;
  return appendRowWith([&](Value* out) {
    std::move(cells.begin(), cells.end(), out);
    return true;
  });
}

// The caller fills the returned cells of a new NULL row and then calls endAppend(). Returns
// nullptr when the data set cannot browse.
Value* DataSet::beginAppend() {
  ensureBrowse();
  if (state_ != State::Browse) return nullptr;
  return cells_.row(cells_.add());
}

bool DataSet::endAppend(bool keep) {
  // The row beginAppend() added is taken to be the last slot.
  const std::uint32_t slot = cells_.size() - 1;
  const Value* cells = cells_.row(slot);
  for (std::size_t i = 0; keep && i < fields_.size(); ++i)
    keep = IsNull(cells[i]) || cells[i].index() == static_cast<std::size_t>(fields_[i].type) + 1;
  if (!keep) {
    cells_.removeByMovingLast(slot);
    return false;
  }
  try {
    rows_.push_back(Row{slot, nextSeq_++});
  } catch (...) {
    cells_.removeByMovingLast(slot);
    throw;
  }
  if (filtering_) {
    // A row the filter rejects stays in the table, unseen and with no notification.
    if (!matches(rows_.back())) return true;
    visible_.push_back(static_cast<std::uint32_t>(rows_.size() - 1));
  }
  const int row = recordCount() - 1;
  // The first visible row also places the cursor.
  if (cur_ < 0) resetCursor();
  notifyInserted(row);
  return true;
}

}  // namespace marlo
