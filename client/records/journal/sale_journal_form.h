// TSaleJournalForm, "本机交易日志": today's sales of this computer as the
// local journal holds them, with their state; filtered by state and number,
// exported to a workbook. Sales whose outcome is still unknown stand out.
#pragma once

#include <QWidget>

#include <memory>

#include "common/dataset.h"

namespace Ui {
class TSaleJournalForm;
}

namespace marlo {

class SaleJournal;
class TDataGrid;

class TSaleJournalForm final : public QWidget {
  Q_OBJECT
 public:
  // The journal of the running program when none is given.
  explicit TSaleJournalForm(SaleJournal* journal = nullptr, QWidget* parent = nullptr);
  ~TSaleJournalForm() override;
  TSaleJournalForm(const TSaleJournalForm&) = delete;
  TSaleJournalForm& operator=(const TSaleJournalForm&) = delete;

  TDataGrid& grid() const;
  DataSet adqJournal;

 public slots:
  void btnFindClick();
  void btnExportClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TSaleJournalForm> ui;
  SaleJournal* journal_;
};

}  // namespace marlo
