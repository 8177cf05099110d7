#pragma once
// Ports for the peers the tests start on 127.0.0.1.

namespace brixtest {

// A port of 127.0.0.1 nothing listens on now (one the system just handed out and took back), for a peer
// to bind a moment later or for a connection that must be refused; 0 when there is none.
int freeLocalPort();

}  // namespace brixtest
