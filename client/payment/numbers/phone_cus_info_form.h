// TPhoneCusInfoForm ("客户信息登记"): the customer and the plan of a number
// card. The plan list offers the plans of the number's operator; a SIM card
// number that comes with the number is fixed, and so is a plan of the number
// that the list holds. OK only with a plan and a SIM card number, after the
// question.
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "client/payment/catalogs/catalog_items.h"

namespace Ui {
class TPhoneCusInfoForm;
}

namespace marlo {

class DataSet;

struct NumberCardOffer {
  QString number;
  int operatorId = 0;
  QString sim;   // trimmed; empty when the number comes without a card
  QString plan;  // trimmed; empty when the number has no plan
};

class TPhoneCusInfoForm final : public QDialog {
 public:
  // plans: the plan catalog (tYYSTC rows of every operator).
  TPhoneCusInfoForm(const NumberCardOffer& offer, const DataSet& plans, QWidget* parent = nullptr);
  ~TPhoneCusInfoForm() override;
  TPhoneCusInfoForm(const TPhoneCusInfoForm&) = delete;
  TPhoneCusInfoForm& operator=(const TPhoneCusInfoForm&) = delete;

  Ui::TPhoneCusInfoForm& ui() { return *ui_; }
  // The plan chosen, nothing when none is.
  std::optional<TMainID> plan() const;

 private:
  void BitBtn1Click();

  std::unique_ptr<Ui::TPhoneCusInfoForm> ui_;
};

}  // namespace marlo
