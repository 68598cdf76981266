// Where the spoken digits go. The program plays through ALSA's default
// device; a machine without one plays nothing and carries on.
#pragma once

#include <memory>
#include <string>

namespace marlo {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Plays the WAV file to its end. Problems (no device, a broken file) are
  // swallowed: spoken digits are a help, never a reason to stop.
  virtual void play(const std::string& wavPath) = 0;
};

std::unique_ptr<SoundOutput> MakeAlsaSoundOutput();

}  // namespace marlo
