// A growable byte buffer with a position: what the library fills with a request
// and gets a reply back in. Reads and writes move the position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace marlo {

class MemoryStream {
 public:
  // Writes at the position, overwriting and extending as needed. A position
  // beyond the end (after Seek) fills the gap with zeros first.
  void Write(const void* data, size_t size);
  void Write(std::span<const uint8_t> bytes) { Write(bytes.data(), bytes.size()); }
  // Writes at the end, whatever the position; the position ends there.
  void Append(const void* data, size_t size);

  // Copies up to size bytes from the position; returns how many there were.
  size_t Read(void* out, size_t size);

  // Fixed-size values (integers, packed records) in their in-memory form,
  // which is the wire form on the little-endian machines we build for.
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void WriteValue(const T& value) {
    Write(&value, sizeof value);
  }
  // False (and value untouched, position unchanged) when fewer than sizeof(T) bytes remain.
  template <class T>
    requires std::is_trivially_copyable_v<T>
  bool ReadValue(T& value) {
    if (position_ > bytes_.size() || bytes_.size() - position_ < sizeof value) return false;
    Read(&value, sizeof value);
    return true;
  }

  // Any position is allowed; beyond the end, Read gets nothing.
  void Seek(size_t position) { position_ = position; }
  size_t Position() const { return position_; }
  size_t Size() const { return bytes_.size(); }
  // Grows with zeros or cuts; the position stays unless it would lie beyond the new end.
  void SetSize(size_t size);
  void Clear();

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace marlo
