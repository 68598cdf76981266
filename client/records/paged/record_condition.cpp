/*
 * Turns a record member and the operator's filter values into the condition text, with no widget
 * involved. It writes a date range on the member's date field, then one term per filter in the
 * member's order. Each term starts with " and " or is empty when its filter is unset. Index 0 of a
 * list gives no term, but the sub-distributor filter always adds an account term.
 */
#include "client/records/paged/record_condition.h"

namespace marlo {
namespace {

QString Day(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString TextOf(const FilterValues& values, const QString& objectName) {
  const auto it = values.texts.find(objectName);
  return it == values.texts.end() ? QString() : it->second;
}

// A filter kind outside the switch gives no term.
QString FilterTerm(const FilterControl& filter, const FilterValues& values, int accountId) {
  switch (filter.kind) {
    case FilterKind::Phone: {
      const QString phone = values.phone.trimmed();
      return phone.isEmpty() ? QString() : PrefixMatch(filter.column, phone);
    }
    case FilterKind::Carrier:
      // The carrier's value list entry is inserted as it stands.
      return values.carrierIndex > 0 ? QStringLiteral(" and tYYS_MainID = ") + values.carrierValue : QString();
    case FilterKind::SubDistributor: {
      const QString account = QString::number(accountId);
      // Without ckbXX checked, only this account's own records are matched. Checked, it matches
      // its sub-distributors, narrowed to one when a list item past 全部 is chosen.
      if (!values.subDistributors) return QStringLiteral(" and tJMYH_MainID=") + account;
      QString term = QStringLiteral(" and ParMainID=") + account;
      if (values.subIndex > 0) term += QStringLiteral(" and tJMYH_MainID = ") + QString::number(values.subId);
      return term;
    }
    case FilterKind::PayItem:
      return values.payItemIndex > 0 ? QStringLiteral(" and tTradeKind_MainID = ") + QString::number(values.payItemId)
                                     : QString();
    case FilterKind::CardKind:
      // The list index is shifted down by one: index 1 sends CardKind = 0.
      return values.cardKindIndex > 0 ? QStringLiteral(" and CardKind = ") + QString::number(values.cardKindIndex - 1)
                                      : QString();
    case FilterKind::Like: {
      const QString typed = TextOf(values, filter.objectName);
      const QString trimmed = typed.trimmed();
      if (trimmed.isEmpty()) return QString();
      // Emptiness is judged on the trimmed text; insertUntrimmed only decides which text goes into
      // the prefix match.
      return PrefixMatch(filter.column, filter.insertUntrimmed ? typed : trimmed);
    }
  }
  return QString();
}

}  // namespace

QString BuildCondition(const RecordMember& member, const FilterValues& values, const std::string& dateQuote,
                       int accountId) {
  const QString q = QString::fromStdString(dateQuote);
  // With dateField JFRQ and quote ', the result reads " JFRQ >= 'B' and JFRQ <= 'E 23:59:59'"
  // followed by the filter terms, where B and E are the yyyy-MM-dd begin and end days.
  QString condition = member.datePrefix.isEmpty() ? QStringLiteral(" ") + member.dateField + QStringLiteral(" >= ")
                                                  : member.datePrefix;
  condition += q + Day(values.begin) + q;
  condition += QStringLiteral(" and ") + member.dateField + QStringLiteral(" <= ");
  condition += q + Day(values.end) + QStringLiteral(" 23:59:59") + q;
  for (const FilterControl& filter : member.filters) condition += FilterTerm(filter, values, accountId);
  return condition;
}

}  // namespace marlo
