/*
 * Implements the main window. The constructor builds every action from MainActions plus a few
 * extra ones, then the menus and the group bar, which look those actions up by name, then the
 * status bar and the top-up panel. The first show (FormShow) applies the login's state, starts the
 * workers and may open the home page. Actions then go through OpenActionWindow, which uses the
 * window registry and keeps one frame per window class in singles_. Closing asks first, refuses
 * while a call is pending, and hands the teardown to ShutdownClient.
 */
#include "client/shell/main/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/state/client_state.h"
#include "client/core/state/lifecycle.h"
#include "client/core/state/login_expiry.h"
#include "client/core/state/program_dir.h"
#include "client/core/workers/play_sound.h"
#include "client/platform/message_boxes.h"
#include "client/platform/shell_open.h"
#include "client/shell/app/banner.h"
#include "client/shell/app/message_pump.h"
#include "client/shell/main/bulletin_pages.h"
#include "client/shell/main/main_actions.h"
#include "client/shell/main/window_registry.h"
#include "client/shell/notices/mes_form.h"
#include "ui_TMainForm.h"

namespace marlo {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Property of a child window's frame: maximised when it was last minimised.
const char kWasMaximized[] = "marloWasMaximized";

}  // namespace

TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TMainForm>()),
      options_(std::move(options)),
      programDir_(options_.programDir.empty() ? ProgramDirectory() : options_.programDir) {
  ui->setupUi(this);
  setWindowTitle(Q(State().ApplicaName));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("smartphone")));
  // This built-in banner stays unless FormShow finds a readable JFLog.jpg in the program
  // directory.
  ui->imgTop->setPixmap(BuiltInBanner(QSize(880, 136), Q(State().ApplicaName)));
  ui->splMain->setStretchFactor(1, 1);
  ui->splMain->setSizes({200, 1000});
  ui->mdiArea->setBackground(QColor(0x8a, 0x9b, 0xb0));
  ui->SpeedButton1->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);

  // Both timers are single-shot at 100 ms, so each fires once per start.
  Timer1.setInterval(100);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
  tiMes.setInterval(100);
  tiMes.setSingleShot(true);
  connect(&tiMes, &QTimer::timeout, this, &TMainForm::tiMesTimer);

  // The actions must exist before the menus and the group bar, which fetch them by name through
  // action().
  buildActions();
  buildMenus();
  buildGroupBar();
  buildStatusBar();
  buildTopUpPanel();
  // The handler holds a QPointer, so an expiry reported after the window is gone does nothing; the
  // destructor also clears the handler.
  SetLoginExpiredHandler([self = QPointer<TMainForm>(this)] {
    if (self) self->OnLoginExpired();
  });
}

TMainForm::~TMainForm() {
  SetLoginExpiredHandler({});
  // The notice window is deleted here explicitly when it still exists.
  if (mesForm_) delete mesForm_.data();
}

QAction* TMainForm::action(const char* name) const {
  const auto it = actions_.find(QLatin1String(name));
  // Returns nullptr for a name that was never built. Callers that dereference the result directly
  // rely on the name being in MainActions or among the extras.
  return it == actions_.end() ? nullptr : it->second;
}

QMdiArea* TMainForm::mdiArea() const { return ui->mdiArea; }

