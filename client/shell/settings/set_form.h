// TSetForm, "系统设置": edits the common keys of CliSet.ini. Only the
// spoken digits switch takes effect at once; the rest at the next start.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TSetForm;
}

namespace marlo {

class TSetForm final : public QDialog {
  Q_OBJECT
 public:
  // programDir: where CliSet.ini is; empty for the program's directory.
  explicit TSetForm(std::string programDir = {}, QWidget* parent = nullptr);
  ~TSetForm() override;
  TSetForm(const TSetForm&) = delete;
  TSetForm& operator=(const TSetForm&) = delete;

 public slots:
  void BitBtn1Click();

 private:
  void FormShow();

  std::unique_ptr<Ui::TSetForm> ui;
  std::string iniPath_;
};

}  // namespace marlo
