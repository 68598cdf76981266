// TRecordForm: building the window from its member, opening and closing.
#include "client/records/paged/record_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/shell/main/main_form.h"
#include "tessin/tessin.h"
#include "ui_TRecordForm.h"

namespace marlo {
namespace {

// Every member keeps its layout under the same section name.
constexpr char kLayoutSection[] = "GETJFRECORD";

// Reads one row's cell without moving the current record. A missing field, a null or a text cell
// gives 0; a double is truncated toward zero (2.9 gives 2); a bool gives 1 or 0.
long long IntCell(const DataSet& data, int row, const char* field) {
  const int index = data.fieldIndex(field);
  if (index < 0) return 0;
  const Value& v = data.cell(row, index);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<long long>(*d);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

QComboBox* NewCombo(const QString& name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  // Keeps the box at least eight characters wide, then grows it to its longest item.
  box->setMinimumContentsLength(8);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

// "全部" (value 0), then one item per row of a list the main window loaded at
// start, carrying the row's MainID.
void FillFromList(QComboBox* box, const DataSet* list, const char* nameField) {
  box->clear();
  box->addItem(QStringLiteral("全部"), 0);
  // An absent or inactive list, or one without the name or MainID field, leaves only 全部.
  if (list == nullptr || !list->active()) return;
  const int name = list->fieldIndex(nameField);
  if (name < 0 || list->fieldIndex("MainID") < 0) return;
  for (int row = 0; row < list->recordCount(); ++row) {
    box->addItem(QString::fromStdString(list->displayText(row, name)), static_cast<int>(IntCell(*list, row, "MainID")));
  }
}

}  // namespace

// The member is moved in and everything below reads member_, so building from it must come after
// this initialisation.
TRecordForm::TRecordForm(RecordMember member, TMainForm& main, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TRecordForm>()),
      member_(std::move(member)),
      main_(&main),
      programDir_(QString::fromStdString(main.programDir())) {
  ui->setupUi(this);
  setObjectName(member_.className);
  setWindowTitle(member_.caption);
  ui->labRecordJE->setText(member_.initialSummary);
  ui->labPage->setText(kNoPages);
  // Hidden for every member; the payment actions decide whether it shows.
  ui->tbnFX->hide();

  dbgJFRecord = new TDataGrid(this);
  dbgJFRecord->setObjectName(QStringLiteral("dbgJFRecord"));
  dbgJFRecord->setColumns(member_.columns);
  dbgJFRecord->setDataSet(&adsJFRecord);
  // The grid goes in at index 2 of the form layout and takes all spare height.
  ui->layForm->insertWidget(2, dbgJFRecord, 1);
  if (member_.colourRows) {
    dbgJFRecord->setRowColour([](const DataSet& rows, int row) {
      return RecordRowColour(IntCell(rows, row, "TrjnType"), IntCell(rows, row, "Type"));
    });
  }
  buildFilters();

  // ToolButton4: the registration of the side services, or a member's own
  // action; hidden where there is neither.
  QToolButton* extra = ui->ToolButton4;
  // The text is set whenever a caption exists, but the button shows only when an opener exists as
  // well.
  extra->hide();
  if (!member_.registrationCaption.isEmpty()) {
    extra->setText(member_.registrationCaption);
    if (member_.openRegistration) {
      extra->show();
      connect(extra, &QToolButton::clicked, this, [this] { member_.openRegistration(this); });
    }
  }

  connect(ui->tbtnSel, &QToolButton::clicked, this, &TRecordForm::tbtnSelClick);
  connect(ui->tbtnClose, &QToolButton::clicked, this, &TRecordForm::tbtnCloseClick);
  connect(ui->ToolButton3, &QToolButton::clicked, this, &TRecordForm::ToolButton3Click);
  // The pager owns paging; the form supplies closing the rows, fetching a page, reporting a failed
  // fetch and whether a request is running.
  pager_ = new TPager({ui->labPage, ui->btnFirst, ui->btnPrior, ui->btnNext, ui->btnLast, ui->edtNum}, this);
  pager_->closeRows = [this] { adsJFRecord.close(); };
  pager_->fetch = [this](int page) { return fetchPage(page); };
  pager_->fetchFailed = [this](uint8_t rc) {
    sayQueryFailed(rc);
    ui->labRecordJE->setText(member_.pageFailureSummary);
  };
  pager_->busy = [this] { return requestRunning(); };
  connect(dbgJFRecord, &TDataGrid::titleClicked, this, &TRecordForm::dbgJFRecordTitleBtnClick);
  chooseExportFile_ = SaveDialogChooser(this);

  // Last, so every button it looks up by name already exists.
  if (member_.attachActions) member_.attachActions(*this);
}

// Detaches the grid first: the grid is a child widget deleted by ~QWidget, after the data set
// member is already gone.
TRecordForm::~TRecordForm() { dbgJFRecord->setDataSet(nullptr); }

TMainForm* TRecordForm::mainForm() const { return main_; }

QString TRecordForm::layoutPath() const { return QDir(programDir_).filePath(member_.layoutFile); }

QToolButton* TRecordForm::toolButton(const char* name) const {
  // Searches all descendants by object name; gives nullptr when none matches.
  return findChild<QToolButton*>(QLatin1String(name));
}

void TRecordForm::buildFilters() {
  for (const FilterControl& filter : member_.filters) addFilter(filter);
  // The stretch after the controls keeps them packed to the left.
  ui->layFilters->addStretch(1);
}

void TRecordForm::addFilter(const FilterControl& filter) {
  QBoxLayout* row = ui->layFilters;
  QWidget* box = ui->GroupBox1;
  // An empty label, as the sub-distributor filter has, adds no label widget.
  if (!filter.label.isEmpty()) row->addWidget(new QLabel(filter.label, box));
  switch (filter.kind) {
    case FilterKind::Phone:
      edtTel = new QLineEdit(box);
      edtTel->setObjectName(QStringLiteral("edtTel"));
      row->addWidget(edtTel);
      break;
    case FilterKind::Carrier:
      cmbYYS = NewCombo(QStringLiteral("cmbYYS"), box);
      row->addWidget(cmbYYS);
      break;
    case FilterKind::SubDistributor:
      // Both widgets are created together, so filterValues can read cmbXXFXS whenever ckbXX
      // exists.
      ckbXX = new QCheckBox(QStringLiteral("下 线"), box);
      ckbXX->setObjectName(QStringLiteral("ckbXX"));
      cmbXXFXS = NewCombo(QStringLiteral("cmbXXFXS"), box);
      row->addWidget(ckbXX);
      row->addWidget(cmbXXFXS);
      break;
    case FilterKind::PayItem:
      cmbJFXM = NewCombo(QStringLiteral("cmbJFXM"), box);
      row->addWidget(cmbJFXM);
      break;
    case FilterKind::CardKind:
      cmbType = NewCombo(QStringLiteral("cmbType"), box);
      cmbType->addItems({QStringLiteral("全部"), QStringLiteral("充值卡"), QStringLiteral("游戏点卡")});
      row->addWidget(cmbType);
      break;
    case FilterKind::Like: {
      auto* edit = new QLineEdit(box);
      edit->setObjectName(filter.objectName);
      // filterValues keys each box's text by this object name, the name BuildCondition looks up.
      likeBoxes_.push_back(edit);
      row->addWidget(edit);
      break;
    }
  }
}

// Controls the member does not have stay null, so their values keep the defaults, and index 0 adds
// no term.
FilterValues TRecordForm::filterValues() const {
  FilterValues v;
  v.begin = ui->dtpBeginDate->date();
  v.end = ui->dtpEndDate->date();
  if (edtTel) v.phone = edtTel->text();
  if (cmbYYS) {
    v.carrierIndex = cmbYYS->currentIndex();
    v.carrierValue = cmbYYS->currentData().toString();
  }
  if (ckbXX) {
    v.subDistributors = ckbXX->isChecked();
    v.subIndex = cmbXXFXS->currentIndex();
    v.subId = cmbXXFXS->currentData().toInt();
  }
  if (cmbJFXM) {
    v.payItemIndex = cmbJFXM->currentIndex();
    v.payItemId = cmbJFXM->currentData().toInt();
  }
  if (cmbType) v.cardKindIndex = cmbType->currentIndex();
  for (const QLineEdit* edit : likeBoxes_) v.texts[edit->objectName()] = edit->text();
  return v;
}

void TRecordForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show sets the dates and fills the lists; later shows keep what the operator
  // chose.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TRecordForm::FormShow() {
  // Without a saved layout file, the grid keeps the columns the member built.
  if (QFileInfo::exists(layoutPath())) dbgJFRecord->restoreLayout(layoutPath(), kLayoutSection, member_.layoutParts);
  ui->dtpBeginDate->setDate(QDate::currentDate());
  ui->dtpEndDate->setDate(QDate::currentDate());
  const ClientState& state = State();
  if (ckbXX) {
    ckbXX->setVisible(state.CanManageSub);
    cmbXXFXS->setVisible(state.CanManageSub);
    // Without the right, both controls are hidden; ckbXX stays unchecked, so the condition still
    // names this account alone.
    if (state.CanManageSub) fillSubDistributors();
  }
  if (cmbYYS) fillCarriers();
  if (cmbJFXM) fillPayItems();
}

void TRecordForm::fillSubDistributors() {
  cmbXXFXS->clear();
  // 全部 carries no data, so its id reads as 0, but index 0 adds no term anyway.
  cmbXXFXS->addItem(QStringLiteral("全部"));
  // A list of its own: the data module's scratch query may be in use by
  // another window while this request waits.
  DataSet list;
  {
    const BusyScope request(this);
    GetFXSRecord(&list);
  }
  if (!list.active() || list.isEmpty()) return;
  for (int row = 0; row < list.recordCount(); ++row) {
    // asString and asInt read the current record, so each row is made current first.
    list.moveTo(row);
    // Each item reads as YYZH-XM and carries the row's MainID.
    cmbXXFXS->addItem(QString::fromStdString(list.asString("YYZH") + "-" + list.asString("XM")),
                      static_cast<int>(list.asInt("MainID")));
  }
  cmbXXFXS->setCurrentIndex(0);
}

void TRecordForm::fillCarriers() {
  TdmPubData* pub = dmPubData();
  FillFromList(cmbYYS, pub ? &pub->adqYYS : nullptr, "YYSName");
}

void TRecordForm::fillPayItems() {
  TdmPubData* pub = dmPubData();
  FillFromList(cmbJFXM, pub ? &pub->adqJFLE : nullptr, "KindName");
  cmbJFXM->setCurrentIndex(0);
}

// A request under way refuses the close before it gets here: closing then
// would free the data set the library is filling.
void TRecordForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TRecordForm::FormClose() {
  const QString path = layoutPath();
  // Always saves on every close, IfFileExists only over a layout file already there, and Never
  // skips saving.
  const bool save = member_.layoutSave == LayoutSave::Always ||
                    (member_.layoutSave == LayoutSave::IfFileExists && QFileInfo::exists(path));
  if (save) dbgJFRecord->saveLayout(path, kLayoutSection);
}

// close() runs closeEvent, which saves the layout through FormClose.
void TRecordForm::tbtnCloseClick() { close(); }

}  // namespace marlo
