#pragma once
#include <functional>

namespace keepfall {

// The request for a full-screen advertisement that the end panels make. The
// front end's advertising component installs the handler; without one a
// request does nothing. Nothing comes back to the caller.
class FullScreenAds {
public:
    static void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    static void ShowFullScreenAd() {
        if (handler_) handler_();
    }

private:
    static inline std::function<void()> handler_;
};

}  // namespace keepfall
