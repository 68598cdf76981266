/*
 * Reads the update servers from System.ini, connects to the first one that answers, and fetches
 * one file over Sollen with retries. The status texts go through the caller's notify callback.
 */
#include "client/core/update/update_server.h"

#include <stdexcept>

#include "brevik/memory_stream.h"
#include "brevik/tcp_client.h"
#include "client/core/settings/ini_file.h"
#include "client/core/state/program_dir.h"
#include "client/core/update/update_reply.h"
#include "common/gbk.h"
#include "common/records.h"
#include "common/text.h"
#include "updatekit/update_manifest.h"
#include "sollen/up_down_net_tran.h"

namespace marlo {

std::vector<std::string> ReadUpdateServers(const std::string& programDir) {
  const IniFile system(JoinPath(programDir, kSystemIniFileName));
  std::vector<std::string> servers;
  // The value is split on commas and each part trimmed; for example, "a, ,b " yields {"a","b"}.
  for (const std::string& server : SplitText(system.readString("Config", "UpdateServer"), ","))
    if (!Trim(server).empty()) servers.push_back(Trim(server));
  return servers;
}

bool ConnectFirstReachable(TcpClient& connection, const std::vector<std::string>& servers, int timeoutMs,
                           const std::function<bool()>& stopping) {
  for (const std::string& server : servers) {
    // stopping is asked before each server, so a shutdown ends the search between connection
    // attempts.
    if (stopping && stopping()) break;
    connection.SetHost(server);
    if (connection.Connect(timeoutMs)) return true;
  }
  return false;
}

bool FetchUpdateFile(const UpdateFetch& f, const std::string& name, const std::string& shownName,
                     const UpdateFileSink& sink) {
  auto notify = [&](int kind, const std::string& text) {
    if (f.notify) f.notify(kind, text);
  };
  // stopping is tested before each of the three attempts; exhausting them returns false.
  for (int attempt = 0; attempt < 3 && !(f.stopping && f.stopping()); ++attempt) {
    try {
      // The connect result is not tested here; a connection that is still down makes the send
      // fail, and that attempt is then skipped.
      if (!f.connection->Connected()) f.connection->Connect(f.connectTimeoutMs);
      notify(1, {});
      UpdateFileRequest request{};
      request.one = 1;
      // A name SetText cannot write would fail the same way every time, so the fetch gives up at
      // once instead of retrying.
      if (!SetText(request.fileName, name)) {
        notify(0, shownName + "的文件名含有无法识别的字符");
        return false;
      }
      MemoryStream out;
      out.WriteValue(request);
      if (!f.transfer || !f.transfer->SendStream(out, *f.connection)) {
        // Disconnecting makes the next attempt open a fresh connection.
        f.connection->Disconnect();
        continue;
      }
      MemoryStream in;
      if (!f.transfer->ReceiveStream(in, *f.connection)) {
        f.connection->Disconnect();
        notify(0, shownName + "接收超时");
        continue;
      }
      const UpdateFileReply reply = ParseUpdateFileReply(in.data(), in.Size());
      // The throw lands in the catch below, which reports it and moves on to the next attempt.
      if (reply.kind == UpdateFileReply::Kind::Short) throw std::runtime_error("回复不完整");
      if (reply.kind == UpdateFileReply::Kind::Refused) {
        notify(0, shownName + "-" + FromGbk(reply.bytes));
        // A refusal is reported with the server's GBK reason converted and then retried like any
        // other failure.
        continue;
      }
      // An exception from the sink is caught below as a failed attempt, so a file that could not
      // be kept is requested again.
      sink(reply.stamp, reply.bytes.data(), reply.bytes.size());
      return true;
    } catch (const std::exception& e) {
      notify(0, shownName + "更新失败：" + e.what());
    }
  }
  return false;
}

}  // namespace marlo
