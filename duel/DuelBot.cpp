/*
 * Plays duels from the menu to the result through queued input, as a state machine on phase_:
 * Menu, Searching, Battle, Result and back to Menu, where played_ grows. think() first notes the
 * phase, room code and result, then waits while queued clicks are pending or a scene has just
 * come, and after that acts on what the scene holds. Clicks take effect on later frames, so a step
 * is queued on one call and its outcome read from the screen on a later one. Finished matches
 * leave JSON lines in reports_ until takeReports() collects them.
 */
#include "duel/DuelBot.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "duel/CastleMultiplayer.h"
#include "duel/DuelQueries.h"
#include "duel/DuelReport.h"
#include "duel/DuelShared.h"
#include "duel/FriendMenu.h"
#include "duel/GameUI.h"
#include "duel/InitializeGame.h"
#include "duel/MainMenu.h"
#include "duel/RejoinOffer.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
constexpr std::uint64_t kSeedStride = 7919;  // each match's player apart from the last

kf::net::TransportTraffic trafficOf(kf::Engine& engine) {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    return net ? net->client().traffic() : kf::net::TransportTraffic{};
}
}  // namespace

DuelBot::DuelBot(kf::Engine& engine, kf::ScriptedInput& input, DuelBotOptions options)
    : engine_(engine),
      input_(input),
      options_(std::move(options)),
      player_(std::make_unique<DuelPlayer>(engine, input, options_.seed, options_.level)) {}

std::vector<nlohmann::json> DuelBot::takeReports() { return std::exchange(reports_, {}); }

void DuelBot::think() {
    notePhase();
    if (done_) return;
    noteRoomCode();
    // Before anything that may pass a frame by: the traffic counted goes on
    // after the end.
    noteResult();
    // Clicks already queued are about to change the screen, so a choice made from what it shows
    // now could be stale.
    if (player_->busy()) return;
    // A scene just loaded has not started: what it shows is not what the player will see.
    if (engine_.scenesLoaded() != scenesSeen_) {
        scenesSeen_ = engine_.scenesLoaded();
        return;
    }
    // Looked for before phase_ is used: a menu found during Battle or Result is how the bot learns
    // that the match is over.
    if (MainMenu* menu = engine_.scene().findObjectOfType<MainMenu>()) {
        thinkInMenu(*menu);
        return;
    }
    if (phase_ == Phase::Searching && engine_.scene().findObjectOfType<InitializeGame>()) beginMatch();
    if (phase_ == Phase::Result) {
        if (const GameUI* ui = engine_.scene().findObjectOfType<GameUI>()) pressResultButton(*ui);
        return;
    }
    if (CastleMultiplayer* own = DuelShared::of(engine_).localCastle(); own && own->gameUI) thinkInBattle(*own);
}

