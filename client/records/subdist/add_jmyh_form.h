// TAddJMYHForm "下级分销商": adds a sub-distributor or changes one. Its
// controls show the list's current row (appended or being edited by the
// list window); on success they are written back into that row.
#pragma once

#include <QDialog>

#include "client/records/subdist/sub_request.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace marlo {

class DataSet;

enum class SubMode { Change = 0, Add = 1 };

class TAddJMYHForm final : public QDialog {
  Q_OBJECT
 public:
  TAddJMYHForm(DataSet& row, SubMode mode, QWidget* parent = nullptr);

  SubFields fields() const;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  QLineEdit* edit(const char* name) const;
  void load();
  void store();

  DataSet& row_;
  SubMode mode_;
  QString storedPassword_;  // the row's password digest as loaded
  QComboBox* cmbDPLX = nullptr;
  QCheckBox* ckbIsHaveFindCus = nullptr;
  QCheckBox* ckbIsNeedCheckCli = nullptr;
  QCheckBox* ckbIsActive = nullptr;
};

}  // namespace marlo
