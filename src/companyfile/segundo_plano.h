#pragma once
// Long steps of the company-file engine (a compaction, a copy between files in one transaction,
// an integrity check, the archiver's run) go to a worker thread of their own, while the window
// thread waits in a local event loop: the windows keep painting (the wait window included), but
// no input reaches any of them until the step has ended. Clicks, keys, wheel turns and
// shortcuts that arrive meanwhile are dropped, not kept for later, so that no menu, toolbar or
// shortcut starts another command; a request to close a window (the main window's close
// button) or to quit is refused.
//
// The step opens the connections it uses itself, on the worker thread: a Qt SQL connection
// may only be used in the thread that made it (`ConexionPrivada` gives each a unique name).
// It must not touch windows or the dialog service; texts for the status panel may be written,
// they reach the panel through the window thread. No transaction may be open on the window
// thread's connections when it starts: the worker could wait on its locks.
//
// Without an application object (plain tools), or when called from a worker thread already,
// the step simply runs where it is called.

#include <functional>

namespace tpv {

// Runs `paso` as described above and returns when it has ended. What it throws is thrown here,
// on the calling thread, as the same exception (an ErrorTPV stays that ErrorTPV). Throws
// ErrorTPV, without running the step, when a connection of the calling thread has a
// transaction open.
void en_segundo_plano(const std::function<void()>& paso);

// True while running on a worker thread of `en_segundo_plano`.
bool en_hilo_de_trabajo();

}  // namespace tpv
