#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace kf {
class Animator;
class NavAgent;
class NetworkView;
class ParticleEffect;
class Prefab;
namespace ui {
class Image;
}
}  // namespace kf

namespace keepfall {
class UnitRoster;
}

namespace keepfall::duel {

class CastleMultiplayer;

// Every duel unit, each deployable type and the raised skeleton. The master
// owns it and runs its whole behaviour (targets, walking, damage, move
// orders, death, raising skeletons); the client mirrors the master's stream.
class Unit : public kf::ComponentOf<Unit>, public kf::NetworkBehaviour {
public:
    // Template values.
    float health = 100.0f;
    float damage = 10.0f;  // per second of contact
    float minAttackDistance = 10.0f;
    float castleStoppingDistance = 2.0f;
    const kf::Prefab* dieEffect = nullptr;  // networked, by its template name
    // The children below are found by name when the unit wakes: the bar's
    // image "Health fill" (three levels below its canvas), "selected object"
    // and the raiser's "Spawn effect".
    kf::ObjectRef healthBar;                // the bar's image object (kf::ui::Image)
    glm::vec4 masterClientColor{1, 0, 0, 1}, clientColor{0, 0, 1, 1};
    std::string clientCastle, masterClientCastle, clientUnit, masterClientUnit;
    std::string unitType;  // shown in kill notices
    kf::ObjectRef selectedObject;
    bool wizard = false;
    kf::ObjectRef spawnEffect;  // a kf::ParticleEffect on a child
    int skeletonCount = 0;
    float skeletonDelay = 5.0f;

    // Run-time state.
    std::string attackTag, castleAttackTag;
    float startHealth = 0.0f;
    float defaultStoppingDistance = 0.0f;
    float lastSerializeTime = 0.0f;
    glm::vec3 lastPosition{0.0f};
    float clientSpeed = 0.0f;
    kf::ObjectRef enemyCastle;  // the castle part being attacked
    kf::NavAgent* agent = nullptr;
    std::vector<kf::Animator*> anims;
    bool selected = false;
    bool local = false;  // belongs to this player
    glm::vec3 arrowForce{0.0f};
    bool master = false;
    bool archer = false;
    bool clientStarted = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 clickedPosition{0.0f};  // zero: no move order

    // Remote calls.
    void SetLocalState(bool isLocal);
    void StartSkeletonSpawner();

    void MoveToClick(const glm::vec3& target) { clickedPosition = target; }
    // On the master: tells the other player which side the unit is on (at its
    // start, and again for a player back in the battle).
    void tellSide() const;
    // On a player that has just become the master (MasterHandover): this copy
    // runs from now on, from its last streamed place and health.
    void takeCommand();
    // Reports the death to its side's castle, once.
    void Die();
    // The unit belongs to the master's side as this player sees it.
    bool masterSide() const { return local == master; }
    // The master runs this unit: it is the master's own object (the master
    // makes every unit, so a unit of anyone else's making never runs).
    bool runsHere() const;
    // The enemy unit the fight goes for: the nearest object tagged
    // `attackTag` within `minAttackDistance`, the first found on ties; null if none.
    kf::Object* findTarget();
    // The launch force of a shooter at `from` aiming at `p`, in its own axes.
    static glm::vec3 arrowForceToward(const glm::vec3& from, const glm::vec3& p);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void addRemoteOperations(kf::net::RemoteOperations& ops) override;
    bool writeStream(kf::net::StreamWriter& writer) override;
    void readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) override;

private:
    void unitLogic();
    void followStream();
    void showHealth();
    void showSelection();
    void obeyMoveOrder();
    void fight();
    void attackCastle();
    void setAttacking(bool attacking);
    void setAttackingState(bool attacking);
    void face(const glm::vec3& point);
    void applySide();
    float stoppingDistance() const;
    void sendRaisingCall();
    void setRaising(bool on);
    void playSpawnEffect(bool on);
    void raiseSkeleton();
    kf::Routine startDelay();
    kf::Routine raisingLoop();
    kf::Routine raisingSequence();
    static CastleMultiplayer* owningCastle(const kf::Object& part);

    UnitRoster* roster_ = nullptr;
    kf::NetworkView* view_ = nullptr;
    bool deathReported_ = false;
    bool orderUnderway_ = false;       // this move order has had its first frame
    bool sendingRaisingCall_ = false;  // the master's own "StartSkeletonSpawner" is being run
};

}  // namespace keepfall::duel
