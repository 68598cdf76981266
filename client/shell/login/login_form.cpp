#include "client/shell/login/login_form.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>

#include <cstring>
#include <iostream>

#include "client/core/data/pub_data.h"
#include "client/core/settings/cliset.h"
#include "client/core/settings/server_trust.h"
#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/state/program_dir.h"
#include "client/platform/local_ipv4.h"
#include "client/platform/message_boxes.h"
#include "client/platform/shell_open.h"
#include "client/shell/app/banner.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/login/route_script.h"
#include "client/shell/login/server_labels.h"
#include "common/gbk.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TLoginForm.h"

namespace marlo {
namespace {

constexpr int kCountdownSeconds = 30;
// The server used when the address box is left empty.
constexpr char kDefaultServer[] = "127.0.0.1";
// The two update-check notifications this window answers; OnUpdateNotify drops every other kind.
constexpr int kUpdateNewer = 5;
constexpr int kUpdateNothing = 6;
// The updater, beside the program.
constexpr char kUpdaterProgram[] = "calder";

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

std::vector<std::string> SystemIPv4() {
  std::vector<std::string> out;
  for (const QString& a : ui::LocalIPv4List()) out.push_back(a.toStdString());
  return out;
}

}  // namespace

TLoginForm::TLoginForm(LoginFormOptions options, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TLoginForm>()), options_(std::move(options)) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ui->labUpdate->hide();
  tiUpdate.setInterval(1000);
  connect(&tiUpdate, &QTimer::timeout, this, &TLoginForm::tiUpdateTimer);
  connect(ui->btnOk, &QPushButton::clicked, this, &TLoginForm::btnOkClick);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TLoginForm::reject);
  connect(ui->edtUserNo, &QLineEdit::returnPressed, this, [this] { ui->EdtPW->setFocus(); });
  connect(ui->EdtPW, &QLineEdit::returnPressed, this, [this] {
    if (ui->btnOk->isEnabled()) ui->btnOk->click();
  });
  // Enter in the server boxes, or in the editable box's own line edit, is caught by eventFilter
  // instead of pressing the dialog's default button.
  for (QWidget* box : {static_cast<QWidget*>(ui->cmbServerType), static_cast<QWidget*>(ui->cmbServer)})
    box->installEventFilter(this);
  if (ui->cmbServer->lineEdit()) ui->cmbServer->lineEdit()->installEventFilter(this);
}

// Clears the update check's handler so that a later notification no longer calls into this window.
TLoginForm::~TLoginForm() {
  if (update_) update_->SetHandler({});
}

std::string TLoginForm::programDir() const {
  return options_.programDir.empty() ? ProgramDirectory() : options_.programDir;
}

// Enter or Return in a watched server box moves focus to the user number and is consumed.
bool TLoginForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ui->edtUserNo->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Only the first showing runs FormShow, so hiding and showing again neither rereads the settings
// nor restarts the update check.
void TLoginForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TLoginForm::FormShow() {
  ClientState& state = State();
  // A fresh login starts with no library connection; a relogin keeps the one the running program
  // holds.
  if (!options_.relogin) state.APIReady = false;
  failedLogins_ = 0;
  ui->edtUserNo->setFocus();
  localAddresses_ = options_.localAddresses ? options_.localAddresses() : SystemIPv4();

  const IniFile ini(CliSetPath(programDir()));
  ReadLoginSettings(ini, state);
  // Kept so that loginSucceeded writes the ini only when a different user number logs in.
  lastLoginNo_ = state.LastLoginNo;
  QGuiApplication::setApplicationDisplayName(Q(state.ApplicaName));
  setWindowTitle(Q(state.ApplicaName) + QStringLiteral(" - 登入"));
  fillServerList();

  if (!lastLoginNo_.empty()) {
    ui->edtUserNo->setText(Q(lastLoginNo_));
    ui->EdtPW->setFocus();
  }
  const QString picture = Q(JoinPath(programDir(), "Login.jpg"));
  QPixmap loaded;
  // A missing picture, or one that fails to load, leaves the pixmap null, and the built-in banner
  // is drawn instead.
  if (QFile::exists(picture)) loaded.load(picture);
  // Drawn at the size the window has laid out: a picture of another size is
  // scaled smoothly at every paint, on threads started just for that.
  ui->Image1->setPixmap(loaded.isNull() ? BuiltInBanner(ui->Image1->size(), QStringLiteral("系统登入")) : loaded);
  // A relogin releases OK at once and skips the route batch and the update check.
  if (options_.relogin) {
    ui->cmbServer->setEnabled(false);
    ui->cmbServerType->setEnabled(false);
    enableOk();
    return;
  }
  if (!state.MainGateway.empty()) setUpRoutes();
  startUpdateCheck();
}

