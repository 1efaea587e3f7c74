// Accepting a connection on the e-readers' own kernels.
#pragma once

// The next connection waiting on a listening socket, close-on-exec; -1 with
// errno as accept gives it. The Mini, Touch and Glo run 2.6.35, which has
// no accept4 on 32-bit ARM (it came with 2.6.36): there it is accept and a
// flag set after.
int AcceptCloseOnExec(int listener);
