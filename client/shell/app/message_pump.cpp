#include "client/shell/app/message_pump.h"

#include <QCoreApplication>
#include <QThread>

#include "tessin/tessin.h"

namespace marlo {
namespace {

void PumpWindowMessages() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

void InstallMessagePump() { SetMessagePump(&PumpWindowMessages); }

void RemoveMessagePump() { SetMessagePump(nullptr); }

}  // namespace marlo
