// A window is busy while it waits for the server. The library lets window
// messages run during the wait, so without this the operator could close
// the window under the call or start the same call a second time.
//
// The one guard for a running call: while a BusyScope lives, the widgets it
// was given are disabled, and the window it guards refuses to close and
// ignores Esc (a dialog's Esc would reject it). Scopes nest.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace marlo {

class BusyScope {
 public:
  // Guards `window` (may be null) and disables the widgets until the scope ends.
  explicit BusyScope(QWidget* window, std::initializer_list<QWidget*> disabled = {});
  // The same, and sets *busy for the scope's life (windows that also test a flag).
  explicit BusyScope(bool& busy, std::initializer_list<QWidget*> disabled = {}, QWidget* window = nullptr);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // True while a call runs in the window (a scope guards it).
  static bool Running(const QWidget* window);

 private:
  void guard(QWidget* window, std::initializer_list<QWidget*> disabled);

  bool* busy_ = nullptr;
  QPointer<QWidget> window_;
  std::unique_ptr<QObject> filter_;
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace marlo
