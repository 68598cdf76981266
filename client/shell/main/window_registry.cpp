/*
 * Stores window entries by action name in one registry for the whole program. Registering the same
 * action again replaces its entry, and Find gives null for an action never registered.
 */
#include "client/shell/main/window_registry.h"

namespace marlo {

void WindowRegistry::Register(const QString& action, WindowEntry entry) { entries_[action] = std::move(entry); }

const WindowEntry* WindowRegistry::Find(const QString& action) const {
  const auto it = entries_.find(action);
  return it == entries_.end() ? nullptr : &it->second;
}

// A function-local static, built on the first call.
WindowRegistry& Windows() {
  static WindowRegistry registry;
  return registry;
}

QString NotYetAvailableText() { return QStringLiteral("该功能暂未开放，敬请期待......"); }

}  // namespace marlo
