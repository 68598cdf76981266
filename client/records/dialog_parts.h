// Pieces the small entry dialogs of the records part share: a memo that
// keeps at most a number of characters, and the row of the two buttons.
#pragma once

#include <QString>

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace marlo {

// A memo named name that cuts what is typed or pasted beyond maxChars.
QPlainTextEdit* LimitedMemo(const char* name, int maxChars, QWidget* parent);

struct DialogButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// The two buttons, right-aligned at the end of layout; neither is a default
// button, so Enter in a box does not submit.
DialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout, const char* okName, const QString& okText,
                               const char* cancelName, const QString& cancelText);

}  // namespace marlo
