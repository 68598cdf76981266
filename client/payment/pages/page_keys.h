// The keyboard habits the sale pages share: Enter in a box moves on to the
// next box or presses the page's sale button, and a box holding 0 is
// emptied when the operator enters it.
#pragma once

#include <QObject>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace marlo {

class PageKeys final : public QObject {
 public:
  explicit PageKeys(QObject* parent) : QObject(parent) {}

  // Enter in `box` moves the focus to `next`.
  void enterMovesTo(QLineEdit* box, QWidget* next);
  // Enter in `box` presses `button` while it is enabled.
  void enterPresses(QLineEdit* box, QAbstractButton* button);
  // Entering `box` while it holds 0 (IsZeroAmount) empties it.
  void zeroEmptiedOnEntry(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A box's text that reads as an amount of 0 ("0", "0.00", "-0"):
// such a box is emptied when the operator enters it.
bool IsZeroAmount(const QString& text);

}  // namespace marlo
