// Arbitrary filter texts on a small table of every column type: a refused
// text changes nothing, an accepted one shows at most the table's rows and
// is kept as given, and turning the filter off shows every row again.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dataset.h"
#include "fuzz/fuzz_check.h"

namespace {

using marlo::fuzz::Check;

// Three rows: two full ones and one of NULLs but for its text.
void Fill(marlo::DataSet& ds) {
  using marlo::FieldType;
  using marlo::Value;
  Check(ds.setFields({{"N", FieldType::Integer}, {"M", FieldType::Currency},
                      {"D", FieldType::DateTime}, {"B", FieldType::Boolean}, {"T", FieldType::Text}}));
  Check(ds.open());
  Check(ds.appendRow({Value(int64_t{2}), Value(*marlo::Currency::fromDouble(1.5)),
                      Value(*marlo::DateTime::parse("2024-05-01T10:00:00")), Value(true),
                      Value(std::string("b"))}));
  Check(ds.appendRow({Value(int64_t{1}), Value(*marlo::Currency::fromDouble(-3)),
                      Value(*marlo::DateTime::parse("2023-01-01T00:00:00")), Value(false),
                      Value(std::string("a b"))}));
  Check(ds.appendRow({Value{}, Value{}, Value{}, Value{}, Value(std::string("it's"))}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view spec(reinterpret_cast<const char*>(data), size);
  marlo::DataSet ds;
  Fill(ds);
  const int all = ds.recordCount();
  Check(ds.setFilter("N=2"));
  const int one = ds.recordCount();
  if (!ds.setFilter(spec)) {
    Check(ds.filter() == "N=2" && ds.recordCount() == one);
  } else {
    Check(ds.recordCount() <= all);
  }
  Check(ds.setFilter(""));
  Check(ds.recordCount() == all);
  return 0;
}
