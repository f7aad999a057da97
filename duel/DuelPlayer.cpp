#include "duel/DuelPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/ScreenPoint.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/GameUI.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace keepfall::duel {

namespace {
constexpr int kFramesPerAction = 6;       // a person clicks a few times a second at most
constexpr int kBombCrowd = 3;              // enemies worth a bomb
constexpr int kOrderGroup = 4;             // own units worth a move order
constexpr std::uint64_t kOrderEvery = 900; // frames between move orders (15 s at 60 a second)
constexpr float kDeployDepth = 6.0f;       // how far before its castle's front a unit is placed
constexpr float kMinDeployX = 3.0f;        // keeps clear of the strip that belongs to neither side
}  // namespace

DuelPlayer::DuelPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed)
    : engine_(engine),
      input_(input),
      random_(seed ^ 0xd0e1u),
      // Counted from now: a player made for a later match waits as the first did.
      nextOrderFrame_(engine.clock().frameCount + kOrderEvery) {}

bool DuelPlayer::busy() const { return engine_.clock().frameCount < readyFrame_; }

void DuelPlayer::press(std::uint64_t frame, glm::vec2 pixel, int button) {
    input_.at(frame, kf::ScriptedInput::mouseMove(pixel));
    input_.at(frame, kf::ScriptedInput::mouseDown(pixel, button));
    input_.at(frame + 1, kf::ScriptedInput::mouseUp(pixel, button));
}

void DuelPlayer::clickAt(glm::vec2 pixel, int button) {
    const std::uint64_t next = engine_.clock().frameCount + 1;
    press(next, pixel, button);
    readyFrame_ = next + kFramesPerAction;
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
    int bestCount = kBombCrowd - 1;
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
    if (own.bombProgress < 1.0f) return false;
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
    if (frame < nextOrderFrame_ || own.selectionMode) return false;
    nextOrderFrame_ = frame + kOrderEvery;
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
    readyFrame_ = f + kFramesPerAction;
    return true;
}

bool DuelPlayer::deploy(CastleMultiplayer& own) {
    std::vector<int> built;
    for (std::size_t i = 0; i < own.troops.size(); ++i)
        if (own.troops[i].button) built.push_back(int(i));
    if (built.empty()) return false;
    if (wantedUnit_ < 0) wantedUnit_ = built[std::size_t(random_.range(0, int(built.size())))];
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