void TMainForm::buildActions() {
  for (const ActionDef& def : MainActions()) {
    auto* a = new QAction(QIcon::fromTheme(QLatin1String(def.icon)), QString::fromUtf8(def.caption), this);
    a->setObjectName(QLatin1String(def.name));
    const QString name = a->objectName();
    // acGJKCZ is the only table action not routed to OpenActionWindow. The name is captured by
    // value for the slot.
    if (name == QLatin1String("acGJKCZ")) {
      connect(a, &QAction::triggered, this, &TMainForm::acGJKCZExecute);
    } else {
      connect(a, &QAction::triggered, this, [this, name] { OpenActionWindow(name); });
    }
    actions_[name] = a;
  }
  struct Extra {
    const char* name;
    const char* caption;
    const char* icon;
    void (TMainForm::*slot)();
  };
  const Extra extras[] = {
      {"N37", "淘宝加款", "internet-web-browser", &TMainForm::N37Click},
      {"N38", "拍拍加款", "internet-web-browser", &TMainForm::N38Click},
      {"N15", "帮助", "help-contents", &TMainForm::N15Click},
      {"N14", "关于", "help-about", &TMainForm::N14Click},
  };
  for (const Extra& e : extras) {
    auto* a = new QAction(QIcon::fromTheme(QLatin1String(e.icon)), QString::fromUtf8(e.caption), this);
    a->setObjectName(QLatin1String(e.name));
    connect(a, &QAction::triggered, this, e.slot);
    actions_[a->objectName()] = a;
  }
  action("N15")->setShortcut(QKeySequence(Qt::Key_F1));
  auto* exit = new QAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("退出系统"), this);
  exit->setObjectName(QStringLiteral("acExit"));
  // Exit goes through close(), so it gets the same question and the same refusals as the frame's
  // close button.
  connect(exit, &QAction::triggered, this, &TMainForm::close);
  actions_[exit->objectName()] = exit;
}

void TMainForm::buildMenus() {
  for (const MenuDef& def : MainMenus()) {
    QMenu* menu = ui->MainMenu1->addMenu(QString::fromUtf8(def.caption));
    for (const char* item : def.items) {
      const QLatin1String name(item);
      if (name == QLatin1String("-")) {
        menu->addSeparator();
      } else if (name == QLatin1String("N36")) {
        QMenu* platform = menu->addMenu(QIcon::fromTheme(QStringLiteral("view-financial-transfer-reconcile")),
                                        QStringLiteral("平台加款"));
        platform->setObjectName(QStringLiteral("N36"));
        platform->addAction(action("N37"));
        platform->addAction(action("N38"));
      } else {
        menu->addAction(action(item));
      }
    }
  }
}

void TMainForm::buildGroupBar() {
  QToolBox* bar = ui->RzGroupBar1;
  // Pages are added in this fixed order; ActionGroup::None never gets a page.
  for (ActionGroup group : {ActionGroup::Business, ActionGroup::Records, ActionGroup::System}) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    for (const ActionDef& def : MainActions()) {
      if (def.group != group || !def.inGroupBar) continue;
      QAction* a = action(def.name);
      auto* button = new QToolButton(page);
      button->setObjectName(QStringLiteral("gb_") + a->objectName());
      button->setDefaultAction(a);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setAutoRaise(true);
      button->setIconSize(QSize(22, 22));
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // A hidden action takes its side bar item away too.
      connect(a, &QAction::changed, button, [button, a] { button->setVisible(a->isVisible()); });
      layout->addWidget(button);
    }
    // The stretch keeps the buttons packed at the top of the page.
    layout->addStretch(1);
    bar->addItem(page, QIcon::fromTheme(group == ActionGroup::Business  ? QStringLiteral("folder-cloud")
                                        : group == ActionGroup::Records ? QStringLiteral("view-history")
                                                                        : QStringLiteral("configure")),
                 GroupCaption(group));
  }
}

void TMainForm::buildStatusBar() {
  auto pane = [this](const char* name, int stretch) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    ui->RzStatusBar1->addWidget(label, stretch);
    return label;
  };
  stpLoginTime = pane("stpLoginTime", 2);
  stpLoginUser = pane("stpLoginUser", 1);
  stpNetState = pane("stpNetState", 1);
  stpClock = pane("stpClock", 2);
  stpClock->setAlignment(Qt::AlignCenter);
  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, &TMainForm::tickClock);
  // The first tick fills the clock at once instead of after the first second.
  tickClock();
  clock_.start();
}

