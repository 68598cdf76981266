/*
 * Builds the common body of the catalog windows from a CatalogViewerLayout: a toolbar of named
 * tool buttons, a TDataGrid bound to the member data set adsJFRecord, and a read-only box showing
 * one field of the current row. Subclasses find their buttons with tool, fill the grid with
 * loadRows and export with exportRows. showEvent calls the subclass's firstShow on the first show
 * only. showText keeps the text box in step with the grid, driven by both clicks and current-row
 * changes.
 */
#include "client/payment/viewers/catalog_viewer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "tessin/tessin.h"

namespace marlo {
namespace {

constexpr int kQueryCode = 177;

}  // namespace

GridColumn ViewerColumn(const char* field, const char* title) {
  GridColumn column;
  column.field = QString::fromUtf8(field);
  column.title = QString::fromUtf8(title);
  column.sortable = false;
  return column;
}

TCatalogViewer::TCatalogViewer(const CatalogViewerLayout& layout, QWidget* parent)
    : QWidget(parent), textField_(layout.textField), chooseFile_(SaveDialogChooser(this)) {
  setObjectName(layout.objectName);
  setWindowTitle(layout.title);
  auto* page = new QVBoxLayout(this);
  auto* toolBar = new QFrame(this);
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setFrameShape(QFrame::StyledPanel);
  auto* tools = new QHBoxLayout(toolBar);
  for (const auto& [name, text] : layout.tools) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    tools->addWidget(button);
  }
  tools->addStretch();
  page->addWidget(toolBar);
  grid_ = new TDataGrid(this);
  grid_->setObjectName(QStringLiteral("dbgJFRecord"));
  grid_->setColumns(layout.columns);
  // The grid is bound before any rows are loaded, so it starts out showing the closed, empty data
  // set.
  grid_->setDataSet(&adsJFRecord);
  page->addWidget(grid_, 1);
  auto* group = new QGroupBox(layout.textCaption, this);
  auto* groupLayout = new QVBoxLayout(group);
  text_ = new QPlainTextEdit(group);
  text_->setObjectName(QStringLiteral("mo") + layout.textField);
  text_->setReadOnly(true);
  text_->setMaximumHeight(90);
  groupLayout->addWidget(text_);
  page->addWidget(group);
  connect(grid_, &QAbstractItemView::clicked, this, &TCatalogViewer::showText);
  resize(640, 420);
}

// Members such as adsJFRecord are destroyed before QWidget deletes the child grid. Detaching here
// keeps the grid from pointing at a data set that no longer exists.
TCatalogViewer::~TCatalogViewer() { grid_->setDataSet(nullptr); }

QToolButton* TCatalogViewer::tool(const QString& name) const { return findChild<QToolButton*>(name); }

void TCatalogViewer::loadRows(const std::string& sql) {
  // The grid is detached while the data set closes and reopens, then reattached once the result is
  // in. A failed query closes the set again, so the grid shows it empty.
  grid_->setDataSet(nullptr);
  adsJFRecord.close();
  if (OpenAndExec(&adsJFRecord, kQueryCode, sql.c_str()) != 0) adsJFRecord.close();
  grid_->setDataSet(&adsJFRecord);
  // Qt::UniqueConnection means repeated refreshes connect showText only once.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TCatalogViewer::showText,
          Qt::UniqueConnection);
  if (adsJFRecord.active() && adsJFRecord.recordCount() > 0) grid_->selectRow(0);
  // This is also called with no rows, so the text from a previous load is cleared.
  showText();
}

void TCatalogViewer::showText() {
  const int row = grid_->currentIndex().row();
  const int field = adsJFRecord.fieldIndex(textField_.toStdString());
  // The box is cleared when the set is closed, when no row is current, or when the result has no
  // column named by the layout's text field.
  if (!adsJFRecord.active() || row < 0 || row >= adsJFRecord.recordCount() || field < 0) {
    text_->clear();
    return;
  }
  text_->setPlainText(QString::fromStdString(DisplayText(adsJFRecord.cell(row, field))));
}

void TCatalogViewer::exportRows(const QString& defaultName) { ExportGrid(*grid_, chooseFile_, defaultName); }

void TCatalogViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // shown_ makes firstShow run only on the first show, not again after the window is hidden and
  // shown.
  if (shown_) return;
  shown_ = true;
  firstShow();
}

}  // namespace marlo
