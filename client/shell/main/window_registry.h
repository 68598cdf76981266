// Which window each action of the main window opens. Every subsystem
// registers its windows here once at start-up; an action without a window
// yet tells the operator so instead of doing nothing.
#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace marlo {

class TMainForm;

enum class WindowKind {
  Single,  // a child window of the main window, at most one; reopening brings it to the front
  Modal,   // a dialog shown modally and freed when it closes (the factory returns a QDialog)
};

struct WindowEntry {
  WindowKind kind = WindowKind::Single;
  // The window's class name: actions that open the same class share its one instance.
  QString windowClass;
  std::function<QWidget*(TMainForm& main)> create;
  // Runs after the window was created or brought to the front (created tells which).
  std::function<void(QWidget* window, bool created)> afterOpen;
  bool maximized = false;  // child windows that fill the frame
};

class WindowRegistry {
 public:
  void Register(const QString& action, WindowEntry entry);
  const WindowEntry* Find(const QString& action) const;

 private:
  std::map<QString, WindowEntry> entries_;
};

// The registry of the program.
WindowRegistry& Windows();

// What an action without a registered window says.
QString NotYetAvailableText();

}  // namespace marlo
