#pragma once

namespace kf::link {

// Keeps ENet initialised while any holder lives: the game may run a client and an
// embedded server in one process, and the load bench many hosts on many threads.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;

    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace kf::link
