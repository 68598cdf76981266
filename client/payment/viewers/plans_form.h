// TYYSTCForm ("套餐介绍"): the operators' active plans with their text; the
// operator names come from the server when the window is first shown.
#pragma once

#include "client/payment/viewers/catalog_viewer.h"

namespace marlo {

class TYYSTCForm final : public TCatalogViewer {
  Q_OBJECT
 public:
  explicit TYYSTCForm(QWidget* parent = nullptr);

 public slots:
  void tbtnSelClick();

 protected:
  void firstShow() override;
};

}  // namespace marlo
