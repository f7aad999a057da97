#include "battle/UnitRoster.h"

#include <algorithm>

#include "battle/Character.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SwapRemove.h"
#include "platform/core/WorkerPool.h"

namespace keepfall {

namespace {
// Above the float rounding of a distance, so the bound never leaves out the target itself.
constexpr float kBoundSlack = 0.01f;
}  // namespace

UnitRoster& UnitRoster::of(kf::Engine& engine) {
    if (UnitRoster* roster = engine.service<UnitRoster>()) return *roster;
    UnitRoster& roster = engine.addSystem(std::make_shared<UnitRoster>());
    roster.engine_ = &engine;
    return roster;
}

void UnitRoster::add(Character& unit) {
    unit.rosterSlot_ = units_.size();
    units_.push_back(&unit);
    fieldChanged();
}

void UnitRoster::remove(Character& unit) {
    // The order of units is of no matter: each chooses on its own.
    if (unit.rosterSlot_ < units_.size() && units_[unit.rosterSlot_] == &unit)
        kf::swapRemove(units_, unit.rosterSlot_, [](Character* moved, std::size_t at) { moved->rosterSlot_ = at; });
    fieldChanged();
}

const TargetGrid& UnitRoster::grid(kf::Scene& scene, const std::string& tag) {
    // Two tags in a battle: a look along a short list, by length first, beats a tree of strings.
    auto it = std::find_if(grids_.begin(), grids_.end(), [&](const TagGrid& g) { return g.tag == tag; });
    if (it == grids_.end()) {
        grids_.emplace_back().tag = tag;
        it = grids_.end() - 1;
    }
    TagGrid& g = *it;
    if (g.version != version_) {
        std::vector<TargetGrid::Entry>& entries = g.grid.startBuild();
        scene.forEachWithTag(tag, [&](kf::Object& o) { entries.push_back({o.transform().position(), &o}); });
        g.grid.build();
        g.version = version_;
    }
    return g.grid;
}

kf::Object* UnitRoster::chooseTarget(kf::Scene& scene, const std::string& tag, kf::Object* current,
                                     const glm::vec3& from) {
    const float currentDistance = current ? glm::distance(from, current->transform().position()) : 0.0f;
    if (current && currentDistance <= kHoldDistance) return current;
    const TargetGrid& candidates = grid(scene, tag);
    // Look first no farther than the current target: if any candidate lies
    // that close, so does the nearest, and units far behind the front then
    // search a row or two. Only when none does is the whole field searched.
    const TargetGrid::Entry* nearest = current ? candidates.nearest(from, currentDistance + kBoundSlack) : nullptr;
    if (!nearest) nearest = candidates.nearest(from);
    if (!nearest) return current;
    // The first in scene order within the hold distance goes before the
    // nearest; there is one only if the nearest is that close.
    if (glm::distance(from, nearest->position) <= kHoldDistance)
        if (const TargetGrid::Entry* first = candidates.firstWithin(from, kHoldDistance)) return first->object;
    return nearest->object;
}

kf::Object* UnitRoster::nearestTagged(kf::Scene& scene, const std::string& tag, const glm::vec3& from, float within) {
    const TargetGrid::Entry* nearest = grid(scene, tag).nearest(from, within);
    return nearest ? nearest->object : nullptr;
}

void UnitRoster::retargetAll(const Character* except) {
    if (units_.size() > kChoicesPerFrame) {
        // From the next frame on, a share a frame; the unit that asked is gone by then.
        sweepLeft_ = units_.size();
        return;
    }
    if (passVersion_ != version_) {
        passVersion_ = version_;
        passSkipped_.clear();
        if (except && except->rosterSlot_ < units_.size() && units_[except->rosterSlot_] == except)
            passSkipped_.push_back(units_[except->rosterSlot_]);
        fullPass(except);
        return;
    }
    // Same field as the last pass: only the units it left out can still change.
    std::erase_if(passSkipped_, [except](Character* unit) {
        if (unit == except) return false;
        if (unit->object().activeInHierarchy()) unit->findCurrentTarget();
        return true;
    });
}

void UnitRoster::fullPass(const Character* except) {
    // The choices only read the field and each writes its own unit's target,
    // side by side on the engine's threads.
    buildGridsFor(0, units_.size());
    engine_->workers().run(units_.size(), [this, except](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i) {
            Character* unit = units_[i];
            if (unit != except && unit->object().activeInHierarchy()) unit->findCurrentTarget();
        }
    });
}

void UnitRoster::sweepShare() {
    if (units_.empty()) {
        sweepLeft_ = 0;
        return;
    }
    const std::size_t count = std::min({kChoicesPerFrame, sweepLeft_, units_.size()});
    const std::size_t first = sweepCursor_ < units_.size() ? sweepCursor_ : 0;
    buildGridsFor(first, count);
    engine_->workers().run(count, [this, first](std::size_t begin, std::size_t end, int) {
        for (std::size_t k = begin; k < end; ++k) {
            Character* unit = units_[(first + k) % units_.size()];
            if (unit->object().activeInHierarchy()) unit->findCurrentTarget();
        }
    });
    sweepCursor_ = (first + count) % units_.size();
    sweepLeft_ -= count;
}

void UnitRoster::buildGridsFor(std::size_t first, std::size_t count) {
    // Every grid the choices read is built before they run side by side.
    // Two tags in a battle, the sides often mixed in the roster: each is looked for once.
    kf::Scene& scene = engine_->scene();
    std::vector<const std::string*> built;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& tag = units_[(first + k) % units_.size()]->attackTag;
        if (std::none_of(built.begin(), built.end(), [&](const std::string* b) { return *b == tag; })) {
            built.push_back(&tag);
            grid(scene, tag);
        }
    }
}

void UnitRoster::beforeUpdate(kf::Engine&) {
    fieldChanged();
    if (sweepLeft_ > 0) sweepShare();
    if (units_.size() > kChoicesPerFrame) actSideBySide();
}

void UnitRoster::actSideBySide() {
    // The camera its health bar turns from is found first, once.
    mainCamera(engine_->scene());
    engine_->workers().run(units_.size(), [this](std::size_t begin, std::size_t end, int) {
        for (std::size_t i = begin; i < end; ++i) {
            Character* unit = units_[i];
            if (unit->activeAndEnabled() && unit->actsAlone()) unit->actAlone();
        }
    });
    for (Character* unit : units_) unit->finishActingAlone();
}

kf::Camera* UnitRoster::mainCamera(kf::Scene& scene) {
    // Looked for once per scene, and again only if the camera found was destroyed.
    if (!cameraLooked_ || (cameraFound_ && !camera_)) {
        cameraLooked_ = true;
        kf::Camera* camera = kf::Camera::main(scene);
        camera_ = camera ? &camera->object() : nullptr;
        cameraFound_ = camera != nullptr;
    }
    kf::Object* o = camera_.get();
    return o ? o->get<kf::Camera>() : nullptr;
}

kf::Object* UnitRoster::manager(kf::Scene& scene) {
    if (!managerLooked_) {
        managerLooked_ = true;
        manager_ = scene.find("Manager");
    }
    return manager_.get();
}

void UnitRoster::sceneUnloaded(kf::Engine&) {
    grids_.clear();
    passSkipped_.clear();
    sweepLeft_ = sweepCursor_ = 0;
    cameraLooked_ = cameraFound_ = managerLooked_ = false;
    camera_ = manager_ = kf::ObjectRef();
    fieldChanged();
}

}  // namespace keepfall
