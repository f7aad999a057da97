#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
namespace ui {
class Text;
}
}  // namespace kf

namespace keepfall {

class CharacterManager;

// The unit shop of the campaign battle, on the object "Unit shop": lists every
// unit type of the player's forces, sells locked ones for gems, and pays the
// battle's gem award (a fixed one for a victory, one that grows with the time
// fought for a defeat). The balance and the unlock flags live in the store,
// so a type bought on the start panel gets its deployment button when the
// battle starts.
class Shop : public kf::ComponentOf<Shop> {
public:
    // Scene values.
    const kf::Prefab* shopButton = nullptr;  // one entry of the unit list
    kf::ObjectRef buttonPanel;               // parent of the entries
    kf::ObjectRef unlockButton;              // with an image and a text child
    kf::ObjectRef unitPrice;                 // with a text child
    kf::Ref<kf::ui::Text> gemsLabel;
    kf::Ref<kf::ui::Text> unitNameLabel, damageLabel, healthLabel, rangeLabel, speedLabel;
    glm::vec4 unlockedColor{1.0f}, unlockableColor{1.0f}, lockedColor{1.0f};
    float gemAmount = 0.0f;    // gems per second of unpaused battle, for the defeat award
    int maxDefeatGems = 0;
    int gemsVictory = 0;
    kf::ObjectRef gemLabel;    // award display, with a text child
    kf::ObjectRef unitsButton;  // the shop's button on the start panel
    kf::Ref<kf::ui::Text> lockedHint;     // why the selected type cannot be bought yet
    std::vector<std::int32_t> gemCounts;  // price of each unit type, by index

    // Run-time state.
    kf::Ref<CharacterManager> manager;
    int selected = 0;
    kf::ObjectRef selectedButton;
    float gems = 0.0f;  // defeat award accrued so far
    bool assignedGems = false;

    static constexpr const char* kPanelName = "shop panel";
    static constexpr const char* kLockName = "Lock";  // an entry's padlock, shown while its type is locked

    void start() override;
    void update() override;

    void initializeShop();
    void changeSelection(int unit, kf::Object* button);
    void unlock();
    void addGems(int gemCount);
    void updateGemsLabel();
    void openPanel();
    void closePanel();

    // The price of a unit type, if gemCounts has one.
    std::optional<std::int32_t> priceOf(int unit) const;
    // Unit type 0 always counts as unlocked.
    bool unlocked(int unit) const;

private:
    kf::Object* addEntry(int unit);
    void showDetails(int unit);
    void setUnlockButton(bool interactable, const glm::vec4& colour, const std::string& text);
    void payAward();
    std::int32_t balance() const;
    void setBalance(std::int32_t gemBalance);
};

}  // namespace keepfall
