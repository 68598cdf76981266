// Arbitrary request payloads (a command code and a body) through the main
// and update ports' dispatch, from a client id logged in as the demo agent,
// against a demo database in a scratch folder. Every request gets an answer
// in its form or none; nothing throws, crashes or leaves an account whose
// balance is not the sum of its records.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/db/open_database.h"
#include "server/dispatch.h"
#include "server/ports.h"
#include "server/session_table.h"

namespace {

using namespace marlo::topupd;

struct World {
  Options options;
  std::unique_ptr<Database> db;
  SessionTable sessions;
  std::unique_ptr<Services> services;
  DispatchTable main = MainPortTable();
  DispatchTable update = UpdatePortTable();
  marlo::ClientId agent{1, 2, 3, 4};
  int quiet = -1;
};

World& TheWorld() {
  static World* w = [] {
    auto* w = new World;
    static char folder[] = "/tmp/fuzz-dispatch-XXXXXX";
    w->options.dbPath = std::string(mkdtemp(folder)) + "/demo.db";
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    w->options.demo = true;
    w->options.fullSync = false;
    w->options.carrierDelayMs = 0;
    std::string error;
    w->db = OpenDatabase(w->options, &error);
    if (!w->db) std::abort();
    w->services = std::make_unique<Services>(Services{*w->db, w->sessions, w->options});
    w->sessions.Bind(w->agent, *w->db->Read([](Connection& c) {
      return c.QueryInt("SELECT MainID FROM tJMYH WHERE YYZH = '8001'");
    }));
    w->quiet = ::open("/dev/null", O_WRONLY);
    return w;
  }();
  return *w;
}

bool Balanced(Database& db) {
  return db.Read([](Connection& c) {
    return *c.QueryInt(
               "SELECT count(*) FROM tJMYH a WHERE ZHJEFen <> "
               "(SELECT coalesce(sum(JFJEFen), 0) FROM tJFRecord WHERE tJMYH_MainID = a.MainID) + "
               "(SELECT coalesce(sum(CZJEFen), 0) FROM tCZRecord WHERE tJMYH_MainID = a.MainID)") == 0;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  // The first byte picks the port; the rest is the payload. The log lines
  // of the requests go nowhere while they run.
  if (size == 0) return 0;
  const DispatchTable& table = data[0] & 1 ? w.update : w.main;
  const int saved = ::dup(2);
  ::dup2(w.quiet, 2);
  const Outcome o = Dispatch(table, *w.services, w.agent, "fuzz", {data + 1, size - 1});
  ::dup2(saved, 2);
  ::close(saved);
  if (!o.send && !o.bytes.empty()) std::abort();
  if (!Balanced(*w.db)) std::abort();
  return 0;
}
