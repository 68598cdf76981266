// Handing work from one thread to another through Qt's event queue.
//
// Qt's queue and QThread::wait order what one thread did before what another
// then does with it, but inside Qt, out of sight of a race detector (the
// system's Qt is not built for one). HandOver on the sending thread and
// TakeOver on the receiving one say the same again with C++ atomics.
#pragma once

#include <functional>

class QObject;

namespace marlo {

void HandOver();
void TakeOver();

// Runs call on context's thread (queued), unless context is gone by then;
// everything the calling thread did before is visible to the call.
void PostTo(QObject* context, std::function<void()> call);

}  // namespace marlo
