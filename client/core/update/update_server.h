// The update server as the update check and the updater reach it: the server
// list of System.ini, the first reachable server, and one file through
// Sollen's transfer object: the file request (1 and the name), and the reply
// (status, then the time stamp and the bytes, or an error text).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace marlo {

class IUpDownNetTran;
class TcpClient;

// UpdateServer of System.ini in the program's directory: the non-blank names,
// trimmed, in order.
std::vector<std::string> ReadUpdateServers(const std::string& programDir);

// Tries each server in order as the connection's host and stops at the first
// that answers; false when none did (the connection keeps its last host).
bool ConnectFirstReachable(TcpClient& connection, const std::vector<std::string>& servers, int timeoutMs,
                           const std::function<bool()>& stopping = {});

struct UpdateFetch {
  IUpDownNetTran* transfer = nullptr;
  TcpClient* connection = nullptr;
  int connectTimeoutMs = 30000;
  // Progress of the attempts: kind 0 with a status text, kind 1 before each.
  std::function<void(int kind, const std::string& text)> notify;
  // Asked before each attempt; true gives up.
  std::function<bool()> stopping;
};

// Takes the file's time stamp and bytes; throws std::exception when it cannot
// keep them, which counts as a failed attempt.
using UpdateFileSink = std::function<void(double stamp, const char* data, size_t size)>;

// Up to three attempts, reconnecting as needed. True once the sink took a
// whole file. `shownName` is the name the status
// texts use.
bool FetchUpdateFile(const UpdateFetch& fetch, const std::string& name, const std::string& shownName,
                     const UpdateFileSink& sink);

}  // namespace marlo
