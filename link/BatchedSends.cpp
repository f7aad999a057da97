#include "link/BatchedSends.h"

#include <cerrno>
#include <cstring>

#include <enet/enet.h>

namespace kf::link {

namespace {

// ENet hands its sends only the socket, so the batch of the scope under way is
// found through the thread that services the host.
thread_local DatagramBatch* tBatch = nullptr;

}  // namespace

BatchedSends::BatchedSends(DatagramBatch& batch) : batch_(batch), outer_(tBatch) { tBatch = &batch; }

BatchedSends::~BatchedSends() {
    tBatch = outer_;
    batch_.flush();
}

}  // namespace kf::link

#if defined(__linux__)

// ENet's own socket send (it reaches it through the dynamic linker, so this one
// takes its place): a send within a BatchedSends scope for its socket joins the
// batch; every other one is ENet's, a sendmsg a datagram.
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                std::size_t bufferCount) {
    sockaddr_in to{};
    if (address != nullptr) {
        to.sin_family = AF_INET;
        to.sin_port = ENET_HOST_TO_NET_16(address->port);
        to.sin_addr.s_addr = address->host;
    }
    // ENet's buffers are laid out as iovecs on this system (it passes them to sendmsg itself).
    const auto* pieces = reinterpret_cast<const iovec*>(buffers);
    kf::link::DatagramBatch* batch = kf::link::tBatch;
    if (batch != nullptr && batch->socket() == socket && address != nullptr) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < bufferCount; ++i) length += pieces[i].iov_len;
        batch->add(to, {pieces, bufferCount});
        return static_cast<int>(length);
    }
    msghdr header{};
    if (address != nullptr) {
        header.msg_name = &to;
        header.msg_namelen = sizeof to;
    }
    header.msg_iov = const_cast<iovec*>(pieces);
    header.msg_iovlen = bufferCount;
    const ssize_t sent = sendmsg(socket, &header, MSG_NOSIGNAL);
    if (sent == -1) return errno == EWOULDBLOCK ? 0 : -1;
    return static_cast<int>(sent);
}

#endif
