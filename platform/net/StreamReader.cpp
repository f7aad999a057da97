/*
 * Records why a read failed, numbering values from 1 for the message.
 */
#include "platform/net/StreamReader.h"

namespace kf::net {

void StreamReader::fail(WireType wanted) {
    const std::string position = "value " + std::to_string(next_ + 1);
    if (next_ >= values_.size()) {
        error_ = position + ": wanted a " + proto::wireTypeName(wanted) + ", the packet has only " +
                 std::to_string(values_.size());
    } else {
        error_ = position + ": wanted a " + proto::wireTypeName(wanted) + ", got a " +
                 proto::wireTypeName(proto::wireTypeOf(values_[next_]));
    }
    // Moving to the end makes hasMore() false, so loops over it stop; the message above needs the
    // old position.
    next_ = values_.size();
}

}  // namespace kf::net
