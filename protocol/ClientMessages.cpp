#include "protocol/ClientMessages.h"

#include <algorithm>

namespace kf::proto {

bool distinctTemplates(const std::vector<CreationAllowance>& allowed) {
    // A handful at most: pairs cost less than a sort of views.
    for (auto it = allowed.begin(); it != allowed.end(); ++it) {
        const auto same = [&](const CreationAllowance& a) { return a.templateName == it->templateName; };
        if (std::any_of(std::next(it), allowed.end(), same)) return false;
    }
    return true;
}

}  // namespace kf::proto
