/*
 * Lets an automatic run shop before it fights, through the same clicks a player would make.
 * playBattle starts the scene, visits the shop, hands over to the autoplay and adds the bought
 * units' names to its report. A visit ranks the locked units by strategy and works down the list
 * until one costs more than the balance.
 */
#include "campaign/ShopVisit.h"

#include <algorithm>
#include <vector>

#include "battle/CharacterManager.h"
#include "campaign/ScriptedPointer.h"
#include "campaign/Shop.h"
#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

namespace {
int gemsOf(const kf::Engine& engine) {
    const kf::KeyValueStore* store = engine.service<kf::KeyValueStore>();
    return store ? store->getInt(keys::kGems) : 0;
}

// The locked types with a price, in the order the strategy wants them.
std::vector<int> wishList(const Shop& shop, Strategy strategy) {
    std::vector<int> locked;
    // Requiring a price here is what lets the sort below and visitShop dereference priceOf
    // unchecked.
    for (int unit = 0; unit < int(shop.manager->troops.size()); ++unit)
        if (!shop.unlocked(unit) && shop.priceOf(unit)) locked.push_back(unit);
    const auto& troops = shop.manager->troops;
    // Best puts the highest value first, the other case the lowest price; stable sorting keeps
    // ties in unit order.
    if (strategy == Strategy::Best)
        std::stable_sort(locked.begin(), locked.end(), [&](int a, int b) {
            return valueForGold(troops[std::size_t(a)]) > valueForGold(troops[std::size_t(b)]);
        });
    else
        std::stable_sort(locked.begin(), locked.end(), [&](int a, int b) { return *shop.priceOf(a) < *shop.priceOf(b); });
    return locked;
}
}  // namespace

nlohmann::json visitShop(ScriptedPointer& pointer, Strategy strategy) {
    nlohmann::json bought = nlohmann::json::array();
    Shop* shop = pointer.engine().scene().findObjectOfType<Shop>();
    // The click stands last because it acts: it must not open the panel when there is nothing to
    // do.
    if (strategy == Strategy::Beginner || !shop || !shop->manager || !pointer.clickElement("Units button")) return bought;
    pointer.frames(1);  // the entries take their places in the panel
    for (int unit : wishList(*shop, strategy)) {
        // The visit stops here instead of trying cheaper units further down: with 100 gems and
        // prices 80, 150 and 10 in that order, it buys only the first.
        if (*shop->priceOf(unit) > gemsOf(pointer.engine())) break;  // saving up for it
        pointer.clickElement(shop->buttonPanel->findChild(std::to_string(unit)));
        pointer.clickElement(shop->unlockButton.get());
        // The stored flag decides what is reported, so a click without effect adds no name.
        if (!shop->unlocked(unit)) continue;
        const kf::Prefab* type = shop->manager->troops[std::size_t(unit)].deployableTroops;
        bought.push_back(type ? type->root().name() : std::to_string(unit));
    }
    pointer.clickElement("Close shop");
    return bought;
}

nlohmann::json playBattle(kf::Engine& engine, kf::ScriptedInput& input, const AutoplayOptions& options) {
    ScriptedPointer pointer(engine, input, options.step);
    pointer.frames(1);  // the scene starts: the shop lists its entries
    nlohmann::json bought = visitShop(pointer, options.strategy);
    nlohmann::json report = runAutoplay(engine, input, options);
    report["unitsBought"] = std::move(bought);
    return report;
}

}  // namespace keepfall
