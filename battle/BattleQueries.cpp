/*
 * Answers console questions about the running battle as JSON and lets the built-in player finish
 * it. addBattleCommands() binds the command names to battleState(), unitList() and runAutoplay().
 * The two queries only read the scene, while autoplay advances the engine until the battle or its
 * limits end.
 */
#include "battle/BattleQueries.h"

#include <string>

#include "battle/AutoPlayer.h"
#include "battle/Character.h"
#include "battle/CharacterManager.h"
#include "battle/Manager.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"

namespace keepfall {

nlohmann::json battleState(kf::Engine& engine) {
    kf::Scene& scene = engine.scene();
    kf::Object* managerObject = scene.find("Manager");
    const Manager* manager = managerObject ? managerObject->get<Manager>() : nullptr;
    const CharacterManager* forces = managerObject ? managerObject->get<CharacterManager>() : nullptr;
    // These values are read through the engine, not through the manager object, so they are
    // reported even when the scene has no "Manager".
    nlohmann::json out{{"gold", CharacterManager::gold(engine)},
                       {"startGold", CharacterManager::startGold(engine)},
                       {"selectionMode", CharacterManager::selectionMode(engine)},
                       {"gameOver", Manager::gameOver(engine)},
                       {"victory", Manager::victory(engine)},
                       {"enemiesKilled", Manager::enemiesKilled(engine)},
                       {"units", {{"Knight", scene.countWithTag("Knight")}, {"Enemy", scene.countWithTag("Enemy")}}}};
    // Without the component its keys are left out rather than set to zero, so a reader must expect
    // them to be absent.
    if (manager) {
        out["time"] = manager->time;
        out["playerCastleStrength"] = manager->playerCastleStrength;
        out["enemyCastleStrength"] = manager->enemyCastleStrength;
        out["playerCastleStrengthStart"] = manager->playerCastleStrengthStart;
        out["enemyCastleStrengthStart"] = manager->enemyCastleStrengthStart;
    }
    if (forces) {
        out["bombProgress"] = forces->bombProgress;
        out["isPlacingBomb"] = forces->isPlacingBomb;
        out["selectedUnit"] = forces->selectedUnit;
    }
    return out;
}

nlohmann::json unitList(kf::Engine& engine, const std::string& tag) {
    nlohmann::json units = nlohmann::json::array();
    for (kf::Object* o : engine.scene().findWithTag(tag)) {
        const Character* unit = o->get<Character>();
        const glm::vec3 p = o->transform().position();
        nlohmann::json entry{{"name", o->name()}, {"position", {p.x, p.y, p.z}}};
        // A tagged object without a Character, such as a castle part, is listed with its name and
        // position only.
        if (unit) {
            const kf::Object* target = unit->currentTarget.get();
            entry["lives"] = unit->lives;
            entry["selected"] = unit->selected;
            // A unit without a target gets an explicit null, so the key is there for each unit.
            entry["target"] = target ? nlohmann::json(target->name()) : nlohmann::json(nullptr);
            entry["attacking"] = unit->attacking();
        }
        units.push_back(std::move(entry));
    }
    return {{"tag", tag}, {"units", std::move(units)}};
}

void addBattleCommands(kf::Console& console) {
    kf::Engine& engine = console.engine();
    // The lambda keeps a reference to the engine, which must therefore outlive the command.
    console.addCommand("battle", "battle: the battle's gold, castles, units, bomb and end", [&engine](const kf::Console::Args&) { return battleState(engine); });
    console.addCommand("autoplay", "autoplay [STRATEGY [SECONDS [SEED]]]: the built-in player plays the loaded battle "
                                   "to its end and reports it", [&console](const kf::Console::Args& args) {
        AutoplayOptions options;
        options.step = console.step();
        // args[0] is the command's own name, so a size above 1 means a strategy was given. Omitted
        // arguments keep the defaults of AutoplayOptions.
        if (args.size() > 1) {
            const auto strategy = strategyFromName(args[1]);
            if (!strategy) throw kf::ConsoleError("autoplay takes beginner, careful or best");
            options.strategy = *strategy;
        }
        // stod and stoull throw on text that doesn't start with a number and on values out of
        // range; both become the usage message. Trailing letters pass: "60s" is read as 60.
        try {
            if (args.size() > 2) options.seconds = std::stod(args[2]);
            if (args.size() > 3) options.seed = std::stoull(args[3]);
        } catch (const std::exception&) {
            throw kf::ConsoleError("usage: autoplay [STRATEGY [SECONDS [SEED]]]");
        }
        // This blocks until the run is over, simulating frame after frame inside the command.
        return runAutoplay(console.engine(), console.input(), options);
    });
    console.addCommand("units", "units TAG: each unit of a tag (Knight, Enemy): position, lives, target", [&engine](const kf::Console::Args& args) {
        if (args.size() < 2) throw kf::ConsoleError("usage: units TAG");
        // A tag may hold a blank ("Player Castle"): the rest of the line is the tag.
        std::string tag = args[1];
        for (std::size_t i = 2; i < args.size(); ++i) tag += " " + args[i];
        return unitList(engine, tag);
    });
}

}  // namespace keepfall
