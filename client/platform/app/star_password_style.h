// The program's look: Fusion, except that password boxes show "*" for each
// character typed rather than the style's bullet.
#pragma once

#include <QProxyStyle>

namespace marlo::ui {

class StarPasswordStyle final : public QProxyStyle {
 public:
  StarPasswordStyle();
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace marlo::ui
