// The card pages of the payment window, which are their .ui files alone
// (their sale is CardSale's). A page that grows logic of its own becomes a
// class of its own.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TCardPage;
class TGameCardPage;
}  // namespace Ui

namespace marlo {

template <class Form>
class TPaymentPage final : public QWidget {
 public:
  explicit TPaymentPage(QWidget* parent = nullptr);
  ~TPaymentPage() override;
  TPaymentPage(const TPaymentPage&) = delete;
  TPaymentPage& operator=(const TPaymentPage&) = delete;
  Form& ui() { return *ui_; }

 private:
  std::unique_ptr<Form> ui_;
};

using TCardPage = TPaymentPage<Ui::TCardPage>;
using TGameCardPage = TPaymentPage<Ui::TGameCardPage>;

}  // namespace marlo
