/*
 * Reads the whole numbers the operator types and builds the requests of catalog item sales and
 * prepaid cards. WholeNumber is the one parser; WholeAmount, CheckWholeAmount and
 * GroupedWholeNumber build on it. The two builders turn the amount into 32-bit fen with WireFen,
 * fill a zeroed request and put its texts through WireFields, returning the refusal text instead
 * of a request when either fails.
 */
#include "client/payment/sale/item_sales.h"

#include "client/shell/main/quick_topup.h"

namespace marlo {
namespace {

// Digits in groups of three from the right: "1250" is "1,250".
QString GroupDigits(const QString& digits) {
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    // A comma goes before position i when the digits left from i are a multiple of three: for
    // "1250" (size 4) it fires only at i=1, giving "1,250"; i=0 is skipped so "125" gets none.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return out;
}

void Trim(TypedText& t) { t.text = t.text.trimmed(); }

}  // namespace

std::optional<int64_t> WholeNumber(const QString& text) {
  QString digits = text.trimmed();
  // Every comma is dropped wherever it stands, so "1,2,50" also reads as 1250; the twelve-digit
  // cap keeps toLongLong well inside int64.
  digits.remove(QLatin1Char(','));
  if (digits.isEmpty() || digits.size() > 12) return std::nullopt;
  for (const QChar c : digits)
    if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
  return digits.toLongLong();
}

std::optional<Money> WholeAmount(const QString& text) {
  const std::optional<int64_t> yuan = WholeNumber(text);
  if (!yuan) return std::nullopt;
  return Money::FromYuan(*yuan);
}

std::optional<QString> CheckWholeAmount(const QString& text, const QString& missing, const QString& tooLarge,
                                        Money* amount) {
  const std::optional<Money> typed = WholeAmount(text);
  // "0" parses but is not positive, so it gets the missing text like nothing typed.
  if (!typed || !typed->positive()) return missing;
  // *amount is written only when the fen value fits the request's 32-bit field.
  if (!WireFen(*typed)) return tooLarge;
  if (amount) *amount = *typed;
  return std::nullopt;
}

QString GroupedWholeNumber(const QString& text) {
  const std::optional<int64_t> number = WholeNumber(text);
  // Text that parses is rewritten, so "01,250" shows as "1,250".
  if (!number) return text;
  return GroupDigits(QString::number(*number));
}

// Empty pieces are skipped: "10,,50," gives 10 and 50.
QStringList FaceValues(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

SaleReply SaleReplyOf(int returnCode, const AddMoneyReply& reply) {
  return SaleReply{{returnCode, reply.status, reply.value, QString::fromStdString(GetText(reply.message))},
                   reply.balance};
}

std::optional<AddMQFRequest> BuildItemSaleRequest(const ItemSaleFields& given, const SaleCredentials& credentials,
                                                  QString* refusal) {
  ItemSaleFields f = given;
  // The copy is trimmed, so the caller's fields stay as given.
  for (TypedText* t : {&f.target, &f.detail1, &f.detail2, &f.detail3}) Trim(*t);
  const std::optional<int32_t> amount = WireFen(f.amount);
  if (!amount) {
    if (refusal) *refusal = TooLargeText();
    return std::nullopt;
  }
  AddMQFRequest r{};
  // The request's itemId takes the operator and its kind takes the item, as the header's offsets
  // place them.
  r.itemId = f.operatorId;
  r.accountId = f.accountId;
  r.amount = *amount;
  r.kind = f.itemId;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  WireFields texts;
  texts.put(r.target, f.target.text, f.target.field)
      .put(r.detail1, f.detail1.text, f.detail1.field)
      .put(r.detail2, f.detail2.text, f.detail2.field)
      .put(r.detail3, f.detail3.text, f.detail3.field);
  if (texts.ok()) return r;
  if (refusal) *refusal = *texts.refusal();
  return std::nullopt;
}

std::optional<AddPhoneMoneyCardRequest> BuildCardSaleRequest(const CardSaleFields& f,
                                                             const SaleCredentials& credentials, QString* refusal) {
  // Only the type name is trimmed here; the face value goes through the same 32-bit check as the
  // item amount.
  const std::optional<int32_t> fen = WireFen(f.faceValue);
  if (!fen) {
    if (refusal) *refusal = TooLargeText();
    return std::nullopt;
  }
  AddPhoneMoneyCardRequest r{};
  r.itemId = f.typeId;
  r.accountId = f.accountId;
  r.amount = *fen;
  r.kind = f.kind;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  WireFields texts;
  texts.put(r.target, f.typeName.trimmed(), QStringLiteral("充值卡类型"));
  if (texts.ok()) return r;
  if (refusal) *refusal = *texts.refusal();
  return std::nullopt;
}

}  // namespace marlo
