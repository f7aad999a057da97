/*
 * Plays a campaign battle through queued mouse and key input. runAutoplay() calls think() before
 * each frame, and think() takes at most one action. clickAt() and defendCastle() schedule events
 * for coming frames and push readyFrame_ forward, which holds back the next action until they have
 * played out. Actions that need several clicks keep their state between calls: pendingBomb_ from
 * the bomb button to the drop, wantedUnit_ from the choice of a unit to the click that places it.
 */
#include "battle/AutoPlayer.h"

#include <algorithm>

#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "battle/ScreenPoint.h"
#include "frontend/settings/ControlKeys.h"
#include "keys/StoredKeys.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace keepfall {

namespace {
constexpr int kFramesPerAction = 6;    // a person clicks a few times a second at most
constexpr float kDeployAhead = 8.0f;   // in front of the own castle
constexpr float kFieldHalfDepth = 20.0f;
constexpr float kCastleThreat = 10.0f; // enemies this close to the castle's front are hitting it
constexpr float kMeetReach = 45.0f;    // the best player meets enemies this far out
constexpr double kOrderPause = 4.0;    // seconds between two move orders

// Null when the scene has no "Manager" object or that object has no CharacterManager, so callers
// must check the result.
CharacterManager* forcesOf(kf::Scene& scene) {
    kf::Object* manager = scene.find("Manager");
    return manager ? manager->get<CharacterManager>() : nullptr;
}

// The smallest crowd worth a bomb. A beginner has no use for the number, since think() skips
// useBomb() for that strategy.
int bombCrowd(Strategy strategy) { return strategy == Strategy::Best ? 6 : 4; }
}  // namespace

AutoPlayer::AutoPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed, Strategy strategy)
    : engine_(engine), input_(input), random_(seed ^ 0x5eedu), strategy_(strategy) {}

bool AutoPlayer::busy() const { return engine_.clock().frameCount < readyFrame_; }

// The press falls on the next frame and the release one frame later, so the two are seen in
// separate frames. Called at frame 100, it presses at 101, releases at 102 and lets the next
// action start at 107.
void AutoPlayer::clickAt(glm::vec2 pixel, int button) {
    const std::uint64_t next = engine_.clock().frameCount + 1;
    input_.at(next, kf::ScriptedInput::mouseMove(pixel));
    input_.at(next, kf::ScriptedInput::mouseDown(pixel, button));
    input_.at(next + 1, kf::ScriptedInput::mouseUp(pixel, button));
    readyFrame_ = next + kFramesPerAction;
}

void AutoPlayer::clickObject(const kf::Object& element) {
    if (const auto* rect = element.get<kf::ui::RectTransform>()) clickAt(rect->screenRect().center());
}

std::optional<glm::vec2> AutoPlayer::freeScreenPoint(const glm::vec3& world) const {
    return keepfall::freeScreenPoint(engine_, world);
}

// Without a free pixel for the point nothing is queued and readyFrame_ stays as it was, so the
// player isn't held back.
void AutoPlayer::clickWorld(const glm::vec3& point) {
    if (auto pixel = freeScreenPoint(point)) clickAt(*pixel);
}

// The order is the priority: bomb, then defence, then a new unit. The first step that returns true
// ends the turn, so two actions can't mix their input in the same frames.
void AutoPlayer::think() {
    if (busy() || Manager::gameOver(engine_) || Manager::victory(engine_)) return;
    if (pressStart()) return;
    const kf::Object* panel = engine_.scene().find("Game panel");
    if (!panel) return;  // the start panel is still fading
    if (strategy_ != Strategy::Beginner && (useBomb() || defendCastle())) return;
    deploy();
}

bool AutoPlayer::pressStart() {
    const kf::Object* start = engine_.scene().find("Start panel");
    const kf::Object* manager = engine_.scene().find("Manager");
    // A start panel that is still there but can't be pressed yet returns true, which makes think()
    // wait. Without the panel the result is false and the turn goes on.
    if (!start || !manager || manager->get<Manager>()->fading) return start != nullptr;
    if (const kf::Object* button = engine_.scene().find("Start")) clickObject(*button);
    return true;
}

