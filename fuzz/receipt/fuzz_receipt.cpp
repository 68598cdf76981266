// Arbitrary bytes as a receipt template file. A template that loads saves to
// a file that loads back to the same template; one that does not load says
// why, in words for the operator.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "client/platform/receipt/receipt_template.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marlo::receipt;
  const LoadedTemplate loaded =
      ParseTemplate(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  if (!loaded.receipt) {
    Check(!loaded.error.isEmpty());
    return 0;
  }
  Check(loaded.error.isEmpty());
  const LoadedTemplate again = ParseTemplate(TemplateXml(*loaded.receipt));
  Check(again.receipt.has_value() && *again.receipt == *loaded.receipt);
  return 0;
}
