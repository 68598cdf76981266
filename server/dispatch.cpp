/*
 * Runs one request: the first four bytes are the command code, copied in host byte order, and the
 * rest is the body. The route is looked up, then the login and the exact body size are checked,
 * then the handler runs. An exception or a reply too large for a frame becomes a Refusal in the
 * route's form. Every path ends in one log line with the elapsed microseconds. The login state is
 * read again after the handler.
 */
#include "server/dispatch.h"

#include <chrono>
#include <cstring>

#include "brevik/frame.h"
#include "common/records.h"
#include "server/log.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

// A client waiting for a result code gets one. Record and Recordset forms have no room for it, so
// the refusal is an empty reply, and the message reaches only the log note. None sends nothing.
Reply Refusal(ReplyForm form, int32_t status, std::string_view message) {
  switch (form) {
    case ReplyForm::Sale:
      return SaleReply(SaleRefusal(status, message));
    case ReplyForm::StatusRecord:
    case ReplyForm::Status:
      return StatusReply(status, message);
    case ReplyForm::Recordset:
    case ReplyForm::Record: {
      Reply r;
      r.status = "empty";
      r.note = std::string(message);
      return r;
    }
    case ReplyForm::None: {
      Reply r;
      r.send = false;
      r.status = "none";
      r.note = std::string(message);
      return r;
    }
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

Outcome Dispatch(const DispatchTable& table, Services& services, const ClientId& client,
                 std::string_view peer, std::span<const uint8_t> payload) {
  const auto start = std::chrono::steady_clock::now();
  Request request;
  request.client = client;
  request.peer = peer;
  Reply reply;
  bool served = false;
  // Under four bytes, an empty reply is still sent, and -1 stands as the code in the log line.
  if (payload.size() < sizeof(int32_t)) {
    // Without a command code there is no telling what the client expects.
    reply.status = "empty";
    reply.note = "request without command code";
    request.code = -1;
  } else {
    // memcpy reads the code without assuming the payload is aligned.
    std::memcpy(&request.code, payload.data(), sizeof(int32_t));
    request.body = payload.subspan(sizeof(int32_t));
    // Looked up before routing, so handlers receive the session's account, 0 for none.
    request.accountId = services.sessions.AccountOf(client);
    const Route* route = table.Find(request.code);
    if (route == nullptr) {
      reply.status = "empty";
      reply.note = "unknown command";
    } else if (!route->beforeLogin && request.accountId == 0) {
      reply = Refusal(route->form, kNotLoggedIn, "请先登录");
      reply.note = "not logged in";
    } else if (route->bodySize != kAnyBodySize && request.body.size() != route->bodySize) {
      reply = Refusal(route->form, kBadRequest, "请求格式错误");
      reply.note = "body of " + std::to_string(request.body.size()) + " bytes, expected " +
                   std::to_string(route->bodySize);
    } else {
      // Set before the handler runs, so a route that throws or answers too much still counts as
      // served.
      served = true;
      try {
        reply = route->handler(services, request);
      } catch (const std::exception& e) {
        reply = Refusal(route->form, kServerError, "服务器错误，请稍后再试");
        reply.note = std::string("error: ") + e.what();
      }
      // Checked after any exception refusal, so every reply of this branch is bounded; the refusal
      // text itself is short.
      if (reply.bytes.size() > kMaxFramePayload) {
        // No frame can carry it: the client gets a refusal at once instead of
        // waiting out its time-out for a reply that never comes.
        const std::string why = "reply of " + std::to_string(reply.bytes.size()) +
                                " bytes is over the frame limit";
        LogLine("error: code=" + std::to_string(request.code) + " " + why);
        reply = Refusal(route->form, kServerError, "查询结果过大，请缩小查询范围");
        reply.note = why;
      }
    }
  }
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  LogRequest(peer, client, request.code, reply.status, micros, reply.note);
  // Asked again because the handler may have logged the client in or out.
  const bool loggedIn = services.sessions.AccountOf(client) != 0;
  return Outcome{std::move(reply.bytes), reply.send, served, loggedIn};
}

}  // namespace marlo::topupd
