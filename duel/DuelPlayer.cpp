#include "duel/DuelPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/ScreenPoint.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "duel/Unit.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace keepfall::duel {

// What a level does: how often it may act, what it buys, what else it uses.
struct DuelPlayer::Style {
    enum class Units { Cheapest, Cheap, Any, Mix };
    int framesPerAction;           // between two actions: a person's reaction
    std::uint64_t deployPause;     // frames it waits after a deploy before the next
    Units units;
    int bombCrowd;                 // enemies close together worth a bomb; 0: never bombs
    std::uint64_t orderEvery;      // frames between move orders; 0: gives none
    bool ordersOnClearField;       // orders only while no enemy unit is on the field (an ordered unit does not fight)
};

namespace {
using Style = DuelPlayer::Style;
// Indexed by DuelLevel. Normal is the player the duel was first tuned with.
// Easy acts late and slowly, on cheap units, bombs only big crowds and never
// orders. Hard reacts sooner, buys by worth for the price, bombs any pair
// and sends its units on only while no enemy is in their way: an ordered
// unit walks past enemies without fighting.
constexpr Style kStyles[] = {
    {6, 0, Style::Units::Cheapest, 0, 0, false},   // beginner
    {30, 720, Style::Units::Cheap, 5, 0, false},   // easy
    {6, 0, Style::Units::Any, 3, 900, false},      // normal
    {4, 0, Style::Units::Mix, 2, 900, true},       // hard
};
constexpr int kOrderGroup = 4;             // own units worth a move order
constexpr float kCheapShare = 1.25f;       // easy's "cheap": at most this much over the cheapest price
constexpr float kDeployDepth = 6.0f;       // how far before its castle's front a unit is placed
constexpr float kMinDeployX = 3.0f;        // keeps clear of the strip that belongs to neither side

// A unit type's fighting worth for its price: two of a kind fight as well as
// one with twice the damage and health, so the price counts twice.
float worthForPrice(const Troop& troop) {
    const Unit* unit = troop.deployableTroops ? troop.deployableTroops->root().getInChildren<Unit>() : nullptr;
    if (!unit || troop.troopCosts <= 0) return 0.0f;
    const float price = float(troop.troopCosts);
    return unit->damage * unit->health / (price * price);
}
}  // namespace

DuelPlayer::DuelPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed, DuelLevel level)
    : engine_(engine),
      input_(input),
      style_(kStyles[int(level)]),
      random_(seed ^ 0xd0e1u),
      // Counted from now: a player made for a later match waits as the first did.
      nextOrderFrame_(engine.clock().frameCount + style_.orderEvery) {}

bool DuelPlayer::busy() const { return engine_.clock().frameCount < readyFrame_; }

void DuelPlayer::press(std::uint64_t frame, glm::vec2 pixel, int button) {
    input_.at(frame, kf::ScriptedInput::mouseMove(pixel));
    input_.at(frame, kf::ScriptedInput::mouseDown(pixel, button));
    input_.at(frame + 1, kf::ScriptedInput::mouseUp(pixel, button));
}

void DuelPlayer::clickAt(glm::vec2 pixel, int button) {
    const std::uint64_t next = engine_.clock().frameCount + 1;
    press(next, pixel, button);
    readyFrame_ = next + std::uint64_t(style_.framesPerAction);
}

bool DuelPlayer::clickObject(const kf::Object* element) {
    const auto* rect = element ? element->get<kf::ui::RectTransform>() : nullptr;
    if (!rect || !element->activeInHierarchy()) return false;
    clickAt(rect->screenRect().center());
    return true;
}

std::optional<glm::vec2> DuelPlayer::freeScreenPoint(const glm::vec3& world) const {
    return keepfall::freeScreenPoint(engine_, world);
}

bool DuelPlayer::clickWorld(const glm::vec3& point, int button) {
    const auto pixel = freeScreenPoint(point);
    if (pixel) clickAt(*pixel, button);
    return pixel.has_value();
}

const std::string& DuelPlayer::ownUnitTag(const CastleMultiplayer& own) const {
    return own.master ? own.masterClientUnit : own.clientUnit;
}

