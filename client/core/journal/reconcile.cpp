/*
 * Settles sale journal entries whose outcome is unknown by asking the server through a SaleFinder
 * supplied by the caller, then records each answer with SaleJournal::resolve. ReconcileJournal
 * walks the account's unknown entries oldest first. It skips any entry the server did not answer,
 * any entry with a status it does not know, and any "none" reply that is still too recent to
 * trust, and it stops once it has resolved `limit` entries. ReconcileLine and ReconcileNotice turn
 * the results into one notice with one line per sale.
 */
#include "client/core/journal/reconcile.h"

#include <QStringList>

#include <cstdlib>

#include "client/core/text/composed_text.h"
#include "common/datetime.h"

namespace marlo {

namespace {

// The age is the difference in days multiplied by 86,400,000, so half a day is 43,200,000 ms. An
// unparsable sentAt counts as settled, so such an entry can still be resolved.
bool Settled(const JournalEntry& entry, int settleMs) {
  const std::optional<DateTime> sent = DateTime::parse(entry.sentAt);
  if (!sent) return true;
  const double ageMs = (DateTime::now().days() - sent->days()) * 86400000.0;
  return ageMs >= settleMs;
}

}  // namespace

std::vector<ReconciledSale> ReconcileJournal(SaleJournal& journal, int32_t accountId, const SaleFinder& find,
                                             size_t limit, int settleMs) {
  std::vector<ReconciledSale> done;
  for (const JournalEntry& entry : journal.unknown(accountId)) {
    // Only resolved entries count toward the limit; skipped entries do not use it up.
    if (done.size() >= limit) break;
    AddMoneyReply reply{};
    // A nonzero result means there was no answer, so the entry stays unknown. The attempt is
    // narrowed to the uint8_t that the finder takes.
    if (find(entry.saleSeq, static_cast<uint8_t>(entry.attempt), &reply) != 0) continue;
    std::optional<FoundSale> found;
    if (reply.status == 0) {
      found = FoundSale{reply.recordId, reply.value, reply.balance, std::nullopt};
      char* end = nullptr;
      const std::string type = GetText(reply.text2);
      // The carrier type is taken only when the whole text parses as a decimal number: "3" gives
      // 3, while "3a" or an empty text gives none.
      const long value = std::strtol(type.c_str(), &end, 10);
      if (!type.empty() && end != nullptr && *end == '\0') found->carrierType = static_cast<int>(value);
    } else if (reply.status != 1 || !Settled(entry, settleMs)) {
      continue;  // an answer this client does not know, or too early to say: ask again later
    }
    // resolve changes only rows that are still unknown. Re-reading the entry therefore returns
    // what is actually stored, including when the row was reopened in the meantime.
    journal.resolve(entry.id, found);
    if (std::optional<JournalEntry> now = journal.entry(entry.id)) done.push_back({*now, found.has_value()});
  }
  return done;
}

QString ReconcileLine(const JournalEntry& entry, bool booked) {
  return QString::fromStdString(entry.target) + QLatin1Char(' ') + QString::fromStdString(FormatYuan(entry.amount)) +
         (booked ? QStringLiteral(" 元：已确认成功") : QStringLiteral(" 元：未成交，可重新提交"));
}

MessageRecord ReconcileNotice(const std::vector<ReconciledSale>& sales, double timeStamp) {
  MessageRecord m{};
  m.timeStamp = timeStamp;
  QStringList lines;
  // Each line is HTML-escaped because the lines are joined with <br> markup.
  for (const ReconciledSale& sale : sales) lines << ReconcileLine(sale.entry, sale.booked).toHtmlEscaped();
  SetComposedText(m.title, QStringLiteral("交易确认"));
  SetComposedText(m.content, lines.join(QStringLiteral("<br>")));
  return m;
}

}  // namespace marlo
