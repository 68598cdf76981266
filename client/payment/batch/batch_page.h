// TabSheet7 ("批量缴费"), the batch top-up page of the payment window: a
// workbook of numbers and amounts loaded into the grid dbgPhone, then one
// phone top-up per row with the pay password typed once. Rows that went
// through leave the grid; the others keep the reason in "备注", ready to be
// exported, corrected and loaded again.
#pragma once

#include <QWidget>

#include <memory>

#include "common/dataset.h"

namespace Ui {
class TBatchPage;
}

namespace marlo {

class TAddPayForm;
class TDataGrid;

class TBatchPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TBatchPage(TAddPayForm& frame, QWidget* parent = nullptr);
  ~TBatchPage() override;
  TBatchPage(const TBatchPage&) = delete;
  TBatchPage& operator=(const TBatchPage&) = delete;

  Ui::TBatchPage& form() { return *ui; }
  TDataGrid* dbgPhone = nullptr;
  DataSet adqExcel;

  // Loads a workbook in place of the rows shown; a workbook that cannot be
  // read is refused with one message and the rows stay. True when loaded.
  bool LoadWorkbook(const QString& path);
  // The rest between two rows, 100 ms; tests and benchmarks set 0.
  void setPauseMs(int ms) { pauseMs_ = ms; }
  bool uploading() const { return uploading_; }

 public slots:
  void btnExcelClick();
  void btnUPClick();
  void btnStopClick();
  void Label29Click();
  void BitBtn1Click();

 signals:
  // A row's call is about to go out: the rows of this run done before it.
  void rowStarting(int done);

 private:
  // One row's top-up: its remark, or nothing when it went through.
  std::optional<QString> topUpRow(int row, const std::string& digest, int32_t cityId);
  void setUploading(bool on);

  std::unique_ptr<Ui::TBatchPage> ui;
  TAddPayForm& frame_;
  bool stop_ = false;
  bool uploading_ = false;
  int pauseMs_ = 100;
};

}  // namespace marlo
