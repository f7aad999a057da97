#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "duel/DuelPlayer.h"
#include "platform/net/NetworkClient.h"

namespace kf {
class Engine;
class ScriptedInput;
namespace ui {
class InputField;
}
}  // namespace kf

namespace keepfall::duel {

class CastleMultiplayer;
class GameUI;
class MainMenu;

// Where the bot's first match is found: a random search, a private room it
// opens (its code reported as the first line, {"roomCode": ...}) or the
// private room of roomCode. Later matches are random searches.
enum class BotRoom { Random, Create, Join };

struct DuelBotOptions {
    std::string name = "Bot";
    std::uint64_t seed = 1;
    int matches = 1;
    DuelLevel level = DuelLevel::Normal;
    BotRoom room = BotRoom::Random;
    std::string roomCode = {};  // with BotRoom::Join
};

// A built-in opponent that goes through the whole duel as a person does, in
// the duel menu, the waiting room and the battle: it enters its name on the
// name screen, presses the battle button, plays the battle (DuelPlayer) and,
// a moment after its result, presses the result panel's button for the next
// match. Each match ends in one report line (duelReport's, with the frames
// since the battle scene came): a result, or "broken off" when the match
// ended without one (from the battle scene's loading on), with what the menu
// then says ("message"). Its log names each phase it enters ("duel bot:
// waiting room"), for whoever watches it.
class DuelBot {
public:
    static constexpr double kResultSeconds = 2.0;  // the result stays on screen this long

    DuelBot(kf::Engine& engine, kf::ScriptedInput& input, DuelBotOptions options);

    // Looks at the game and queues the input of the coming frames.
    void think();
    // Every match played, or the service could not be reached.
    bool done() const { return done_; }
    // The service could not be reached (the menu said so).
    bool failed() const { return failed_; }
    // The lines of the matches finished since the last call.
    std::vector<nlohmann::json> takeReports();

private:
    enum class Phase { Menu, Searching, Battle, Result };

    void notePhase();
    // The battle scene has come: the match is on, whatever happens next.
    void beginMatch();
    void thinkInMenu(MainMenu& menu);
    void enterName(MainMenu& menu);
    // Whether it pressed "Change name" for a stored name not its own.
    bool askedToRename(MainMenu& menu);
    void startSearch(MainMenu& menu);
    // The friend panel's steps, one a call: open it, then create, or type the code and join.
    void startFriendRoom();
    void typeRoomCode(kf::ui::InputField& input);
    // The line with the private room's code, once the waiting room has it.
    void noteRoomCode();
    void thinkInBattle(CastleMultiplayer& own);
    // The match's line, the first frame its result is in.
    void noteResult();
    void pressResultButton(const GameUI& ui);
    nlohmann::json report() const;

    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    DuelBotOptions options_;
    std::unique_ptr<DuelPlayer> player_;
    Phase phase_ = Phase::Menu;
    int played_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool master_ = false;
    bool roomCodeReported_ = false;
    bool renameAsked_ = false;
    bool nameTyped_ = false;
    bool backspaceDown_ = false;
    kf::net::TransportTraffic trafficAtSearch_;
    std::uint64_t battleStartFrame_ = 0;
    double resultTime_ = 0.0;
    std::uint64_t scenesSeen_ = 0;
    std::string phaseLogged_;
    std::vector<nlohmann::json> reports_;
};

}  // namespace keepfall::duel
