#include "battle/AutoPlayer.h"

#include <algorithm>

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "campaign/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

namespace {
constexpr int kFramesPerAction = 6;  // a person clicks a few times a second at most
constexpr int kBombCrowd = 4;         // enemies worth a bomb

CharacterManager* forcesOf(kf::Scene& scene) {
    kf::Object* manager = scene.find("Manager");
    return manager ? manager->get<CharacterManager>() : nullptr;
}
}  // namespace

AutoPlayer::AutoPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed)
    : engine_(engine), input_(input), random_(seed ^ 0x5eedu) {}

bool AutoPlayer::busy() const { return engine_.clock().frameCount < readyFrame_; }

void AutoPlayer::clickAt(glm::vec2 pixel) {
    const std::uint64_t next = engine_.clock().frameCount + 1;
    input_.at(next, kf::ScriptedInput::mouseMove(pixel));
    input_.at(next, kf::ScriptedInput::mouseDown(pixel));
    input_.at(next + 1, kf::ScriptedInput::mouseUp(pixel));
    readyFrame_ = next + kFramesPerAction;
}

void AutoPlayer::clickObject(const kf::Object& element) {
    if (const auto* rect = element.get<kf::ui::RectTransform>()) clickAt(rect->screenRect().center());
}

std::optional<glm::vec2> AutoPlayer::freeScreenPoint(const glm::vec3& world) const {
    const kf::Camera* camera = kf::Camera::main(engine_.scene());
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->worldToScreenPoint(world);
    const kf::Screen& screen = engine_.screen();
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > float(screen.width) || p.y > float(screen.height))
        return std::nullopt;
    const auto* events = engine_.service<kf::ui::EventSystem>();
    if (events && !events->raycastAll(glm::vec2(p)).empty()) return std::nullopt;  // the interface covers it
    return glm::vec2(p);
}

void AutoPlayer::clickWorld(const glm::vec3& point) {
    if (auto pixel = freeScreenPoint(point)) clickAt(*pixel);
}

void AutoPlayer::think() {
    if (busy() || Manager::gameOver || Manager::victory) return;
    if (pressStart()) return;
    const kf::Object* panel = engine_.scene().find("Game panel");
    if (!panel) return;  // the start panel is still fading
    if (useBomb()) return;
    deploy();
}

bool AutoPlayer::pressStart() {
    const kf::Object* start = engine_.scene().find("Start panel");
    const kf::Object* manager = engine_.scene().find("Manager");
    if (!start || !manager || manager->get<Manager>()->fading) return start != nullptr;
    if (const kf::Object* button = engine_.scene().find("Start")) clickObject(*button);
    return true;
}

std::optional<glm::vec3> AutoPlayer::bombTarget() const {
    const CharacterManager* forces = forcesOf(engine_.scene());
    if (!forces) return std::nullopt;
    const auto enemies = engine_.scene().findWithTag("Enemy");
    const float radius = forces->BombRange * 0.5f;
    std::optional<glm::vec3> best;
    int bestCount = kBombCrowd - 1;
    for (const kf::Object* e : enemies) {
        const glm::vec3 p = e->transform().position();
        const int count = int(std::count_if(enemies.begin(), enemies.end(), [&](const kf::Object* o) {
            return glm::distance(o->transform().position(), p) <= radius * 0.8f;
        }));
        if (count > bestCount) {
            bestCount = count;
            best = p;
        }
    }
    return best;
}

bool AutoPlayer::useBomb() {
    CharacterManager* forces = forcesOf(engine_.scene());
    if (!forces) return false;
    if (pendingBomb_ && forces->isPlacingBomb) {
        clickWorld(*pendingBomb_);
        pendingBomb_.reset();
        return true;
    }
    const kf::Object* bomb = engine_.scene().find("Bomb button");
    const auto* button = bomb ? bomb->get<kf::ui::Button>() : nullptr;
    if (!button || !button->interactable || forces->isPlacingBomb) return false;
    pendingBomb_ = bombTarget();
    if (!pendingBomb_ || !freeScreenPoint(*pendingBomb_)) {
        pendingBomb_.reset();
        return false;
    }
    clickObject(*bomb);
    return true;
}

bool AutoPlayer::deploy() {
    CharacterManager* forces = forcesOf(engine_.scene());
    if (!forces) return false;
    std::vector<int> built;
    for (std::size_t i = 0; i < forces->troops.size(); ++i)
        if (forces->troops[i].button) built.push_back(int(i));
    if (built.empty()) return false;
    if (wantedUnit_ < 0) wantedUnit_ = built[std::size_t(random_.range(0, int(built.size())))];
    const Troop& wanted = forces->troops[std::size_t(wantedUnit_)];
    if (CharacterManager::gold < wanted.troopCosts) return false;  // saving up
    if (forces->selectedUnit != wantedUnit_) {
        kf::Object* button = wanted.button.get();
        kf::Object* rowSwitch = engine_.scene().find("Show/hide units");
        // The other row of buttons shows after the switch.
        if (button && !button->activeInHierarchy() && rowSwitch) clickObject(*rowSwitch);
        else if (button) clickObject(*button);
        return true;
    }
    // In front of the own castle, spread along its length.
    float front = -1e9f;
    for (const kf::Object* part : engine_.scene().findWithTag("Player Castle"))
        front = std::max(front, part->transform().position().x);
    if (front < -1e8f) return false;
    clickWorld({front + 8.0f, 0.0f, random_.range(-16.0f, 16.0f)});
    wantedUnit_ = -1;
    return true;
}

nlohmann::json runAutoplay(kf::Engine& engine, kf::ScriptedInput& input, const AutoplayOptions& options) {
    AutoPlayer player(engine, input, options.seed);
    const std::uint64_t firstFrame = engine.clock().frameCount;
    // A battle that stands paused (an end panel) ends the run; so does the time limit.
    const std::uint64_t frameLimit = std::uint64_t(options.seconds / options.step) * 2 + 600;
    Manager* manager = nullptr;
    // The end flags are class-wide: they hold this battle's values once its scene has started.
    engine.frame(options.step);
    for (;;) {
        player.think();
        engine.frame(options.step);
        if (kf::Object* o = engine.scene().find("Manager")) manager = o->get<Manager>();
        if (Manager::gameOver || Manager::victory) break;
        if (manager && manager->time >= options.seconds) break;
        if (engine.clock().frameCount - firstFrame >= frameLimit) break;
    }
    const kf::KeyValueStore* store = engine.service<kf::KeyValueStore>();
    kf::Scene& scene = engine.scene();
    const char* result = Manager::victory ? "victory" : Manager::gameOver ? "defeat" : "running";
    return {{"level", store ? store->getInt(keys::kCurrentLevelNumber) : 0},
            {"result", result},
            {"battleTime", manager ? manager->time : 0.0f},
            {"kills", Manager::enemiesKilled},
            {"gold", CharacterManager::gold},
            {"playerCastle", manager ? manager->playerCastleStrength : 0.0f},
            {"enemyCastle", manager ? manager->enemyCastleStrength : 0.0f},
            {"playerUnits", scene.countWithTag("Knight")},
            {"enemyUnits", scene.countWithTag("Enemy")},
            {"frames", engine.clock().frameCount - firstFrame}};
}

}  // namespace keepfall
