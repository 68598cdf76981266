// Export of a record grid's loaded rows to an Excel 97-2003 workbook.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QPointer>

#include "client/platform/grid/data_grid.h"
#include "client/platform/grid/grid_text.h"
#include "client/platform/message_boxes.h"
#include "client/platform/xls/xls_writer.h"
#include "common/dataset.h"

namespace marlo {
namespace {

xls::Cell numberOf(const Value& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (const auto* c = std::get_if<Currency>(&value)) return c->toDouble();
  if (const auto* d = std::get_if<double>(&value)) return *d;
  return {};
}

// The shown columns in the order they are shown, their titles, and every
// row as the grid holds it: number fields as numbers, the rest (key lists
// included) as the text the cell shows.
xls::Sheet sheetOf(const TDataGrid& grid, const DataSet& data) {
  xls::Sheet sheet;
  std::vector<int> shown;
  const QHeaderView* titles = grid.horizontalHeader();
  for (int visual = 0; visual < titles->count(); ++visual) {
    const int column = titles->logicalIndex(visual);
    if (column < 0 || grid.isColumnHidden(column)) continue;
    shown.push_back(column);
    sheet.titles.push_back(grid.columns()[static_cast<std::size_t>(column)].title.toStdString());
  }
  std::vector<int> numberFields;  // per shown column: the field exported as a number, or -1
  for (int column : shown) {
    const GridColumn& c = grid.columns()[static_cast<std::size_t>(column)];
    const int field = data.fieldIndex(c.field.toStdString());
    const bool number = field >= 0 && c.keyList.empty() && IsNumberField(data.fields()[static_cast<std::size_t>(field)].type);
    numberFields.push_back(number ? field : -1);
    // Money shows as in the grid ("-50.00") and stays a number.
    sheet.numberFormats.push_back(number ? c.displayFormat.toStdString() : std::string());
  }
  for (int row = 0, n = data.recordCount(); row < n; ++row) {
    std::vector<xls::Cell>& cells = sheet.rows.emplace_back();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (numberFields[i] >= 0) {
        cells.push_back(numberOf(data.cell(row, numberFields[i])));
      } else {
        const QString text = grid.cellText(row, shown[i]);
        cells.push_back(text.isEmpty() ? xls::Cell{} : xls::Cell{text.toStdString()});
      }
    }
  }
  return sheet;
}

// The folder of the last export of this run; empty before the first.
QString& LastExportFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString ExportFileName(const QString& chosen) {
  if (chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return chosen;
  return chosen + QStringLiteral(".xls");
}

void ExportGrid(TDataGrid& grid, const ChooseExportFile& chooseFile, const QString& defaultName) {
  const DataSet* data = grid.dataSet();
  if (data == nullptr || !data->active() || data->isEmpty()) {
    ui::InfoBox(QStringLiteral("记录为空！"));
    return;
  }
  const std::optional<QString> chosen = chooseFile ? chooseFile(defaultName) : std::nullopt;
  if (!chosen || chosen->isEmpty()) return;
  const QString file = ExportFileName(*chosen);
  if (QFileInfo::exists(file) &&
      !ui::AskYesNo(QStringLiteral("文件“%1”已存在，是否覆盖？").arg(QDir::toNativeSeparators(file)), true))
    return;
  RememberExportFolder(file);
  std::string error;
  if (!xls::WriteWorkbook(QFile::encodeName(file).toStdString(), sheetOf(grid, *data), &error)) {
    ui::ErrorBox(QString::fromStdString(error), QString(), &grid);
    return;
  }
  ui::InfoBox(QStringLiteral("导出完毕！"));
}

QString ExportDialogStart(const QString& defaultName) {
  QString folder = LastExportFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A dialog given a folder that does not exist opens the working folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir(folder).filePath(defaultName);
}

void RememberExportFolder(const QString& file) { LastExportFolder() = QFileInfo(file).absolutePath(); }

std::unique_ptr<QFileDialog> ExportDialog(QWidget* parent, const QString& defaultName) {
  auto dialog = std::make_unique<QFileDialog>(parent, QString(), ExportDialogStart(defaultName),
                                              QStringLiteral("excel表格(*.xls)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // The export asks itself, once ".xls" is on the name.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

ChooseExportFile SaveDialogChooser(QWidget* parent) {
  return [owner = QPointer<QWidget>(parent)](const QString& defaultName) -> std::optional<QString> {
    const std::unique_ptr<QFileDialog> dialog = ExportDialog(owner, defaultName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    const QString name = dialog->selectedFiles().constFirst();
    if (name.isEmpty()) return std::nullopt;
    return name;
  };
}

}  // namespace marlo
