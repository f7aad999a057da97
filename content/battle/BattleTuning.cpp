#include "content/battle/BattleTuning.h"

namespace keepfall::tuning {

namespace {
constexpr glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Player units: cheap militia to hold the line, specialists to break it, tanks
// late. Reach 12 lets a unit notice enemies before they reach the castle;
// archers stop far back and hit from there. Each type bought with gems gives
// more fight for its gold than the free ones (damage times lives over the
// price squared), so the shop matters; the militia alone holds the first
// levels. The curve these values make is measured by scripts/balance
// (docs/difficulty.md): re-run it after changing any of them.
//            name           price dmg  lives reach stop castle speed reward gear             body            accent          scale cycle caster skel wait
Battle make() {
    Battle b;
    b.groundSize = {130.0f, 64.0f};
    b.castleX = 52.0f;
    b.spawnX = 43.5f;
    b.spawnZ = {0.0f, -14.0f, 14.0f, -24.0f};
    // The whole field in view between the top and bottom bars of the interface.
    b.cameraPosition = {0.0f, 83.4f, -92.6f};
    b.cameraLookAt = {0.0f, 0.0f, -12.0f};
    b.cameraFieldOfView = 40.0f;
    b.minimapSize = 34.0f;  // the whole field on the minimap

    b.startGold = 500;
    b.bombLoadingSpeed = 1.0f / 35.0f;  // a full charge every 35 s
    b.bombRange = 18.0f;                // 9 units around the blast
    b.fadeSpeed = 2.0f;

    b.playerUnits = {
        {"militia",       100, 17, 150, 12, 1.6f, 3.0f, 3.6f,  0, Gear::Club,     rgb(150, 120,  80), rgb(110,  80,  50), 0.95f},
        {"swordsman",     150, 21, 180, 12, 1.6f, 3.0f, 3.6f,  0, Gear::Sword,    rgb( 60, 110, 200), rgb(200, 200, 210), 1.0f},
        {"spearman",      170, 26, 225, 13, 2.0f, 3.4f, 3.6f,  0, Gear::Spear,    rgb( 70, 150, 110), rgb(190, 170, 120), 1.0f},
        {"axeman",        200, 39, 225, 12, 1.6f, 3.0f, 3.4f,  0, Gear::Axe,      rgb(120,  70,  40), rgb(170, 170, 170), 1.05f},
        {"archer",        180, 18, 150, 16, 12.0f, 12.0f, 3.8f, 0, Gear::Bow,     rgb( 60, 140,  60), rgb(120,  80,  40), 0.95f, 1.2f},
        {"crossbowman",   240, 32, 220, 18, 14.0f, 14.0f, 3.4f, 0, Gear::Crossbow, rgb( 90,  90, 130), rgb( 90,  60,  30), 1.0f, 1.6f},
        {"shield bearer", 220, 19, 600, 12, 1.6f, 3.0f, 3.0f,  0, Gear::Shield,   rgb(160, 160, 170), rgb( 40,  80, 160), 1.1f},
        {"knight",        320, 56, 525, 13, 1.8f, 3.2f, 4.6f,  0, Gear::Lance,    rgb(200, 200, 215), rgb(200,  40,  40), 1.15f},
        {"berserker",     280, 72, 295, 14, 1.6f, 3.0f, 4.8f,  0, Gear::TwinAxes, rgb(170,  60,  40), rgb( 60,  40,  30), 1.1f},
        {"caster",        350, 12, 180, 12, 8.0f, 8.0f, 3.2f,  0, Gear::Staff,    rgb(110,  50, 170), rgb(230, 200,  60), 1.0f, 1.0f, true, 3, 6.0f},
        {"paladin",       420, 70, 880, 13, 1.8f, 3.2f, 3.6f,  0, Gear::Hammer,   rgb(235, 220, 150), rgb(250, 250, 250), 1.2f},
        {"light tank",    500, 50, 760, 20, 10.0f, 10.0f, 5.0f, 0, Gear::LightTank, rgb( 90, 120,  70), rgb( 60,  80,  50), 1.0f},
        {"heavy tank",    750, 75, 1250, 20, 10.0f, 10.0f, 3.2f, 0, Gear::HeavyTank, rgb( 70,  80,  60), rgb( 40,  45,  35), 1.25f},
        {"siege tank",    900, 160, 1000, 16, 14.0f, 16.0f, 2.6f, 0, Gear::SiegeTank, rgb(110, 100,  80), rgb( 60,  55,  45), 1.3f},
    };
    b.playerSkeleton = {"player skeleton", 0, 12, 90, 12, 1.6f, 3.0f, 3.4f, 0, Gear::Sword, rgb(235, 235, 220), rgb(80, 140, 220), 0.9f};
    b.playerSkeleton.risesFromGround = true;

    // Enemies: enemy to enemy6 make up every wave group; 7 to 9 join from
    // levels 5, 10 and 15. Their reward is the player's bounty.
    b.enemies = {
        {"enemy",  0,  6,  42, 12, 1.6f, 3.0f, 3.4f, 15, Gear::Club,     rgb(120,  40,  40), rgb( 60,  20,  20), 0.95f},
        {"enemy2", 0,  6,  48, 12, 1.6f, 3.0f, 3.4f, 15, Gear::Sword,    rgb(140,  30,  30), rgb( 40,  40,  40), 1.0f},
        {"enemy3", 0,  6,  42, 13, 2.0f, 3.4f, 3.4f, 15, Gear::Spear,    rgb(110,  50,  30), rgb( 40,  30,  20), 1.0f},
        {"enemy4", 0,  5,  30, 15, 11.0f, 11.0f, 3.6f, 20, Gear::Bow,   rgb( 90,  30,  50), rgb( 50,  30,  20), 0.95f, 1.3f},
        {"enemy5", 0,  8,  54, 12, 1.6f, 3.0f, 3.2f, 20, Gear::Axe,      rgb( 80,  20,  20), rgb(120, 120, 120), 1.05f},
        {"enemy6", 0,  4,  90, 12, 1.6f, 3.0f, 2.8f, 20, Gear::Shield,   rgb( 70,  60,  60), rgb(140,  30,  30), 1.1f},
        {"enemy7", 0, 10, 100, 13, 1.8f, 3.2f, 4.2f, 40, Gear::Lance,    rgb( 40,  40,  40), rgb(180,  20,  20), 1.15f},
        {"enemy8", 0,  4,  60, 12, 8.0f, 8.0f, 3.0f, 40, Gear::Staff,    rgb( 50,  20,  60), rgb(200,  60,  60), 1.0f, 1.0f, true, 2, 8.0f},
        {"enemy9", 0, 11, 180, 18, 10.0f, 10.0f, 2.8f, 60, Gear::HeavyTank, rgb( 60,  30,  30), rgb( 30,  20,  20), 1.2f},
    };
    b.enemySkeleton = {"enemy skeleton", 0, 7, 45, 12, 1.6f, 3.0f, 3.4f, 5, Gear::Sword, rgb(200, 200, 190), rgb(150, 30, 30), 0.9f};
    b.enemySkeleton.risesFromGround = true;

    // Seven parts per castle; offsets face the enemy along +x.
    b.castle = {
        {"Castle gate",    { 4.0f, 0.0f,   0.0f}, {2.0f, 6.0f, 6.0f}, 600.0f, 0.0f, PartLook::Gate},
        {"Left wall",      { 4.0f, 0.0f,  -8.0f}, {2.0f, 5.0f, 10.0f}, 500.0f, 0.0f, PartLook::Wall},
        {"Right wall",     { 4.0f, 0.0f,   8.0f}, {2.0f, 5.0f, 10.0f}, 500.0f, 0.0f, PartLook::Wall},
        {"Left tower",     { 4.0f, 0.0f, -15.0f}, {4.0f, 10.0f, 4.0f}, 550.0f, 45.0f, PartLook::Tower},
        {"Right tower",    { 4.0f, 0.0f,  15.0f}, {4.0f, 10.0f, 4.0f}, 550.0f, 45.0f, PartLook::Tower},
        {"Keep",           {-3.0f, 0.0f,   0.0f}, {6.0f, 12.0f, 6.0f}, 800.0f, 0.0f, PartLook::Keep},
        {"Back wall",      {-8.0f, 0.0f,   0.0f}, {2.0f, 5.0f, 24.0f}, 400.0f, 0.0f, PartLook::Wall},
    };
    // Colours multiply the stone and grass textures: blue-grey stone with blue
    // roofs for the player, red-brown stone with red roofs for the enemy.
    b.playerCastleColour = rgb(185, 205, 255);
    b.enemyCastleColour = rgb(255, 170, 150);
    b.playerSideColour = rgb(60, 110, 230);
    b.enemySideColour = rgb(215, 45, 35);
    b.groundColour = rgb(235, 245, 225);
    b.spawnColour = rgb(230, 190, 170);
    return b;
}
}  // namespace

const Battle& battle() {
    static const Battle b = make();
    return b;
}

}  // namespace keepfall::tuning
