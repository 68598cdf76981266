/*
 * Exercises the digit-voice player and the WAV reader behind it. A recording output stands in for
 * the sound device, so the order in which the player hands files to its output can be checked. The
 * digit files generated into the build tree are read back to check their format. Hand-built byte
 * headers check which WAV files the reader refuses. A last run goes through ALSA, with or without
 * a device.
 */
#include "client/core/workers/play_sound.h"

#include <gtest/gtest.h>

#include <mutex>

#include "client/core/workers/wav_file.h"
#include "event_loop.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;
using test::WaitUntil;

// The digit voices generated into the build's bin folder, one file per digit from 0.wav to 9.wav.
const std::string kVoices = std::string(MARLO_BINARY_DIR) + "/bin/NUMVOICE";

// Records only the file names it is asked to play, under a mutex shared with the test, because the
// player calls play from its own thread.
class RecordingOutput : public SoundOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<std::vector<std::string>> played, std::shared_ptr<std::mutex> m)
      : played_(std::move(played)), m_(std::move(m)) {}
  void play(const std::string& path) override {
    std::lock_guard lock(*m_);
    // Keeps the part after the last slash; a path with no slash gives npos + 1, which is 0, so the
    // whole path is kept.
    played_->push_back(path.substr(path.rfind('/') + 1));
  }

 private:
  std::shared_ptr<std::vector<std::string>> played_;
  std::shared_ptr<std::mutex> m_;
};

TEST(PlaySound, DigitsPlayInOrderAndMissingFilesAreSkipped) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("NUMVOICE"));
  dir.write("NUMVOICE/1.wav", "x");
  dir.write("NUMVOICE/9.wav", "x");
  auto played = std::make_shared<std::vector<std::string>>();
  auto m = std::make_shared<std::mutex>();
  // The QPointer turns null once the player has deleted itself after terminateWorker.
  QPointer<TPlaySaound> player = new TPlaySaound(dir.path(), std::make_unique<RecordingOutput>(played, m));
  // Of "1x9 5.1" only 1.wav and 9.wav exist in the folder: '1', '9' and the last '1' play, 'x', '
  // ' and '.' make no sound, and '5' is skipped because 5.wav is absent.
  for (char c : std::string("1x9 5.1")) player->SayKey(c);
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(*m);
    return played->size() == 3;
  }));
  EXPECT_EQ(*played, (std::vector<std::string>{"1.wav", "9.wav", "1.wav"}));
  player->terminateWorker();
  EXPECT_TRUE(WaitUntil([&] { return player.isNull(); }));  // frees itself
}

TEST(PlaySound, GeneratedDigitsAreShortMonoPcm) {
  for (char d = '0'; d <= '9'; ++d) {
    std::string error;
    const auto wav = ReadWavFile(kVoices + "/" + d + ".wav", &error);
    ASSERT_TRUE(wav) << d << ": " << error;
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_GT(wav->seconds(), 0.1) << d;
    EXPECT_LT(wav->seconds(), 3.0) << d;
  }
}

TEST(PlaySound, BrokenWavFilesAreRefused) {
  // Builds a RIFF/WAVE header with a 16-byte fmt chunk from a format tag, a channel count and bits
  // per sample, with the block align set to channels * bits / 8.
  auto header = [](uint16_t format, uint16_t channels, uint16_t bits) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xFF), b.push_back(static_cast<uint8_t>(v >> 8)); };
    u16(format), u16(channels);
    for (uint8_t x : {0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0}) b.push_back(x);  // 22050 Hz, byte rate
    u16(static_cast<uint16_t>(channels * bits / 8)), u16(bits);
    return b;
  };
  // Appends a data chunk whose declared size can differ from the bytes that actually follow.
  auto withData = [](std::vector<uint8_t> b, uint32_t declared, size_t actual) {
    for (uint8_t x : {'d', 'a', 't', 'a'}) b.push_back(x);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(declared >> (8 * i)));
    b.resize(b.size() + actual, 0x10);
    return b;
  };
  EXPECT_FALSE(ReadWav({'n', 'o', 'p', 'e'}));
  EXPECT_FALSE(ReadWav(withData(header(3, 1, 16), 4, 4)));   // float samples
  EXPECT_FALSE(ReadWav(withData(header(1, 6, 16), 12, 12)));  // six channels
  EXPECT_FALSE(ReadWav(header(1, 1, 16)));                    // no data
  const auto open = ReadWav(withData(header(1, 1, 16), 0xFFFFFFFF, 7));  // size left open
  ASSERT_TRUE(open);
  // 16-bit mono gives 2-byte frames, so of the 7 bytes given only 6 are kept: three whole frames.
  EXPECT_EQ(open->frames.size(), 6u);  // whole frames only
}

// Whatever this machine has (often no sound card at all), playing the real
// files through ALSA neither fails nor hangs the player.
TEST(PlaySound, AlsaWithOrWithoutADevice) {
  // No output is passed here, unlike the test above, so the player plays through whatever output
  // it makes for itself.
  QPointer<TPlaySaound> player = new TPlaySaound(std::string(MARLO_BINARY_DIR) + "/bin");
  player->SayKey('0');
  player->SayKey('1');
  player->terminateWorker();
  EXPECT_TRUE(WaitUntil([&] { return player.isNull(); }));
  // A fresh output for each call; a missing file must return without error or hang.
  MakeAlsaSoundOutput()->play(kVoices + "/2.wav");
  MakeAlsaSoundOutput()->play("/no/such.wav");
}

}  // namespace
}  // namespace marlo
