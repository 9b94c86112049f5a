// LoopbackPort: a port on 127.0.0.1 that nothing listens on, for tests that run the game with no
// server: a connection to it is refused at once, whatever runs on the test machine's usual ports.
#pragma once

namespace testing_support {

// An ephemeral port the system handed out and that was closed again at once; 0 when no socket
// could be bound.
int closedLoopbackPort();

}  // namespace testing_support
