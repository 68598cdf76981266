#include "client/payment/pages/payment_pages.h"

#include <QGridLayout>

#include "client/platform/grid/data_grid.h"
#include "ui_TCardPage.h"
#include "ui_TGameCardPage.h"
#include "ui_TNumberPage.h"

namespace marlo {

template <class Form>
TPaymentPage<Form>::TPaymentPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Form>()) {
  ui_->setupUi(this);
}

template <class Form>
TPaymentPage<Form>::~TPaymentPage() = default;

template class TPaymentPage<Ui::TCardPage>;
template class TPaymentPage<Ui::TGameCardPage>;

TNumberPage::TNumberPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TNumberPage>()) {
  ui_->setupUi(this);
  dbgKZXH = new TDataGrid(this);
  dbgKZXH->setObjectName(QStringLiteral("dbgKZXH"));
  ui_->layTabSheet3->addWidget(dbgKZXH, 1, 0, 1, 3);
}

TNumberPage::~TNumberPage() = default;

}  // namespace marlo
