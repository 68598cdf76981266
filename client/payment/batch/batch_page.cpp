/*
 * Builds the batch page: its grid dbgPhone shows the rows of adqExcel, with a count footer on the
 * number column and a sum footer on the amount column. The constructor wires the page's buttons
 * and the template link. The slots here load a workbook, open the template in the program's
 * folder, and export the grid; upload and stop are connected here but defined elsewhere.
 */
#include "client/payment/batch/batch_page.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "client/payment/add_pay_form.h"
#include "client/payment/batch/batch_workbook.h"
#include "client/platform/grid/data_grid.h"
#include "client/platform/message_boxes.h"
#include "client/platform/shell_open.h"
#include "client/shell/main/main_form.h"
#include "ui_TBatchPage.h"

namespace marlo {

TBatchPage::TBatchPage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TBatchPage>()), frame_(frame) {
  ui->setupUi(this);
  DefineBatchFields(adqExcel);
  dbgPhone = new TDataGrid(this);
  dbgPhone->setObjectName(QStringLiteral("dbgPhone"));
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  dbgPhone->setColumns({
      {QStringLiteral("手机号码"), QStringLiteral("手机号码"), {}, Qt::AlignLeft | Qt::AlignVCenter, true, true, {}, {},
       false, GridFooter::Count, QStringLiteral("记录数：0"), 120},
      {QStringLiteral("缴费金额"), QStringLiteral("缴费金额"), QStringLiteral("0.00"), right, true, true, {}, {}, false,
       GridFooter::Sum, QStringLiteral("0.00"), 90},
      {QStringLiteral("备注"), QStringLiteral("备注"), {}, Qt::AlignLeft | Qt::AlignVCenter, true, true, {}, {}, false,
       GridFooter::None, {}, 360},
  });
  // The grid only points at adqExcel; the page owns the rows.
  dbgPhone->setDataSet(&adqExcel);
  ui->layGroupBox2->addWidget(dbgPhone);

  connect(ui->btnExcel, &QPushButton::clicked, this, &TBatchPage::btnExcelClick);
  connect(ui->btnUP, &QPushButton::clicked, this, &TBatchPage::btnUPClick);
  connect(ui->btnStop, &QPushButton::clicked, this, &TBatchPage::btnStopClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TBatchPage::BitBtn1Click);
  connect(ui->Label29, &QLabel::linkActivated, this, &TBatchPage::Label29Click);
}

// Members are destroyed before QWidget deletes its child grid, so the grid is detached first.
// Otherwise it would still point at the destroyed adqExcel.
TBatchPage::~TBatchPage() { dbgPhone->setDataSet(nullptr); }

bool TBatchPage::LoadWorkbook(const QString& path) {
  // An empty failure text means the workbook loaded.
  const QString failure = LoadBatchWorkbook(path, adqExcel);
  if (failure.isEmpty()) return true;
  ui::InfoBox(failure, QString(), &frame_);
  return false;
}

void TBatchPage::btnExcelClick() {
  // The button is ignored during an upload, so the rows being sent are not replaced.
  if (uploading_) return;
  const QString file = QFileDialog::getOpenFileName(&frame_, QString(), QString(), QStringLiteral("Excel (*.xls)"));
  if (!file.isEmpty()) LoadWorkbook(file);
}

void TBatchPage::Label29Click() {
  const QString file =
      QDir(QString::fromStdString(frame_.mainForm().programDir())).filePath(QString::fromUtf8(kBatchTemplateName));
  // isFile also rejects a folder with the template's name.
  if (!QFileInfo(file).isFile()) {
    ui::InfoBox(QStringLiteral("模板不存在"), QString(), &frame_);
    return;
  }
  ui::ShellOpen(file);
}

void TBatchPage::BitBtn1Click() {
  // The grid is exported to the file the save dialog picks, under this title, including the rows'
  // remarks.
  ExportGrid(*dbgPhone, SaveDialogChooser(&frame_), QStringLiteral("批量上传缴费号码"));
}

}  // namespace marlo
