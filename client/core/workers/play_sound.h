// TPlaySaound: speaks the digits typed into the number and amount fields, one
// after another, from NUMVOICE/<digit>.wav beside the program.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "client/core/workers/sound_output.h"
#include "client/core/workers/worker_thread.h"

namespace marlo {

class TPlaySaound : public WorkerThread {
  Q_OBJECT
 public:
  // Starts at once. idleMs: how long the player waits on an empty queue.
  explicit TPlaySaound(std::string programDir, std::unique_ptr<SoundOutput> output = MakeAlsaSoundOutput(),
                       int idleMs = 5);
  ~TPlaySaound() override;

  // Window thread: queues the digit's sound; any other character is ignored.
  void SayKey(char key);

 protected:
  void run() override;

 private:
  const std::string voiceDir_;
  const std::unique_ptr<SoundOutput> output_;
  const int idleMs_;
  std::mutex queueMutex_;
  std::deque<std::string> queue_;
};

}  // namespace marlo
