// The about box ("关于"): the program's name as CliSet.ini gives it
// (ApplicaName), its version and build date, the version of the client
// library (GetViso), and the libraries shipped with it and their licences.
#pragma once

#include <QDialog>
#include <string>

namespace marlo::help {

class AboutBox final : public QDialog {
  Q_OBJECT
 public:
  // programDir: where CliSet.ini is (the folder above elp/).
  explicit AboutBox(const std::string& programDir, QWidget* parent = nullptr);
};

}  // namespace marlo::help
