// TAccountForm, "账户信息": the agent's account and its sub-distributors'
// with balance, commission and query allowance; moves the earned commission
// into the balance and exports the rows. One instance, a maximized child
// window of the main window, loaded when it is first shown and by "刷新".
#pragma once

#include <QWidget>

#include <memory>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

namespace Ui {
class TAccountForm;
}

namespace marlo {

class TAccountForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TAccountForm(QWidget* parent = nullptr);
  ~TAccountForm() override;
  TAccountForm(const TAccountForm&) = delete;
  TAccountForm& operator=(const TAccountForm&) = delete;

  TDataGrid& grid() const;
  // Stands for the export's save dialog (tests answer it themselves).
  void setExportChooser(ChooseExportFile chooser) { chooseFile_ = std::move(chooser); }

 public slots:
  void tbtnSelClick();
  void ToolButton4Click();
  void ToolButton3Click();
  void tbtnCloseClick();
  void dbgJFRecordTitleBtnClick(int column);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TAccountForm> ui;
  DataSet adsJFRecord;
  ChooseExportFile chooseFile_;
  bool shown_ = false;
};

}  // namespace marlo
