#pragma once
#include <functional>
#include <vector>

namespace kf::ui {

// A list of handlers a widget calls (a button's onClick, a slider's
// onValueChanged). Handlers added while it runs are called from the next time.
// Copies of a template copy the handlers too: bind handlers that find what
// they act on when called, or add them to the copy.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    void invoke(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace kf::ui
