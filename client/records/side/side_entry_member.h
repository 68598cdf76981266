// What makes one side-service entry window different from the others. The
// parcel, broadband/landline and LED entry windows are one machine
// (TSideEntryForm): a member names its controls, the order and texts of its
// checks, and how each column of its INSERT statement is written.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace marlo {

enum class EntryControlKind {
  Text,      // QLineEdit
  Memo,      // QPlainTextEdit
  Number,    // QDoubleSpinBox
  Amount,    // QDoubleSpinBox of yuan with two decimals, read exactly
  Combo,     // QComboBox, drop-down list
  DateTime,  // a date picker (name) and a time picker (timeName) side by side
};

struct EntryControl {
  QString name;   // objectName
  QString label;  // the caption in front of it
  EntryControlKind kind = EntryControlKind::Text;
  QString title;   // what messages call it ("收件人联系电话")
  QString group;   // the group box it sits in; empty: the window itself
  int maxChars = 50;
  int decimals = 0;           // Number
  QString numberFormat;       // Number, Amount: "," groups thousands in the box
  QStringList items;          // Combo: fixed items
  bool carrierItems = false;  // Combo: filled on show with the active carriers
  QString timeName;           // DateTime
};

enum class EntryCheckKind {
  NotBlank,  // the text, trimmed, is not empty
  Positive,  // the number or the amount is greater than 0
  Chosen,    // an item of the list is chosen
};

struct EntryCheck {
  QString control;
  EntryCheckKind kind = EntryCheckKind::NotBlank;
  QString message;
};

// How a column's value is written into the statement.
enum class ColumnForm {
  Text,          // trimmed, between single quotes, quotes doubled
  Number,        // the number in its shortest form
  Amount,        // the amount in yuan, shortest form ("12.5")
  Index,         // the chosen item's position
  IndexPlusOne,  // the chosen item's position plus 1
  Time,          // date "YYYY-MM-DD " and time "hh:nn:ss" between date delimiters
  Account,       // the logged-in account's id
};

struct StatementColumn {
  QString column;
  QString control;  // empty for Account
  ColumnForm form = ColumnForm::Text;
};

struct SideEntryMember {
  QString className;  // the window's objectName
  QString caption;
  QString table;
  // The parcel statement writes its date between "#" whatever the server;
  // the others use the date delimiter of the server's dialect.
  bool hashDates = false;
  QString focusOnShow;
  std::vector<EntryControl> controls;  // in the order they are shown
  std::vector<EntryCheck> checks;      // in the order they are made
  std::vector<StatementColumn> columns;
};

SideEntryMember ParcelEntryMember();     // TAddKJFom
SideEntryMember BroadbandEntryMember();  // TAddKDZJForm
SideEntryMember LedEntryMember();        // TAddLEDForm

}  // namespace marlo
