#pragma once
#include <optional>

namespace kf::proto {

// A decoded message, or the reason the bytes were refused.
template <class Message> struct Decoded {
    std::optional<Message> message;
    const char* error = "";

    explicit operator bool() const { return message.has_value(); }
};

}  // namespace kf::proto
