// The program's workers, every one of them: a WorkerThread enters this
// registry when it is made and leaves it when it is freed, so no worker can
// be forgotten at the end of the run. Window thread only, like the workers'
// creation and freeing.
#pragma once

namespace marlo {

class WorkerThread;

// Asks every worker to end; none is waited for.
void TerminateAllWorkers();

// Waits until no worker is inside work that must not be cut off (an order it
// is delivering): before the library's connections close at the end.
void WaitForUnfinishedWork();

// Asks every worker to end, waits for each (one inside a library call until
// that call returns) and frees those that free themselves: their deletion was
// queued to an event loop that no longer runs. Before the data module goes.
void JoinAllWorkers();

namespace detail {
void EnterWorker(WorkerThread* worker);
void LeaveWorker(WorkerThread* worker);
}  // namespace detail

}  // namespace marlo
