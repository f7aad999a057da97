#pragma once
#include <cstdint>

#include "protocol/BitReader.h"
#include "protocol/ClientMessages.h"
#include "protocol/WireReader.h"

namespace kf::proto {

// Reads a stream message's entries in order (see StreamMessageWriter for their
// framing), checking every field, and that each entry is framed the one way the
// writer frames it: what is read writes back to the same bytes.
class StreamEntryReader {
public:
    explicit StreamEntryReader(WireReader& reader) : reader_(reader) {}

    // An entry whose values view into the message; after a failure, the reader says why.
    StreamEntry next();

private:
    void readTypes(BitReader& bits, StreamLayout& layout);
    void readForms(BitReader& bits, StreamLayout& layout);
    std::int32_t readId(bool startsRun, const StreamLayout& layout);
    void readPayload(CompactValues& values);

    WireReader& reader_;
    bool first_ = true;
    StreamLayout previous_;
    std::int32_t previousId_ = 0;
};

}  // namespace kf::proto
