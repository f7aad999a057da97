#pragma once
#include "link/DatagramBatch.h"

namespace kf::link {

// While one is alive on a thread, every datagram ENet sends there through the
// batch's socket waits in the batch, and they all leave together when it ends:
// one system call for a turn's datagrams to every peer, where ENet makes one a
// peer. ENet's other sockets, and sends on other threads, go out as ENet sends
// them. Scopes nest; the innermost batches.
class BatchedSends {
public:
    explicit BatchedSends(DatagramBatch& batch);
    ~BatchedSends();
    BatchedSends(const BatchedSends&) = delete;
    BatchedSends& operator=(const BatchedSends&) = delete;

private:
    DatagramBatch& batch_;
    DatagramBatch* outer_;
};

}  // namespace kf::link
