#include "client/platform/home_location.h"

#include <QLabel>
#include <QString>

#include "client/core/state/client_state.h"
#include "client/core/workers/get_card_info.h"

namespace marlo {

void LookUpHomeLocation(const QString& number, QObject* owner, QLabel* place, QLabel* cardType) {
  TGetCardInfo* lookup = State().workers.getCardInfo;
  if (number.size() > 8 && lookup != nullptr) {
    lookup->LookupNumber(number.toStdString(), {owner, [place, cardType](HomeLocationRecord r) {
                                                  ShowHomeLocation(r, place, cardType);
                                                }});
  } else {
    place->setText(QStringLiteral("中国"));
    cardType->setText(QStringLiteral("未知"));
  }
}

void ShowHomeLocation(const HomeLocationRecord& record, QLabel* place, QLabel* cardType) {
  place->setText(QString::fromStdString(GetText(record.location)));
  cardType->setText(QString::fromStdString(GetText(record.cardType)));
}

}  // namespace marlo
