/*
 * Steers a duel battle from scene start to the way back to the menu. After a short delay the
 * master calls "StartGame" on both players; a client that returns to a running battle gets
 * "ResumeGame" with the master's state instead. Either one sets started_, asks the room to keep
 * this player's seat and initialises the castles, and update then picks up castles that arrive
 * later. Room notices drive the rest: an absent opponent starts a countdown, a return resends the
 * battle, a change of master hands it over, and a departure normally leads out of the room and to
 * the menu.
 */
#include "duel/InitializeGame.h"

#include <spdlog/spdlog.h>

#include "frontend/ads/FullScreenAds.h"
#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/DuelText.h"
#include "duel/MainMenu.h"
#include "duel/MasterHandover.h"
#include "duel/RejoinOffer.h"
#include "duel/RejoinSecret.h"
#include "duel/RejoinState.h"
#include "duel/RefusalLog.h"
#include "duel/Unit.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

// Only the scene settings are copied; a copy begins unstarted, with no seat to forget and no
// countdown.
InitializeGame::InitializeGame(const InitializeGame& other)
    : kf::ComponentOf<InitializeGame>(other),
      kf::NetworkBehaviour(other),
      kf::net::NetworkListener(other),
      menuScene(other.menuScene),
      startUI(other.startUI),
      localPlayerName(other.localPlayerName),
      enemyPlayerName(other.enemyPlayerName),
      opponentAwayText(other.opponentAwayText) {}

void InitializeGame::start() {
    DuelShared::of(engine()).result.reset();  // the last match's
    DuelShared::of(engine()).carriesOn = false;
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Without a connection there is no match to run: the menu loads directly, without the ad that
    // LoadMenu asks for, and no listener is registered.
    if (!net || !net->client().isConnected()) {
        engine().loadScene(menuScene);
        return;
    }
    net->client().setSendRate(kMessageRate);
    net->client().setStreamRate(kStreamRate);
    net->client().addListener(*this);
    listening_ = true;
    Component::startRoutine(startRoutine());
}

void InitializeGame::onDestroy() {
    if (!listening_) return;
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Leaving the battle while still connected (a surrender) is leaving it for good.
    if (net && net->client().isConnected()) forgetRejoin();
    // If the connection was lost, the stored mark stays, so the battle can still be offered back.
    if (net) net->client().removeListener(*this);
    listening_ = false;
}

// Erases the mark only if this object set it, so repeated calls from update write to the store
// once.
void InitializeGame::forgetRejoin() {
    if (!rejoinPending_) return;
    if (kf::KeyValueStore* store = engine().service<kf::KeyValueStore>()) store->setString(RejoinOffer::kPendingKey, "");
    rejoinPending_ = false;
}

kf::Routine InitializeGame::startRoutine() {
    co_await kf::seconds(kStartDelay);
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Asked after the delay, so the player who is master at that moment sends the call, and the
    // other sends nothing.
    if (!net || !net->client().isMasterClient()) co_return;
    if (const auto* view = object().get<kf::NetworkView>()) view->rpc("StartGame", kf::net::CallTarget::All);
}

void InitializeGame::StartGame() {
    // A repeated call would otherwise run the castles' set-up and the banner a second time.
    if (started_) {
        RefusalLog::of(engine()).refuse("StartGame/again", "\"StartGame\" again: the match has started already");
        return;
    }
    started_ = true;
    keepSeat();
    initialiseCastles();
    showNames();
    if (kf::Object* banner = startUI.get())
        if (auto* animator = banner->getInChildren<kf::Animator>()) animator->setTrigger("start");
    Component::startRoutine(bannerRoutine());
}

void InitializeGame::ResumeGame(const RejoinState& state) {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Only a client whose scene has not started takes the master's state. A player already in the
    // battle, or the master itself, keeps its own.
    if (started_ || !net || net->client().isMasterClient()) {
        RefusalLog::of(engine()).refuse("ResumeGame/started", "\"ResumeGame\" ignored: this player's battle is under way");
        return;
    }
    started_ = true;
    keepSeat();
    initialiseCastles();
    showNames();
    // The banner belongs to the opening of a match, so it is hidden at once instead of being
    // played.
    kf::setShown(startUI, false);
    // Applied last, when the castles present have been initialised.
    state.apply(engine());
}

void InitializeGame::resumeReturningClient() {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    const auto* view = object().get<kf::NetworkView>();
    // Both players may get the notice of a return, but only the master of a started battle answers
    // it.
    if (!started_ || !view || !net || !net->client().isMasterClient()) return;
    view->rpc("ResumeGame", kf::net::CallTarget::Others, RejoinState::gather(engine()).args());
    // The returning player's copies are new: which side each unit is on comes again.
    scene().forEachObjectOfType<Unit>([](const Unit& unit) {
        if (unit.runsHere()) unit.tellSide();
    });
}

void InitializeGame::update() {
    // Repeated each frame because a castle may arrive after "StartGame"; those already set up are
    // skipped.
    if (started_) initialiseCastles();
    if (awaySecondsLeft_) {
        *awaySecondsLeft_ -= engine().clock().unscaledDeltaTime();
        showOpponentAway();
    }
    if (BattleEnded()) {
        // The result is in: there is no battle left to come back to, nor an opponent to wait for.
        forgetRejoin();
        // Runs after the countdown above, which may have just shown the text again in this frame.
        if (kf::ui::Text* text = opponentAwayText.get(); text && text->object().activeSelf()) text->object().setActive(false);
    }
}

