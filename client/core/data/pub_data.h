// The shared data module: created before any window and living for the whole
// run. It holds the data sets the windows and workers share (today's payment
// list, the server's catalogs, scratch results) and the local database.
//
// Sharing rules: adqDRJF is taken under its busy flag (BusyFlagGuard on its
// tag()) by the payment window and the network check worker; adqGetJFInfo
// belongs to the network check worker; the catalogs are filled on the window
// thread; the local database serialises its own statements.
#pragma once

#include <functional>
#include <string>

#include "client/core/data/local_database.h"
#include "client/core/journal/sale_journal.h"
#include "common/dataset.h"

namespace marlo {

inline constexpr char kDrjfFileName[] = "DRJF.xml";
inline constexpr char kLocalDatabaseFileName[] = "clidata.db";

struct PubDataPaths {
  std::string drjfXml;   // the empty payment-list template
  std::string database;  // the local database
};
// Both files in the program's directory, so the program finds them whatever
// directory it was started from.
PubDataPaths DefaultPubDataPaths();

class TdmPubData {
 public:
  // Receives each start-up error's text; the windows show it in an error box.
  using ErrorReporter = std::function<void(const std::string& text)>;

  TdmPubData();
  ~TdmPubData();
  TdmPubData(const TdmPubData&) = delete;
  TdmPubData& operator=(const TdmPubData&) = delete;

  // The module's creation: load the template into adqDRJF sorted by
  // "JFRQ DESC", then open the local database and its sale journal. The first failure is reported
  // once and the rest is skipped (a failed template leaves the database
  // closed); start-up goes on either way. True when both worked.
  bool create(const PubDataPaths& paths, const ErrorReporter& report);

  // Empties today's list by loading the template again (after a failed
  // refresh). Takes adqDRJF's busy flag.
  bool reloadDrjf(std::string* error = nullptr);

  DataSet adqDRJF;       // today's payments of the payment window
  DataSet adqJFLE;       // bill-payment items
  DataSet adqCardType;   // recharge-card types
  DataSet adqCity;       // cities
  DataSet adqYYSTC;      // operators' plans
  DataSet adqYYS;        // active operators
  DataSet adqPub;        // any window's scratch result
  DataSet adqGetJFInfo;  // one payment record, for the network check worker
  // clidata.db; its statements run one at a time under its own lock.
  LocalDatabase adcCliData;
  // The sale journal, in the same file on a connection of its own.
  SaleJournal journal;

 private:
  bool loadDrjf(std::string* error);
  std::string drjfPath_;
};

// The module of the running program: set while one exists.
TdmPubData* dmPubData();

}  // namespace marlo
