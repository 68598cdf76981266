// The busy panel: a bold boxed text over the middle of a window while it
// waits for the server, painted before the call goes out.
#pragma once

#include <QLabel>

namespace marlo {

class TBusyPanel final : public QLabel {
 public:
  // A hidden panel over window, named "Panel1".
  explicit TBusyPanel(QWidget* window);
  void showText(const QString& text);
};

}  // namespace marlo