void TLoginForm::fillServerList() {
  const ClientState& state = State();
  ui->cmbServer->clear();
  for (const std::string& address : state.ServerAdressList) ui->cmbServer->addItem(Q(address));
  // Clearing the selection before setting the edit text lets the saved address show even when it
  // is not in the list.
  ui->cmbServer->setCurrentIndex(-1);
  ui->cmbServer->setEditText(Q(state.ServerAdress));
  // With server type 1 the labels box replaces the address box; a label's index is the position of
  // its address, and btnOkClick maps it back.
  const bool labels = state.ServerType == 1;
  ui->cmbServerType->setVisible(labels);
  ui->cmbServer->setVisible(!labels);
  if (labels) {
    ui->cmbServerType->clear();
    ui->cmbServerType->addItems(ServerLabels(state.ServerAdressList.size()));
    ui->cmbServerType->setCurrentIndex(InitialServerLabel(state.ServerAdressList, state.ServerAdress));
  }
}

void TLoginForm::setUpRoutes() {
  const ClientState& state = State();
  const std::vector<std::string> lines = RouteScriptLines(state.MainGateway, state.FenIP, localAddresses_);
  std::string error;
  if (!WriteRouteScript(programDir(), lines, &error)) {
    std::cerr << "marlo: " << error << "\n";
    return;
  }
  // The routing table of this system is the administrator's: the batch is
  // left for them to apply with the desktop's own tools.
  std::cerr << "marlo: routes written to " << JoinPath(programDir(), kRouteScriptName)
            << "; this system does not run them\n";
}

void TLoginForm::startUpdateCheck() {
  // OK stays disabled, showing the seconds left, until tiUpdateTimer counts down to zero or the
  // check answers.
  countdown_ = kCountdownSeconds;
  ui->btnOk->setEnabled(false);
  ui->btnOk->setText(QStringLiteral("确定（%1）").arg(countdown_));
  tiUpdate.start();
  // The check's thread starts once the window is on screen: the operator
  // sees the window first, and the countdown runs from its showing.
  QTimer::singleShot(0, this, [this] {
    // A window closed before this runs starts no check.
    if (!isVisible()) return;
    UpdateOptions update = options_.update;
    update.programDir = programDir();
    // The update server is verified as the server is, from the first check on.
    ApplyServerTrust(programDir());
    update_ = new TUpdateFromWeb(kUpdateCheckOnly,
                                 {this, [this](int kind, QString text) { OnUpdateNotify(kind, text); }}, update);
    State().workers.updateFromWeb = update_;
  });
}

void TLoginForm::enableOk() {
  ui->btnOk->setText(QStringLiteral("确定"));
  // The text is reset in any case, but the button stays disabled during a server call; btnOkClick
  // enables it again afterwards.
  if (!busy_) ui->btnOk->setEnabled(true);
}

void TLoginForm::tiUpdateTimer() {
  // Starting from 30, the thirtieth tick reaches 0, stops the timer and releases OK.
  --countdown_;
  if (countdown_ > 0) {
    ui->btnOk->setText(QStringLiteral("确定（%1）").arg(countdown_));
    return;
  }
  tiUpdate.stop();
  enableOk();
}

