/*
 * Scrolls a page's marquee content upward. setPage takes out the content with MarqueeContent, lays
 * it out in a QTextDocument at the widget's width and resets the offset to 0. Every kStepMs the
 * timer calls step, which adds kStepPixels to the offset. paintEvent shifts the document so that
 * offset 0 puts its top at the bottom edge. updateTimer stops the timer while the mouse is over
 * the strip or the content is blank, and starts it otherwise.
 */
#include "client/platform/bulletin_strip.h"

#include <QPainter>
#include <QRegularExpression>

#include <optional>

namespace marlo::ui {
namespace {

// The marquee's scrollamount=2 at the old browser's default scroll delay.
constexpr int kStepPixels = 2;
constexpr int kStepMs = 85;

// The \b keeps a tag such as marqueex from matching marquee. Matching ignores case, and an
// unclosed tag runs to the end of the page; for example "<BODY class=a>hi</body>" gives "hi".
std::optional<QString> Inner(const QString& page, const QString& tag) {
  const QRegularExpression open(QStringLiteral("<%1\\b[^>]*>").arg(tag), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch start = open.match(page);
  if (!start.hasMatch()) return std::nullopt;
  const qsizetype from = start.capturedEnd();
  const qsizetype to = page.indexOf(QStringLiteral("</%1").arg(tag), from, Qt::CaseInsensitive);
  return to < 0 ? page.mid(from) : page.mid(from, to - from);
}

}  // namespace

QString MarqueeContent(const QString& page) {
  // The marquee is tried first, then the body, so a marquee inside the body gives only its own
  // content.
  for (const char* tag : {"marquee", "body"}) {
    if (std::optional<QString> inner = Inner(page, QLatin1String(tag))) return *inner;
  }
  return page;
}

BulletinStrip::BulletinStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BulletinStrip"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  document_.setDocumentMargin(2);
  timer_.setInterval(kStepMs);
  connect(&timer_, &QTimer::timeout, this, &BulletinStrip::step);
}

void BulletinStrip::setPage(const QString& html) {
  page_ = html;
  content_ = MarqueeContent(html);
  document_.setDefaultFont(font());
  document_.setHtml(content_);
  document_.setTextWidth(width());
  offset_ = 0;
  updateTimer();
  update();
}

void BulletinStrip::step() {
  offset_ += kStepPixels;
  // Once the content has left at the top it comes in again from the bottom
  // (the page's loop=-1).
  if (offset_ > height() + static_cast<int>(document_.size().height())) offset_ = 0;
  update();
}

QSize BulletinStrip::sizeHint() const { return {200, 60}; }

void BulletinStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  // Shifting by height minus offset moves the document up one pixel for each pixel of offset.
  painter.translate(0, height() - offset_);
  document_.drawContents(&painter);
}

void BulletinStrip::resizeEvent(QResizeEvent* event) {
  document_.setTextWidth(width());
  QWidget::resizeEvent(event);
}

void BulletinStrip::enterEvent(QEnterEvent* event) {
  paused_ = true;
  updateTimer();
  QWidget::enterEvent(event);
}

void BulletinStrip::leaveEvent(QEvent* event) {
  paused_ = false;
  updateTimer();
  QWidget::leaveEvent(event);
}

void BulletinStrip::updateTimer() {
  if (!paused_ && !content_.trimmed().isEmpty()) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

}  // namespace marlo::ui