std::optional<float> AutoPlayer::castleFront() const {
    std::optional<float> front;
    // The first part supplies its own x as the starting maximum, so a castle at negative x works
    // too: parts at -30 and -24 give -24, not 0.
    for (const kf::Object* part : engine_.scene().findWithTag("Player Castle"))
        front = std::max(front.value_or(part->transform().position().x), part->transform().position().x);
    return front;
}

std::optional<glm::vec3> AutoPlayer::threat(float reach) const {
    const std::optional<float> front = castleFront();
    if (!front) return std::nullopt;
    std::optional<glm::vec3> nearest;
    for (const kf::Object* e : engine_.scene().findWithTag("Enemy")) {
        const glm::vec3 p = e->transform().position();
        // Only x counts here; z is ignored. With the front at -24 and a reach of 10, enemies up to
        // x = -14 qualify, including those already behind the front, and the smallest x wins.
        if (p.x <= *front + reach && (!nearest || p.x < nearest->x)) nearest = p;
    }
    return nearest;
}

// Tries each enemy's position as the centre and counts the enemies around it, that enemy included.
// With a BombRange of 20 the radius is 10 and the count reaches out to 8, so the crowd lies well
// inside the radius. The work grows with the square of the number of enemies.
std::optional<glm::vec3> AutoPlayer::bombTarget() const {
    const CharacterManager* forces = forcesOf(engine_.scene());
    if (!forces) return std::nullopt;
    const auto enemies = engine_.scene().findWithTag("Enemy");
    const float radius = forces->BombRange * 0.5f;
    std::optional<glm::vec3> best;
    // Starting one below the crowd size lets the strict comparison accept a crowd of just that
    // size: for 4 it starts at 3. On a tie the earlier enemy stays.
    int bestCount = bombCrowd(strategy_) - 1;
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

// A bomb takes two turns. The first picks the target and clicks the button; a later one, once
// isPlacingBomb is set, clicks the remembered point. The point isn't updated in between, even if
// the crowd walks on.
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
    // The target must be clickable before the button is pressed; otherwise placing would begin
    // with nowhere to click.
    if (!pendingBomb_ || !freeScreenPoint(*pendingBomb_)) {
        pendingBomb_.reset();
        return false;
    }
    clickObject(*bomb);
    return true;
}

