#include "link/DatagramBatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>

namespace kf::link {

namespace {

// The kernel takes at most this many datagrams a call (UIO_MAXIOV).
constexpr unsigned kMostPerCall = 1024;
// A full send buffer drains at the link's pace: a few waits of a millisecond,
// then the rest of the batch is lost rather than holding up the server's turn.
constexpr int kFullBufferWaits = 3;
constexpr int kFullBufferWaitMs = 1;

class SystemDatagramSender final : public DatagramSender {
public:
    int sendSome(int socket, mmsghdr* datagrams, unsigned count) override {
#if defined(__linux__)
        return sendmmsg(socket, datagrams, count, MSG_NOSIGNAL);
#else
        // Without sendmmsg, one call a datagram, as ENet itself sends.
        const ssize_t sent = sendmsg(socket, &datagrams[0].msg_hdr, MSG_NOSIGNAL);
        return sent < 0 ? -1 : 1;
#endif
    }
    bool waitWritable(int socket, int ms) override {
        pollfd entry{socket, POLLOUT, 0};
        return ::poll(&entry, 1, ms) > 0;
    }
};

bool sendBufferFull(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS; }

}  // namespace

DatagramSender& systemDatagramSender() {
    static SystemDatagramSender sender;  // no state: the system's calls
    return sender;
}

DatagramBatch::DatagramBatch(int socket, std::size_t flushAt, DatagramSender& sender)
    : socket_(socket), flushAt_(std::max<std::size_t>(flushAt, 1)), sender_(sender) {}

void DatagramBatch::add(const sockaddr_in& to, std::span<const iovec> pieces) {
    const std::size_t offset = bytes_.size();
    for (const iovec& piece : pieces) {
        const auto* data = static_cast<const std::uint8_t*>(piece.iov_base);
        bytes_.insert(bytes_.end(), data, data + piece.iov_len);
    }
    entries_.push_back({to, offset, bytes_.size() - offset});
    if (entries_.size() >= flushAt_) flush();
}

void DatagramBatch::flush() {
    const std::size_t count = entries_.size();
    if (count == 0) return;
    // The headers point into bytes_, which is complete only now.
    pieces_.resize(count);
    headers_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        pieces_[i] = {bytes_.data() + entry.offset, entry.length};
        headers_[i] = {};
        headers_[i].msg_hdr.msg_name = &entry.to;
        headers_[i].msg_hdr.msg_namelen = sizeof entry.to;
        headers_[i].msg_hdr.msg_iov = &pieces_[i];
        headers_[i].msg_hdr.msg_iovlen = 1;
    }
    std::size_t next = 0;
    int waits = 0;
    while (next < count) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(count - next, kMostPerCall));
        ++stats_.systemCalls;
        const int sent = sender_.sendSome(socket_, headers_.data() + next, chunk);
        if (sent > 0) {
            next += static_cast<std::size_t>(sent);
            stats_.datagrams += static_cast<std::uint64_t>(sent);
            continue;
        }
        const int error = sent < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (!sendBufferFull(error)) {
            next += drop(1);  // this datagram's own fault (an address it cannot reach): the rest still go
        } else if (waits < kFullBufferWaits) {
            ++waits;
            sender_.waitWritable(socket_, kFullBufferWaitMs);
        } else {
            next += drop(count - next);
        }
    }
    bytes_.clear();
    entries_.clear();
}

std::size_t DatagramBatch::drop(std::size_t count) {
    stats_.dropped += count;
    return count;
}

}  // namespace kf::link
