// The number selection page (TabSheet3, "选号入网"): searches the network's
// number stock page by page into dbgKZXH, sells a number card through
// TPhoneCusInfoForm and bids on a number in auction through TJPForm. The
// grid keeps its layout in "CLI_PHONENUM.ini" (the payment window restores
// and saves it).
#pragma once

#include <QWidget>

#include <memory>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

namespace Ui {
class TNumberPage;
}

namespace marlo {

class SaleHost;
class TPager;

class TNumberPage final : public QWidget {
 public:
  explicit TNumberPage(SaleHost& host, QWidget* parent = nullptr);
  ~TNumberPage() override;
  TNumberPage(const TNumberPage&) = delete;
  TNumberPage& operator=(const TNumberPage&) = delete;

  Ui::TNumberPage& ui() { return *ui_; }
  TDataGrid* dbgKZXH = nullptr;

  DataSet& rows() { return adsJFRecord; }
  const QString& condition() const { return condition_; }
  int page() const;
  int total() const;
  // Stands for the export's save dialog (tests answer it themselves).
  void setExportChooser(ChooseExportFile chooser) { chooseExportFile_ = std::move(chooser); }

  void tbtnSelClick();
  void ToolButton4Click();
  void ToolButton5Click();
  void ToolButton3Click();

 private:
  uint8_t fetchPage(int page);
  void queryFailed();
  // Makes the grid's row the data set's current one; false without rows.
  bool selectCurrent();

  std::unique_ptr<Ui::TNumberPage> ui_;
  SaleHost& host_;
  DataSet adsJFRecord;
  TPager* pager_ = nullptr;
  ChooseExportFile chooseExportFile_;
  QString condition_;
  bool requestRunning_ = false;
};

// The number grid's columns.
std::vector<GridColumn> NumberGridColumns();

}  // namespace marlo
