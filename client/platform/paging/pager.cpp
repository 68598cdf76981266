/*
 * Drives a grid that the server fills page by page. The constructor connects the four buttons to
 * click() and filters the jump box's key presses. go() picks the target page, sets the buttons,
 * empties the rows through closeRows and fetches the page. On failure it calls fetchFailed and
 * drops to 0 of 0. Clicks and Enter do nothing while busy returns true. Each callback is optional,
 * and a missing fetch counts as a success.
 */
#include "client/platform/paging/pager.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "client/platform/message_boxes.h"

namespace marlo {
namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// The window is the QObject parent, so the pager goes with the window. Every control is
// dereferenced and must be non-null.
TPager::TPager(const PagingControls& controls, QWidget* window) : QObject(window), c_(controls), window_(window) {
  const std::pair<QAbstractButton*, PageMode> buttons[] = {
      {c_.btnFirst, PageMode::First}, {c_.btnPrior, PageMode::Prior},
      {c_.btnNext, PageMode::Next},   {c_.btnLast, PageMode::Last}};
  for (const auto& [button, mode] : buttons)
    connect(button, &QAbstractButton::clicked, this, [this, m = mode] { click(m); });
  c_.edtNum->installEventFilter(this);
}

bool TPager::start(int total) {
  total_ = total;
  return go(PageMode::First);
}

bool TPager::go(PageMode mode, int jumpPage) {
  // The page is stored before the range check. Example: start(0) stores page 1 with total 0, which
  // is out of range, so the label reads kNoPages, every button is off and the result is true.
  page_ = TargetPage(mode, page_, total_, jumpPage);
  setButtons(ButtonsFor(page_, total_));
  // The rows are emptied even when no page is fetched.
  if (closeRows) closeRows();
  if (!PageInRange(page_, total_)) {
    c_.labPage->setText(kNoPages);
    return true;
  }
  // With no fetch set, rc is 0 and the page counts as loaded.
  const uint8_t rc = fetch ? fetch(page_) : uint8_t{0};
  if (rc != 0) {
    if (fetchFailed) fetchFailed(rc);
    setButtons({});
    // After a failure, both numbers are 0, so the label written below reads 0 of 0.
    page_ = total_ = 0;
  }
  c_.labPage->setText(PageLine(total_, page_));
  return rc == 0;
}

void TPager::reset() {
  c_.labPage->setText(kNoPages);
  setButtons({});
  page_ = total_ = 0;
}

void TPager::setButtons(const PageButtons& b) {
  c_.btnFirst->setEnabled(b.first);
  c_.btnPrior->setEnabled(b.prior);
  c_.btnNext->setEnabled(b.next);
  c_.btnLast->setEnabled(b.last);
}

// Clicks that come while a request of the window is under way (the library
// keeps the window responding) are dropped.
void TPager::click(PageMode mode) {
  if (!isBusy()) go(mode);
}

bool TPager::eventFilter(QObject* watched, QEvent* event) {
  if (watched != c_.edtNum || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (IsEnter(key->key())) {
    jump();
    // Enter is consumed here so that it does not reach the box.
    return true;
  }
  // Backspace reaches the box unchanged.
  if (key->key() == Qt::Key_Backspace) return false;
  const QString text = key->text();
  // Ctrl combinations and keys with no text reach the box.
  if (text.isEmpty() || (key->modifiers() & Qt::ControlModifier)) return false;
  // Nothing but digits goes into the jump box; Tab, Shift+Tab and the other
  // keys without a printable character keep their usual meaning.
  const QChar c = text.at(0);
  if (!c.isPrint()) return false;
  // Returning true swallows the key. Only ASCII digits get through; every other printable
  // character, non-ASCII digits included, is dropped.
  return !(c.isDigit() && c.unicode() < 128);
}

void TPager::jump() {
  if (isBusy()) return;
  // The page typed is checked against the current page count.
  const JumpCheck check = CheckJump(c_.edtNum->text(), total_);
  if (!check.act) return;
  if (check.refused) {
    ui::InfoBox(kJumpRefused, QString(), window_);
    return;
  }
  go(PageMode::Jump, check.page);
}

}  // namespace marlo
