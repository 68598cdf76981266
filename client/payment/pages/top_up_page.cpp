// The top-up page's number box, its look-ups, the quick amounts, the spoken
// keys and the two settings the page writes. The sale and the list are in
// top_up_sale.cpp.
#include "client/payment/pages/top_up_page.h"

#include <QKeyEvent>
#include <QTimer>

#include "client/core/data/pub_data.h"
#include "client/core/settings/cliset.h"
#include "client/core/settings/ini_file.h"
#include "client/core/state/client_state.h"
#include "client/core/workers/get_cus_info.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/list/payment_list.h"
#include "client/payment/pages/page_keys.h"
#include "client/platform/grid/data_grid.h"
#include "client/platform/grid/record_row_colour.h"
#include "client/platform/home_location.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/quick_topup.h"
#include "common/money.h"
#include "common/text.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

// Return is the main keyboard's key, Enter the keypad's.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The full look-up is run by the find button. The basic one is run when a complete number is typed
// and the find button is not clicked for it.
constexpr int kFullLookup = 0;
constexpr int kBasicLookup = 1;

// Reads an integer cell. A missing field, an unconvertible cell or a null cell gives 0.
long long IntCell(const DataSet& rows, int row, const char* field) {
  const int index = rows.fieldIndex(field);
  if (index < 0) return 0;
  const std::optional<Value> v = ConvertValue(rows.cell(row, index), FieldType::Integer);
  return v && !IsNull(*v) ? std::get<int64_t>(*v) : 0;
}

}  // namespace

TTopUpPage::TTopUpPage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TTopUpPage>()), frame_(frame) {
  ui->setupUi(this);
  // The number and amount boxes get a 16-point bold copy of the number box's font.
  QFont big = ui->edtTel->font();
  big.setPointSize(16);
  big.setBold(true);
  ui->edtTel->setFont(big);
  ui->edtMoney->setFont(big);
  ui->btnOK->setIcon(QIcon::fromTheme(QStringLiteral("wallet-open")));
  ui->btnRefresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));

  // The grid is parented to the page. Each row's colour comes from its TrjnType and Type cells.
  dbgJFRecord = new TDataGrid(this);
  dbgJFRecord->setObjectName(QStringLiteral("dbgJFRecord"));
  dbgJFRecord->setColumns(PaymentListColumns());
  dbgJFRecord->setRowColour([](const DataSet& rows, int row) {
    return RecordRowColour(IntCell(rows, row, "TrjnType"), IntCell(rows, row, "Type"));
  });
  // Without a data module, the grid has no data set.
  if (TdmPubData* module = dmPubData()) dbgJFRecord->setDataSet(&module->adqDRJF);
  ui->layList->addWidget(dbgJFRecord, 1);

  // Both boxes are filtered by eventFilter below, not by PageKeys.
  ui->edtTel->installEventFilter(this);
  ui->edtMoney->installEventFilter(this);
  connect(ui->edtTel, &QLineEdit::textChanged, this, &TTopUpPage::edtTelChange);
  connect(ui->btnOK, &QPushButton::clicked, this, &TTopUpPage::btnOKClick);
  connect(ui->btnFind, &QPushButton::clicked, this, &TTopUpPage::btnFindClick);
  connect(ui->btnRefresh, &QPushButton::clicked, this, &TTopUpPage::btnRefreshClick);
  connect(ui->RzBitBtn5, &QPushButton::clicked, this, &TTopUpPage::RzBitBtn5Click);
  for (QToolButton* quick : {ui->SpeedButton6, ui->SpeedButton7, ui->SpeedButton8, ui->SpeedButton9,
                             ui->SpeedButton10, ui->SpeedButton11})
    connect(quick, &QToolButton::clicked, this, [this, quick] { ui->edtMoney->setText(quick->text()); });

  // Both settings go to the file at once, so that they hold at the next start.
  const std::string iniPath = CliSetPath(frame_.mainForm().programDir());
  // The path is captured by value. Each click opens the file anew and writes the one setting it
  // changed.
  connect(ui->CheckBox1, &QCheckBox::clicked, this, [iniPath](bool on) {
    IniFile ini(iniPath);
    WriteIsNeedVoice(ini, State(), on);
  });
  connect(ui->ckbAuto, &QCheckBox::clicked, this, [iniPath](bool on) {
    IniFile ini(iniPath);
    WriteAutoFind(ini, State(), on);
  });
}

TTopUpPage::~TTopUpPage() = default;

// Every spoken key of this page goes through this one call.
void TTopUpPage::sayKey(const QString& text) { SayPaymentKey(text); }

