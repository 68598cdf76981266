/*
 * Holds the static tables the main window builds its actions, menus and group bar from.
 * MainActions is the list of action definitions, FindMainAction looks an entry up by name,
 * GroupCaption names the bar's groups and MainMenus arranges names into menus. Both tables are
 * built on the first call and live for the whole program, so pointers into them stay valid.
 */
#include "client/shell/main/main_actions.h"

namespace marlo {

const std::vector<ActionDef>& MainActions() {
  using G = ActionGroup;
  // Order within a group is the group bar's order. The menus use their own order, so acOA and
  // acYWLC appear swapped in the 业务功能 menu.
  static const std::vector<ActionDef> actions = {
      {"acHostWeb", "系统首页", G::Business, "go-home"},
      {"acAddPay", "其他业务", G::Business, "wallet-open"},
      {"acYYSTC", "套餐介绍", G::Business, "view-list-details"},
      {"acGood", "商品销售", G::Business, "amarok_cart_view"},
      {"acPhotoCX", "相片冲洗", G::Business, "camera-photo"},
      {"acLEDGG", "广告业务", G::Business, "view-media-visualization"},
      {"acKD", "快递业务", G::Business, "package", false},
      {"acKDZJ", "宽带/座机业务", G::Business, "network-wired"},
      {"acKM", "卡密存款", G::Business, "view-financial-account-credit-card"},
      {"acAccount", "账户信息", G::Business, "user-identity", true, "tbtnSel"},
      {"acLeaveMes", "系统留言", G::Business, "mail-message-new"},
      {"acGJKCZ", "公交卡充值", G::Business, "car"},
      {"acYCKDJ", "预存款登记", G::Business, "view-bank"},
      {"acOA", "OA办公系统", G::Business, "applications-office"},
      {"acYWLC", "数据业务介绍", G::Business, "internet-services"},
      {"acTB", "淘宝自动发货", G::Business, "mail-send"},
      {"acXJ", "下级管理", G::Business, "system-users"},
      {"acOtherPay", "所有缴费记录", G::Records, "view-financial-list"},
      {"acJFRecord", "话费代缴记录", G::Records, "view-calendar-list"},
      {"acSJYWRecord", "数据业务记录", G::Records, "view-statistics"},
      {"acFindAddPhone", "选号入网记录", G::Records, "contact-new"},
      {"acCZRecord", "帐户充值记录", G::Records, "view-financial-account-savings"},
      {"acMoneyCardRecord", "充值卡、点卡记录", G::Records, "view-barcode"},
      {"acLeaveMesRec", "留言记录", G::Records, "dialog-messages"},
      {"acSaleJournal", "本机交易日志", G::Records, "document-open-recent"},
      {"acSysSet", "系统设置", G::System, "configure"},
      {"acBillReportDesing", "单据设计", G::System, "document-print-preview"},
      {"acEditPW", "登入密码修改", G::System, "dialog-password"},
      {"acPayPW", "支付密码修改", G::System, "document-encrypt"},
  };
  return actions;
}

const ActionDef* FindMainAction(const QString& name) {
  // A linear search by exact name; nullptr for a name that is not in the table, such as N37 or
  // acExit.
  for (const ActionDef& a : MainActions())
    if (name == QLatin1String(a.name)) return &a;
  return nullptr;
}

QString GroupCaption(ActionGroup group) {
  switch (group) {
    case ActionGroup::Business:
      return QStringLiteral("业务功能");
    case ActionGroup::Records:
      return QStringLiteral("交易查询");
    case ActionGroup::System:
      return QStringLiteral("系统");
    // None has no page and gets an empty caption.
    case ActionGroup::None:
      break;
  }
  return {};
}

const std::vector<MenuDef>& MainMenus() {
  static const std::vector<MenuDef> menus = {
      {"系统", {"acSysSet", "acBillReportDesing", "acEditPW", "acPayPW", "-", "acExit"}},
      {"业务功能", {"N36", "acHostWeb", "acAddPay", "acYYSTC", "acGood", "acPhotoCX", "acLEDGG", "acKD", "acKDZJ",
                    "acKM", "acAccount", "acLeaveMes", "acGJKCZ", "acYCKDJ", "acYWLC", "acOA", "acTB", "acXJ"}},
      {"交易查询", {"acOtherPay", "acJFRecord", "acSJYWRecord", "acFindAddPhone", "acCZRecord", "acMoneyCardRecord",
                    "acLeaveMesRec", "acSaleJournal"}},
      {"帮助", {"N15", "N14"}},
  };
  return menus;
}

}  // namespace marlo
