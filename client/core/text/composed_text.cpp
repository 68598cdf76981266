#include "client/core/text/composed_text.h"

#include <QDebug>

#include <atomic>

#include "common/gbk.h"

namespace marlo {

QString GbkReadable(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const uint codePoint : text.toUcs4()) {
    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
    out += ToGbk(one.toStdString()) ? one : QStringLiteral("?");
  }
  return out;
}

void ReportUnreadableComposedText(const QString& text) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  qWarning().noquote() << "marlo: a text without a GBK form was written with '?' in its place:" << text;
}

}  // namespace marlo
