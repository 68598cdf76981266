// TJPForm ("竞拍"): the offer on a number in auction. OK only with an offer
// above the latest price (an equal one is refused too).
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

#include "common/money.h"

namespace Ui {
class TJPForm;
}

namespace marlo {

class TJPForm final : public QDialog {
 public:
  TJPForm(const QString& number, Money latest, QWidget* parent = nullptr);
  ~TJPForm() override;
  TJPForm(const TJPForm&) = delete;
  TJPForm& operator=(const TJPForm&) = delete;

  Ui::TJPForm& ui() { return *ui_; }
  // The offer, once OK was accepted.
  Money offer() const { return offer_; }

 private:
  void BitBtn1Click();

  std::unique_ptr<Ui::TJPForm> ui_;
  Money latest_;
  Money offer_;
};

}  // namespace marlo
