// Arbitrary bytes as a sound file: what is read is PCM the player can take,
// whole frames only and never more than the file held; what is refused says why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/core/workers/wav_file.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  const auto wav = marlo::ReadWav(bytes, &error);
  if (!wav) {
    Check(!error.empty());
    return 0;
  }
  Check(wav->channels == 1 || wav->channels == 2);
  Check(wav->bitsPerSample == 8 || wav->bitsPerSample == 16);
  Check(wav->sampleRate >= 1000 && wav->sampleRate <= 192000);
  const size_t frameBytes = static_cast<size_t>(wav->channels * wav->bitsPerSample / 8);
  Check(wav->frames.size() % frameBytes == 0 && wav->frames.size() + 44 <= size);
  Check(wav->seconds() >= 0);
  return 0;
}
