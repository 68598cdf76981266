// The PCM content of a RIFF/WAVE file, as the digit sounds are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marlo {

struct WavData {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;  // 8 or 16
  std::vector<uint8_t> frames;  // interleaved samples as stored

  double seconds() const {
    const int frameBytes = channels * bitsPerSample / 8;
    return frameBytes > 0 && sampleRate > 0 ? static_cast<double>(frames.size()) / frameBytes / sampleRate : 0.0;
  }
};

// nullopt with the reason in *error for anything but uncompressed 8- or
// 16-bit PCM with 1 or 2 channels.
std::optional<WavData> ReadWav(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
std::optional<WavData> ReadWavFile(const std::string& path, std::string* error = nullptr);

}  // namespace marlo
