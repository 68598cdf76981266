// The updater's one window: which file of how many is coming, the bytes so
// far, and at the end the result. A success closes by itself; a failure
// waits for the operator's OK.
#pragma once

#include <QDialog>

#include "calder/install/installer.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace marlo::calder {

class ProgressWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  void showProgress(const InstallProgress& progress);
  // intact: the installed version is as it was before (see Installer::intact).
  void showResult(bool ok, const QString& error, bool intact);

 private:
  QLabel* labStage_;
  QProgressBar* bar_;
  QLabel* labBytes_;
  QPushButton* btnOK_;
};

}  // namespace marlo::calder
