// What a TDataGrid holds, shared by the files that implement it.
#pragma once

#include <QHeaderView>

#include <string>
#include <vector>

#include "client/platform/grid/data_grid.h"
#include "client/platform/grid/grid_footer_bar.h"
#include "client/platform/grid/grid_model.h"

namespace marlo {

struct TDataGrid::Impl {
  GridModel* model = nullptr;
  GridFooterBar* footer = nullptr;
  std::vector<int> markers;     // per column: 0 none, 1 ascending, 2 descending
  std::string markedSort;       // the data set's sort text the markers stand for
  std::vector<int> widths;      // per column: the width it gets back when shown again

  // The header's sort indicator as the markers say.
  void showMarkers(QHeaderView* titles) const;
};

}  // namespace marlo
