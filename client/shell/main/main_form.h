// TMainForm, the program's main window: a frame for the child windows with
// the menus and the side bar of actions, the operator's account figures,
// the network state, the bulletin strip and the quick top-up panel. It
// starts the background workers and receives their results on the window
// thread.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/core/workers/check_net_state.h"
#include "client/platform/receipt/receipt_template.h"
#include "client/shell/main/quick_topup.h"
#include "common/records.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace Ui {
class TMainForm;
}

namespace marlo {

class TMesForm;

struct MainFormOptions {
  std::string programDir;   // empty: the program's directory
  bool startWorkers = true;
  // The network check worker's pace; its check interval is the login's.
  CheckNetTimings timings;
};

class TMainForm final : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(MainFormOptions options = {}, QWidget* parent = nullptr);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // ---- handlers of the workers and of the payment window (window thread)
  void SetNetState(int result);
  void ShowSaleTotals(const SaleSummary& summary, bool add);
  void OnWorkerNotify(const QString& text, int kind, const MessageRecord& record);
  void ShowHomeLocation(const HomeLocationRecord& record);

  // Opens the window of an action: the one instance brought to the front,
  // a new one, or a modal dialog; an action whose window is not there yet
  // tells the operator so.
  void OpenActionWindow(const QString& action);
  QWidget* singleWindow(const QString& windowClass) const;
  QMdiArea* mdiArea() const;
  // The notice window, created on first use.
  TMesForm* mesForm();

  // The quick top-up receipt: the value of a variable and the step before
  // each print (offsets from the settings, bill picture hidden).
  QVariant frPrintGetValue(const QString& name) const;
  void frPrintBeforePrint(receipt::ReceiptTemplate& page) const;
  QString receiptTemplatePath() const;
  QString receiptPdfFolder() const;

  const std::string& programDir() const { return programDir_; }
  // True from a top-up button press until the sale and its pause are over.
  bool topUpBusy() const { return topUpBusy_; }

 public slots:
  void btnOKClick();
  void RzBitBtn2Click();
  void RzBitBtn1Click();
  void SpeedButton1Click();
  void Timer1Timer();
  void tiMesTimer();
  void N37Click();
  void N38Click();
  void N15Click();
  void N14Click();
  void acGJKCZExecute();
  // The server no longer knows the login: says so and offers the login
  // window again; a new login carries on where the program is.
  void OnLoginExpired();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildGroupBar();
  void buildStatusBar();
  void buildTopUpPanel();
  void FormShow();
  void FormClose();
  void startWorkers();
  void edtTelChange();
  void quickTopUp(TopUpButton button);
  void printQuickTopUpReceipt();
  void sayKey(const QString& text);
  void tickClock();
  QAction* action(const char* name) const;

  std::unique_ptr<Ui::TMainForm> ui;
  MainFormOptions options_;
  std::string programDir_;
  std::map<QString, QAction*> actions_;
  std::map<QString, QPointer<QMdiSubWindow>> singles_;
  QPointer<TMesForm> mesForm_;
  QLabel* Panel1 = nullptr;
  QLabel* stpLoginTime = nullptr;
  QLabel* stpLoginUser = nullptr;
  QLabel* stpNetState = nullptr;
  QLabel* stpClock = nullptr;
  QTimer Timer1;
  QTimer tiMes;
  QTimer clock_;
  // Messages not shown yet (title, text): one arriving while another waits
  // for its turn is shown after it, not in its place.
  std::deque<std::pair<QString, QString>> mesQueue_;
  bool shown_ = false;
  bool topUpBusy_ = false;
  bool inServerCall_ = false;
  bool closing_ = false;
  bool reloginOpen_ = false;
};

}  // namespace marlo
