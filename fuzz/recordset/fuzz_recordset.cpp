// Feeds arbitrary bytes to the recordset reader. What it accepts must save and
// load back to the very same document, and survive sorting on every column;
// what it refuses must come with an error and leave the table it was loading
// into exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/dataset.h"
#include "common/recordset_xml.h"

namespace {

const char* const kPrevious =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
    "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'>"
    "<s:ElementType name='row' content='eltOnly'><s:AttributeType name='N'><s:datatype dt:type='int'/>"
    "</s:AttributeType><s:AttributeType name='T'/></s:ElementType></s:Schema><rs:data>"
    "<z:row N='2' T='b'/><z:row N='1' T='a'/><z:row T='c'/></rs:data></xml>";

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  marlo::DataSet ds;
  std::string error;
  check(marlo::LoadRecordsetXml(ds, kPrevious, &error));
  check(ds.sort("N DESC"));
  check(ds.moveTo(1));
  const std::string before = marlo::SaveRecordsetXml(ds);

  if (!marlo::LoadRecordsetXml(ds, input, &error)) {
    check(!error.empty());
    check(marlo::SaveRecordsetXml(ds) == before && ds.sortText() == "N DESC" && ds.recNo() == 1);
    return 0;
  }
  const std::string saved = marlo::SaveRecordsetXml(ds);
  marlo::DataSet again;
  check(marlo::LoadRecordsetXml(again, saved, &error));
  check(marlo::SaveRecordsetXml(again) == saved);

  for (const auto& f : ds.fields()) {
    ds.sort("[" + f.name + "] DESC");
    for (int r = 0; r < ds.recordCount(); ++r) (void)ds.displayText(r, ds.fieldIndex(f.name));
  }
  return 0;
}
