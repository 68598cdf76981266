// TSideEntryForm: the modal entry window of a side service (parcel,
// broadband/landline, LED advertisement). Checks the fields in the member's
// order, asks once, and sends the row's INSERT statement (OpenAndExec 178).
// It closes after success only; a failure leaves every field as typed.
#pragma once

#include <QDialog>

#include "client/records/side/side_entry_member.h"
#include "client/records/side/side_statement.h"

class QPushButton;

namespace marlo {

class TSideEntryForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TSideEntryForm(SideEntryMember member, QWidget* parent = nullptr);

  // What the controls hold now.
  EntryValues values() const;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void FormShow();
  void focusControl(const QString& name);

  SideEntryMember member_;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  bool shown_ = false;
};

// Opens the member's window modally over parent's window and frees it.
void OpenSideEntry(const SideEntryMember& member, QWidget* parent);

}  // namespace marlo