const std::string& DuelPlayer::enemyUnitTag(const CastleMultiplayer& own) const {
    return own.master ? own.clientUnit : own.masterClientUnit;
}

void DuelPlayer::think() {
    if (busy()) return;
    CastleMultiplayer* own = DuelShared::of(engine_).localCastle();
    if (!own || !own->gameUI || own->battleEnded) return;
    confirmDeploy(*own);
    if (useBomb(*own)) return;
    if (orderMove(*own)) return;
    deploy(*own);
}

std::optional<glm::vec3> DuelPlayer::bombTarget(const CastleMultiplayer& own) const {
    const auto enemies = engine_.scene().findWithTag(enemyUnitTag(own));
    const float radius = own.bombRange * 0.5f;
    std::optional<glm::vec3> best;
    int bestCount = style_.bombCrowd - 1;
    for (const kf::Object* e : enemies) {
        const glm::vec3 p = e->transform().position();
        const int count = int(std::count_if(enemies.begin(), enemies.end(), [&](const kf::Object* o) {
            return glm::distance(o->transform().position(), p) <= radius * 0.8f;
        }));
        if (count > bestCount && freeScreenPoint(p)) {
            bestCount = count;
            best = p;
        }
    }
    return best;
}

bool DuelPlayer::useBomb(CastleMultiplayer& own) {
    const kf::Object* marker = own.gameUI->bombRange.get();
    const bool armed = marker && marker->activeInHierarchy();
    if (armed) {
        // Armed with nothing in mind (the crowd went): drop it on the nearest enemy there is.
        if (!pendingBomb_) pendingBomb_ = bombTarget(own);
        if (!pendingBomb_) {
            if (kf::Object* any = engine_.scene().findWithTagFirst(enemyUnitTag(own)))
                pendingBomb_ = any->transform().position();
        }
        const bool clicked = pendingBomb_ && clickWorld(*pendingBomb_);
        pendingBomb_.reset();
        return clicked;
    }
    if (style_.bombCrowd == 0 || own.bombProgress < 1.0f) return false;
    pendingBomb_ = bombTarget(own);
    if (!pendingBomb_) return false;
    return clickObject(own.gameUI->bombButton.get());
}

std::optional<glm::vec3> DuelPlayer::enemyFront(const CastleMultiplayer& own) const {
    const std::string& enemyCastleTag = own.master ? own.clientCastle : own.masterClientCastle;
    std::optional<glm::vec3> front;
    for (const kf::Object* part : engine_.scene().findWithTag(enemyCastleTag)) {
        const glm::vec3 p = part->transform().position();
        if (!front || std::abs(p.x) < std::abs(front->x)) front = p;
    }
    return front;
}

bool DuelPlayer::orderMove(CastleMultiplayer& own) {
    const std::uint64_t frame = engine_.clock().frameCount;
    if (style_.orderEvery == 0 || frame < nextOrderFrame_ || own.selectionMode) return false;
    if (style_.ordersOnClearField && engine_.scene().findWithTagFirst(enemyUnitTag(own))) return false;
    nextOrderFrame_ = frame + style_.orderEvery;
    const kf::Camera* camera = kf::Camera::main(engine_.scene());
    const auto front = enemyFront(own);
    const kf::Object* selectionButton = own.gameUI->selectionButton.objectPtr();
    const auto* buttonRect = selectionButton ? selectionButton->get<kf::ui::RectTransform>() : nullptr;
    if (!camera || !front || !buttonRect) return false;
    // A box round the own units that show on screen.
    glm::vec2 lo(1e9f), hi(-1e9f);
    int inBox = 0;
    for (const kf::Object* unit : engine_.scene().findWithTag(ownUnitTag(own)))
        if (const auto p = freeScreenPoint(unit->transform().position())) {
            lo = glm::min(lo, *p);
            hi = glm::max(hi, *p);
            ++inBox;
        }
    const glm::vec3 target{front->x * 0.8f, 0.0f, front->z + random_.range(-6.0f, 6.0f)};
    const auto targetPixel = freeScreenPoint(target);
    if (inBox < kOrderGroup || !targetPixel) return false;
    const glm::vec2 from = lo - glm::vec2(12.0f), to = hi + glm::vec2(12.0f);
    const glm::vec2 toggle = buttonRect->screenRect().center();
    // Selection on, drag, secondary click at the target, selection off: a person's few seconds.
    std::uint64_t f = frame + 1;
    press(f, toggle, 0);
    f += 4;
    input_.at(f, kf::ScriptedInput::mouseMove(from));
    input_.at(f, kf::ScriptedInput::mouseDown(from, 0));
    for (int i = 1; i <= 4; ++i) input_.at(f + i, kf::ScriptedInput::mouseMove(glm::mix(from, to, float(i) / 4.0f)));
    input_.at(f + 5, kf::ScriptedInput::mouseUp(to, 0));
    f += 8;
    press(f, *targetPixel, 1);
    f += 4;
    press(f, toggle, 0);
    readyFrame_ = f + std::uint64_t(style_.framesPerAction);
    return true;
}

