/*
 * A process-wide atomic pointer tracks the live module, set by the constructor and cleared by the
 * destructor. create loads the DRJF template under its busy flag, and only then opens the local
 * database and the journal on the same file.
 */
#include "client/core/data/pub_data.h"

#include <atomic>

#include "client/core/data/busy_flag.h"
#include "client/core/state/program_dir.h"
#include "common/recordset_xml.h"

namespace marlo {
namespace {
std::atomic<TdmPubData*> g_module{nullptr};
}

PubDataPaths DefaultPubDataPaths() {
  const std::string dir = ProgramDirectory();
  return {JoinPath(dir, kDrjfFileName), JoinPath(dir, kLocalDatabaseFileName)};
}

TdmPubData::TdmPubData() { g_module.store(this); }

TdmPubData::~TdmPubData() {
  TdmPubData* self = this;
  // The pointer is cleared only while it still points at this object, so a module constructed
  // later stays registered.
  g_module.compare_exchange_strong(self, nullptr);
}

TdmPubData* dmPubData() { return g_module.load(); }

bool TdmPubData::loadDrjf(std::string* error) {
  std::string why;
  if (!LoadRecordsetXmlFile(adqDRJF, drjfPath_, &why)) {
    if (error) *error = why;
    return false;
  }
  adqDRJF.sort("JFRQ DESC");
  return true;
}

bool TdmPubData::create(const PubDataPaths& paths, const ErrorReporter& report) {
  drjfPath_ = paths.drjfXml;
  std::string error;
  bool loaded;
  {
    BusyFlagGuard busy(adqDRJF.tag());
    loaded = loadDrjf(&error);
  }
  if (loaded) {
    adcCliData.close();
    journal.close();
    if (adcCliData.open(paths.database, &error) && journal.open(paths.database, &error)) return true;
  }
  if (report) report(error);
  return false;
}

bool TdmPubData::reloadDrjf(std::string* error) {
  BusyFlagGuard busy(adqDRJF.tag());
  return loadDrjf(error);
}

}  // namespace marlo
