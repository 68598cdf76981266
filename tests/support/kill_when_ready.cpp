/*
 * Spawns a program with its stdout on a pipe and reads one line. It then kills the program with
 * SIGKILL whatever the line said, and reaps it. It returns true only when the line was exactly
 * "ready" and the child died of that kill.
 */
#include "kill_when_ready.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace marlo::test {

bool KillWhenReady(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child closes the read end, so the pipe's only reader is this process.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end, so fgets sees end of file if the child exits without
  // printing.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  FILE* lines = fdopen(out[0], "r");
  // A line longer than 31 bytes is read only in part and cannot equal "ready\n".
  char line[32] = {};
  const bool ready = fgets(line, sizeof line, lines) != nullptr && std::string(line) == "ready\n";
  // The kill is sent even when the line did not match, so no child is left running.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  fclose(lines);
  // A child that ended on its own first reports a normal exit, not a signal, so this returns
  // false.
  return ready && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace marlo::test
