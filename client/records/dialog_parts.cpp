/*
 * Builds two widget pieces that the small dialogs share. One is a fixed-height memo that cuts its
 * text to a limit. The other is a right-aligned ok and cancel row added to the end of a given
 * layout.
 */
#include "client/records/dialog_parts.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace marlo {

QPlainTextEdit* LimitedMemo(const char* name, int maxChars, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QLatin1String(name));
  memo->setFixedHeight(60);
  // setPlainText inside this handler fires textChanged again. The shortened text then passes the
  // size check, so the handler does not loop. Pasting 250 characters with maxChars 200 keeps the
  // first 200.
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxChars] {
    const QString text = memo->toPlainText();
    if (text.size() <= maxChars) return;
    memo->setPlainText(text.left(maxChars));
    // setPlainText moves the cursor to the start, so it is put back at the end.
    memo->moveCursor(QTextCursor::End);
  });
  return memo;
}

DialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout, const char* okName, const QString& okText,
                               const char* cancelName, const QString& cancelText) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  DialogButtons b{new QPushButton(okText, dialog), new QPushButton(cancelText, dialog)};
  b.ok->setObjectName(QLatin1String(okName));
  b.cancel->setObjectName(QLatin1String(cancelName));
  for (QPushButton* button : {b.ok, b.cancel}) {
    // With autoDefault off, neither button becomes the default when it gets the focus.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  layout->addLayout(row);
  return b;
}

}  // namespace marlo
