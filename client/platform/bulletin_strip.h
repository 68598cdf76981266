// The main window's bulletin strip. The window builds a page whose body is a
// <marquee direction=up> that pauses under the mouse; QTextBrowser does not
// run marquees, so this widget keeps the page as given, takes the marquee's
// content out of it and scrolls that content upward itself.
#pragma once

#include <QString>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace marlo::ui {

// The HTML inside the page's first <marquee ...> ... </marquee>; the body's
// content when the page has no marquee; the text itself when it has no body.
QString MarqueeContent(const QString& page);

class BulletinStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit BulletinStrip(QWidget* parent = nullptr);

  // Shows a page (replacing the previous one) and starts scrolling it from
  // the bottom edge.
  void setPage(const QString& html);
  const QString& page() const { return page_; }
  QString content() const { return content_; }

  // Pixels the content has moved up from its start below the bottom edge.
  int offset() const { return offset_; }
  bool paused() const { return paused_; }
  bool scrolling() const { return timer_.isActive(); }

  // One scroll step (the timer's tick).
  void step();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void updateTimer();

  QString page_;
  QString content_;
  QTextDocument document_;
  QTimer timer_;
  int offset_ = 0;
  bool paused_ = false;
};

}  // namespace marlo::ui
