// The quick top-up of the main window without its widgets: the checks in
// the order the operator meets them, the request, and the message for each
// result of the sale.
#pragma once

#include <QString>

#include <optional>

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

// The amount as typed: a decimal number (leading and trailing blanks
// allowed). nullopt for anything else.
std::optional<double> ParseAmount(const QString& text);

// nullopt when the number and amount pass every check; the amount in fen
// goes to *fen.
std::optional<TopUpRefusal> CheckQuickTopUp(const QString& numberText, const QString& amountText, int32_t* fen);

// Yuan to fen, to the nearest fen, halves to even.
int32_t YuanToFen(double yuan);

// The request of one quick top-up. state.SaleSeq is raised first.
struct QuickTopUpFields {
  QString number;    // trimmed
  int32_t fen = 0;
  QString location;  // the home location shown
  QString cardType;  // the card type shown
  TopUpButton button = TopUpButton::Main;
  std::string payDigest;
};
AddMoneyRequest BuildQuickTopUpRequest(ClientState& state, const QuickTopUpFields& fields);

// The message of a sale's result; no text for a sale that went through.
struct TopUpMessage {
  QString text;
  QString caption;
};
std::optional<TopUpMessage> QuickTopUpMessage(int returnCode, const AddMoneyReply& reply, TopUpButton button);

}  // namespace marlo
