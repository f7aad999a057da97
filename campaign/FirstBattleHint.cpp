/*
 * Waits for the battle panel, decides once from the store whether this battle shows the hint, then
 * hides it when its time is up.
 */
#include "campaign/FirstBattleHint.h"

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

void FirstBattleHint::update() {
    kf::Object* panel = hint.get();
    if (!panel) return;
    if (!decided_) {
        const kf::Object* battle = gamePanel.get();
        if (!battle || !battle->activeInHierarchy()) return;
        decided_ = true;
        panel->setActive(showOnce());
        return;
    }
    if (!panel->activeSelf()) return;
    shownFor_ += deltaTime();
    if (shownFor_ >= seconds) panel->setActive(false);
}

// The flag is stored on showing, not on closing. Without a store the hint stays hidden.
bool FirstBattleHint::showOnce() {
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    if (!store || store->getInt(keys::kFirstBattleHint) == 1) return false;
    store->setInt(keys::kFirstBattleHint, 1);
    return true;
}

}  // namespace keepfall
