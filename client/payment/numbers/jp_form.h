// TJPForm ("竞拍"): the offer on a number in auction. OK only with an offer
// above the latest price (an equal one is refused too).
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class TJPForm;
}

namespace marlo {

class TJPForm final : public QDialog {
 public:
  TJPForm(const QString& number, int32_t latestFen, QWidget* parent = nullptr);
  ~TJPForm() override;
  TJPForm(const TJPForm&) = delete;
  TJPForm& operator=(const TJPForm&) = delete;

  Ui::TJPForm& ui() { return *ui_; }
  // The offer in fen, once OK was accepted.
  int32_t offerFen() const { return offerFen_; }

 private:
  void BitBtn1Click();

  std::unique_ptr<Ui::TJPForm> ui_;
  int32_t latestFen_;
  int32_t offerFen_ = 0;
};

}  // namespace marlo