// Enemies at the castle: the space key, a box over the own half of the field,
// a right click on the enemy nearest the castle, and the space key again.
bool AutoPlayer::defendCastle() {
    const kf::Clock& clock = engine_.clock();
    const std::optional<float> front = castleFront();
    const std::optional<glm::vec3> enemy = threat(kCastleThreat);
    // The pause between orders runs on scaled game time, not on frames. An order also needs a
    // castle part, an enemy near it and at least one unit to send.
    if (clock.scaledTicks < nextOrderTicks_ || !front || !enemy || engine_.scene().countWithTag("Knight") == 0) return false;
    const kf::Camera* camera = kf::Camera::main(engine_.scene());
    const auto target = freeScreenPoint(*enemy);
    if (!camera || !target) return false;
    // The box's corners on screen: behind the castle's front on the near side, midfield on the far side.
    const glm::vec2 nearCorner(camera->worldToScreenPoint({*front - 6.0f, 0.0f, -kFieldHalfDepth - 10.0f}));
    const glm::vec2 farCorner(camera->worldToScreenPoint({0.0f, 0.0f, kFieldHalfDepth + 10.0f}));
    // The camera decides which projected corner lies further left or higher, so both are sorted
    // per axis before the drag's two opposite ends are taken from them.
    const glm::vec2 low = glm::min(nearCorner, farCorner), high = glm::max(nearCorner, farCorner);
    const glm::vec2 from{low.x, high.y}, to{high.x, low.y};
    const auto* events = engine_.service<kf::ui::EventSystem>();
    if (events && !events->raycastAll(from).empty()) return false;  // the box would press a button
    // The whole sequence is queued at once and its order matters: the drag must end before the
    // right click, because only selected units obey a move order. Called at frame 200, it starts
    // at 201, releases the last key at 210 and frees the player at 217.
    const std::uint64_t next = clock.frameCount + 1;
    const kf::Key selection = controlKey(engine_, kf::Control::SelectionMode);  // the player's own key for it
    input_.at(next, kf::ScriptedInput::keyDown(selection));
    input_.at(next + 1, kf::ScriptedInput::keyUp(selection));
    input_.at(next + 2, kf::ScriptedInput::mouseMove(from));
    input_.at(next + 2, kf::ScriptedInput::mouseDown(from));
    input_.at(next + 3, kf::ScriptedInput::mouseMove((from + to) * 0.5f));
    input_.at(next + 4, kf::ScriptedInput::mouseMove(to));
    input_.at(next + 5, kf::ScriptedInput::mouseUp(to));
    input_.at(next + 6, kf::ScriptedInput::mouseMove(*target));
    input_.at(next + 6, kf::ScriptedInput::mouseDown(*target, 1));
    input_.at(next + 7, kf::ScriptedInput::mouseUp(*target, 1));
    input_.at(next + 8, kf::ScriptedInput::keyDown(selection));
    input_.at(next + 9, kf::ScriptedInput::keyUp(selection));
    readyFrame_ = next + 10 + kFramesPerAction;
    nextOrderTicks_ = clock.scaledTicks + kf::Clock::toTicks(kOrderPause);
    return true;
}

// A mix, the types of more value for their gold more often.
int AutoPlayer::pickByValue(const CharacterManager& forces, const std::vector<int>& built) {
    float total = 0.0f;
    for (int i : built) total += valueForGold(forces.troops[std::size_t(i)]);
    // A unit's chance is its share of the total. With values 1 and 3 and a pick of 2.5, the first
    // leaves 1.5 and the second -1.5, so the second is taken; it wins three times in four.
    float pick = random_.range(0.0f, total);
    for (int i : built) {
        pick -= valueForGold(forces.troops[std::size_t(i)]);
        if (pick <= 0.0f) return i;
    }
    // Rounding can leave a tiny positive rest after the last subtraction; the last type then
    // stands in.
    return built.back();
}

// `built` must hold at least one index, as the results below are dereferenced unchecked; deploy()
// makes sure of it. On equal price or value the earlier type wins.
int AutoPlayer::chooseUnit(const CharacterManager& forces, const std::vector<int>& built) {
    const auto price = [&](int i) { return forces.troops[std::size_t(i)].troopCosts; };
    switch (strategy_) {
        case Strategy::Beginner:
            return *std::min_element(built.begin(), built.end(), [&](int a, int b) { return price(a) < price(b); });
        case Strategy::Careful: return pickByValue(forces, built);
        case Strategy::Best: break;
    }
    return *std::max_element(built.begin(), built.end(), [&](int a, int b) {
        return valueForGold(forces.troops[std::size_t(a)]) < valueForGold(forces.troops[std::size_t(b)]);
    });
}

std::optional<glm::vec3> AutoPlayer::deployPoint() {
    const std::optional<float> front = castleFront();
    if (!front) return std::nullopt;
    // The margin of 4 keeps z between -16 and 16, off the field's edges.
    const glm::vec3 nearCastle{*front + kDeployAhead, 0.0f, random_.range(-kFieldHalfDepth + 4.0f, kFieldHalfDepth - 4.0f)};
    if (strategy_ == Strategy::Beginner) return nearCastle;
    // Just short of the enemy nearest the castle, so the new unit fights at once.
    const std::optional<glm::vec3> enemy = threat(kMeetReach);
    if (!enemy) return nearCastle;
    // Aims 5 short of the enemy but never less than 3 ahead of the castle. With the front at -24,
    // an enemy at -10 gives x = -15, while one at -20 would give -25 and is held at -21.
    return glm::vec3{std::max(*front + 3.0f, enemy->x - 5.0f), 0.0f,
                     std::clamp(enemy->z, -kFieldHalfDepth, kFieldHalfDepth)};
}

