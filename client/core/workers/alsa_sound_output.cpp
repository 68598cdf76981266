#include <alsa/asoundlib.h>

#include <cstdarg>
#include <mutex>

#include "client/core/workers/sound_output.h"
#include "client/core/workers/wav_file.h"

namespace marlo {
namespace {

// ALSA prints every failure to stderr; a missing sound card is normal here.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaSoundOutput final : public SoundOutput {
 public:
  AlsaSoundOutput() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&Quiet); });
  }

  void play(const std::string& wavPath) override {
    const auto wav = ReadWavFile(wavPath);
    if (!wav || wav->frames.empty()) return;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    const snd_pcm_format_t format = wav->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(wav->channels),
                           static_cast<unsigned>(wav->sampleRate), 1, 100000) == 0) {
      const size_t frameBytes = static_cast<size_t>(wav->channels * wav->bitsPerSample / 8);
      const uint8_t* p = wav->frames.data();
      snd_pcm_uframes_t left = wav->frames.size() / frameBytes;
      while (left > 0) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, left);
        if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
        if (n < 0) break;
        p += static_cast<size_t>(n) * frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(n);
      }
      snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
  }
};

}  // namespace

std::unique_ptr<SoundOutput> MakeAlsaSoundOutput() { return std::make_unique<AlsaSoundOutput>(); }

}  // namespace marlo