void TLoginForm::OnUpdateNotify(int kind, const QString&) {
  if (kind != kUpdateNewer && kind != kUpdateNothing) return;
  if (busy_) {
    // A login attempt is waiting on the server; answer once it is over.
    QTimer::singleShot(200, this, [this, kind] { OnUpdateNotify(kind, {}); });
    return;
  }
  // The answer has come, so the countdown is no longer needed.
  tiUpdate.stop();
  if (kind == kUpdateNothing) {
    ui->labUpdate->setText(QStringLiteral("暂无更新信息"));
    enableOk();
    return;
  }
  // OK is released before the question, so declining leaves the login usable.
  enableOk();
  if (!ui::AskYesNo(QStringLiteral("发现新版本，是否更新？"), false, QString(), this)) return;
  // Ending without an updater to take over would leave the operator with
  // no program at all: the login stays open instead.
  // It waits for this program to end, and starts it again when it is done.
  if (!ui::StartProgram(Q(JoinPath(programDir(), kUpdaterProgram)), {QStringLiteral("--from-program")})) {
    ui::InfoBox(QStringLiteral("无法启动升级程序，请与服务商联系！"), QStringLiteral("系统提示"), this);
    return;
  }
  // Only once the updater has started does the window end the program, by closing rejected with
  // endedProgram_ set.
  endProgram();
}

void TLoginForm::btnOkClick() {
  // Guards against a second click delivered by the message pump while a call is waiting on the
  // server.
  if (busy_ || !ui->btnOk->isEnabled()) return;
  ClientState& state = State();
  if (!ui->cmbServerType->isHidden()) {
    const int index = ui->cmbServerType->currentIndex();
    // The labels box selects the address at the same index, for example index 1 of three addresses
    // selects the second; an index out of range clears the text, so the default server is used.
    if (index >= 0 && index < ui->cmbServer->count()) {
      ui->cmbServer->setCurrentIndex(index);
    } else {
      ui->cmbServer->setCurrentIndex(-1);
      ui->cmbServer->setEditText(QString());
    }
  }
  std::string server = Trim(ui->cmbServer->currentText().toStdString());
  if (server.empty()) server = kDefaultServer;
  // A relogin always uses the server the program is already connected to, whatever the box shows.
  if (options_.relogin) server = state.ServerAdress;

  // Only the emptiness check trims; the texts go to the request as typed.
  if (Trim(ui->edtUserNo->text().toStdString()).empty()) {
    ui::InfoBox(QStringLiteral("请输入用户名！"), QString(), this);
    ui->edtUserNo->setFocus();
    return;
  }
  if (Trim(ui->EdtPW->text().toStdString()).empty()) {
    ui::InfoBox(QStringLiteral("请输入密码！"), QString(), this);
    ui->EdtPW->setFocus();
    return;
  }
  const QString userNo = ui->edtUserNo->text();
  const QString password = ui->EdtPW->text();
  QString unusable;
  const std::optional<LoginRequest> request = BuildLoginRequest(userNo, password, &unusable);
  if (!request) {
    ui::InfoBox(unusable, QString(), this);
    ui->edtUserNo->setFocus();
    return;
  }

  // Changing servers closes the existing connection before a new one is started.
  if (state.APIReady && server != state.ServerAdress) {
    CloseAPI(false);
    state.APIReady = false;
  }
  busy_ = true;
  ui->btnOk->setEnabled(false);
  // Repainted so the disabled button shows before the call blocks.
  ui->btnOk->repaint();
  if (!state.APIReady) ApplyServerTrust(programDir());
  if (!state.APIReady && !InitAPI(server.c_str(), state.Port, state.ReadTimeOut, state.MesPort)) {
    busy_ = false;
    const QString tls = TlsFailureText(GetTlsFailure());
    ui::InfoBox(tls.isEmpty() ? QStringLiteral("网络连接错误,请确认网络连接！") : tls, QStringLiteral("系统提示"), this);
    ui->btnOk->setEnabled(true);
    return;
  }
  state.APIReady = true;
  // The server is saved only after the connection succeeds, and only when it changed.
  if (server != state.ServerAdress) {
    state.ServerAdress = server;
    IniFile ini(CliSetPath(programDir()));
    WriteServerAdress(ini, server);
  }

  // Counted before the attempt and taken back in loginSucceeded; a nonzero rc counts as a failure
  // without a message.
  ++failedLogins_;
  LoginReply reply{};
  const uint8_t rc = Login(*request, &reply);
  busy_ = false;
  if (rc == 0) {
    if (reply.result == kLoginAccepted) {
      loginSucceeded(userNo, password, reply);
      return;
    }
    if (reply.result == kLoginNeedsCode) {
      if (askVerificationCode(reply.accountId)) {
        loginSucceeded(userNo, password, reply);
      } else {
        endProgram();
      }
      return;
    }
    const LoginRefusal refusal = LoginRefusalFor(reply.result);
    ui::InfoBox(refusal.text, QStringLiteral("系统提示"), this);
    (refusal.focusPassword ? static_cast<QWidget*>(ui->EdtPW) : ui->edtUserNo)->setFocus();
  }
  // The third counted failure ends the program: 3 is the first value above 2.
  if (failedLogins_ > 2) {
    ui::InfoBox(QStringLiteral("登入失败次数超过三次，系统将自动退出！"), QStringLiteral("系统提示"), this);
    endProgram();
    return;
  }
  ui->btnOk->setEnabled(true);
}

