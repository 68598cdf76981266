#include "client/payment/sale/item_sales.h"

#include <QLocale>

#include <cmath>

namespace marlo {
namespace {

constexpr int64_t kLargestFen = 2147483647;

}  // namespace

std::optional<int32_t> WholeNumberTimes100(const QString& text) {
  QString digits = text.trimmed();
  digits.remove(QLatin1Char(','));
  if (digits.isEmpty() || digits.size() > 12) return std::nullopt;
  for (const QChar c : digits)
    if (!(c.isDigit() && c.unicode() < 128)) return std::nullopt;
  const int64_t value = digits.toLongLong() * 100;
  if (value > kLargestFen) return std::nullopt;
  return static_cast<int32_t>(value);
}

QString GroupedWholeNumber(const QString& text) {
  const std::optional<int32_t> hundredfold = WholeNumberTimes100(text);
  if (!hundredfold) return text;
  QLocale grouped = QLocale::c();
  grouped.setNumberOptions({});
  return grouped.toString(*hundredfold / 100);
}

QStringList FaceValues(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

std::optional<int32_t> FaceValueFen(const QString& text) {
  bool ok = false;
  const double yuan = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(yuan) || yuan <= 0) return std::nullopt;
  const double fen = std::round(yuan * 100);
  if (fen < 1 || fen > static_cast<double>(kLargestFen)) return std::nullopt;
  return static_cast<int32_t>(fen);
}

SaleReply SaleReplyOf(int returnCode, const AddMoneyReply& reply) {
  return SaleReply{{returnCode, reply.status, reply.value, QString::fromStdString(GetText(reply.message))},
                   reply.balance};
}

AddMQFRequest BuildItemSaleRequest(const ItemSaleFields& f, const SaleCredentials& credentials) {
  AddMQFRequest r{};
  r.itemId = f.operatorId;
  r.accountId = f.accountId;
  SetText(r.target, f.target.trimmed().toStdString());
  r.amount = f.amount;
  SetText(r.detail1, f.detail1.trimmed().toStdString());
  SetText(r.detail2, f.detail2.trimmed().toStdString());
  SetText(r.detail3, f.detail3.trimmed().toStdString());
  r.kind = f.itemId;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  return r;
}

AddPhoneMoneyCardRequest BuildCardSaleRequest(const CardSaleFields& f, const SaleCredentials& credentials) {
  AddPhoneMoneyCardRequest r{};
  r.itemId = f.typeId;
  r.accountId = f.accountId;
  SetText(r.target, f.typeName.trimmed().toStdString());
  r.amount = f.fen;
  r.kind = f.kind;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  return r;
}

}  // namespace marlo
