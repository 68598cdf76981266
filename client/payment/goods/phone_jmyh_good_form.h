// TPhoneJMYH_GoodForm ("分销商库存信息"): the goods stock held for the agent by
// its distributor network, searched with one statement, and the purchase of
// goods from it (TGoodSailForm, then the sale submission procedure). A
// purchase lowers the row's stock in the loaded rows; the server is not asked
// again. The window shows no balance: a purchase goes to the main window's
// balance and day totals.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "client/payment/sale/sale_procedure.h"
#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

namespace Ui {
class TPhoneJMYH_GoodForm;
}

namespace marlo {

class TBusyPanel;

class TPhoneJMYH_GoodForm final : public QWidget, public SaleHost {
  Q_OBJECT
 public:
  explicit TPhoneJMYH_GoodForm(QWidget* parent = nullptr);
  ~TPhoneJMYH_GoodForm() override;
  TPhoneJMYH_GoodForm(const TPhoneJMYH_GoodForm&) = delete;
  TPhoneJMYH_GoodForm& operator=(const TPhoneJMYH_GoodForm&) = delete;

  Ui::TPhoneJMYH_GoodForm& ui() { return *ui_; }
  TDataGrid* grid() const { return dbgJFRecord; }
  DataSet& goods() { return adqPhoneMan; }
  // Stands for the export's save dialog (tests answer it themselves).
  void setExportChooser(ChooseExportFile chooser) { chooseExportFile_ = std::move(chooser); }
  // Where each purchase that went through is told (the main window's totals).
  void setOnSaleDone(std::function<void(const SaleSummary&)> handler) { onSaleDone_ = std::move(handler); }

  void tbtnSelClick();
  void ToolButton7Click();
  void ToolButton3Click();

  // ---- SaleHost
  QWidget* saleWindow() override { return this; }
  void showBusy(const QString& text) override;
  void hideBusy() override;
  void showBalance(Money) override {}
  void saleDone(const SaleSummary& summary) override {
    if (onSaleDone_) onSaleDone_(summary);
  }

 private:
  std::unique_ptr<Ui::TPhoneJMYH_GoodForm> ui_;
  TDataGrid* dbgJFRecord = nullptr;
  TBusyPanel* Panel1 = nullptr;
  DataSet adqPhoneMan;
  ChooseExportFile chooseExportFile_;
  std::function<void(const SaleSummary&)> onSaleDone_;
  bool requestRunning_ = false;
};

// The goods grid's columns.
std::vector<GridColumn> GoodsGridColumns();

}  // namespace marlo
