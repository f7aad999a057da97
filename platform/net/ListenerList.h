#pragma once
#include <algorithm>
#include <vector>

#include "platform/net/NetworkListener.h"

namespace kf::net {

// The registered listeners. A notice goes to those registered when it started
// and still registered when their turn comes, so handlers may add and remove.
class ListenerList {
public:
    void add(NetworkListener& listener);
    void remove(NetworkListener& listener);
    // Every listener leaves this list for the other one (a client handed over).
    void moveTo(ListenerList& other);

    template <class Notice> void notify(Notice&& notice) {
        const std::vector<NetworkListener*> snapshot = listeners_;
        for (NetworkListener* listener : snapshot) {
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) notice(*listener);
        }
    }

private:
    std::vector<NetworkListener*> listeners_;
};

}  // namespace kf::net
