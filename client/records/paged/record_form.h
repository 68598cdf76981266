// TRecordForm: the paged record window, one machine for all ten members. It
// builds the condition text from its filter box, asks the server how many
// pages it yields, fetches one page at a time into its grid and keeps the
// grid's column layout in the member's INI file. What differs between the
// members comes from their RecordMember.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "client/platform/grid/data_grid.h"
#include "client/platform/busy_scope.h"
#include "client/records/paged/record_condition.h"
#include "client/records/paged/record_member.h"
#include "client/platform/paging/pager.h"
#include "client/records/paged/record_paging.h"
#include "common/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace Ui {
class TRecordForm;
}

namespace marlo {

class TMainForm;

class TRecordForm final : public QWidget {
  Q_OBJECT
 public:
  TRecordForm(RecordMember member, TMainForm& main, QWidget* parent = nullptr);
  ~TRecordForm() override;
  TRecordForm(const TRecordForm&) = delete;
  TRecordForm& operator=(const TRecordForm&) = delete;

  const RecordMember& member() const { return member_; }
  TMainForm* mainForm() const;
  QString layoutPath() const;

  // The loaded page and the grid showing it.
  DataSet& records() { return adsJFRecord; }
  TDataGrid* grid() const { return dbgJFRecord; }
  // Makes the row the operator selected the data set's current one; false
  // when no page is loaded.
  bool selectCurrentRecord();

  int page() const { return pager_->page(); }
  int total() const { return pager_->total(); }
  const QString& condition() const { return condition_; }
  QToolButton* toolButton(const char* name) const;

  // While a request of this window is under way (a BusyScope guards the
  // window) it refuses to close and ignores paging clicks; the library keeps
  // the window responding meanwhile.
  bool requestRunning() const { return BusyScope::Running(this); }

  // The save dialog of the export (tests answer it themselves).
  void setExportChooser(ChooseExportFile chooser) { chooseExportFile_ = std::move(chooser); }

  // What the filter box holds now.
  FilterValues filterValues() const;

 public slots:
  void tbtnSelClick();
  void tbtnCloseClick();
  void ToolButton3Click();
  void dbgJFRecordTitleBtnClick(int column);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildFilters();
  void addFilter(const FilterControl& filter);
  void FormShow();
  void FormClose();
  void fillSubDistributors();
  void fillCarriers();
  void fillPayItems();
  // The library's return code of the page request (0: loaded).
  uint8_t fetchPage(int page);
  void countFailed(uint8_t returnCode);
  // What a failed count or page tells the operator.
  void sayQueryFailed(uint8_t returnCode);

  std::unique_ptr<Ui::TRecordForm> ui;
  RecordMember member_;
  QPointer<TMainForm> main_;
  QString programDir_;
  TDataGrid* dbgJFRecord = nullptr;
  DataSet adsJFRecord;
  QLineEdit* edtTel = nullptr;
  QComboBox* cmbYYS = nullptr;
  QCheckBox* ckbXX = nullptr;
  QComboBox* cmbXXFXS = nullptr;
  QComboBox* cmbJFXM = nullptr;
  QComboBox* cmbType = nullptr;
  std::vector<QLineEdit*> likeBoxes_;
  ChooseExportFile chooseExportFile_;
  QString condition_;
  TPager* pager_ = nullptr;
  bool shown_ = false;
};

}  // namespace marlo
