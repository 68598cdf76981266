// The delivery of one order by the marketplace worker: its checks, the
// shipment, and the top-up of each unit, every step recorded before it is
// taken; and the resumption of what an earlier run left owed.
#include <QUrl>

#include <algorithm>
#include <atomic>

#include "client/core/data/local_database.h"
#include "client/core/journal/journal_kinds.h"
#include "client/core/journal/journaled_send.h"
#include "client/core/journal/sale_journal.h"
#include "client/core/state/client_state.h"
#include "client/core/text/wire_text.h"
#include "client/market/market_forms.h"
#include "client/market/market_http.h"
#include "client/market/order_topup.h"
#include "client/market/page_text.h"
#include "client/market/sold_orders.h"
#include "client/market/tao_bao.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Units an earlier run left on their way keep their numbers: the sales made
// from now on are numbered above them, so none is taken for a repeat of one.
void NumberAbove(const std::vector<MarketOrder>& orders) {
  std::atomic<int32_t>& seq = State().SaleSeq;
  for (const MarketOrder& o : orders) {
    int32_t now = seq.load();
    while (now < o.unitSeq && !seq.compare_exchange_weak(now, o.unitSeq)) {
    }
  }
}

std::string UnitText(const MarketOrder& o, int unit) {
  return "第" + std::to_string(unit) + "/" + std::to_string(o.units) + "件";
}

}  // namespace

void TTaoBao::handleOrder(const SoldOrder& order, const std::string& token, const std::vector<std::string>& keywords) {
  log(OrderLogLine(order));
  const std::optional<Money> face = FaceValueOf(order.title, keywords);
  if (!face) {
    log(order.title + " 不符合规则");
    return;
  }
  // Checked before shipping: the count is what the buyer paid for.
  const std::optional<int> count = QuantityOf(order.quantity);
  if (!count) {
    log(order.orderNo + " 销售数量无效：" + order.quantity);
    return;
  }
  // Nothing is shipped that could not be topped up.
  if (!MarketTopUpRequest(options_.accountId, "0", order.orderNo, *face)) {
    logOnce(order.orderNo, order.orderNo + " " + UnreadableTextMessage(QStringLiteral("订单号")).toStdString());
    return;
  }
  std::optional<MarketOrder> known = orders_ ? orders_->find(order.orderNo) : std::nullopt;
  if (known) {
    switch (known->step) {
      case OrderStep::Done:
        log(order.orderNo + " 已处理过，不再充值");
        return;
      case OrderStep::Held:
        logOnce(order.orderNo, order.orderNo + " 发货结果未明，请到淘宝核对此订单");
        return;
      case OrderStep::Shipped:
        return;  // its units are resumed at each poll
      case OrderStep::Seen:
      case OrderStep::Shipping:
        break;  // still listed as paid: not shipped
    }
  } else if (handledBefore(order.orderNo)) {
    log(order.orderNo + " 已处理过，不再充值");
    return;
  }
  MarketOrder state;
  state.orderNo = order.orderNo;
  state.accountId = options_.accountId;
  state.faceFen = face->fen();
  state.units = *count;
  if (!record(state)) return;
  std::optional<UnfinishedWork> busy;
  if (ShipOrder(order, token, state, busy)) {
    TopUpOrder(state);
  } else if (known && known->step == OrderStep::Shipping && state.step == OrderStep::Seen) {
    // Refused after a shipment whose answer was lost: it may be that one
    // which went through.
    state.step = OrderStep::Held;
    if (record(state)) attention(order.orderNo, order.orderNo + " 发货结果未明，请到淘宝核对此订单");
  }
}

bool TTaoBao::ShipOrder(const SoldOrder& order, const std::string& token, MarketOrder& state,
                        std::optional<UnfinishedWork>& busy) {
  if (order.shipLink.empty()) return false;
  static constexpr std::string_view kPhoneMark = "手机/小灵通号";
  const bool isVirtual = order.goodsKind.find("虚拟物品") != std::string::npos;
  std::string marketOrderId;
  try {
    const MarketPage ship = http_->get(absolute(order.shipLink));
    const size_t mark = ship.body.find(kPhoneMark);
    if (mark == std::string::npos) {
      log(ship.body);
      return false;
    }
    std::string number;
    FormFields form;
    std::string target;
    if (isVirtual) {
      marketOrderId = ship.body.find("order_id=\"") != std::string::npos
                          ? ExtractBetween("order_id=\"", "\"", ship.body)
                          : ExtractBetween("order_id=", "&", ship.body);
      number = Trim(ExtractBetween("<span>", "<", std::string_view(ship.body).substr(mark)));
      form = VirtualConsignFields(token);
      target = ship.finalUrl;
    } else {
      number = Trim(ExtractBetween("手机/小灵通号码:", "备注", ship.body));
      form = DeliveryConsignFields(ship.body);
      target = options_.hosts.logistics + "/user/consign.htm?trade_id=" +
               QUrl::toPercentEncoding(QString::fromStdString(order.orderNo)).toStdString();
    }
    if (!AllDigits(number)) {
      log(order.orderNo + " 充值号码无效：" + number);
      return false;
    }
    if (cancelled()) return false;
    // From here on the order is finished whatever happens to the watch.
    busy.emplace(*this);
    state.number = number;
    state.step = OrderStep::Shipping;
    if (!record(state)) return false;
    const MarketPage answer = http_->post(target, form);
    if (answer.body.find("恭喜您，操作成功") != std::string::npos) {
      state.step = OrderStep::Shipped;
      if (!record(state)) return false;
      log(order.orderNo + " 淘宝发货成功");
      checkpoint("shipped", order.orderNo, 0);
      return true;
    }
    // Refused: not shipped, tried again while it is listed as paid.
    state.step = OrderStep::Seen;
    record(state);
    log(order.orderNo + " 淘宝发货失败" + (isVirtual ? " llOrder - " + marketOrderId : std::string()));
  } catch (const std::exception& e) {
    // A shipment whose answer was lost stays "shipping": listed as paid
    // again, it was not shipped; gone from the list, the operator decides.
    http_->disconnect();
    if (!cancelled()) log(std::string("FH-") + e.what());
  }
  return false;
}

