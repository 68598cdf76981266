// A window is busy while it waits for the server. The library lets window
// messages run during the wait, so without this the operator could close
// the window under the call or start the same call a second time.
#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace marlo {

class BusyScope {
 public:
  // Sets *busy and disables the widgets until the scope ends.
  explicit BusyScope(bool& busy, std::initializer_list<QWidget*> disabled = {}) : busy_(busy) {
    busy_ = true;
    for (QWidget* w : disabled) {
      w->setEnabled(false);
      disabled_.emplace_back(w);
    }
  }
  ~BusyScope() {
    for (const QPointer<QWidget>& w : disabled_)
      if (w) w->setEnabled(true);
    busy_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace marlo
