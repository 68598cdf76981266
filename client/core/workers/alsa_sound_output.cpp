/*
 * Plays WAV files through ALSA, with libasound loaded only on first use. Each play() reads the
 * file, opens the default device, sets the format from the WAV header, writes all frames, drains
 * and closes. Without the library or a device, play() returns silently.
 */
#include <alsa/asoundlib.h>

#include <cstdarg>

#include "client/core/workers/on_demand_library.h"
#include "client/core/workers/sound_output.h"
#include "client/core/workers/wav_file.h"

namespace marlo {
namespace {

// ALSA prints every failure to stderr; a missing sound card is normal here.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// libasound, loaded with the first digit spoken rather than at start-up.
struct Alsa {
  OnDemandLibrary library{"libasound.so.2"};
  // Each entry point is looked up by name when the static Alsa object is first built.
  decltype(::snd_lib_error_set_handler)* setErrorHandler = library.resolve("snd_lib_error_set_handler");
  decltype(::snd_pcm_open)* open = library.resolve("snd_pcm_open");
  decltype(::snd_pcm_set_params)* setParams = library.resolve("snd_pcm_set_params");
  decltype(::snd_pcm_writei)* writei = library.resolve("snd_pcm_writei");
  decltype(::snd_pcm_recover)* recover = library.resolve("snd_pcm_recover");
  decltype(::snd_pcm_drain)* drain = library.resolve("snd_pcm_drain");
  decltype(::snd_pcm_close)* close = library.resolve("snd_pcm_close");

  Alsa() {
    // The quiet error handler is installed only when the library loaded, so the resolved pointer
    // is not called otherwise.
    if (library.usable()) setErrorHandler(&Quiet);
  }
};

// Null without libasound: nothing is played.
Alsa* LoadAlsa() {
  // The function-local static is built once, on the first call, and C++ makes that initialization
  // thread-safe.
  static Alsa alsa;
  return alsa.library.available("the digits are not spoken") ? &alsa : nullptr;
}

class AlsaSoundOutput final : public SoundOutput {
 public:
  void play(const std::string& wavPath) override {
    const auto wav = ReadWavFile(wavPath);
    if (!wav || wav->frames.empty()) return;
    Alsa* alsa = LoadAlsa();
    if (!alsa) return;
    const Alsa& a = *alsa;
    snd_pcm_t* pcm = nullptr;
    if (a.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    // 8-bit WAV data is unsigned, so it uses U8; any other width is played as signed 16-bit
    // little-endian.
    const snd_pcm_format_t format = wav->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 allows ALSA to resample, and 100000 is the requested latency in microseconds (0.1 s).
    if (a.setParams(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(wav->channels),
                    static_cast<unsigned>(wav->sampleRate), 1, 100000) == 0) {
      // For example, 2 channels of 16 bits give 4 bytes a frame, so 1000 data bytes make 250
      // frames.
      const size_t frameBytes = static_cast<size_t>(wav->channels * wav->bitsPerSample / 8);
      const uint8_t* p = wav->frames.data();
      snd_pcm_uframes_t left = wav->frames.size() / frameBytes;
      while (left > 0) {
        // writei may accept fewer frames than asked, so the pointer and the count advance by what
        // it took.
        snd_pcm_sframes_t n = a.writei(pcm, p, left);
        // recover handles an underrun or suspend (silently, because of the 1); a result still
        // negative ends playback.
        if (n < 0) n = a.recover(pcm, static_cast<int>(n), 1);
        if (n < 0) break;
        p += static_cast<size_t>(n) * frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(n);
      }
      // drain blocks until the queued frames have been played, so close does not cut off the
      // sound.
      a.drain(pcm);
    }
    // The device is closed on every path after a successful open, including when setting the
    // parameters failed.
    a.close(pcm);
  }
};

}  // namespace

std::unique_ptr<SoundOutput> MakeAlsaSoundOutput() { return std::make_unique<AlsaSoundOutput>(); }

}  // namespace marlo