void TTaoBao::TopUpOrder(MarketOrder& o) {
  UnfinishedWork busy(*this);
  while (o.unitsDone < o.units) {
    const int unit = o.unitsDone + 1;
    if (o.unitSeq == 0) {
      // Numbered like the counter's sales: a unit whose outcome is lost goes
      // again under its number, and the server answers it as the repeat it is.
      o.unitSeq = RaiseSaleSeq();
      o.unitAttempt = 1;
      if (!record(o)) return;
    }
    std::optional<AddMoneyRequest> request =
        MarketTopUpRequest(o.accountId, o.number, o.orderNo, Money::FromFen(o.faceFen));
    if (!request) {
      attention(o.orderNo, o.orderNo + " " + UnreadableTextMessage(QStringLiteral("充值号码")).toStdString());
      return;
    }
    request->saleSeq = o.unitSeq;
    request->attempt = static_cast<uint8_t>(o.unitAttempt);
    AddMoneyReply reply{};
    int rc = 0;
    try {
      rc = SendJournaledOnce(options_.journal, kMarketJournalKind, *request, Money::FromFen(o.faceFen), &reply,
                              [&](AddMoneyReply* r) {
        const int sent = AddMoney(*request, r, 0, false);
        checkpoint("sent", o.orderNo, unit);  // its reply here, not yet journaled
        return sent;
      });
    } catch (const std::exception& e) {
      log(std::string("AddPayToS-") + e.what());
      return;
    }
    if (rc == 0 && reply.status == 8 && o.unitAttempt == 1) {
      // A repeat of the number, by the server's count: submitted once more.
      o.unitAttempt = std::max(2, static_cast<int>(static_cast<uint8_t>(reply.value + 1)));
      if (!record(o)) return;
      continue;
    }
    if (StateAfterReply(rc, reply.status) == JournalState::Unknown) {
      attention(o.orderNo, o.orderNo + " " + UnitText(o, unit) + "充值结果未明，将按原流水自动核对，不会重复充值");
      return;
    }
    RecordOrder(o, rc == 0 && reply.status == 0 ? 1 : 2, MarketTopUpMessage(rc, reply, o.number));
    o.unitsDone = unit;
    o.unitSeq = 0;
    o.unitAttempt = 0;
    if (o.unitsDone == o.units) o.step = OrderStep::Done;
    if (!record(o)) return;
    deliver([h = onRefresh_] { h(); });
    checkpoint("recorded", o.orderNo, unit);
  }
}

void TTaoBao::ResumeOrders() {
  if (!orders_) return;
  std::vector<MarketOrder> owed = orders_->unfinished(options_.accountId);
  NumberAbove(owed);
  for (MarketOrder& o : owed) {
    if (o.step != OrderStep::Shipped) continue;  // a shipment in doubt waits for the list
    if (cancelled()) return;
    logOnce(o.orderNo, o.orderNo + " 继续充值" + UnitText(o, o.unitsDone + 1));
    TopUpOrder(o);
  }
}

void TTaoBao::HoldUndecided(const std::set<std::string>& listed) {
  if (!orders_) return;
  for (MarketOrder& o : orders_->unfinished(options_.accountId)) {
    if (o.step != OrderStep::Shipping || listed.count(o.orderNo)) continue;
    o.step = OrderStep::Held;
    if (record(o)) attention(o.orderNo, o.orderNo + " 发货结果未明，请到淘宝核对此订单");
  }
}

bool TTaoBao::record(const MarketOrder& state) {
  std::string error = "本地数据库未打开";
  if (orders_ && orders_->save(state, &error)) return true;
  log("AddTaoBaoRe-" + error);
  return false;
}

void TTaoBao::RecordOrder(const MarketOrder& o, int type, const std::string& message) {
  std::string error = "本地数据库未打开";
  const TradeOrder row{o.number, Money::FromFen(o.faceFen).yuan(), type, message, 0, 0, o.orderNo};
  if (!options_.database || !options_.database->addTradeOrder(row, &error)) log("AddTaoBaoRe-" + error);
}

bool TTaoBao::handledBefore(const std::string& orderNo) {
  return options_.database && options_.database->hasTradeOrder(orderNo).value_or(false);
}

std::string TTaoBao::absolute(const std::string& link) const {
  const std::string href = Replace(link, "&amp;", "&");
  if (href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0) return href;
  if (href.rfind("//", 0) == 0) return "https:" + href;
  return options_.hosts.trade + (href.rfind('/', 0) == 0 ? "" : "/") + href;
}

}  // namespace marlo
