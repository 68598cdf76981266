/*
 * Warns once per run about composed text that GBK could not hold. The atomic exchange lets only
 * the first caller, on any thread, log.
 */
#include "client/core/text/composed_text.h"

#include <QDebug>

#include <atomic>

namespace marlo {

void ReportUnreadableComposedText(const QString& text) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  qWarning().noquote() << "marlo: a text without a GBK form was written with '?' in its place:" << text;
}

}  // namespace marlo
