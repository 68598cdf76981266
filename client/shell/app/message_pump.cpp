/*
 * Hands the library a pump that runs pending window events for at most 10 ms per call, and counts
 * pumps in progress for WaitingInLibrary.
 */
#include "client/shell/app/message_pump.h"

#include <QCoreApplication>
#include <QThread>

#include "tessin/tessin.h"

namespace marlo {
namespace {

// Window thread only.
int waitingCalls = 0;

void PumpWindowMessages() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return;
  // A counter rather than a flag, because a pumped event can start another library call that pumps
  // again, nested.
  ++waitingCalls;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  --waitingCalls;
}

}  // namespace

void InstallMessagePump() { SetMessagePump(&PumpWindowMessages); }

void RemoveMessagePump() { SetMessagePump(nullptr); }

bool WaitingInLibrary() { return waitingCalls > 0; }

}  // namespace marlo
