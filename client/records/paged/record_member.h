// What makes one paged record window different from the others. Every record
// window is the same machine (TRecordForm); a RecordMember names its caption,
// its filter controls and how they become a condition text, the server's
// command codes, the summary line, the column layout file and its grid.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "client/platform/grid/data_grid.h"

class QWidget;

namespace marlo {

class TRecordForm;

// The filter controls a member may have, each with its fixed objectName.
enum class FilterKind {
  Phone,           // edtTel: prefix match on the member's phone column
  Carrier,         // cmbYYS: "全部" or one active carrier
  SubDistributor,  // ckbXX "下 线" and cmbXXFXS: the agent's sub-distributors
  PayItem,         // cmbJFXM: "全部" or one bill-payment item
  CardKind,        // cmbType: "全部", "充值卡", "游戏点卡"
  Like,            // a text box (edtDH, edtSJR, edtJJR) for a prefix match
};

struct FilterControl {
  FilterKind kind = FilterKind::Phone;
  QString label;       // the caption in front of the control
  QString objectName;  // Like only (the others have fixed names)
  QString column;      // Phone and Like: the column matched
  // Like: the text is tested trimmed but put into the condition as typed.
  bool insertUntrimmed = false;
};

// Which pair of requests counts and fetches.
enum class RecordCall {
  JF,  // GetJFRecordNum / GetJFRecord with the member's codes
  CZ,  // GetCZRecordNum / GetCZRecord (the library's own codes)
};

enum class SummaryKind {
  ServerText,  // the server's summary line as it is
  CountOnly,   // "总记录数： n"
  Amount,      // ... ", 金额合计：" yuan
  Fee,         // ... ", 费用合计：" yuan
};

enum class LayoutSave {
  IfFileExists,  // only rewrites a file that is there
  Always,        // creates it on the first close
  Never,         // only read
};

struct RecordMember {
  QString className;  // the window's objectName and class in the main window
  QString caption;

  // Condition: " <dateField> >= d1 and <dateField> <= d2 23:59:59", or with a
  // fixed text in front of the date field's first comparison.
  QString dateField;
  QString datePrefix;  // replaces " <dateField> >= " when set
  std::vector<FilterControl> filters;

  RecordCall call = RecordCall::JF;
  int countCode = 0;
  int pageCode = 0;
  bool appendAccount = true;

  SummaryKind summary = SummaryKind::ServerText;
  QString initialSummary = QStringLiteral("总记录数： 0, 金额合计： 0");
  // What a failed page fetch writes (a failed count always writes the amount form).
  QString pageFailureSummary = QStringLiteral("总记录数： 0, 金额合计：0");

  QString layoutFile;  // beside the program
  GridLayoutParts layoutParts;
  LayoutSave layoutSave = LayoutSave::IfFileExists;

  QString exportName;
  std::vector<GridColumn> columns;
  bool colourRows = false;

  // The registration button (ToolButton4) of the side-service members: its
  // caption and what opens the entry window. Without an opener the button is
  // hidden; members without a caption have no such button.
  QString registrationCaption;
  std::function<void(QWidget* parent)> openRegistration;

  // Member-specific actions (the payment window's print and reversal), wired
  // once the shared window is built.
  std::function<void(TRecordForm& form)> attachActions;
};

// The ten members, each built by its own function.
RecordMember PaymentRecordMember();      // TJFReFindForm
RecordMember TopUpRecordMember();        // TCZReFindForm
RecordMember AllPaymentsRecordMember();  // TOtherPayReForm
RecordMember NumberRecordMember();       // TFindAddPhoneForm
RecordMember MessageRecordMember();      // TLeaveMesRecordForm
RecordMember CardRecordMember();         // TFindMoneyCardRecordForm
RecordMember ParcelRecordMember();       // TKJRecordForm
RecordMember BroadbandRecordMember();    // TKDZJRecordForm
RecordMember LedRecordMember();          // TLEDGGRecordForm
RecordMember DataServiceRecordMember();  // TSJYWRecordForm

// Every member with the main-window action that opens it.
struct MemberAction {
  const char* action;
  RecordMember (*make)();
};
const std::vector<MemberAction>& RecordMemberActions();

}  // namespace marlo
