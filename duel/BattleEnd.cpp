/*
 * Ends a duel for both players. endBattle applies the outcome locally, then sends the same figures
 * to the other player and tells everyone to disconnect. endBattleLocally turns those figures into
 * this player's view of them, victory or defeat and kills against losses, and stores the result in
 * DuelShared. Before a castle is marked as ended, a look-only copy of its surviving parts is put
 * in the scene.
 */
#include "duel/BattleEnd.h"

#include <string>

#include "duel/CastleMultiplayer.h"
#include "duel/CastleWidgets.h"
#include "duel/DuelResult.h"
#include "duel/DuelShared.h"
#include "duel/DuelText.h"
#include "duel/GameUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"
#include "platform/netscene/NetworkView.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace keepfall::duel {

namespace {
using kf::net::CallTarget;
using widgets::setText;

// What is drawn of `from` and its subtree, copied onto `to`: no body, tag or behaviour.
void copyLook(const kf::Object& from, kf::Object& to) {
    if (const auto* renderer = from.get<kf::MeshRenderer>()) to.add<kf::MeshRenderer>(*renderer);
    if (const auto* model = from.get<kf::MeshModel>()) to.add<kf::MeshModel>(*model);
    // Children keep their local placement, so the subtree holds its shape under whatever transform
    // the caller gave the root.
    for (const kf::Object* child : from.transform().children()) {
        kf::Object& copy = to.createChild(child->name());
        copy.transform().setLocalPosition(child->transform().localPosition());
        copy.transform().setLocalRotation(child->transform().localRotation());
        copy.transform().setLocalScale(child->transform().localScale());
        copyLook(*child, copy);
        // A child hidden in the original stays hidden in the copy.
        copy.setActive(child->activeSelf());
    }
}
}  // namespace

void BattleEnd::endBattle(bool masterWon) const {
    CastleMultiplayer& c = castle_;
    endBattleLocally(c.battleDuration, masterWon, c.masterKills, c.clientKills);
    const auto* view = c.object().get<kf::NetworkView>();
    // With no network view, the local ending above is all that happens.
    if (!view) return;
    view->rpc("EndBattleClient", CallTarget::Others, {c.battleDuration, masterWon, c.masterKills, c.clientKills});
    // Sent after the result: disconnecting first could cut the client off before it learns who
    // won.
    view->rpc("Disconnect", CallTarget::All);
}

void BattleEnd::endBattleLocally(float duration, bool masterWon, std::int32_t masterKillCount,
                                 std::int32_t clientKillCount) const {
    const bool master = castle_.master;
    GameUI* ui = castle_.gameUI.get();
    if (!ui) ui = castle_.scene().findObjectOfType<GameUI>();
    if (ui) {
        // True when this player's side is not the winner's: for the client (master false),
        // masterWon true gives a defeat and masterWon false a victory.
        const bool lost = master != masterWon;
        if (kf::Object* panel = ui->battleResultPanel.get())
            if (auto* image = panel->get<kf::ui::Image>()) image->colour = lost ? castle_.loseColor : castle_.victoryColor;
        if (kf::Object* title = ui->battleResultTitle.get())
            if (auto* text = title->getInChildren<kf::ui::Text>()) text->text = lost ? "DEFEAT" : "VICTORY";
        setText(ui->battleResultKilledEnemies, std::to_string(master ? masterKillCount : clientKillCount));
        setText(ui->battleResultKilledAllies, std::to_string(master ? clientKillCount : masterKillCount));
        setText(ui->battleResultDuration, battleDurationText(duration));
        kf::setShown(ui->gamePanel, false);
        ui->hideWarnings();
        kf::setShown(ui->battleResultPanel, true);
    }
    // Runs even when no GameUI was found. The copy must come before the flag is set, as the flag
    // is what prevents a second one; a repeated ending still fills the panel and the result again.
    for (CastleMultiplayer* castle : castle_.scene().findObjectsOfType<CastleMultiplayer>()) {
        if (!castle->battleEnded) BattleEnd(*castle).keepCastleInSight();  // once, though both castles may end it
        castle->battleEnded = true;
    }
    DuelShared::of(castle_.engine()).result =
        DuelResult::at(castle_, duration, masterWon, masterKillCount, clientKillCount);
}

void BattleEnd::keepCastleInSight() const {
    // The castles leave with the room; a still copy of what stands of them
    // (the winner's whole castle) stays on the field behind the result, as
    // the fallen parts' ruins do.
    for (const CastlePart& part : castle_.castleParts) {
        const kf::Object* intact = part.castlePart.get();
        if (!intact || part.destroyed) continue;
        kf::Object& still = castle_.scene().create(intact->name() + " (standing)");
        // The copy is not created under the part's parent, so it takes the part's world position
        // and rotation.
        still.transform().setPosition(intact->transform().position());
        still.transform().setRotation(intact->transform().rotation());
        still.transform().setLocalScale(intact->transform().localScale());
        copyLook(*intact, still);
    }
}

}  // namespace keepfall::duel
