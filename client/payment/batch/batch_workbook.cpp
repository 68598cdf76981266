/*
 * Reads a batch top-up workbook through FreeXL into a data set, and builds the template sheet the
 * operator starts from. LoadBatchWorkbook opens the file, makes the sheet named Sheet1 active and
 * finds the columns by their titles in the first row. It then reads each later row, using CellText
 * for the phone and remark and AmountOf for the amount. The rows go into a separate data set that
 * replaces the caller's only after every row has passed, so a failed load leaves the caller's rows
 * as they were.
 */
#include "client/payment/batch/batch_workbook.h"

#include <QFile>
#include <QStringList>

#include <freexl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "client/platform/grid/cell_money.h"
#include "common/dataset.h"
#include "common/money.h"

namespace marlo {
namespace {

// These titles serve the header search, the field definitions and the template alike, so a loaded
// file's titles and the grid's fields always match.
const QString kNumber = QStringLiteral("手机号码");
const QString kAmount = QStringLiteral("缴费金额");
const QString kRemark = QStringLiteral("备注");

// Lets a unique_ptr close the workbook on every return from the loader.
struct Closer {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using Workbook = std::unique_ptr<const void, Closer>;

// A cell as text: numbers as their shortest exact form, integral ones
// without a decimal point; dates and times as FreeXL spells them.
std::optional<QString> CellText(const void* book, unsigned row, unsigned short column) {
  FreeXL_CellValue cell;
  // A cell that cannot be read gives nothing. A readable cell of any type not listed, such as a
  // blank one, gives an empty string.
  if (freexl_get_cell_value(book, row, column, &cell) != FREEXL_OK) return std::nullopt;
  switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return NumberCellText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return QString::fromUtf8(cell.value.text_value);
    default: return QString();
  }
}

// Makes the first sheet named exactly Sheet1 active. Gives false when the sheet count cannot be
// read, when no sheet has that name, or when selecting it fails.
bool SelectSheet1(const void* book) {
  unsigned count = 0;
  if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
  for (unsigned short i = 0; i < count; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(book, i, &name) == FREEXL_OK && name != nullptr &&
        QString::fromUtf8(name) == QLatin1String("Sheet1"))
      return freexl_select_active_worksheet(book, i) == FREEXL_OK;
  }
  return false;
}

// A row's amount: a number cell as the decimal it shows, a text cell as
// typed; above zero, at most two decimals, within the request's fen field.
std::optional<Money> AmountOf(const void* book, unsigned row, unsigned short column) {
  FreeXL_CellValue cell;
  if (freexl_get_cell_value(book, row, column, &cell) != FREEXL_OK) return std::nullopt;
  std::optional<Money> amount;
  switch (cell.type) {
    case FREEXL_CELL_INT: amount = Money::FromYuan(cell.value.int_value); break;
    case FREEXL_CELL_DOUBLE: amount = YuanFromCell(cell.value.double_value); break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      amount = ParseYuan(QString::fromUtf8(cell.value.text_value).trimmed().toStdString());
      break;
    default: return std::nullopt;
  }
  // A text cell such as " 50.5 " is trimmed before it is parsed, and blank cells fall to the
  // default case and are refused. Zero, negative amounts and amounts the wire's fen field cannot
  // carry are refused too.
  if (!amount || !amount->positive() || !WireFen(*amount)) return std::nullopt;
  return amount;
}

}  // namespace

QString NumberCellText(double value) {
  // Integral values under 1e15 print as whole digits, so 13800138000.0 gives "13800138000" rather
  // than an exponent form. Other values, such as 1.5, use up to 15 significant digits.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<long long>(value));
  return QString::number(value, 'g', 15);
}

void DefineBatchFields(DataSet& data) {
  data.close();
  // The amount exactly as loaded: what the grid shows is what is sent.
  data.setFields({{kNumber.toStdString(), FieldType::Text, 0, {}},
                  {kAmount.toStdString(), FieldType::Currency, 0, {}},
                  {kRemark.toStdString(), FieldType::Text, 0, {}}});
}

QString LoadBatchWorkbook(const QString& path, DataSet& data) {
  const void* raw = nullptr;
  // encodeName gives the path in the file system's encoding. A handle left behind by a failed open
  // is still closed.
  if (freexl_open(QFile::encodeName(path).constData(), &raw) != FREEXL_OK) {
    if (raw != nullptr) freexl_close(raw);
    return QStringLiteral("文件不是Excel 97-2003格式的工作簿！");
  }
  const Workbook book(raw);
  if (!SelectSheet1(raw)) return QStringLiteral("工作簿中没有工作表“Sheet1”！");
  unsigned rows = 0;
  unsigned short columns = 0;
  // When the dimensions cannot be read, the header search is skipped and both required columns are
  // reported missing.
  if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) rows = 0;

  int number = -1, amount = -1, remark = -1;
  for (unsigned short c = 0; rows > 0 && c < columns; ++c) {
    const QString title = CellText(raw, 0, c).value_or(QString()).trimmed();
    // The first column with each title wins. The remark column may be absent.
    if (title == kNumber && number < 0) number = c;
    if (title == kAmount && amount < 0) amount = c;
    if (title == kRemark && remark < 0) remark = c;
  }
  QStringList missing;
  if (number < 0) missing << kNumber;
  if (amount < 0) missing << kAmount;
  if (!missing.isEmpty())
    return QStringLiteral("工作表“Sheet1”的第一行缺少列：%1！").arg(missing.join(QStringLiteral("、")));

  DataSet loaded;
  DefineBatchFields(loaded);
  loaded.open();
  loaded.reserveRows(rows);
  for (unsigned r = 1; r < rows; ++r) {
    const auto text = [&](int column) {
      return column < 0 ? QString() : CellText(raw, r, static_cast<unsigned short>(column)).value_or(QString());
    };
    const QString phone = text(number).trimmed();
    const QString money = text(amount).trimmed();
    if (phone.isEmpty() && money.isEmpty()) continue;  // a blank line
    const QString line = QString::number(r + 1);
    if (phone.isEmpty()) return QStringLiteral("第%1行缺少手机号码！").arg(line);
    const std::optional<Money> yuan = AmountOf(raw, r, static_cast<unsigned short>(amount));
    if (!yuan) return QStringLiteral("第%1行的缴费金额不正确！").arg(line);
    const QString note = text(remark);
    // An empty remark is stored as null rather than as an empty text.
    loaded.appendRow({phone.toStdString(), CellOfMoney(*yuan), note.isEmpty() ? Value{} : Value{note.toStdString()}});
  }
  data.swapContent(loaded);  // the grid sees the new rows at once
  data.first();
  return {};
}

xls::Sheet BatchTemplateSheet() {
  xls::Sheet sheet;
  sheet.titles = {kNumber.toStdString(), kAmount.toStdString(), kRemark.toStdString()};
  // Phone numbers go in as text so the file keeps their digits. Amounts are numbers shown with two
  // decimals through the "0.00" format.
  sheet.rows = {{std::string("13800138000"), 50.0, {}}, {std::string("13900139000"), 100.0, {}}};
  sheet.numberFormats = {"", "0.00", ""};
  return sheet;
}

}  // namespace marlo
