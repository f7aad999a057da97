/*
 * Keeps pointers to listeners it does not own, at most one of each and in the order added, also
 * when a whole list moves.
 */
#include "platform/net/ListenerList.h"

namespace kf::net {

void ListenerList::add(NetworkListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void ListenerList::remove(NetworkListener& listener) { std::erase(listeners_, &listener); }

void ListenerList::moveTo(ListenerList& other) {
    for (NetworkListener* listener : listeners_) other.add(*listener);
    listeners_.clear();
}

}  // namespace kf::net