void DuelBot::thinkInMenu(MainMenu& menu) {
    // Back with its seat in the battle kept, the bot goes back to that battle before anything else.
    const RejoinOffer* offer = menu.object().get<RejoinOffer>();
    // While the answer is awaited phase_ stays as it is, since an offer sends the bot back and no
    // offer means a broken-off line.
    if (offer && offer->asking()) return;
    if (offer && offer->offered()) {
        // Leaving Battle for Searching skips the broken-off line below and leaves played_ alone,
        // so a match gone back to counts once. trafficAtSearch_ is kept too, so its traffic still
        // runs from the first search.
        if (player_->clickObject(engine_.scene().find(RejoinOffer::kRejoinButton))) phase_ = Phase::Searching;
        return;
    }
    if (phase_ == Phase::Battle) {
        // Back without a result: the match broke off.
        nlohmann::json line = report();
        line["result"] = "broken off";
        const kf::ui::Text* status = menu.statusLabel.get();
        line["message"] = status ? status->text : std::string();
        line["reason"] = menu.breakOffReason();
        reports_.push_back(std::move(line));
    }
    if (phase_ == Phase::Battle || phase_ == Phase::Result) {
        // A broken-off match counts as well: with matches = 1 the check below then ends the run.
        ++played_;
        phase_ = Phase::Menu;
    }
    if (phase_ == Phase::Searching) {
        if (menu.isConnecting || (offer && offer->rejoining())) return;
        const kf::Object* ui = menu.mainUI.get();
        if (!ui || !ui->activeInHierarchy()) return;  // still on its way to the waiting room
        const kf::ui::Text* status = menu.statusLabel.get();
        const bool opponentLeft = menu.breakOffReason() == MainMenu::kReasonOpponentLeft;
        // A message other than the opponent's leaving is taken as a failed search and ends the
        // whole run, while no message at all leads to another search.
        if (status && !status->text.empty() && !opponentLeft) {
            spdlog::error("duel bot: no match ({})", status->text);
            failed_ = done_ = true;
            return;
        }
        // The opponent left the waiting room before the match.
        spdlog::info("duel bot: the room broke up before the match; searching again");
        phase_ = Phase::Menu;
    }
    if (played_ >= options_.matches) {
        done_ = true;
        return;
    }
    const kf::Object* nameScreen = menu.nameScreen.get();
    if (nameScreen && nameScreen->activeInHierarchy()) {
        enterName(menu);
        return;
    }
    if (askedToRename(menu)) return;
    startSearch(menu);
}

bool DuelBot::askedToRename(MainMenu& menu) {
    // A store kept from another run may hold another name: changed once, as a person would.
    const kf::ui::Text* label = menu.nameLabel.get();
    // One try at most: a label that never comes to match options_.name would otherwise keep the
    // bot from searching.
    if (renameAsked_ || !label || label->text == options_.name) return false;
    renameAsked_ = true;
    return player_->clickObject(engine_.scene().find(MainMenu::kChangeNameButton));
}

// Takes one step a call: focus the field, clear it, type the name, confirm. nameTyped_ tells the
// old text, to be erased, from the new, to be confirmed.
void DuelBot::enterName(MainMenu& menu) {
    kf::ui::InputField* input = menu.nameInput.get();
    if (!input) return;
    if (!input->focused()) {
        player_->clickObject(&input->object());
    } else if (backspaceDown_ || (!nameTyped_ && !input->text().empty())) {
        // The name to change is cleared first, a key press a frame.
        input_.next(backspaceDown_ ? kf::ScriptedInput::keyUp(kf::Key::Backspace)
                                   : kf::ScriptedInput::keyDown(kf::Key::Backspace));
        // The flag brings the next call back here to release the key even if that press emptied
        // the field.
        backspaceDown_ = !backspaceDown_;
    } else if (!nameTyped_) {
        for (const char c : options_.name) {
            kf::InputEvent typed{kf::InputEvent::Type::Text};
            // Without the unsigned step a negative char would widen wrongly: byte 0xE9 would
            // become 0xFFFFFFE9 instead of 0xE9 where char is signed.
            typed.character = char32_t(static_cast<unsigned char>(c));
            input_.next(typed);
        }
        nameTyped_ = true;
    } else {
        player_->clickObject(engine_.scene().find(MainMenu::kConfirmButton));
        nameTyped_ = false;
    }
}

void DuelBot::startSearch(MainMenu& menu) {
    const bool privateRoom = options_.room != BotRoom::Random && played_ == 0;
    const kf::Object* panel = engine_.scene().find(FriendMenu::kFriendPanel);
    if (privateRoom && panel && panel->activeInHierarchy()) return startFriendRoom();
    const kf::Object* ui = menu.mainUI.get();
    if (!ui || !ui->activeInHierarchy()) return;
    if (privateRoom) {
        player_->clickObject(engine_.scene().find(FriendMenu::kFriendButton));
        return;
    }
    if (!player_->clickObject(engine_.scene().find(MainMenu::kBattleButton))) return;
    trafficAtSearch_ = trafficOf(engine_);
    phase_ = Phase::Searching;
}

