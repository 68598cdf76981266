/*
 * Plays queued digit sounds on a worker thread: the window appends WAV paths, and the worker plays
 * the oldest and only then removes it, idling briefly when the queue is empty.
 */
#include "client/core/workers/play_sound.h"

#include <filesystem>

#include "client/core/state/program_dir.h"

namespace marlo {

TPlaySaound::TPlaySaound(std::string programDir, std::unique_ptr<SoundOutput> output, int idleMs)
    : voiceDir_(JoinPath(programDir, "NUMVOICE")), output_(std::move(output)), idleMs_(idleMs) {
  start();
}

TPlaySaound::~TPlaySaound() {
  terminateWorker();
  wait();
}

void TPlaySaound::SayKey(char key) {
  if (key < '0' || key > '9') return;
  std::lock_guard lock(queueMutex_);
  queue_.push_back(JoinPath(voiceDir_, std::string(1, key) + ".wav"));
}

void TPlaySaound::run() {
  while (!terminating()) {
    std::string path;
    {
      std::lock_guard lock(queueMutex_);
      if (!queue_.empty()) path = queue_.front();
    }
    if (path.empty()) {
      pause(idleMs_);
      continue;
    }
    std::error_code ec;
    // A missing sound file is skipped but is still removed from the queue.
    if (output_ && std::filesystem::is_regular_file(path, ec)) output_->play(path);
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty()) queue_.pop_front();
  }
}

}  // namespace marlo
