/*
 * Bodies of MemoryStream's writes, reads and resizing, all working on one byte vector and one
 * position index.
 */
#include "brevik/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace marlo {

void MemoryStream::Write(const void* data, size_t size) {
  if (size == 0) return;
  // The min keeps the subtraction from wrapping when Seek left position_ beyond max_size, so the
  // size test stays meaningful.
  if (size > bytes_.max_size() - std::min(position_, bytes_.max_size()))
    throw std::length_error("MemoryStream: write beyond the largest possible size");
  if (position_ + size > bytes_.size()) bytes_.resize(position_ + size, 0);
  std::memcpy(bytes_.data() + position_, data, size);
  position_ += size;
}

void MemoryStream::Append(const void* data, size_t size) {
  position_ = bytes_.size();
  Write(data, size);
}

size_t MemoryStream::Read(void* out, size_t size) {
  // A position past the end after Seek reads nothing instead of computing size minus position
  // below zero.
  if (position_ >= bytes_.size()) return 0;
  const size_t n = std::min(size, bytes_.size() - position_);
  std::memcpy(out, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void MemoryStream::SetSize(size_t size) {
  bytes_.resize(size, 0);
  position_ = std::min(position_, size);
}

void MemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
}

}  // namespace marlo
