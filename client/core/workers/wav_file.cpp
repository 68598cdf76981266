/*
 * Parses RIFF/WAVE bytes by walking their chunks: the format chunk is checked and recorded, and
 * the first data chunk after it is returned trimmed to whole frames.
 */
#include "client/core/workers/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace marlo {
namespace {

// The top byte is widened to unsigned before the shift by 24, so a value of 128 or more does not
// overflow int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<WavData> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<WavData> ReadWav(const std::vector<uint8_t>& b, std::string* error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");
  WavData wav;
  bool haveFormat = false;
  size_t at = 12;
  // Each chunk starts with an 8-byte header: the 4-byte tag, then the little-endian size of its
  // body.
  while (at + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + at;
    const uint32_t size = U32(chunk + 4);
    const size_t body = at + 8;
    const size_t available = b.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return Fail(error, "short format chunk");
      // Offsets count from the chunk start: format tag at 8, channels at 10, sample rate at 12,
      // bits per sample at 22.
      if (U16(chunk + 8) != 1) return Fail(error, "not uncompressed PCM");
      wav.channels = U16(chunk + 10);
      wav.sampleRate = static_cast<int>(U32(chunk + 12));
      wav.bitsPerSample = U16(chunk + 22);
      if (wav.channels < 1 || wav.channels > 2) return Fail(error, "unsupported channel count");
      if (wav.bitsPerSample != 8 && wav.bitsPerSample != 16) return Fail(error, "unsupported sample size");
      if (wav.sampleRate < 1000 || wav.sampleRate > 192000) return Fail(error, "unsupported sample rate");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "data before format");
      // Writers that stream leave the size open; take what is there.
      const size_t n = size < available ? size : available;
      const size_t frameBytes = static_cast<size_t>(wav.channels * wav.bitsPerSample / 8);
      wav.frames.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                        b.begin() + static_cast<std::ptrdiff_t>(body + n - n % frameBytes));
      return wav;
    }
    // A chunk claiming more than the file holds ends the walk.
    if (size > available) break;
    // Chunks are padded to even length, so the chunk after a 17-byte body starts 18 bytes after
    // that body.
    at = body + size + (size & 1);
  }
  return Fail(error, "no data chunk");
}

std::optional<WavData> ReadWavFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open the file");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ReadWav(bytes, error);
}

}  // namespace marlo
