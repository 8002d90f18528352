// SIGTERM, SIGINT and SIGHUP end Torvex through its event loop.
//
// The signal handler only writes the signal number into a socket pair (the
// self-pipe: nothing else is safe inside a handler); a QSocketNotifier reads
// it on the event loop and calls `beenden`, which runs the program's closing
// steps (lane power off first).  A second signal of the same kind, while the
// first is still waiting, ends the process the system's way.
#pragma once

#include <functional>

// Installs the handlers; true when they are in place.  `beenden` gets the
// signal number.  Calling it again replaces `beenden` and re-arms the
// handlers.
bool SignalendeEinrichten(std::function<void(int signal)> beenden);
