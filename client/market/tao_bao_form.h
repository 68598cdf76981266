// TTaoBaoForm, "淘宝自动发货": the settings of the marketplace order worker,
// its start and stop, its log, and the list of the local delivery records
// (tTradeTrjn) with a search by days and number. One at a time; closing it
// ends its worker, after the order it is delivering (up to the read time-out).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "client/core/data/local_database.h"
#include "client/market/tao_bao.h"
#include "common/dataset.h"

namespace Ui {
class TTaoBaoForm;
}

namespace marlo {

class TDataGrid;

struct TaoBaoFormOptions {
  std::string programDir;  // CliSet.ini and the password key; empty: the program's directory
  int tickMs = 100;        // the worker's wake-up
  int httpTimeoutSeconds = 60;
  // The notice window: what the operator must look at (title, text).
  std::function<void(const QString&, const QString&)> notice;
};

class TTaoBaoForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TTaoBaoForm(TaoBaoFormOptions options = {}, QWidget* parent = nullptr);
  ~TTaoBaoForm() override;
  TTaoBaoForm(const TTaoBaoForm&) = delete;
  TTaoBaoForm& operator=(const TTaoBaoForm&) = delete;

  TTaoBao* worker() const { return tb_; }
  DataSet& records() { return adsJFRecord; }
  TDataGrid& grid() const;

 public slots:
  void btnStartClick();
  void btnStopClick();
  void BitBtn2Click();
  // The worker's log handler: one time-stamped line.
  void AddLog(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  // Waits, with the window's controls off, for the order the worker is
  // delivering; the worker then ends.
  void FinishOrder();
  void openList(const TradeOrderFilter& filter);

  std::unique_ptr<Ui::TTaoBaoForm> ui;
  const TaoBaoFormOptions options_;
  DataSet adsJFRecord;
  TradeOrderFilter listed_;  // what the list shows; re-run after each top-up
  QPointer<TTaoBao> tb_;
  std::string key_;  // the password's key; empty: the password is not kept
  bool shown_ = false;
};

}  // namespace marlo
