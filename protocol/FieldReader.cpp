/*
 * Reads a stream tick's entry list for two kinds of destination through one shared loop, which
 * checks the count first and lets a keep function choose what is stored.
 */
#include "protocol/FieldReader.h"

#include "protocol/CompactValues.h"
#include "protocol/ProtocolLimits.h"
#include "protocol/StreamEntryReader.h"

namespace kf::proto {

void FieldReader::streamEntries(std::vector<StreamEntry>& entries) {
    readStreamEntries(entries, [](const StreamEntry& entry) { return entry; });
}

// A receiver keeps the values: they outlive the packet.
void FieldReader::streamEntries(std::vector<StreamData>& entries) {
    readStreamEntries(entries, [](const StreamEntry& entry) {
        return StreamData{entry.networkId, unpackCompact(entry.values)};
    });
}

template <class Entry, class Keep> void FieldReader::readStreamEntries(std::vector<Entry>& entries, Keep&& keep) {
    const std::size_t count = reader_.u16();
    if (count == 0 || count > kMaxStreamEntries) reader_.fail("bad stream entry count");
    if (!reader_.ok()) return;
    // Reserving after the check bounds the allocation by kMaxStreamEntries, whatever count the
    // packet claims.
    entries.reserve(count);
    // One entry reader serves the whole list.
    StreamEntryReader entryReader(reader_);
    for (std::size_t i = 0; i < count && reader_.ok(); ++i) entries.push_back(keep(entryReader.next()));
}

}  // namespace kf::proto
