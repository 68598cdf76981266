// TGoodSailForm ("商品销售"): the quantity of a goods purchase, with two
// decimals; OK only with a quantity above 0.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class TGoodSailForm;
}

namespace marlo {

class TGoodSailForm final : public QDialog {
 public:
  TGoodSailForm(const QString& goodNo, const QString& name, const QString& model, QWidget* parent = nullptr);
  ~TGoodSailForm() override;
  TGoodSailForm(const TGoodSailForm&) = delete;
  TGoodSailForm& operator=(const TGoodSailForm&) = delete;

  Ui::TGoodSailForm& ui() { return *ui_; }
  // The quantity × 100, once OK was accepted.
  int32_t quantityX100() const { return quantityX100_; }

 private:
  void Button2Click();

  std::unique_ptr<Ui::TGoodSailForm> ui_;
  int32_t quantityX100_ = 0;
};

}  // namespace marlo
