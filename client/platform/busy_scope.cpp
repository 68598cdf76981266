/*
 * A scoped guard. Construction disables the given widgets, installs a CallFilter on the window and
 * raises the window's marloCallsRunning property by one. The destructor re-enables the widgets
 * that still exist, lowers the count, removes the filter and clears the busy flag. Because the
 * count lives on the window, nested scopes add up, and Running stays true until the last one ends.
 */
#include "client/platform/busy_scope.h"

#include <QEvent>
#include <QKeyEvent>

namespace marlo {
namespace {

constexpr const char* kRunning = "marloCallsRunning";

// Refuses the guarded window's close and Esc while installed.
class CallFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      // Returning true stops the ignored close from ever reaching the window.
      return true;
    }
    // ShortcutOverride is consumed as well, so Esc cannot fire a shortcut either.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

void AddRunning(QWidget* window, int delta) {
  window->setProperty(kRunning, window->property(kRunning).toInt() + delta);
}

}  // namespace

BusyScope::BusyScope(QWidget* window, std::initializer_list<QWidget*> disabled) { guard(window, disabled); }

BusyScope::BusyScope(bool& busy, std::initializer_list<QWidget*> disabled, QWidget* window) : busy_(&busy) {
  busy = true;
  guard(window, disabled);
}

void BusyScope::guard(QWidget* window, std::initializer_list<QWidget*> disabled) {
  for (QWidget* w : disabled) {
    if (!w) continue;
    w->setEnabled(false);
    // QPointer lets the destructor skip widgets deleted during the call.
    disabled_.emplace_back(w);
  }
  if (!window) return;
  window_ = window;
  filter_ = std::make_unique<CallFilter>();
  window->installEventFilter(filter_.get());
  AddRunning(window, 1);
}

BusyScope::~BusyScope() {
  for (const QPointer<QWidget>& w : disabled_)
    if (w) w->setEnabled(true);
  if (window_) AddRunning(window_, -1);
  filter_.reset();  // a deleted filter takes itself off the window
  if (busy_) *busy_ = false;
}

bool BusyScope::Running(const QWidget* window) { return window && window->property(kRunning).toInt() > 0; }

}  // namespace marlo
