/*
 * Builds the updater's dialog from a stage label, a progress bar, a byte count and a hidden OK
 * button. showProgress and showResult change widgets, so they must run on the GUI thread, which is
 * why the worker posts them.
 */
#include "calder/window/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace marlo::calder {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent), labStage_(new QLabel(this)), bar_(new QProgressBar(this)), labBytes_(new QLabel(this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)) {
  setWindowTitle(QStringLiteral("系统升级"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumWidth(420);
  labStage_->setObjectName("labStage");
  labStage_->setWordWrap(true);
  labBytes_->setObjectName("labBytes");
  bar_->setObjectName("pbProgress");
  bar_->setTextVisible(false);
  btnOK_->setObjectName("btnOK");
  btnOK_->hide();
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labStage_);
  layout->addWidget(bar_);
  layout->addWidget(labBytes_);
  layout->addWidget(btnOK_, 0, Qt::AlignRight);
  labStage_->setText(QStringLiteral("正在连接升级服务器……"));
}

void ProgressWindow::showProgress(const InstallProgress& p) {
  using Stage = InstallProgress::Stage;
  // A Connecting stage leaves the text set in the constructor.
  if (p.stage == Stage::Installing) {
    labStage_->setText(QStringLiteral("正在安装新版本……"));
  } else if (p.stage == Stage::Downloading) {
    labStage_->setText(QStringLiteral("正在下载第 %1/%2 个文件：%3").arg(p.file).arg(p.files).arg(QString::fromStdString(p.name)));
  }
  // The bar counts kilobytes, so that large versions stay within its int range.
  bar_->setRange(0, static_cast<int>(std::max<uint64_t>(p.totalBytes / 1024, 1)));
  // With nothing to fetch, the range is 0..1 and the value 1, so the bar shows full. Otherwise,
  // for example, 3 GiB in total gives a range of 3145728, and 1.5 GiB fetched gives a value of
  // 1572864.
  bar_->setValue(static_cast<int>(p.totalBytes == 0 ? 1 : p.bytes / 1024));
  labBytes_->setText(QString::fromStdString(SizeText(p.bytes) + " / " + SizeText(p.totalBytes)));
}

void ProgressWindow::showResult(bool ok, const QString& error, bool intact) {
  if (ok) {
    bar_->setValue(bar_->maximum());
    labStage_->setText(QStringLiteral("升级完成，正在重新启动程序……"));
    // Accepting after 1.5 seconds ends the dialog's exec, so the caller can go on and restart the
    // program.
    QTimer::singleShot(1500, this, &QDialog::accept);
    return;
  }
  labStage_->setText(intact ? QStringLiteral("升级失败：%1\n原来的版本没有改动，可以继续使用。").arg(error)
                            : QStringLiteral("升级失败：%1\n原来的版本未能完全恢复，程序下次启动时将继续恢复；"
                                             "如仍无法使用，请与服务商联系！")
                                  .arg(error));
  // A failure stays on screen until the operator presses OK, which accepts the dialog.
  btnOK_->show();
  btnOK_->setFocus();
}

}  // namespace marlo::calder
