/*
 * Builds the card pages, each of which sets up its own .ui form. The member definitions live only
 * in this file, so the explicit instantiations for the two forms are the only ones available to
 * other files.
 */
#include "client/payment/pages/payment_pages.h"

#include "ui_TCardPage.h"
#include "ui_TGameCardPage.h"

namespace marlo {

template <class Form>
TPaymentPage<Form>::TPaymentPage(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Form>()) {
  ui_->setupUi(this);
}

template <class Form>
TPaymentPage<Form>::~TPaymentPage() = default;

template class TPaymentPage<Ui::TCardPage>;
template class TPaymentPage<Ui::TGameCardPage>;

}  // namespace marlo
