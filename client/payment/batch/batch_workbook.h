// The batch top-up workbook: an Excel 97-2003 file whose sheet "Sheet1"
// names the columns "手机号码" and "缴费金额" (and "备注") in its first row,
// read into the page's data set, and the template the operator starts from.
#pragma once

#include <QString>

#include "client/platform/xls/xls_writer.h"

namespace marlo {

class DataSet;

// The page's data set: "手机号码" (text), "缴费金额" (yuan, Currency: exact),
// "备注" (text).
void DefineBatchFields(DataSet& data);

// Reads the rows under the header of "Sheet1" into `data` (closed, defined
// and opened again). Empty when they are loaded; otherwise the one message
// that names what is wrong, and `data` is left as it was. Phone numbers
// stored as numbers come back as their digits; an amount must be above zero,
// have at most two decimals (a number cell as the decimal it shows: 1.005 is
// refused, not rounded) and fit the wire's fen, else its row is named.
QString LoadBatchWorkbook(const QString& path, DataSet& data);

// A phone number cell holding a number, as the digits typed ("13800138000").
QString NumberCellText(double value);

// "批量上传号码模板.xls": the header row and two example rows.
inline constexpr char kBatchTemplateName[] = "批量上传号码模板.xls";
xls::Sheet BatchTemplateSheet();

}  // namespace marlo