// Asks the room to hold the seat and marks the battle in the store. If the network, the store or
// the room is missing, neither is done and rejoinPending_ stays false.
void InitializeGame::keepSeat() {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    kf::KeyValueStore* store = engine().service<kf::KeyValueStore>();
    // Either seat: should the master's go, the room passes the battle's authority to the other player.
    if (!net || !store || !net->client().inRoom()) return;
    net->client().keepSeat(rejoinSecret(*store));
    store->setString(RejoinOffer::kPendingKey, "1");
    rejoinPending_ = true;
}

void InitializeGame::onPlayerAway(const kf::net::Player& player, double graceSeconds) {
    spdlog::info("the connection of {} dropped; its seat is kept for {} s", player.nickname, graceSeconds);
    awaySecondsLeft_ = graceSeconds;
    showOpponentAway();
}

void InitializeGame::onPlayerReturned(const kf::net::Player& player) {
    spdlog::info("{} is back", player.nickname);
    // An empty countdown is what hides the text, so it is reset before showOpponentAway runs.
    awaySecondsLeft_.reset();
    showOpponentAway();
    resumeReturningClient();
}

void InitializeGame::showOpponentAway() {
    kf::ui::Text* text = opponentAwayText.get();
    if (!text) return;
    text->object().setActive(awaySecondsLeft_.has_value());
    if (awaySecondsLeft_) text->text = opponentReconnectingText(*awaySecondsLeft_);
}

void InitializeGame::initialiseCastles() {
    // An unset gameUI marks a castle that has not been initialised yet.
    for (CastleMultiplayer* castle : scene().findObjectsOfType<CastleMultiplayer>())
        if (!castle->gameUI) castle->Initialize();
}

void InitializeGame::showNames() {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    if (!net) return;
    const kf::net::NetworkClient& client = net->client();
    const kf::net::Player* self = client.localPlayer();
    // In a room of two, the player after this one is the opponent; with nobody there the name is
    // left blank.
    const kf::net::Player* opponent = self ? client.nextPlayer(*self) : nullptr;
    for (std::size_t i = 0; i < localPlayerName.size(); ++i) {
        if (kf::ui::Text* own = localPlayerName[i].get()) own->text = client.nickname();
        // The enemy list may be shorter than the local one; the extra local labels are still
        // filled.
        if (i >= enemyPlayerName.size()) continue;
        if (kf::ui::Text* enemy = enemyPlayerName[i].get()) enemy->text = opponent ? opponent->nickname : "";
    }
}

kf::Routine InitializeGame::bannerRoutine() {
    co_await kf::seconds(kBannerSeconds);
    kf::setShown(startUI, false);
}

void InitializeGame::onMasterClientSwitched(const kf::net::Player& newMaster) {
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // There is a battle to take over only between its start and its result, and only if this
    // player is the new master.
    if (!started_ || BattleEnded() || !net || !net->client().isMasterClient()) return;
    spdlog::info("{} is the master now", newMaster.nickname);
    MasterHandover::takeOver(engine());
}

void InitializeGame::onPlayerLeft(const kf::net::Player& player) {
    spdlog::info("OnPlayerLeftRoom() " + player.nickname);
    // Read before the reset: a countdown still present means the player was away and did not come
    // back, rather than leaving by choice while connected.
    const bool graceRanOut = awaySecondsLeft_.has_value();
    awaySecondsLeft_.reset();
    if (graceRanOut && DuelShared::of(engine()).carriesOn && !BattleEnded()) {
        // This player took the battle over from a master that never came back: it plays on alone to the result.
        if (kf::ui::Text* text = opponentAwayText.get()) {
            text->object().setActive(true);
            text->text = MainMenu::kOpponentLeftBattle;
        }
        return;
    }
    // After the result the departure is no news, so the menu is given no reason to show.
    if (!BattleEnded()) DuelShared::of(engine()).opponentLeft = OpponentLeft::Battle;
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine());
    // Leaving the room brings onLeftRoom, which loads the menu if the battle has not ended.
    if (net && net->client().inRoom()) net->client().leaveRoom();
}

void InitializeGame::onLeftRoom() {
    // After a result the scene stays, so leaving the room does not take the result panel from the
    // player.
    if (!BattleEnded()) LoadMenu();
}

bool InitializeGame::BattleEnded() const {
    const CastleMultiplayer* castle = DuelShared::of(engine()).localCastle();
    // Without a local castle the battle counts as not ended, so leaving the room then leads to the
    // menu.
    return castle && castle->battleEnded;
}

void InitializeGame::LoadMenu() {
    FullScreenAds::ShowFullScreenAd(engine());
    engine().loadScene(menuScene);
}

void InitializeGame::addRemoteOperations(kf::net::RemoteOperations& ops) {
    ops.add("StartGame", [this] { StartGame(); });
    // The parameters must keep the order and types that RejoinState::args() sends, and the braces
    // below fill RejoinState by position. Swapping the two kill counts, for example, would still
    // compile and give each player the other's.
    ops.add("ResumeGame", [this](float duration, std::int32_t masterKills, std::int32_t clientKills, float gold,
                                 float bombCharge, std::vector<std::int32_t> masterPartsDown,
                                 std::vector<std::int32_t> clientPartsDown) {
        ResumeGame({duration, masterKills, clientKills, gold, bombCharge, std::move(masterPartsDown),
                    std::move(clientPartsDown)});
    });
}

}  // namespace keepfall::duel