bool AutoPlayer::deploy() {
    CharacterManager* forces = forcesOf(engine_.scene());
    if (!forces) return false;
    std::vector<int> built;
    for (std::size_t i = 0; i < forces->troops.size(); ++i)
        if (forces->troops[i].button) built.push_back(int(i));
    if (built.empty()) return false;
    // The choice stands until the unit is placed. Drawing again each turn while gold is short
    // would favour whatever is cheap enough at the moment.
    if (wantedUnit_ < 0) wantedUnit_ = chooseUnit(*forces, built);
    const Troop& wanted = forces->troops[std::size_t(wantedUnit_)];
    if (CharacterManager::gold(engine_) < wanted.troopCosts) return false;  // saving up
    // Selecting takes a turn of its own, or two if the row must be switched first. The ground is
    // clicked only once the game itself reports the wanted type as selected.
    if (forces->selectedUnit != wantedUnit_) {
        kf::Object* button = wanted.button.get();
        kf::Object* rowSwitch = engine_.scene().find("Show/hide units");
        // The other row of buttons shows after the switch.
        if (button && !button->activeInHierarchy() && rowSwitch) clickObject(*rowSwitch);
        else if (button) clickObject(*button);
        return true;
    }
    const std::optional<glm::vec3> point = deployPoint();
    if (!point) return false;
    clickWorld(*point);
    wantedUnit_ = -1;
    return true;
}

nlohmann::json runAutoplay(kf::Engine& engine, kf::ScriptedInput& input, const AutoplayOptions& options) {
    AutoPlayer player(engine, input, options.seed, options.strategy);
    const std::uint64_t firstFrame = engine.clock().frameCount;
    // A battle that stands paused (an end panel) ends the run; so does the time limit.
    const std::uint64_t frameLimit = std::uint64_t(options.seconds / options.step) * 2 + 600;
    Manager* manager = nullptr;
    // The end flags are class-wide: they hold this battle's values once its scene has started.
    engine.frame(options.step);
    // The frame limit ends the run even if battle time stands still. At 1200 seconds and 60 frames
    // a second it is about 144600 frames, twice what the battle time needs plus 600.
    for (;;) {
        player.think();
        engine.frame(options.step);
        if (kf::Object* o = engine.scene().find("Manager")) manager = o->get<Manager>();
        if (Manager::gameOver(engine) || Manager::victory(engine)) break;
        if (manager && manager->time >= options.seconds) break;
        if (engine.clock().frameCount - firstFrame >= frameLimit) break;
    }
    const kf::KeyValueStore* store = engine.service<kf::KeyValueStore>();
    kf::Scene& scene = engine.scene();
    // Victory is tested first and wins if both flags are set. "running" means the time or frame
    // limit ended the run.
    const char* result = Manager::victory(engine) ? "victory" : Manager::gameOver(engine) ? "defeat" : "running";
    return {{"level", store ? store->getInt(keys::kCurrentLevelNumber) : 0},
            {"strategy", strategyName(options.strategy)},
            {"result", result},
            {"battleTime", manager ? manager->time : 0.0f},
            {"kills", Manager::enemiesKilled(engine)},
            {"gold", CharacterManager::gold(engine)},
            {"playerCastle", manager ? manager->playerCastleStrength : 0.0f},
            {"enemyCastle", manager ? manager->enemyCastleStrength : 0.0f},
            {"playerUnits", scene.countWithTag("Knight")},
            {"enemyUnits", scene.countWithTag("Enemy")},
            {"frames", engine.clock().frameCount - firstFrame}};
}

}  // namespace keepfall
