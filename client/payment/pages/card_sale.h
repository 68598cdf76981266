// The sale of a prepaid card the server issues on the spot, as both card
// pages make it (TabSheet5 recharge cards, TabSheet2 game point cards): the
// type with its face values and description, the purchase, and the card's
// secret code (and number) shown after it.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace marlo {

class TAddPayForm;
enum class SaleMember;

struct CardControls {
  QComboBox* types = nullptr;
  QComboBox* values = nullptr;
  QPlainTextEdit* memo = nullptr;
  QLineEdit* number = nullptr;  // game point cards only
  QLineEdit* code = nullptr;
  QAbstractButton* buy = nullptr;
  SaleMember member;
  int32_t kind = 0;  // offset 315: 2 recharge card, 7 game point card
};

class CardSale final : public QObject {
 public:
  CardSale(TAddPayForm& frame, const CardControls& controls, QObject* parent);

  // The type chosen: its face values, its description, no card shown.
  void typeChanged(int index);
  void buy();

 private:
  TAddPayForm& frame_;
  CardControls c_;
};

}  // namespace marlo
