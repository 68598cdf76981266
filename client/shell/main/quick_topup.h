// The quick top-up of the main window without its widgets: the checks in
// the order the operator meets them, the request, and the message for each
// result of the sale.
#pragma once

#include <QString>

#include <optional>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

struct ClientState;

// The three buttons: "充 值" and the two province buttons.
enum class TopUpButton { Main = 1, InProvince = 4, OutOfProvince = 5 };
inline int CityIdOf(TopUpButton b) { return static_cast<int>(b); }

enum class TopUpField { Number, Amount };

// A failed check: what to say and where the focus goes. An amount that is no
// number is an error box; the others are information boxes.
struct TopUpRefusal {
  QString text;
  TopUpField focus = TopUpField::Number;
  bool clearField = false;  // the amount box is emptied
  bool error = false;
};

// What is wrong with an amount typed in yuan for a sale.
enum class AmountProblem {
  Missing,     // empty, zero, signed ("-5", "-0")
  NotANumber,  // "5元", "1,250", "5e1"
  TooPrecise,  // more than two decimals ("0.005", "1.005")
  TooLarge,    // more fen than the request's 32-bit field holds
};
// The amount typed for a sale: above zero, at most two decimals, blanks
// around it allowed, and within the request's fen field (so WireFen of it
// always succeeds). nullopt with the reason otherwise.
std::optional<Money> ReadSaleAmount(const QString& text, AmountProblem* why);
// "充值金额最多只能有两位小数！" and "充值金额超出范围！".
QString TooPreciseText();
QString TooLargeText();

// nullopt when the number and amount pass every check; the amount goes to
// *amount.
std::optional<TopUpRefusal> CheckQuickTopUp(const QString& numberText, const QString& amountText, Money* amount);

// The request of one quick top-up. state.SaleSeq is raised first.
struct QuickTopUpFields {
  QString number;    // trimmed
  Money amount;      // passed ReadSaleAmount
  QString location;  // the home location shown
  QString cardType;  // the card type shown
  TopUpButton button = TopUpButton::Main;
  std::string payDigest;
};
// nullopt (SaleSeq untouched, the field's refusal in *refusal) when a text
// has no GBK form.
std::optional<AddMoneyRequest> BuildQuickTopUpRequest(ClientState& state, const QuickTopUpFields& fields,
                                                      QString* refusal = nullptr);

// The message of a sale's result; no text for a sale that went through.
struct TopUpMessage {
  QString text;
  QString caption;
};
std::optional<TopUpMessage> QuickTopUpMessage(int returnCode, const AddMoneyReply& reply, TopUpButton button);

}  // namespace marlo