void TMainForm::tickClock() {
  // The locale is built once; dddd gives the weekday's name in Chinese.
  static const QLocale chinese(QLocale::Chinese, QLocale::China);
  stpClock->setText(chinese.toString(QDateTime::currentDateTime(), QStringLiteral("yyyy'年'M'月'd'日' dddd  HH:mm:ss")));
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FormShow runs only on the first show; later shows skip it.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TMainForm::FormShow() {
  ClientState& state = State();
  ui->wbGG->setPage(EmptyBulletinPage());
  const QString banner = Q(JoinPath(programDir_, "JFLog.jpg"));
  if (QFile::exists(banner)) {
    QPixmap picture(banner);
    if (!picture.isNull()) ui->imgTop->setPixmap(picture);
  }
  // The quick top-up panel shows only for user type 0. acTB and acXJ, together with their side bar
  // buttons, follow the login's flags.
  ui->pnlJF->setVisible(state.UserType == 0);
  action("acTB")->setVisible(state.CanAutoDeliver);
  action("acXJ")->setVisible(state.CanManageSub);
  repaint();
  // The sale count and sale amount start from zero.
  state.SaleCount = 0;
  state.SaleAmount = Money();
  ui->edtUserNo->setText(Q(state.UserNo));
  // With startWorkers off, no sound worker is created and startWorkers() is not called.
  if (options_.startWorkers) state.workers.playSound = new TPlaySaound(programDir_);
  stpLoginTime->setText(QStringLiteral("登入时间：") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  stpLoginUser->setText(QStringLiteral("登入用户：") + Q(state.UserNo));
  stpNetState->setText(QStringLiteral("网络状态：正常 "));
  if (options_.startWorkers) startWorkers();
  if (state.UserType == 1) action("acAddPay")->setText(QStringLiteral("综合缴费"));
  // A non-empty home address opens the home page window at once through its action.
  if (!state.HomeURL.empty()) action("acHostWeb")->trigger();
  // The first digits typed after the login go into the number box, also
  // when the home page window has just opened over the frame.
  if (ui->pnlJF->isVisibleTo(this)) {
    ui->edtTel->setFocus();
    QTimer::singleShot(0, this, [this] { ui->edtTel->setFocus(); });
  }
}

void TMainForm::OpenActionWindow(const QString& name) {
  const WindowEntry* entry = Windows().Find(name);
  // An unknown action, or one registered without a create function, only shows the
  // not-yet-available text.
  if (entry == nullptr || !entry->create) {
    ui::InfoBox(NotYetAvailableText(), QString(), this);
    return;
  }
  if (entry->kind == WindowKind::Modal) {
    // The dialog is owned here and deleted when exec returns. A created widget that is not a
    // QDialog is deleted without being shown.
    std::unique_ptr<QWidget> window(entry->create(*this));
    auto* dialog = qobject_cast<QDialog*>(window.get());
    if (dialog == nullptr) return;
    if (entry->afterOpen) entry->afterOpen(dialog, true);
    dialog->exec();
    return;
  }
  // Actions that share a windowClass share one instance; without a class, the action name is the
  // class.
  const QString windowClass = entry->windowClass.isEmpty() ? name : entry->windowClass;
  // operator[] adds an empty entry for a class that was never opened. The QPointer turns null
  // again once its frame has been deleted.
  QMdiSubWindow* open = singles_[windowClass];
  if (open != nullptr && open->widget() != nullptr) {
    // A minimised window comes back as it was before, maximised or not.
    if (open->isMinimized()) {
      if (open->property(kWasMaximized).toBool()) open->showMaximized();
      else open->showNormal();
    }
    ui->mdiArea->setActiveSubWindow(open);
    open->raise();
    // afterOpen gets false for a window that is reused and true for a new one.
    if (entry->afterOpen) entry->afterOpen(open->widget(), false);
    const ActionDef* def = FindMainAction(name);
    if (def != nullptr && def->reopenPress != nullptr) {
      // For acAccount this presses tbtnSel: a button of that name is clicked, otherwise an action
      // of that name is triggered.
      if (auto* button = open->widget()->findChild<QAbstractButton*>(QLatin1String(def->reopenPress))) button->click();
      else if (auto* a = open->widget()->findChild<QAction*>(QLatin1String(def->reopenPress))) a->trigger();
    }
    return;
  }
  QWidget* window = entry->create(*this);
  if (window == nullptr) return;
  // Both the window and its frame are deleted on close, so singles_ then holds a null pointer and
  // the next open makes a new window.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = ui->mdiArea->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The frame takes the icon of the action of the same name, when there is one.
  if (QAction* a = action(name.toLatin1().constData())) sub->setWindowIcon(a->icon());
  // The child window closing itself takes its frame along (once the window
  // is gone: its frame cannot close it again while it is being destroyed).
  connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
  // Minimising forgets whether the window was maximised: remember it for
  // bringing it back.
  connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates before, Qt::WindowStates now) {
    // Only a change into the minimised state records the flag, and the flag is taken from the
    // state just before it.
    if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized))
      sub->setProperty(kWasMaximized, before.testFlag(Qt::WindowMaximized));
  });
  singles_[windowClass] = sub;
  if (entry->maximized) sub->showMaximized();
  else sub->show();
  if (entry->afterOpen) entry->afterOpen(window, true);
}

