// TDataGrid: the read-only record grid of the record windows. A table view
// over a DataSet with columns fixed by the window (field, title, display
// format, alignment, visibility, key list), one footer row, whole-row
// colouring through a hook, the three-step title sort and the column layout
// kept in a small INI file.
#pragma once

#include <QColor>
#include <QString>
#include <QFileDialog>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace marlo {

class DataSet;

// One entry of a key list: the values first..last show as text.
struct GridKeyRange {
  long long first = 0;
  long long last = 0;
  QString text;
};

enum class GridFooter { None, Text, Sum, Count };

struct GridColumn {
  QString field;                 // the DataSet field shown
  QString title;
  QString displayFormat;         // "0.00" and the like; empty shows the value as it is
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool visible = true;
  bool sortable = true;          // whether a title click sorts
  std::vector<GridKeyRange> keyList;  // shown through the list; sorts by the key value
  // Shown from another field (a lookup): sorts by this key field; a key of
  // several fields ("a;b") does not sort.
  QString lookupKeyField;
  bool calculated = false;       // computed by the window: never sorts
  GridFooter footer = GridFooter::None;
  // Text: the text itself ("本页合计："). Sum: the number format, with any
  // text before it kept ("0.00", "合计：0.00"). Count: the text with the
  // count in place of its trailing 0 ("本页记录：0").
  QString footerFormat;
  int width = 0;                 // design width in pixels; 0 = the grid's default
};

// A column of a field: its title (UTF-8), design width and key list.
GridColumn MakeGridColumn(const char* field, const char* title, int width, std::vector<GridKeyRange> keys = {});

// The colour of a whole row, or none for the default drawing.
using GridRowColour = std::function<std::optional<QColor>(const DataSet& data, int row)>;

// Which parts of a saved layout a window applies.
struct GridLayoutParts {
  bool position = true;
  bool width = true;
  bool visible = false;
};

class TDataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TDataGrid(QWidget* parent = nullptr);
  ~TDataGrid() override;

  void setColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const;
  int columnCount() const;

  // Shows data (nullptr detaches: the grid shows no rows and ignores changes
  // of the data set until attached again, so a page loads without redraws).
  // An attached data set must outlive its attachment.
  void setDataSet(DataSet* data);
  DataSet* dataSet() const;

  void setRowColour(GridRowColour colour);

  // The footer row's text of a column ("" when it has none).
  QString footerText(int column) const;
  // The text a cell shows (format and key list applied).
  QString cellText(int row, int column) const;

  // Sort marker of a column: 0 none, 1 ascending, 2 descending.
  int sortMarker(int column) const;
  // Sets one column's marker and clears every other (one sorted column at a
  // time); the markers stand for the data set's current sort order and clear
  // themselves when new rows arrive in another order.
  void setSortMarker(int column, int marker);

  // The footer row (for tests and screenshots).
  QWidget* footerBar() const;

  // Column layout in an INI file: section, one key per column
  // "<grid objectName>.<field>", value "position,width,sort marker,visible,
  // sort index,drop-down rows,drop-down width,x,y". Restore applies the
  // chosen parts; a missing or unreadable key keeps the design value.
  // False when the file cannot be written / read.
  bool saveLayout(const QString& iniPath, const QString& section) const;
  bool restoreLayout(const QString& iniPath, const QString& section, GridLayoutParts parts);

 signals:
  // A click on a column title (the window decides; record windows call SortGridByColumn).
  void titleClicked(int column);

 protected:
  void updateGeometries() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The title click sort: none -> ascending -> descending -> none, on the
// loaded rows only. Does nothing for a grid without open data, a column that
// does not sort, a calculated column or one whose key names several fields.
void SortGridByColumn(TDataGrid& grid, int column);

// Exports the loaded rows with the visible columns and their titles to an
// Excel 97-2003 workbook; number columns keep their display format ("0.00")
// as the cells' number format. Asks for the file name through the dialog
// (the default name preset), appends ".xls" unless the name ends with it,
// asks before writing over an existing file, writes, then says "导出完毕！";
// with a closed or empty data set says "记录为空！".
// chooseFile stands for the save dialog: it gets the default name and
// returns the chosen one, or nothing when cancelled.
using ChooseExportFile = std::function<std::optional<QString>(const QString& defaultName)>;
void ExportGrid(TDataGrid& grid, const ChooseExportFile& chooseFile, const QString& defaultName);
// The name written for the name chosen.
QString ExportFileName(const QString& chosen);
// Where the save dialog starts: the default name in the folder of this run's
// last export, else in the user's documents folder (their home folder when
// there is none), never the working folder. An export remembers its folder.
QString ExportDialogStart(const QString& defaultName);
void RememberExportFolder(const QString& file);
// The standard save dialog of the record windows ("excel表格(*.xls)|*.xls").
std::unique_ptr<QFileDialog> ExportDialog(QWidget* parent, const QString& defaultName);
ChooseExportFile SaveDialogChooser(QWidget* parent);

}  // namespace marlo