bool TLoginForm::askVerificationCode(int32_t accountId) {
  // At most three codes; a cancel ends at once, and a code GBK cannot hold uses up an attempt
  // without asking the server.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<QString> code = ui::InputBox(QStringLiteral("验证码"), QStringLiteral("验证码"), QString(), false, this);
    if (!code) return false;
    const std::optional<std::string> gbk = ToGbk(code->toStdString());
    if (!gbk) {
      ui::InfoBox(QStringLiteral("验证码含有无法识别的字符！"), QStringLiteral("系统提示"), this);
      continue;
    }
    // A zeroed buffer, read back with strnlen, so the server's message is cut at the buffer's end
    // even without a terminator.
    char message[201] = {};
    // busy_ makes done refuse to close the window while the pump runs events inside the call.
    busy_ = true;
    const int32_t result = CheckYZM(accountId, gbk->c_str(), message);
    busy_ = false;
    if (result == 0) return true;
    ui::InfoBox(Q(Trim(FromGbk(std::string(message, strnlen(message, sizeof message))))), QStringLiteral("系统提示"),
                this);
  }
  return false;
}

void TLoginForm::loginSucceeded(const QString& userNo, const QString& password, const LoginReply& reply) {
  ClientState& state = State();
  ApplyLoginReply(reply, state);
  ClearLoginExpired();
  // Takes back the count added in btnOkClick, so a success is not counted as a failure.
  --failedLogins_;
  state.UserNo = Trim(userNo.toStdString());
  state.LoginPW = password.toStdString();
  if (state.UserNo != lastLoginNo_) {
    IniFile ini(CliSetPath(programDir()));
    WriteLastLoginNo(ini, state.UserNo);
  }
  repaint();
  // With no data module, the card types are not loaded.
  if (TdmPubData* module = dmPubData()) {
    busy_ = true;
    GetCardType(&module->adqCardType);
    busy_ = false;
  }
  done(QDialog::Accepted);
}

void TLoginForm::endProgram() {
  // busy_ is cleared first because done refuses to close while it is set.
  busy_ = false;
  endedProgram_ = true;
  done(QDialog::Rejected);
}

void TLoginForm::done(int result) {
  if (busy_) return;
  tiUpdate.stop();
  if (update_) update_->SetHandler({});
  // A rejected fresh login closes the library; a relogin leaves it to the running program, and an
  // accepted login keeps it open.
  if (result != QDialog::Accepted && !options_.relogin) {
    CloseAPI(true);
    State().APIReady = false;
  }
  QDialog::done(result);
}

}  // namespace marlo
