#include "client/platform/home_location.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>

#include "client/core/state/client_state.h"
#include "client/core/workers/get_card_info.h"

namespace marlo {
namespace {

// The worker's last answer to a number asked for here (window thread only).
// The worker does not look a number up again that agrees with its last
// request; the labels then show that request's answer, not "中国"/"未知".
struct Answer {
  QPointer<TGetCardInfo> worker;
  std::string number;
  HomeLocationRecord record;
};

std::optional<Answer>& LastAnswer() {
  static std::optional<Answer> last;
  return last;
}

}  // namespace

void LookUpHomeLocation(const QString& number, QObject* owner, QLabel* place, QLabel* cardType) {
  TGetCardInfo* lookup = State().workers.getCardInfo;
  if (number.size() <= 8 || lookup == nullptr) {
    place->setText(QStringLiteral("中国"));
    cardType->setText(QStringLiteral("未知"));
    return;
  }
  const std::string typed = number.toStdString();
  const std::optional<Answer>& last = LastAnswer();
  if (last && last->worker == lookup && TGetCardInfo::SameLookup(typed, last->number))
    ShowHomeLocation(last->record, place, cardType);
  lookup->LookupNumber(typed, {owner, [place, cardType, typed, worker = QPointer<TGetCardInfo>(lookup)](
                                          HomeLocationRecord r) {
                         LastAnswer() = Answer{worker, typed, r};
                         ShowHomeLocation(r, place, cardType);
                       }});
}

void ShowHomeLocation(const HomeLocationRecord& record, QLabel* place, QLabel* cardType) {
  place->setText(QString::fromStdString(GetText(record.location)));
  cardType->setText(QString::fromStdString(GetText(record.cardType)));
}

}  // namespace marlo
