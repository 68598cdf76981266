// TYWLXForm ("业务类型介绍"): every business type of the operators with its
// price and description; refresh, export ("业务类型") and close, which waits
// while the list loads.
#pragma once

#include "client/payment/viewers/catalog_viewer.h"

namespace marlo {

class TYWLXForm final : public TCatalogViewer {
  Q_OBJECT
 public:
  explicit TYWLXForm(QWidget* parent = nullptr);

 public slots:
  void tbtnSelClick();

 protected:
  void firstShow() override { tbtnSelClick(); }
  void closeEvent(QCloseEvent* event) override;
};

// The operators of the business page by their ids.
std::vector<GridKeyRange> OperatorPickList();

}  // namespace marlo
