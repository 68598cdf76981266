/*
 * Wraps Fusion in a proxy style that answers the password-character hint itself with '*' and
 * passes every other hint on to Fusion.
 */
#include "client/platform/app/star_password_style.h"

#include <QStyleFactory>

namespace marlo::ui {

StarPasswordStyle::StarPasswordStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int StarPasswordStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
  if (hint == SH_LineEdit_PasswordCharacter) return '*';
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace marlo::ui
