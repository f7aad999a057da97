#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Every value of the campaign battle that decides how it plays and looks,
// in one place: BattleTuning.cpp.
namespace keepfall::tuning {

// What a unit carries, which decides how its template is put together.
enum class Gear {
    Club, Sword, Spear, Axe, Bow, Crossbow, Shield, Lance, TwinAxes, Staff, Hammer,
    LightTank, HeavyTank, SiegeTank
};

struct UnitValues {
    std::string name;      // template name
    int price;             // gold (player units); 0 for enemies
    float damage;          // hit points per second
    float lives;
    float reach;           // engages enemies closer than this
    float stopping;        // agent stopping distance: the distance it hits from
    float castleReach;     // castle stopping distance
    float speed;
    int reward;            // gold paid to the player when it dies
    Gear gear;
    glm::vec4 colour;      // body
    glm::vec4 accent;      // helmet, trim, weapon
    float scale;           // overall size
    float attackCycle = 1.0f;  // seconds per attack animation loop (archers release once a loop)
    bool caster = false;
    int skeletons = 0;
    float castWait = 0.0f;
    bool risesFromGround = false;  // comes up out of the ground when made (a raised skeleton)
};

// How a castle part is drawn.
enum class PartLook { Wall, Tower, Keep, Gate };

struct CastlePartValues {
    std::string name;      // "Castle gate" for the gate
    glm::vec3 offset;      // from the castle's centre; x points toward the enemy
    glm::vec3 size;
    float lives;
    float yaw;
    PartLook look;
};

struct Battle {
    // Field.
    glm::vec2 groundSize;        // x, z
    float castleX;               // the player's castle at -castleX, the enemy's at +castleX
    std::vector<float> spawnZ;   // enemy spawn points in front of the enemy castle
    float spawnX;
    glm::vec3 cameraPosition;
    glm::vec3 cameraLookAt;
    float cameraFieldOfView;     // degrees, vertical
    float minimapSize;

    // Player forces.
    int startGold;
    float bombLoadingSpeed;
    float bombRange;
    float fadeSpeed;
    std::vector<UnitValues> playerUnits;  // button order: 0-10 soldiers, 11 on tanks
    std::vector<UnitValues> enemies;      // enemy, enemy2 ... enemy9
    UnitValues playerSkeleton, enemySkeleton;

    // Castles.
    std::vector<CastlePartValues> castle;
    glm::vec4 playerCastleColour, enemyCastleColour;   // stone
    glm::vec4 playerSideColour, enemySideColour;       // roofs and banners

    // Colours of the field.
    glm::vec4 groundColour, spawnColour;
};

const Battle& battle();

}  // namespace keepfall::tuning
