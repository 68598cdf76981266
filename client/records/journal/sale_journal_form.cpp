/*
 * Shows today's entries from the local sales journal. The constructor gives the grid its filter
 * choices, columns and row colour and attaches adqJournal. Each show, each Find click and each
 * Enter in the number box reloads the rows through LoadJournalRows with the current filter. Export
 * writes out what the grid holds.
 */
#include "client/records/journal/sale_journal_form.h"

#include <QDate>

#include "client/core/data/pub_data.h"
#include "client/records/journal/journal_rows.h"
#include "ui_TSaleJournalForm.h"

namespace marlo {
namespace {

SaleJournal* ProgramJournal() {
  TdmPubData* data = dmPubData();
  // With no pub data module there is no journal, and the window then loads no rows.
  return data ? &data->journal : nullptr;
}

}  // namespace

TSaleJournalForm::TSaleJournalForm(SaleJournal* journal, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TSaleJournalForm>()), journal_(journal ? journal : ProgramJournal()) {
  ui->setupUi(this);
  ui->cmbState->addItems(JournalStateChoices());
  ui->dbgJournal->setColumns(JournalColumns());
  ui->dbgJournal->setRowColour(JournalRowColour());
  ui->dbgJournal->setDataSet(&adqJournal);
  connect(ui->btnFind, &QPushButton::clicked, this, &TSaleJournalForm::btnFindClick);
  connect(ui->btnExport, &QPushButton::clicked, this, &TSaleJournalForm::btnExportClick);
  connect(ui->edtTel, &QLineEdit::returnPressed, this, &TSaleJournalForm::btnFindClick);
}

// The grid widget is deleted with the window after the adqJournal member is gone, so it is
// detached first.
TSaleJournalForm::~TSaleJournalForm() { ui->dbgJournal->setDataSet(nullptr); }

TDataGrid& TSaleJournalForm::grid() const { return *ui->dbgJournal; }

void TSaleJournalForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  btnFindClick();
}

void TSaleJournalForm::btnFindClick() {
  JournalFilter filter;
  // The filter always covers the computer's current date, for example "yyyy-MM-dd" gives a day
  // such as 2024-03-05.
  filter.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  filter.state = JournalStateOfChoice(ui->cmbState->currentIndex());
  filter.targetContains = ui->edtTel->text().trimmed().toStdString();
  // The grid is detached while the set's structure and rows are replaced, and reattached
  // afterwards so it reads the new structure.
  ui->dbgJournal->setDataSet(nullptr);
  LoadJournalRows(adqJournal, journal_ ? journal_->entries(filter) : std::vector<JournalEntry>{});
  ui->dbgJournal->setDataSet(&adqJournal);
}

void TSaleJournalForm::btnExportClick() {
  ExportGrid(*ui->dbgJournal, SaveDialogChooser(this), QStringLiteral("本机交易日志.xls"));
}

}  // namespace marlo