bool TTopUpPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->edtMoney && event->type() == QEvent::FocusIn) {
    // The amount is tested for zero with its commas left in place, unlike PageKeys. The FocusIn
    // event is not consumed.
    if (IsZeroAmount(ui->edtMoney->text())) ui->edtMoney->clear();
    return false;
  }
  // Events other than key presses go to the base filter.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == ui->edtTel) {
    // Enter in the number box moves the focus to the amount and is consumed.
    if (IsEnter(key->key())) {
      ui->edtMoney->setFocus();
      return true;
    }
    const QString text = key->text();
    const bool backspace = key->key() == Qt::Key_Backspace;
    // Keys that carry no text, such as arrows, and Ctrl combinations pass through untouched, so
    // editing shortcuts keep working. Backspace is handled whatever text it carries.
    if (!backspace && (text.isEmpty() || (key->modifiers() & Qt::ControlModifier))) return false;
    // Only ASCII digits and Backspace change the number. Each one drops the shown customer, is
    // spoken, and then reaches the box. Full-width digits fail the <128 test and fall through to
    // the printable-character rule.
    if (backspace || (text.at(0).isDigit() && text.at(0).unicode() < 128)) {
      clearCustomer();
      sayKey(text);
      return false;
    }
    // Nothing but digits is typed into the number box.
    return text.at(0).isPrint();
  }
  if (watched == ui->edtMoney) {
    if (IsEnter(key->key())) {
      // Enter presses OK only while it is enabled, and is consumed either way.
      if (ui->btnOK->isEnabled()) ui->btnOK->click();
      return true;
    }
    // Every other key in the amount box is spoken and then passed on.
    sayKey(key->text());
  }
  return QWidget::eventFilter(watched, event);
}

void TTopUpPage::clearCustomer() {
  // The stored customer is reset together with the three boxes that show it.
  customer_ = {};
  ui->edtCusTel->clear();
  ui->edtTelName->clear();
  ui->edtYE->clear();
}

void TTopUpPage::edtTelChange() {
  const QString t = ui->edtTel->text().trimmed();
  // The home location is looked up on every change, whatever the length of the text.
  LookUpHomeLocation(t, this, ui->stLocal, ui->stCardType);
  // The customer is looked up only for 11 characters starting with 1, such as 1 followed by ten
  // digits.
  if (t.size() != 11 || !t.startsWith(QLatin1Char('1'))) return;
  const ClientState& state = State();
  // With auto-find and permission, the find button runs the full look-up. Otherwise a basic
  // look-up runs, with the find button disabled until ShowCustomer re-enables it.
  if (state.AutoFind && state.CanQueryCustomer) {
    ui->btnFind->click();
  } else {
    ui->btnFind->setEnabled(false);
    if (TGetCusInfo* lookup = state.workers.getCusInfo)
      lookup->LookupCustomer(t.toStdString(), kBasicLookup, {}, kCustomerLookupCode,
                             {this, [this](QString n, QString m, int k, int32_t b, QString c) { ShowCustomer(n, m, k, b, c); }});
  }
  // The focus moves to the amount once a complete number has been typed.
  ui->edtMoney->setFocus();
}

void TTopUpPage::btnFindClick() {
  // A disabled button means a look-up is in flight, so clicks do not start a second one.
  if (!ui->btnFind->isEnabled()) return;
  ui->btnFind->setEnabled(false);
  ui->edtCusTel->clear();
  ui->edtTelName->clear();
  ui->edtYE->clear();
  if (TGetCusInfo* lookup = State().workers.getCusInfo)
    lookup->LookupCustomer(ui->edtTel->text().trimmed().toStdString(), kFullLookup, {}, kCustomerLookupCode,
                           {this, [this](QString n, QString m, int k, int32_t b, QString c) { ShowCustomer(n, m, k, b, c); }});
}

void TTopUpPage::ShowCustomer(const QString& number, const QString& name, int kind, int32_t balanceFen,
                              const QString& cardType) {
  // The find button is re-enabled according to permission for every answer, before the
  // stale-answer check.
  ui->btnFind->setEnabled(State().CanQueryCustomer);
  // Nickname answers belong to the QQ page and are passed on to the payment window.
  if (kind == kCusInfoQqNickname) {
    frame_.ShowQqNickname(name);
    return;
  }
  // A late answer for a number no longer in the box (sold and cleared, or
  // typed over) would be taken for the next customer's.
  if (number != ui->edtTel->text().trimmed()) return;
  customer_ = {number, name.trimmed(), balanceFen};
  ui->edtCusTel->setText(number);
  ui->edtTelName->setText(customer_.name);
  ui->edtYE->setText(QString::fromStdString(ShortYuan(Money::FromFen(balanceFen))));
  // The card type from the answer replaces the home-location one unless it is empty or "未知"
  // (unknown).
  if (!cardType.isEmpty() && cardType != QStringLiteral("未知")) ui->stCardType->setText(cardType);
  ui->edtMoney->setFocus();
}

}  // namespace marlo
