// Where a DataSet keeps its cells: whole rows side by side in blocks of a
// fixed number of rows. A row is no heap object of its own, a row keeps its
// place while the table grows, and a large table is many modest allocations
// rather than one that has to be copied to grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/dataset_values.h"

namespace marlo {

class CellStore {
 public:
  CellStore() = default;
  ~CellStore();
  CellStore(const CellStore& other);
  CellStore& operator=(const CellStore& other);
  CellStore(CellStore&& other) noexcept { swap(other); }
  CellStore& operator=(CellStore&& other) noexcept;

  // Drops every row; rows have `width` cells from now on. Only the cells of
  // textColumns may hold a text (the others never do).
  void reset(std::size_t width, std::vector<std::uint32_t> textColumns);
  std::size_t width() const { return width_; }
  std::uint32_t size() const { return size_; }
  void reserve(std::size_t rows);

  Value* row(std::uint32_t slot) { return blocks_[slot >> shift_].get() + (slot & mask_) * width_; }
  const Value* row(std::uint32_t slot) const { return blocks_[slot >> shift_].get() + (slot & mask_) * width_; }

  // A row of NULLs after the last one; returns its slot.
  std::uint32_t add();
  // Frees a slot by moving the last row into it; returns the slot the moved
  // row had (the last), so that whoever pointed there can follow it.
  std::uint32_t removeByMovingLast(std::uint32_t slot);

  void swap(CellStore& other) noexcept;

 private:
  // Raw memory: only the cells of rows [0, size_) are constructed, each row
  // when it is added, so that filling a new row writes memory once.
  struct Release {
    void operator()(Value* block) const { ::operator delete(block); }
  };
  using Block = std::unique_ptr<Value, Release>;

  std::size_t blockCells() const { return (std::size_t{mask_} + 1) * width_; }
  void addBlock();
  void destroyRows();

  std::vector<Block> blocks_;
  std::vector<std::uint32_t> textColumns_;
  std::size_t width_ = 0;
  std::uint32_t size_ = 0;
  unsigned shift_ = 0;      // rows per block = 1 << shift_
  std::uint32_t mask_ = 0;  // rows per block - 1
};

}  // namespace marlo
