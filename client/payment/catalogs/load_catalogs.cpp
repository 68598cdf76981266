// The payment window's lists rebuilt from the data module's catalogs: all
// of them at once, or one catalog fetched again by a page's refresh button.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/pages/bill_page.h"
#include "client/payment/numbers/number_page.h"
#include "client/payment/pages/payment_pages.h"
#include "client/payment/pages/qq_page.h"
#include "client/payment/pages/top_up_page.h"
#include "tessin/tessin.h"
#include "ui_TBillPage.h"
#include "ui_TCardPage.h"
#include "ui_TGameCardPage.h"
#include "ui_TNumberPage.h"
#include "ui_TQQPage.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

constexpr int kBillItems = 2;
constexpr int kQqServices = 3;
constexpr int kRechargeCards = 0;
constexpr int kGameCards = 1;

// A data set that is not there reads as an empty catalog.
const DataSet& Catalog(const DataSet TdmPubData::*member) {
  static const DataSet kEmpty;
  const TdmPubData* module = dmPubData();
  return module ? module->*member : kEmpty;
}

}  // namespace

void TAddPayForm::rebuildBillItems() {
  Ui::TBillPage& bill = TabSheet4->ui();
  FillCatalogList(*bill.cmbJFXM, PaymentItems(Catalog(&TdmPubData::adqJFLE), kBillItems));
  if (bill.cmbJFXM->count() == 0) return;
  bill.cmbJFXM->setCurrentIndex(0);
  bill.moOtherBZ->setPlainText(CatalogItemOf(*bill.cmbJFXM, 0)->Memo);
}

void TAddPayForm::rebuildCardTypes(int kind) {
  QComboBox* types = kind == kRechargeCards ? TabSheet5->ui().cmbCardType : TabSheet2->ui().cmbDKType;
  QComboBox* values = kind == kRechargeCards ? TabSheet5->ui().cmbCardMoney : TabSheet2->ui().cmbDKMoney;
  QPlainTextEdit* memo = kind == kRechargeCards ? TabSheet5->ui().moBZ : TabSheet2->ui().moDK;
  {
    // Rebuilding the list is no choice of a type: the code of the card just
    // sold stays on the page until the clerk chooses a type or buys again.
    const QSignalBlocker quiet(types);
    FillCatalogList(*types, CardTypes(Catalog(&TdmPubData::adqCardType), kind));
  }
  // No type is chosen for the operator: the next purchase asks for one.
  values->clear();
  values->setCurrentIndex(-1);
  memo->clear();
}

void TAddPayForm::LoadCatalogs() {
  rebuildBillItems();
  FillCatalogList(*TabSheet6->ui().cmbQQ, PaymentItems(Catalog(&TdmPubData::adqJFLE), kQqServices));
  rebuildCardTypes(kRechargeCards);
  rebuildCardTypes(kGameCards);
  Ui::TTopUpPage& topUp = TabSheet1->form();
  topUp.CheckBox1->setChecked(State().IsNeedVoice);
  topUp.edtTel->clear();
  FillCatalogList(*topUp.cmbCity, Cities(Catalog(&TdmPubData::adqCity)));
  if (topUp.cmbCity->count() > 0) topUp.cmbCity->setCurrentIndex(0);
  QComboBox* operators = TabSheet3->ui().cmbYYS;
  operators->clear();
  for (const OperatorItem& item : Operators(Catalog(&TdmPubData::adqYYS))) operators->addItem(item.text, item.value);
  operators->setCurrentIndex(-1);
}

void TAddPayForm::refreshCatalog(int button) {
  TdmPubData* module = dmPubData();
  if (module == nullptr) return;
  if (button == 2) {
    GetJFXM(&module->adqJFLE);
    rebuildBillItems();
  } else {
    GetCardType(&module->adqCardType);
    rebuildCardTypes(button == 3 ? kRechargeCards : kGameCards);
  }
}

}  // namespace marlo