int DuelPlayer::chooseUnit(const CastleMultiplayer& own) {
    std::vector<int> built;
    int cheapest = -1;
    for (std::size_t i = 0; i < own.troops.size(); ++i) {
        if (!own.troops[i].button) continue;
        built.push_back(int(i));
        if (cheapest < 0 || own.troops[i].troopCosts < own.troops[std::size_t(cheapest)].troopCosts) cheapest = int(i);
    }
    if (built.empty()) return -1;
    const auto cost = [&](int i) { return float(own.troops[std::size_t(i)].troopCosts); };
    switch (style_.units) {
        case Style::Units::Cheapest: return cheapest;
        case Style::Units::Cheap:
            std::erase_if(built, [&](int i) { return cost(i) > cost(cheapest) * kCheapShare; });
            break;
        case Style::Units::Mix: return pickByWorth(own, built);
        case Style::Units::Any: break;
    }
    return built[std::size_t(random_.range(0, int(built.size())))];
}

int DuelPlayer::pickByWorth(const CastleMultiplayer& own, const std::vector<int>& built) {
    // At random, each type as likely as it is worth for its price.
    float total = 0.0f;
    for (const int i : built) total += worthForPrice(own.troops[std::size_t(i)]);
    float pick = random_.range(0.0f, total);
    for (const int i : built) {
        pick -= worthForPrice(own.troops[std::size_t(i)]);
        if (pick <= 0.0f) return i;
    }
    return built.back();
}

bool DuelPlayer::deploy(CastleMultiplayer& own) {
    if (wantedUnit_ < 0) wantedUnit_ = chooseUnit(own);
    if (wantedUnit_ < 0) return false;
    const Troop& wanted = own.troops[std::size_t(wantedUnit_)];
    if (own.gold < float(wanted.troopCosts)) return false;  // saving up
    if (own.selectedUnit != wantedUnit_) return clickObject(wanted.button.get());
    // Just in front of the own castle, on the own half, spread along its length.
    const std::string& ownCastleTag = own.master ? own.masterClientCastle : own.clientCastle;
    const float side = own.transform().position().x < 0.0f ? -1.0f : 1.0f;
    float front = 1e9f;
    for (const kf::Object* part : engine_.scene().findWithTag(ownCastleTag))
        front = std::min(front, std::abs(part->transform().position().x));
    if (front > 1e8f) return false;
    const float x = side * std::max(kMinDeployX, front - kDeployDepth);
    if (!clickWorld({x, 0.0f, random_.range(-14.0f, 14.0f)})) return false;
    goldBeforeDeploy_ = own.gold;
    deployFrame_ = engine_.clock().frameCount + 1;
    readyFrame_ += style_.deployPause;
    wantedUnit_ = -1;
    return true;
}

void DuelPlayer::confirmDeploy(const CastleMultiplayer& own) {
    if (!goldBeforeDeploy_ || engine_.clock().frameCount < deployFrame_) return;
    // The press has had its frame, with at most one income tick in it: gold
    // that neither stayed put nor rose by a whole tick paid for a unit (a ray
    // that met a unit instead of the ground deploys nothing).
    const float before = *goldBeforeDeploy_;
    if (own.gold != before && own.gold < std::min(own.maxGold, before + own.goldAmount)) ++deployed_;
    goldBeforeDeploy_.reset();
}

}  // namespace keepfall::duel
