// Answers the modal dialog that the next call opens: the handler runs once the
// dialog is up, from the dialog's own event loop.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace marlo::test {

inline void WhenModalShown(std::function<void(QWidget*)> handler) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [handler = std::move(handler), poll]() mutable {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
      handler(modal);
      *poll = nullptr;  // breaks the self-reference
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

}  // namespace marlo::test
