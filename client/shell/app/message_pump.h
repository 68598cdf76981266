// The library calls this pump while a call waits on the server, so that the
// windows keep painting and answering. It runs the event loop only on the
// window thread; a worker thread waiting in the library gets nothing.
#pragma once

namespace marlo {

void InstallMessagePump();
void RemoveMessagePump();

// True while the window thread runs events from inside a library call that
// waits on the server: whatever the call belongs to must not be torn down.
bool WaitingInLibrary();

}  // namespace marlo
