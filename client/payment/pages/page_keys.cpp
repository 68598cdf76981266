/*
 * Gives line edits their Enter and zero-emptying habits. Each box stores its target widget, or a
 * flag, as a dynamic property, and one PageKeys object filters the events of every box it is
 * given. A box may carry several properties; on Enter the move target is checked before the
 * button.
 */
#include "client/payment/pages/page_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include "common/money.h"

namespace marlo {
namespace {

const char* const kNext = "marloEnterNext";
const char* const kPress = "marloEnterPress";
const char* const kZero = "marloZeroEmptied";

}  // namespace

bool IsZeroAmount(const QString& text) {
  // A text that does not parse counts as non-zero, so the box keeps it.
  const std::optional<Money> amount = ParseYuan(text.trimmed().toStdString(), nullptr, true);
  return amount && amount->fen() == 0;
}

void PageKeys::enterMovesTo(QLineEdit* box, QWidget* next) {
  // The target is stored as a QObject* in a QVariant. eventFilter reads it back with qobject_cast,
  // so a target of the wrong type is ignored.
  box->setProperty(kNext, QVariant::fromValue(static_cast<QObject*>(next)));
  box->installEventFilter(this);
}

void PageKeys::enterPresses(QLineEdit* box, QAbstractButton* button) {
  box->setProperty(kPress, QVariant::fromValue(static_cast<QObject*>(button)));
  box->installEventFilter(this);
}

void PageKeys::zeroEmptiedOnEntry(QLineEdit* box) {
  box->setProperty(kZero, true);
  box->installEventFilter(this);
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box == nullptr) return false;
  if (event->type() == QEvent::FocusIn && box->property(kZero).toBool()) {
    QString digits = box->text();
    // Commas are stripped before the zero test, so "1,000" is read as 1000 and kept, while "0" is
    // emptied. The FocusIn event still reaches the box.
    digits.remove(QLatin1Char(','));
    if (IsZeroAmount(digits)) box->clear();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // The move target wins over the button when a box has both.
  if (auto* next = qobject_cast<QWidget*>(box->property(kNext).value<QObject*>())) {
    next->setFocus();
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(box->property(kPress).value<QObject*>())) {
    // Enter is consumed even while the button is disabled, so the box never sees it.
    if (button->isEnabled()) button->click();
    return true;
  }
  return false;
}

}  // namespace marlo
