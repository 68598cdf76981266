/*
 * Slides the notice window up from below the bottom edge of the screen at its right side.
 * ShowNotice places the window and loads the page, then starts the 10 ms timer. Timer1Timer raises
 * the window 10 pixels per tick until it reaches restTop.
 */
#include "client/shell/notices/mes_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "client/core/state/client_state.h"
#include "client/platform/html_view.h"
#include "client/shell/notices/notice_page.h"
#include "ui_TMesForm.h"

namespace marlo {
namespace {

constexpr int kStepPixels = 10;
constexpr int kRestAboveBottom = 30;

// Falls back to the primary screen while the widget has no screen yet.
QScreen* ScreenOf(const QWidget* w) {
  QScreen* s = w->screen();
  return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

TMesForm::TMesForm(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TMesForm>()) {
  ui->setupUi(this);
  resize(315, 245);
  Timer1.setInterval(10);
  connect(&Timer1, &QTimer::timeout, this, &TMesForm::Timer1Timer);
  State().windows.TMesForm = this;
}

TMesForm::~TMesForm() = default;

// One pixel below the bottom of the available area, just out of sight. It gives 0 without any
// screen.
int TMesForm::startTop() const {
  QScreen* s = ScreenOf(this);
  return s ? s->availableGeometry().bottom() + 1 : 0;
}

// For example, startTop 1040 with a frame 275 high gives 735.
int TMesForm::restTop() const { return startTop() - frameGeometry().height() - kRestAboveBottom; }

void TMesForm::ShowNotice(const QString& title, const QString& text) {
  setWindowTitle(title);
  Timer1.stop();
  if (isHidden()) show();
  QScreen* s = ScreenOf(this);
  // Uses the right edge of the whole screen, not of the available area.
  const int right = s ? s->geometry().right() + 1 : width();
  move(right - frameGeometry().width(), startTop());
  page_ = NoticePage(windowTitle(), text);
  ui::LoadHtml(ui->WebBrowser1, page_);
  Timer1.start();
}

void TMesForm::Timer1Timer() {
  move(x(), y() - kStepPixels);
  // Stops at the first step at or above restTop, which may pass it by up to 9 pixels. From 1040
  // with a rest of 735, it stops at 730.
  if (y() <= restTop()) Timer1.stop();
}

// Stops the slide so a closed window does not keep moving.
void TMesForm::closeEvent(QCloseEvent* event) {
  Timer1.stop();
  QWidget::closeEvent(event);
}

}  // namespace marlo
