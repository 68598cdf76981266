// Writes the batch top-up template ("批量上传号码模板.xls") at build time:
// make_batch_template <output file>.
#include <cstdio>
#include <string>

#include "client/payment/batch/batch_workbook.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_batch_template <output.xls>\n");
    return 2;
  }
  std::string error;
  if (!marlo::xls::WriteWorkbook(argv[1], marlo::BatchTemplateSheet(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
