#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

#include "protocol/ClientMessages.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// Builds a Stream message, or the server's relay of one, entry by entry.
//
// An entry is a header of bits, its network id as a varint, then its values'
// payloads. The header says whether the entry starts a run; a run's first entry
// declares the value types (a count and 3 bits a type) and carries its whole id,
// the others share those types and carry the id's rise from the entry before.
// Then a form code per value (bools carry their value there). An entry starts a
// run exactly when it is the first, its types differ from the entry before, or
// its id does not rise: entries sorted by types, then id, make the fewest runs.
class StreamMessageWriter {
public:
    // A client's Stream message: the tick, the message's part of it and the age
    // of the tick its repeats and predictions start from (see StreamUpdate).
    StreamMessageWriter(std::uint16_t tick, std::uint8_t part, std::uint8_t baseAge);
    // The server's relay, with the sender's actor number stamped in front.
    StreamMessageWriter(std::int32_t sender, std::uint16_t tick, std::uint8_t part, std::uint8_t baseAge);

    // Appends the entry unless the message would then be longer than maxBytes;
    // the first entry is always taken.
    bool add(const StreamEntry& entry, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
    std::size_t entryCount() const { return count_; }
    Bytes finish();

private:
    void begin(std::uint16_t tick, std::uint8_t part, std::uint8_t baseAge);

    Bytes bytes_;
    std::size_t countAt_ = 0;
    std::uint16_t count_ = 0;
    StreamLayout previous_;
    std::int32_t previousId_ = 0;
};

// The order in which entries make the fewest runs: by value types, then id.
bool fewerRunsFirst(const StreamEntry& a, const StreamEntry& b);

}  // namespace kf::proto
