#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "duel/BombAccount.h"
#include "duel/CastlePart.h"
#include "duel/RequestBudget.h"
#include "duel/Troop.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/ObjectRef.h"
#include "platform/netscene/NetworkBehaviour.h"
#include "platform/physics/RaycastHit.h"

namespace kf {
class Prefab;
}

namespace keepfall::duel {

class BoxSelectUnits;
class GameUI;
class RefusalLog;
class Unit;

// The component of a duel castle, one per player, both on both players, each
// owned by its creator and kept across the load of the battle scene. The
// owner runs its input, gold and buttons; the master creates every unit and
// decides damage, kills and the end of the battle; the client mirrors the
// master through calls and the castle stream.
class CastleMultiplayer : public kf::ComponentOf<CastleMultiplayer>, public kf::NetworkBehaviour {
public:
    // Template values.
    std::vector<Troop> troops;
    std::vector<CastlePart> castleParts;
    const kf::Prefab* skeleton = nullptr;
    float maxGold = 1000.0f;
    float goldDelay = 5.0f;
    float goldAmount = 100.0f;
    const kf::Prefab* spawnEffect = nullptr;
    bool ownHalfOnly = true;
    bool highlightSelectedButton = true;
    glm::vec4 buttonHighlight{1, 1, 0, 1};
    float bombLoadingSpeed = 0.05f;
    float bombRange = 20.0f;
    const kf::Prefab* bombExplosion = nullptr;
    std::string clientCastle, masterClientCastle, clientUnit, masterClientUnit;
    glm::vec4 clientColor{0, 0, 1, 1}, masterClientColor{1, 0, 0, 1};
    // Each side's unit-button pictures in its colour, by type index; a type without one keeps `buttonImage`.
    std::vector<std::string> clientButtonImages, masterClientButtonImages;
    glm::vec4 loseColor{0.6f, 0.1f, 0.1f, 0.9f}, victoryColor{0.1f, 0.5f, 0.1f, 0.9f};
    kf::Key toggleSelectionMode{};
    kf::Key clearSelection{};
    const kf::Prefab* spawnCircle = nullptr;

    // Run-time state.
    bool master = false;
    kf::Ref<GameUI> gameUI;
    kf::Ref<BoxSelectUnits> boxSelection;
    float masterCastleStrengthStart = 0.0f, clientCastleStrengthStart = 0.0f;
    float masterCastleStrength = 0.0f, clientCastleStrength = 0.0f;
    float lastMasterCastleStrength = 0.0f, lastClientCastleStrength = 0.0f;
    float strengthbarSpeedMaster = 0.0f, strengthbarSpeedClient = 0.0f;
    float lastSerializeTime = 0.0f;
    int selectedUnit = 0;
    float gold = 0.0f;
    float battleDuration = 0.0f;
    std::int32_t masterKills = 0, clientKills = 0;
    float clickTime = 0.0f;
    float bombProgress = 0.0f;
    bool battleEnded = false;
    bool selectionMode = false;

    // Set-up and deploying.
    void Initialize();
    void SpawnUnit(const glm::vec3& position, bool masterClient, int selected);
    void SelectUnit(int unit);
    void AddGold();
    void TrySpawn();
    bool CanSpawn(float xPos);
    void UpdateUnitButtons();
    bool IsPointerOverUIObject() const;
    glm::vec3 MousePositionInWorld(bool groundOnly) const;
    // What the main camera's ray through the pointer meets first.
    std::optional<kf::RaycastHit> pointerHit() const;
    bool CompareTag(const std::string& tag) const;
    void GoldWarning();
    // The interface as it stands before "StartGame": the side colours, both
    // castles' strengths and this player's gold (shown on this player's own castle).
    void ShowStartValues(GameUI& ui);
    void EnemySide(int side);
    // Castle parts, kills and the end.
    void AttackCastle(kf::Object& castlePart, float damage);
    void CheckCastle(int castlePartIndex);
    float TotalStrength() const;
    void CollectCastleStrengths(bool initialization);
    void DestroyUnit(kf::Object& unit, const std::string& type, const kf::Prefab* dieEffect);
    void UnitKilled(const std::string& tag, const std::string& type);
    void KillNotification(const std::string& unitType);
    void EndBattle(bool masterWon);
    void EndBattleLocally(float duration, bool masterWon, std::int32_t masterKills, std::int32_t clientKills);
    // Bomb and orders.
    void PlaceBomb();
    void UpdateBombRange();
    void SpawnBombMaster(const glm::vec3& position);
    void SpawnBomb(const glm::vec3& spawnPosition, const std::string& targetTag);
    void ChangeSelectionMode();
    void ClearSelection();
    void CheckSelectionModeLabel();
    std::vector<Unit*> SelectedUnits() const;
    void MoveSelected(const glm::vec3& targetPosition, const std::vector<Unit*>& units);

    // Remote calls (exact names on the wire).
    void ClientSpawn(const glm::vec3& position, std::int32_t selected);
    void MoveSelectedRPC(const glm::vec3& targetPosition, const std::vector<std::int32_t>& ids);
    void BombRPC(const glm::vec3& position);
    void DestroyCastlePart(std::int32_t castlePartIndex);
    void ClientKillNotification(const std::string& type);
    void EndBattleClient(float duration, bool masterWon, std::int32_t masterKills, std::int32_t clientKills);
    void Disconnect();

    // This castle is this player's: fixed when it is made (the room may later
    // pass it to the master, its player gone for good, without making it this player's).
    bool ownedLocally() const { return ownedHere_; }
    // Tags its parts as its side's castle; again when the roles pass to the other player.
    void tagParts();
    // This castle is the master's (owned locally on the master, not on the client).
    bool mastersCastle() const { return ownedLocally() == master; }

    void awake() override;
    void update() override;
    void onDestroy() override;

    void addRemoteOperations(kf::net::RemoteOperations& ops) override;
    bool writeStream(kf::net::StreamWriter& writer) override;
    void readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) override;

    // The gold the master counts for the client's castle (on its copy of it):
    // the client's own income, less the deploys the master carried out.
    float clientGoldAccount() const { return clientGoldAccount_; }
    // The client's bomb charge as the master counts it (on its copy of the client's castle), 0 to 1.
    float clientBombCharge() const;
    // `purse` after one income tick, never above the cap.
    float afterIncome(float purse) const;

    // The refusals of this engine's duel, counted and logged once a second a kind.
    RefusalLog& refusals() const;
    // `xPos` lies on this castle's half, off the middle strip.
    bool onOwnHalf(float xPos) const;
    // The field's ground, where units are deployed.
    static constexpr const char* kGroundTag = "Battle ground";

private:
    friend class ClientRequests;

    void findParts();
    void hideRemoteCamera();
    bool removedByItsOwner() const;
    kf::Routine leaveRoomAfterRematchWindow();

    bool ownedHere_ = false;
    float clientGoldAccount_ = 0.0f;
    BombAccount clientBombs_;  // on the master's copy of the client's castle
    // The client's requests a second: a person clicks about ten times a
    // second at most, and a deploy or a move order is one click; a bomb takes
    // a press, a click and a whole charge.
    RequestBudget spawnBudget_{20.0}, moveBudget_{20.0}, bombBudget_{2.0};
};

}  // namespace keepfall::duel
