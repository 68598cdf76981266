/*
 * Builds the summary line shown after a successful count, either the server's own text or a record
 * count with an optional yuan total.
 */
#include "client/records/paged/record_paging.h"

#include "common/money.h"
#include "common/text.h"

namespace marlo {

QString SummaryText(SummaryKind kind, const GetJFRecordNumReply& reply) {
  if (kind == SummaryKind::ServerText) return QString::fromStdString(GetText(reply.summary));
  QString line = QStringLiteral("总记录数： ") + QString::number(reply.count);
  // Amount and Fee both convert reply.amount from fen to yuan and differ only in their label.
  if (kind == SummaryKind::Amount) line += QStringLiteral(", 金额合计：") + QString::fromStdString(ShortYuan(Money::FromFen(reply.amount)));
  if (kind == SummaryKind::Fee) line += QStringLiteral(", 费用合计：") + QString::fromStdString(ShortYuan(Money::FromFen(reply.amount)));
  return line;
}

}  // namespace marlo
