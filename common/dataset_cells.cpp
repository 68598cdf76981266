#include "common/dataset_cells.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace marlo {
namespace {

template <class V>
struct OnlyTextNeedsDestroying;
template <class... T>
struct OnlyTextNeedsDestroying<std::variant<T...>> {
  static constexpr bool value = ((std::is_same_v<T, std::string> || std::is_trivially_destructible_v<T>) && ...);
};
static_assert(OnlyTextNeedsDestroying<Value>::value, "destroyRows() releases texts only");

// Blocks of about this many bytes (at least one row): small enough that a
// short list does not take much more than it needs, large enough that a long
// one is a few hundred allocations.
constexpr std::size_t kBlockBytes = 32 * 1024;

}  // namespace

CellStore::~CellStore() { destroyRows(); }

CellStore::CellStore(const CellStore& other) { *this = other; }

CellStore& CellStore::operator=(const CellStore& other) {
  if (&other == this) return *this;
  reset(other.width_, other.textColumns_);
  reserve(other.size_);
  for (std::uint32_t s = 0; s < other.size_; ++s) std::copy_n(other.row(s), width_, row(add()));
  return *this;
}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
  CellStore gone(std::move(other));
  swap(gone);
  return *this;
}

void CellStore::reset(std::size_t width, std::vector<std::uint32_t> textColumns) {
  destroyRows();
  blocks_.clear();
  textColumns_ = std::move(textColumns);
  width_ = width;
  shift_ = 0;
  const std::size_t rowBytes = std::max<std::size_t>(width, 1) * sizeof(Value);
  while ((std::size_t{2} << shift_) * rowBytes <= kBlockBytes) ++shift_;
  mask_ = (std::uint32_t{1} << shift_) - 1;
}

void CellStore::reserve(std::size_t rows) {
  const std::size_t blocks = (rows + mask_) >> shift_;
  blocks_.reserve(blocks);
  while (blocks_.size() < blocks) addBlock();
}

void CellStore::addBlock() {
  Block block(static_cast<Value*>(::operator new(blockCells() * sizeof(Value))));
  blocks_.push_back(std::move(block));
}

std::uint32_t CellStore::add() {
  if ((size_ >> shift_) == blocks_.size()) addBlock();
  std::uninitialized_value_construct_n(row(size_), width_);
  return size_++;
}

std::uint32_t CellStore::removeByMovingLast(std::uint32_t slot) {
  const std::uint32_t last = size_ - 1;
  Value* from = row(last);
  if (slot != last) std::move(from, from + width_, row(slot));
  std::destroy_n(from, width_);
  --size_;
  // A block left empty by a shrinking table goes back, but one spare stays so
  // that a row added and removed at a block boundary does not churn.
  const std::size_t needed = (std::size_t{size_} + mask_) >> shift_;
  if (blocks_.size() > needed + 1) blocks_.resize(needed + 1);
  return last;
}

void CellStore::destroyRows() {
  // Only a text holds anything to release; the other alternatives need no
  // destructor call before their memory goes. Visiting the text columns
  // alone keeps the rest of a large table out of the cache.
  for (std::uint32_t s = 0; s < size_; ++s) {
    Value* cells = row(s);
    for (const std::uint32_t c : textColumns_)
      if (std::holds_alternative<std::string>(cells[c])) cells[c].~Value();
  }
  size_ = 0;
}

void CellStore::swap(CellStore& other) noexcept {
  std::swap(blocks_, other.blocks_);
  std::swap(textColumns_, other.textColumns_);
  std::swap(width_, other.width_);
  std::swap(size_, other.size_);
  std::swap(shift_, other.shift_);
  std::swap(mask_, other.mask_);
}

}  // namespace marlo