void DuelBot::startFriendRoom() {
    const FriendMenu* friends = engine_.scene().findObjectOfType<FriendMenu>();
    kf::ui::InputField* input = friends ? friends->codeInput.get() : nullptr;
    if (!input) return;
    if (options_.room == BotRoom::Join && input->text() != options_.roomCode) return typeRoomCode(*input);
    const char* button = options_.room == BotRoom::Create ? FriendMenu::kCreateButton : FriendMenu::kJoinButton;
    if (!player_->clickObject(engine_.scene().find(button))) return;
    trafficAtSearch_ = trafficOf(engine_);
    phase_ = Phase::Searching;
}

void DuelBot::typeRoomCode(kf::ui::InputField& input) {
    if (!input.focused()) {
        player_->clickObject(&input.object());
        return;
    }
    if (!input.text().empty()) return;  // what was typed is still on its way in
    for (const char c : options_.roomCode) {
        kf::InputEvent typed{kf::InputEvent::Type::Text};
        typed.character = char32_t(static_cast<unsigned char>(c));
        input_.next(typed);
    }
}

void DuelBot::noteRoomCode() {
    const std::string& code = DuelShared::of(engine_).roomCode;
    if (roomCodeReported_ || code.empty()) return;
    roomCodeReported_ = true;
    spdlog::info("duel bot: private room {} open", code);
    reports_.push_back({{"roomCode", code}});
}

void DuelBot::notePhase() {
    std::string phase = duelPhase(engine_);
    if (phase.empty() || phase == phaseLogged_) return;
    spdlog::info("duel bot: {}", phase);
    phaseLogged_ = std::move(phase);
}

void DuelBot::beginMatch() {
    phase_ = Phase::Battle;
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine_);
    // Kept now because a broken-off line is written from the menu, where the client may have left
    // the room.
    master_ = net && net->client().isMasterClient();
    battleStartFrame_ = engine_.clock().frameCount;
    // Until the first match ends played_ is 0, so its seed is options_.seed itself; with seed 1
    // the second match gets 1 + 7919 = 7920.
    player_ = std::make_unique<DuelPlayer>(engine_, input_, options_.seed + kSeedStride * std::uint64_t(played_),
                                           options_.level);
}

void DuelBot::thinkInBattle(CastleMultiplayer& own) {
    if (phase_ == Phase::Battle && !own.battleEnded) player_->think();
}

void DuelBot::noteResult() {
    // Moving on to Result makes this a single line per match, and the menu then knows not to add a
    // broken-off one.
    if (phase_ != Phase::Battle || !resultOnScreen(engine_)) return;
    reports_.push_back(report());
    phase_ = Phase::Result;
    resultTime_ = engine_.clock().time();
}

void DuelBot::pressResultButton(const GameUI& ui) {
    // A result noted at 10.0 s is clicked away from 12.0 s on. phase_ stays Result, so the click
    // is repeated until the menu comes.
    if (engine_.clock().time() - resultTime_ < kResultSeconds) return;
    const kf::Object* panel = ui.battleResultPanel.get();
    const auto* button = panel ? panel->getInChildren<kf::ui::Button>() : nullptr;
    if (button) player_->clickObject(&button->object());
}

nlohmann::json DuelBot::report() const {
    kf::net::TransportTraffic traffic = trafficOf(engine_);
    // The counters are taken as running totals, so the value at the search is taken off: 12000
    // bytes now less 5000 then reports 7000.
    traffic.bytesSent -= trafficAtSearch_.bytesSent;
    traffic.bytesReceived -= trafficAtSearch_.bytesReceived;
    nlohmann::json line = duelReport(engine_, {options_.name, master_, player_->deployed(), traffic});
    line["frames"] = engine_.clock().frameCount - battleStartFrame_;
    return line;
}

}  // namespace keepfall::duel
