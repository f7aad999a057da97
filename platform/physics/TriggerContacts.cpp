/*
 * Compares successive sets of touching pairs; their shared sort order lets set_difference pick out
 * the new ones in one pass.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <iterator>

namespace kf {

std::vector<TriggerContacts::Pair> TriggerContacts::update(std::set<Pair> touching) {
    std::vector<Pair> began;
    std::set_difference(touching.begin(), touching.end(), touching_.begin(), touching_.end(), std::back_inserter(began));
    touching_ = std::move(touching);
    return began;
}

}  // namespace kf
