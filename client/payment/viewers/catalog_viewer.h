// The read-only windows that show a catalog behind the business sales: a
// toolbar, a grid over the rows and below it the text of the current row.
// TYWLXForm (business types) and TYYSTCForm (operators' plans) are the two.
// One instance each, a child window of the main window, freed on closing.
#pragma once

#include <QWidget>

#include <vector>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace marlo {

struct CatalogViewerLayout {
  QString objectName;
  QString title;
  std::vector<GridColumn> columns;
  QString textField;    // the field shown below the grid
  QString textCaption;  // its group's title
  // The tool buttons in their order: objectName and text.
  std::vector<std::pair<QString, QString>> tools;
};

class TCatalogViewer : public QWidget {
  Q_OBJECT
 public:
  explicit TCatalogViewer(const CatalogViewerLayout& layout, QWidget* parent = nullptr);
  ~TCatalogViewer() override;
  TCatalogViewer(const TCatalogViewer&) = delete;
  TCatalogViewer& operator=(const TCatalogViewer&) = delete;

  TDataGrid& grid() const { return *grid_; }
  QToolButton* tool(const QString& name) const;
  // Stands for the export's save dialog (tests answer it themselves).
  void setExportChooser(ChooseExportFile chooser) { chooseFile_ = std::move(chooser); }

 protected:
  // Runs the query into the grid's data set; a failed one leaves it empty.
  void loadRows(const std::string& sql);
  void exportRows(const QString& defaultName);
  void showEvent(QShowEvent* event) override;
  // Once, when the window is first shown.
  virtual void firstShow() = 0;

 private:
  void showText();

  TDataGrid* grid_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QString textField_;
  DataSet adsJFRecord;
  ChooseExportFile chooseFile_;
  bool shown_ = false;
};

// A column of the grid.
GridColumn ViewerColumn(const char* field, const char* title);

}  // namespace marlo
