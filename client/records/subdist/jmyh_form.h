// TJMYHForm "下级分销商管理": the agent's sub-distributors, with buttons to
// reload the list, add one, change one and top one up. A single maximized
// child window of the main window, shown only to accounts that may manage
// sub-distributors.
#pragma once

#include <QWidget>

#include "common/dataset.h"

class QToolButton;

namespace marlo {

class TDataGrid;

class TJMYHForm final : public QWidget {
  Q_OBJECT
 public:
  explicit TJMYHForm(QWidget* parent = nullptr);
  ~TJMYHForm() override;

  DataSet& list() { return adqJMYH; }
  TDataGrid* grid() const { return dbgJMYH; }

 signals:
  // A top-up went through: the agent's own balance after it, in fen.
  void agentBalanceChanged(int balanceFen);

 public slots:
  void tbtnSelClick();
  void tbtnAddClick();
  void tbtnUpDataClick();
  void ToolButton5Click();
  void tbtnCloseClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QToolButton* button(const char* name, const QString& text, bool visible = true);
  // Puts the grid's current row into the list's cursor.
  bool syncCurrentRow();

  DataSet adqJMYH;
  TDataGrid* dbgJMYH = nullptr;
  QToolButton* tbtnSel = nullptr;
  QToolButton* tbtnAdd = nullptr;
  QToolButton* tbtnUpData = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* tbtnClose = nullptr;
  bool shown_ = false;
};

}  // namespace marlo
