// The condition text a record window sends with its count and page
// requests, built from the window's filter controls without any widget.
#pragma once

#include <QDate>
#include <QString>

#include <map>
#include <string>

#include "client/platform/paging/condition_text.h"
#include "client/records/paged/record_member.h"

namespace marlo {

// What the operator set in the filter box. Index 0 of a list is "全部".
struct FilterValues {
  QDate begin;
  QDate end;
  QString phone;                        // edtTel as typed
  int carrierIndex = 0;
  QString carrierValue;                 // the value list entry of the chosen carrier
  bool subDistributors = false;         // ckbXX
  int subIndex = 0;
  int subId = 0;                        // cmbXXFXS: the chosen item's MainID
  int payItemIndex = 0;
  int payItemId = 0;                    // cmbJFXM: the chosen item's MainID
  int cardKindIndex = 0;                // cmbType
  std::map<QString, QString> texts;     // Like boxes by objectName, as typed
};

// The condition: the date range of the member's date field (the end day up
// to its last second, dates between dateQuote), then each of the member's
// filters in its order. accountId goes into the sub-distributor terms.
QString BuildCondition(const RecordMember& member, const FilterValues& values, const std::string& dateQuote,
                       int accountId);

}  // namespace marlo
