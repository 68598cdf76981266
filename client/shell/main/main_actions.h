// The main window's actions: one table of every action with its caption,
// icon and place in the group bar; the menus list them in their own order.
#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

namespace marlo {

enum class ActionGroup { Business, Records, System, None };

struct ActionDef {
  const char* name;
  const char* caption;
  ActionGroup group;
  const char* icon;         // freedesktop icon name
  bool inGroupBar = true;   // acKD is in the menu only
  // Pressed in the window when the action finds it already open.
  const char* reopenPress = nullptr;
};

// Every action, in group bar order within each group.
const std::vector<ActionDef>& MainActions();
const ActionDef* FindMainAction(const QString& name);

// Caption of the group bar's group.
QString GroupCaption(ActionGroup group);

// The menus: each item an action name, "-" a separator, or one of the menu
// menu-only items: N36 the sub-menu "平台加款" (N37 "淘宝加款", N38 "拍拍加款"),
// N15 "帮助", N14 "关于", acExit "退出系统".
struct MenuDef {
  const char* caption;
  std::vector<const char*> items;
};
const std::vector<MenuDef>& MainMenus();

}  // namespace marlo
