// The two home-location labels beside a phone-number box (the top-up boxes of
// the main window and of the payment window).
#pragma once

class QLabel;
class QObject;
class QString;

namespace marlo {

struct HomeLocationRecord;

// "中国"/"未知" at once for a number too short to look up; otherwise the
// number's place and card kind once the look-up worker answers (never when the
// program runs without one), or at once when the worker's last answer already
// holds for the number (it is not looked up again). owner is the window the
// labels are on: an answer that comes after it is gone is dropped.
void LookUpHomeLocation(const QString& number, QObject* owner, QLabel* place, QLabel* cardType);

void ShowHomeLocation(const HomeLocationRecord& record, QLabel* place, QLabel* cardType);

}  // namespace marlo
