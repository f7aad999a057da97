#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace kf::link {

// The system calls a batch goes out through; a test puts a socket that takes
// only part of a batch, or none for a while, in their place.
class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    // Sends the first of `count` datagrams in order: how many went, or -1 with errno set.
    virtual int sendSome(int socket, mmsghdr* datagrams, unsigned count) = 0;
    // Waits up to `ms` for room in the socket's send buffer; false if none came.
    virtual bool waitWritable(int socket, int ms) = 0;
};

DatagramSender& systemDatagramSender();

struct DatagramBatchStats {
    std::uint64_t datagrams = 0;    // handed to the kernel
    std::uint64_t systemCalls = 0;  // sends tried, successful or not
    std::uint64_t dropped = 0;      // refused by the socket, as if lost on the way
};

// Datagrams for one socket held back, then handed to the kernel in as few system
// calls as it takes (sendmmsg), in the order they were added, so each peer gets
// its datagrams in the order they were sent. A batch that reaches `flushAt`
// datagrams goes at once: on loopback the kernel delivers each datagram within
// the send, so a long batch would hold its first datagrams back for the rest.
class DatagramBatch {
public:
    static constexpr std::size_t kDefaultFlushAt = 64;

    explicit DatagramBatch(int socket, std::size_t flushAt = kDefaultFlushAt,
                           DatagramSender& sender = systemDatagramSender());

    int socket() const { return socket_; }
    std::size_t size() const { return entries_.size(); }
    const DatagramBatchStats& stats() const { return stats_; }

    // Keeps a copy of the pieces, which the caller may reuse at once.
    void add(const sockaddr_in& to, std::span<const iovec> pieces);
    // Sends everything held. A send buffer that stays full past a short wait, or a
    // datagram the socket refuses, loses datagrams as the network could.
    void flush();

private:
    struct Entry {
        sockaddr_in to;
        std::size_t offset;
        std::size_t length;
    };

    // Skips the datagrams the socket will not take, counting them lost.
    std::size_t drop(std::size_t count);

    int socket_;
    std::size_t flushAt_;
    DatagramSender& sender_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Entry> entries_;
    std::vector<iovec> pieces_;
    std::vector<mmsghdr> headers_;
    DatagramBatchStats stats_;
};

}  // namespace kf::link