QWidget* TMainForm::singleWindow(const QString& windowClass) const {
  const auto it = singles_.find(windowClass);
  // Returns nullptr when the class was never opened or its frame has been deleted.
  return it == singles_.end() || !it->second ? nullptr : it->second->widget();
}

TMesForm* TMainForm::mesForm() {
  // Created on the first call; later calls return the same window until it is deleted.
  if (!mesForm_) mesForm_ = new TMesForm(this);
  return mesForm_;
}

void TMainForm::SpeedButton1Click() {
  // Nothing happens without a network worker; the totals come back through ShowSaleTotals.
  if (TCheckNetState* worker = State().workers.checkNetState)
    worker->RequestAccountRefresh({this, [this](SaleSummary s, bool add) { ShowSaleTotals(s, add); }});
}

void TMainForm::N37Click() {
  if (!State().TBAddURL.empty()) ui::ShellOpen(Q(State().TBAddURL));
}

void TMainForm::N38Click() {
  if (!State().PPAddURL.empty()) ui::ShellOpen(Q(State().PPAddURL));
}

// The help and about programs are started from paths under the program directory.
void TMainForm::N15Click() { ui::StartProgram(Q(JoinPath(programDir_, "elp/help"))); }

void TMainForm::N14Click() { ui::StartProgram(Q(JoinPath(programDir_, "elp/about"))); }

void TMainForm::acGJKCZExecute() { ui::InfoBox(QStringLiteral("升级中，敬请期待......"), QString(), this); }

void TMainForm::closeEvent(QCloseEvent* event) {
  // Once the exit has been confirmed, any later close is accepted without asking again.
  if (closing_) {
    event->accept();
    return;
  }
  // A sale waiting on the server finishes first, and so does any call a
  // child window is waiting in: closing now would free the window, and the
  // library's connections, under the call.
  if (inServerCall_ || WaitingInLibrary() || !ui::AskYesNo(QStringLiteral("是否要退出？"), true, QStringLiteral("提示"), this)) {
    event->ignore();
    return;
  }
  closing_ = true;
  FormClose();
  event->accept();
}

void TMainForm::FormClose() {
  // The timers stop first, so none of them fires during the shutdown.
  clock_.stop();
  Timer1.stop();
  tiMes.stop();
  ShutdownClient(State(), [this] {
    const QList<QMdiSubWindow*> children = ui->mdiArea->subWindowList(QMdiArea::CreationOrder);
    // The child windows close newest first, in reverse creation order; then the payment window is
    // deleted and the notice window closed.
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->close();
    if (QObject* payment = State().windows.TAddPayForm) delete payment;
    if (mesForm_) mesForm_->close();
  });
}

}  // namespace marlo
