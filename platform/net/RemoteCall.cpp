/*
 * Gives each call result a fixed text; the final return serves only values outside the
 * enumerators, so the result is never null.
 */
#include "platform/net/RemoteCall.h"

namespace kf::net {

const char* callResultName(CallResult result) {
    switch (result) {
    case CallResult::Delivered: return "delivered";
    case CallResult::NoSuchObject: return "no such object";
    case CallResult::UnknownOperation: return "no operation of that name";
    case CallResult::WrongArguments: return "arguments of the wrong number or types";
    }
    return "unknown result";
}

}  // namespace kf::net
