#pragma once
#include <functional>

namespace kf {
class Engine;
}

namespace keepfall {

// The request for a full-screen advertisement that the end panels make, one
// handler per engine. The front end's advertising component installs the
// handler; without one a request does nothing. Nothing comes back to the caller.
class FullScreenAds {
public:
    static void setHandler(kf::Engine& engine, std::function<void()> handler) { handlerOf(engine) = std::move(handler); }
    static void ShowFullScreenAd(kf::Engine& engine) {
        if (const std::function<void()>& handler = handlerOf(engine)) handler();
    }

private:
    struct ClassWide {
        std::function<void()> handler;
    };
    static std::function<void()>& handlerOf(kf::Engine& engine);
};

}  // namespace keepfall
