/*
 * Resolves the CAFile setting to a path and hands that one path to both the library's transport
 * security and the TLS settings, without the second flag.
 */
#include "client/core/settings/server_trust.h"

#include "brevik/tls_settings.h"
#include "client/core/settings/cliset.h"
#include "client/core/state/program_dir.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {

std::string ServerCaFile(const IniFile& cliSet, const std::string& programDir) {
  const std::string file = Trim(ReadSettingText(cliSet, "CAFile"));
  // A path starting with '/' is kept as it is; "certs/ca.pem" is joined to programDir.
  if (file.empty() || file.front() == '/') return file;
  return JoinPath(programDir, file);
}

void ApplyServerTrust(const std::string& programDir) {
  const std::string caFile = ServerCaFile(IniFile(CliSetPath(programDir)), programDir);
  SetTransportSecurity(caFile.c_str(), false);
  SetTlsSettings({caFile, false});
}

}  // namespace marlo
