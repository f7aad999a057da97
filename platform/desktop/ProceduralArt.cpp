/*
 * Paints textures and interface sprites in code, looked up by name. Two tables map each name to a
 * function that returns a finished image; they are built on first use and hold just the functions,
 * so nothing is painted until paintTexture or paintSprite finds a name and runs its entry, and
 * asking again paints again. Textures are worked out pixel by pixel, mainly from a seeded hash fed
 * through wrapping noise, so a picture comes out the same on each run. Sprites are stacked from
 * simple shapes in y-up pixel coordinates, where a later shape covers an earlier one, so the order
 * of the calls matters.
 */
#include "platform/desktop/ProceduralArt.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>

namespace kf {

namespace {

using Painter = std::function<PixelImage()>;

// Mixes a cell and a seed into a repeatable value from 0 to 1, both ends included. The products
// wrap around in unsigned arithmetic, which is well defined, where the same overflow in int would
// not be. The shifts fold high bits into low ones so that neighbouring cells look unrelated.
float hash(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

// Smooth value noise that repeats every `period` cells, so textures tile.
float noise(float x, float y, int period, int seed) {
    // Uses floor rather than a plain cast, which would turn -0.5 into cell 0 and leave a negative
    // fraction.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Wraps lattice indices into 0..period-1; adding period corrects the negative remainder C++
    // gives for a negative index. With period 8, a point at 7.5 blends cells 7 and 8, and 8 wraps
    // to 0, so the right edge meets the left.
    const auto h = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // Eases the fractions so their slope is zero at both ends, which hides the creases that linear
    // blending shows at cell borders; 0.25 becomes 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(h(x0, y0), h(x0 + 1, y0), sx), glm::mix(h(x0, y0 + 1), h(x0 + 1, y0 + 1), sx), sy);
}

// A few octaves of noise over a texture of side n, 0..1.
float fractal(int x, int y, int n, int cells, int seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < 4; ++o) {
        // Each octave doubles the cells and passes that same number as the period, so it fits the
        // side a whole number of times and still tiles: 8 cells give 8, 16, 32 and 64.
        const int c = cells << o;
        sum += amp * noise(float(x) * c / n, float(y) * c / n, c, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so dividing by their sum restores
    // the full 0..1 range.
    return sum / norm;
}

// Blends from dark to light by the fractal value at each pixel. cells must be at least 1, because
// the noise takes remainders by it.
PixelImage noiseTexture(glm::vec3 dark, glm::vec3 light, int cells, int seed, float contrast = 1.0f) {
    const int n = 128;
    PixelImage img({n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Stretches the noise about its middle before clamping: with contrast 1.6 a value of
            // 0.7 becomes 0.82, while a contrast below 1 pulls tones together.
            const float t = glm::clamp((fractal(x, y, n, cells, seed) - 0.5f) * contrast + 0.5f, 0.0f, 1.0f);
            img.set(x, y, {glm::mix(dark, light, t), 1.0f});
        }
    return img;
}

// Rows of blocks with mortar lines, every other row shifted by half a block.
PixelImage blockTexture(glm::vec3 mortar, glm::vec3 dark, glm::vec3 light, int rows, int perRow, int seed) {
    // These are integer divisions, so rows and perRow should divide 128; 4 rows of 2 give blocks
    // 32 high and 64 wide. An even number of rows keeps the half-block shift alternating where the
    // texture repeats.
    const int n = 128, h = n / rows, w = n / perRow;
    PixelImage img({n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int row = y / h;
            // The remainder makes a block that is cut by the right edge continue on the left. With
            // w = 64, in row 1, x = 127 gives 31 and x = 0 gives 32, both in column 0, so the two
            // halves share one tone.
            const int shifted = (x + (row % 2) * w / 2) % n;
            const int col = shifted / w;
            // Mortar takes the lowest two rows and the first two columns of each block's own cell,
            // so the joints need no extra space.
            const bool joint = y % h < 2 || shifted % w < 2;
            // The larger part of the tone is one value for the whole block, which sets blocks
            // apart, and the rest is grain within it. The weights add up to 1, so the blend stays
            // between dark and light.
            const float tone = 0.55f * hash(col, row, seed) + 0.45f * fractal(x, y, n, 8, seed + 7);
            img.set(x, y, {joint ? mortar : glm::mix(dark, light, tone), 1.0f});
        }
    return img;
}

PixelImage woodTexture() {
    const int n = 128;
    PixelImage img({n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A sine across x makes upright streaks about 18 pixels apart; the noise moves its
            // phase by up to 6 radians, nearly a full turn, so they waver instead of running
            // straight.
            const float grain = 0.5f + 0.5f * std::sin(float(x) * 0.35f + 6.0f * fractal(x, y, n, 4, 3));
            // One darkened column every 32 pixels splits the picture into four boards.
            const bool seam = x % 32 < 1;
            const glm::vec3 c = glm::mix(glm::vec3(0.36f, 0.23f, 0.12f), glm::vec3(0.58f, 0.40f, 0.22f), grain);
            img.set(x, y, {seam ? c * 0.6f : c, 1.0f});
        }
    return img;
}

PixelImage waterTexture() {
    const int n = 128;
    PixelImage img({n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float wave = fractal(x, y, n, 4, 11);
            // Lights a thin band where the noise passes 0.55, so crests follow its contour lines.
            // The value reaches 0 at 0.125 to either side, and cubing narrows it: noise of 0.6
            // gives 0.6 before the cube and 0.216 after.
            const float crest = std::pow(glm::clamp(1.0f - std::abs(wave - 0.55f) * 8.0f, 0.0f, 1.0f), 3.0f);
            img.set(x, y, {glm::mix(glm::vec3(0.12f, 0.32f, 0.52f), glm::vec3(0.75f, 0.88f, 0.95f), crest * 0.6f), 1.0f});
        }
    return img;
}

PixelImage particleTexture() {
    const int n = 64;
    PixelImage img({n, n});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the middle with the side scaled to -1..1, so 1 is the circle touching
            // the edges. The half pixel measures from pixel centres and keeps the disc
            // symmetrical.
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) / float(n) * 2.0f - 1.0f);
            // The corners lie beyond distance 1 and clamp to zero, so the square image never shows
            // its outline.
            const float a = glm::clamp(1.0f - d, 0.0f, 1.0f);
            // The colour is white throughout and the fade is in alpha alone, eased so that neither
            // the centre nor the rim has a visible step.
            img.set(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return img;
}

// To add a texture, add an entry here; lookup and name listing both read this table. std::less<>
// lets find take a string_view without building a std::string.
const std::map<std::string, Painter, std::less<>>& texturePainters() {
    static const std::map<std::string, Painter, std::less<>> painters = {
        {"grass", [] { return noiseTexture({0.22f, 0.42f, 0.16f}, {0.42f, 0.62f, 0.26f}, 8, 1, 1.6f); }},
        {"dirt", [] { return noiseTexture({0.36f, 0.27f, 0.18f}, {0.56f, 0.44f, 0.30f}, 8, 2, 1.4f); }},
        {"sand", [] { return noiseTexture({0.72f, 0.64f, 0.45f}, {0.86f, 0.79f, 0.60f}, 16, 3, 1.2f); }},
        {"stone", [] { return blockTexture({0.42f, 0.41f, 0.38f}, {0.56f, 0.55f, 0.52f}, {0.76f, 0.75f, 0.71f}, 4, 2, 4); }},
        {"brick", [] { return blockTexture({0.75f, 0.72f, 0.66f}, {0.50f, 0.22f, 0.16f}, {0.70f, 0.34f, 0.24f}, 8, 4, 5); }},
        {"roof", [] { return blockTexture({0.25f, 0.12f, 0.10f}, {0.48f, 0.20f, 0.16f}, {0.62f, 0.28f, 0.20f}, 8, 8, 6); }},
        {"wood", woodTexture},
        {"water", waterTexture},
        {"metal", [] { return noiseTexture({0.52f, 0.54f, 0.58f}, {0.74f, 0.76f, 0.80f}, 32, 8, 0.8f); }},
        {"cloth", [] { return noiseTexture({0.82f, 0.82f, 0.82f}, {1.0f, 1.0f, 1.0f}, 32, 9, 1.0f); }},
        {"particle", particleTexture},
    };
    return painters;
}

// ---- sprites --------------------------------------------------------------

constexpr glm::vec4 kInk{0.10f, 0.08f, 0.07f, 1.0f};
constexpr glm::vec4 kSkin{0.94f, 0.76f, 0.60f, 1.0f};
constexpr glm::vec4 kSteel{0.78f, 0.80f, 0.85f, 1.0f};
constexpr glm::vec4 kWood{0.55f, 0.36f, 0.18f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.78f, 0.20f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.45f, 0.85f, 1.0f};

// Fills the image edge to edge in white, so a tint multiplied over it comes out as the tint
// itself. The radius must stay within half the side, 32; at 30 the box is nearly a disc.
PixelImage roundedBox(float radius) {
    PixelImage img({64, 64});
    img.fillRoundedRect({0, 0}, {64, 64}, radius, glm::vec4(1.0f));
    return img;
}

// A button's face, tinted by its colour: a rounded box lit from above, a
// bright edge along its top and a dark one along its bottom.
PixelImage bevelledBox() {
    PixelImage img({64, 64});
    // The dark layer stays visible as the bottom edge, because the white box above it starts five
    // pixels higher.
    img.fillRoundedRect({0, 0}, {64, 64}, 12, glm::vec4(glm::vec3(0.62f), 1.0f));
    img.fillRoundedRect({0, 5}, {64, 64}, 12, glm::vec4(1.0f));
    // The face is inset by 4 pixels at the top, 3 at the sides and 2 at the bottom, and the white
    // left uncovered is the bright edge.
    img.fillRoundedRect({3, 7}, {61, 60}, 10, glm::vec4(glm::vec3(0.9f), 1.0f));
    return img;
}

// The picture on a unit button: a round badge with the unit's figure.
PixelImage unitBadge(glm::vec4 back, const std::function<void(PixelImage&)>& figure) {
    PixelImage img({128, 128});
    // The ink disc is 4 pixels larger in radius than the coloured one, which leaves it showing as
    // a rim.
    img.fillCircle({64, 64}, 62, kInk);
    img.fillCircle({64, 64}, 58, back);
    // A lighter disc set 10 pixels higher suggests light from above. Its top reaches y = 120,
    // still inside the coloured disc, which ends at 122.
    img.fillCircle({64, 74}, 46, glm::mix(back, glm::vec4(1.0f), 0.25f));
    // The figure comes last so that it lies over the badge, and nothing here clips it to the disc.
    figure(img);
    return img;
}

// A standing figure in a tunic, which the weapon painters arm.
void figure(PixelImage& img, glm::vec4 tunic, glm::vec4 helmet) {
    // The coordinates in arm() are chosen to fit this body, so moving the body or head means
    // moving the weapons and hats too.
    img.fillRoundedRect({48, 22}, {80, 70}, 9, tunic);
    img.fillCircle({64, 84}, 14, kSkin);
    // A helmet colour with zero alpha means a bare head. The helmet starts at y = 88, above the
    // head's centre at 84, so the face stays visible.
    if (helmet.a > 0.0f) img.fillRoundedRect({49, 88}, {79, 102}, 7, helmet);
}

enum class Gear { Club, Sword, Spear, Axe, Bow, Crossbow, Shield, Lance, TwinAxes, Staff, Hammer, Skeleton };

// Draws over a figure already in the image, so it must run after the body; the shield, for one, is
// meant to cover part of the tunic.
void arm(PixelImage& img, Gear gear) {
    switch (gear) {
        case Gear::Club:
            img.strokeLine({86, 34}, {98, 92}, 7, kWood);
            img.fillCircle({99, 94}, 9, kWood);
            break;
        case Gear::Sword:
            img.strokeLine({90, 32}, {100, 104}, 5, kSteel);
            img.strokeLine({82, 50}, {100, 48}, 5, kGold);
            img.fillRoundedRect({26, 30}, {50, 66}, 10, kWood);
            break;
        case Gear::Spear:
            img.strokeLine({92, 18}, {92, 100}, 4, kWood);
            img.fillTriangle({85, 98}, {99, 98}, {92, 118}, kSteel);
            break;
        case Gear::Axe:
        case Gear::TwinAxes:
            img.strokeLine({90, 30}, {96, 96}, 5, kWood);
            img.fillTriangle({96, 80}, {96, 104}, {114, 92}, kSteel);
            // The second axe is the first mirrored about the middle, x = 64: 90 becomes 38, 96
            // becomes 32 and 114 becomes 14.
            if (gear == Gear::TwinAxes) {
                img.strokeLine({38, 30}, {32, 96}, 5, kWood);
                img.fillTriangle({32, 80}, {32, 104}, {14, 92}, kSteel);
            }
            break;
        case Gear::Bow:
        case Gear::Crossbow:
            for (int i = 0; i < 8; ++i) {  // an arc bulging to the right
                // Eight steps of 15.5 degrees run from -62 to +62 about (62, 60). At radius 34 the
                // ends fall at about (78, 30) and (78, 90), where the string below is tied; change
                // the arc and the string must follow.
                const float a0 = glm::radians(-62.0f + 15.5f * float(i)), a1 = glm::radians(-62.0f + 15.5f * float(i + 1));
                img.strokeLine({62 + 34 * std::cos(a0), 60 + 34 * std::sin(a0)}, {62 + 34 * std::cos(a1), 60 + 34 * std::sin(a1)}, 5, kWood);
            }
            img.strokeLine({78, 30}, {78, 90}, 2, kInk);
            // The shaft's colour is the one difference between the two weapons.
            img.strokeLine({60, 60}, {108, 60}, 3, gear == Gear::Crossbow ? kSteel : kWood);
            img.fillTriangle({106, 54}, {106, 66}, {116, 60}, kSteel);
            break;
        case Gear::Shield:
            img.fillRoundedRect({30, 24}, {74, 76}, 14, kBlue);
            img.strokeLine({52, 30}, {52, 70}, 5, kGold);
            img.strokeLine({36, 52}, {68, 52}, 5, kGold);
            break;
        case Gear::Lance:
            img.strokeLine({94, 22}, {94, 104}, 5, kWood);
            img.fillTriangle({88, 100}, {100, 100}, {94, 120}, kSteel);
            img.fillTriangle({58, 102}, {70, 102}, {64, 116}, {0.85f, 0.15f, 0.15f, 1});  // plume
            break;
        case Gear::Staff:
            img.strokeLine({94, 22}, {94, 96}, 4, kWood);
            img.fillCircle({94, 100}, 9, {0.55f, 0.95f, 0.75f, 1});
            img.fillTriangle({46, 90}, {82, 90}, {66, 120}, {0.40f, 0.20f, 0.60f, 1});  // hat
            break;
        case Gear::Hammer:
            img.strokeLine({92, 30}, {92, 96}, 5, kWood);
            img.fillRoundedRect({80, 92}, {106, 108}, 3, kSteel);
            break;
        case Gear::Skeleton: break;
    }
}

// Joins body and gear in the order they must be drawn. The lambda copies its colours, and
// unitBadge runs it before returning.
PixelImage unitPicture(glm::vec4 badge, glm::vec4 tunic, glm::vec4 helmet, Gear gear) {
    return unitBadge(badge, [=](PixelImage& img) {
        figure(img, tunic, helmet);
        arm(img, gear);
    });
}

// Takes the place of figure() and has the signature unitBadge expects, so it can be passed to it
// directly.
void skeleton(PixelImage& img) {
    const glm::vec4 bone{0.92f, 0.90f, 0.82f, 1};
    img.fillCircle({64, 82}, 18, bone);
    img.fillCircle({57, 84}, 5, kInk);
    img.fillCircle({71, 84}, 5, kInk);
    img.fillRoundedRect({56, 66}, {72, 72}, 2, bone);
    // Four ribs at y = 56, 48, 40 and 32; the spine is drawn afterwards so that it crosses over
    // them.
    for (int i = 0; i < 4; ++i) img.strokeLine({48, 56.0f - float(i) * 8}, {80, 56.0f - float(i) * 8}, 4, bone);
    img.strokeLine({64, 62}, {64, 24}, 4, bone);
    // The sword is placed for the ordinary figure, and the ribs share its centre line, so it fits
    // here unchanged.
    arm(img, Gear::Sword);
}

// Tanks from the side: tracks, hull, turret and gun, sized by weight.
PixelImage tankPicture(glm::vec4 badge, glm::vec4 hull, float weight, float gun) {
    return unitBadge(badge, [=](PixelImage& img) {
        // Weight sets the hull's height and everything above follows from it: 0.8 gives 16, a hull
        // from 44 to 60, and 1.2 gives 24, a hull from 44 to 68.
        const float h = 20.0f * weight;
        img.fillRoundedRect({20, 28}, {108, 48}, 10, kInk);
        img.fillRoundedRect({24, 44}, {104, 44 + h}, 6, hull);
        // The turret starts 2 pixels below the hull's top, so no gap opens between them at any
        // weight.
        img.fillRoundedRect({44, 42 + h}, {84, 60 + h * 1.2f}, 8, hull * 1.15f);
        // The gun factor sets the barrel's length and rise, while weight sets its thickness: a gun
        // of 1.4 reaches 44.8 pixels beyond x = 80.
        img.strokeLine({80, 52 + h}, {80 + 32 * gun, 56 + h + 6 * gun}, 5 + 3 * weight, hull * 0.8f);
        // Wheels are drawn last, at x = 32 to 96 in steps of 16, so they lie over the dark track.
        for (int i = 0; i < 5; ++i) img.fillCircle({32.0f + float(i) * 16.0f, 38}, 5, kSteel);
    });
}

PixelImage iconCoin() {
    PixelImage img({64, 64});
    img.fillCircle({32, 32}, 30, {0.70f, 0.50f, 0.08f, 1});
    img.fillCircle({32, 32}, 25, kGold);
    img.strokeCircle({32, 32}, 17, 3, {0.85f, 0.62f, 0.12f, 1});
    return img;
}

PixelImage iconBomb() {
    PixelImage img({64, 64});
    img.fillCircle({28, 26}, 22, kInk);
    img.fillCircle({20, 34}, 6, {0.35f, 0.35f, 0.40f, 1});
    img.strokeLine({38, 42}, {48, 54}, 4, kWood);
    // The spark covers the end of the fuse, and a smaller, paler disc on top gives it a hot
    // centre.
    img.fillCircle({50, 56}, 6, {1.0f, 0.62f, 0.15f, 1});
    img.fillCircle({50, 56}, 3, {1.0f, 0.95f, 0.60f, 1});
    return img;
}

PixelImage iconHeart() {
    PixelImage img({64, 64});
    const glm::vec4 red{0.88f, 0.16f, 0.20f, 1};
    img.fillCircle({22, 40}, 14, red);
    img.fillCircle({42, 40}, 14, red);
    // The triangle's upper corners touch the outer sides of the two discs at y = 35, where the
    // left disc's edge is at about x = 8.9, so the outline runs on without a notch.
    img.fillTriangle({9, 35}, {55, 35}, {32, 6}, red);
    return img;
}

PixelImage iconSword() {
    PixelImage img({64, 64});
    img.strokeLine({14, 14}, {52, 52}, 6, kSteel);
    // The guard crosses the blade at a right angle near (20, 20); the hilt comes last and covers
    // the blade's lower end.
    img.strokeLine({12, 28}, {28, 12}, 6, kGold);
    img.strokeLine({8, 8}, {16, 16}, 6, kWood);
    return img;
}

PixelImage iconGem() {
    PixelImage img({64, 64});
    const glm::vec4 a{0.25f, 0.85f, 0.95f, 1}, b{0.12f, 0.55f, 0.80f, 1};
    img.fillTriangle({8, 40}, {56, 40}, {32, 6}, b);
    // Two triangles sharing the diagonal from (16, 54) to (56, 40) make up the flat-topped upper
    // part.
    img.fillTriangle({16, 54}, {48, 54}, {56, 40}, a);
    img.fillTriangle({16, 54}, {56, 40}, {8, 40}, a);
    // A narrower light triangle over the dark one leaves dark slivers at both sides, which read as
    // facets.
    img.fillTriangle({20, 40}, {44, 40}, {32, 10}, a);
    return img;
}

PixelImage iconFlag() {
    PixelImage img({64, 64});
    img.strokeLine({14, 4}, {14, 60}, 4, kWood);
    img.fillTriangle({16, 58}, {16, 30}, {56, 44}, glm::vec4(1.0f));  // tinted by the image colour
    return img;
}

PixelImage arrowDown() {
    PixelImage img({32, 32});
    // With y pointing up, the corner at y = 8 is the lowest, so the arrow points down.
    img.fillTriangle({6, 22}, {26, 22}, {16, 8}, glm::vec4(1.0f));
    return img;
}

PixelImage check() {
    PixelImage img({64, 64});
    // Both strokes share the point (26, 18), which makes the corner of the tick.
    img.strokeLine({12, 34}, {26, 18}, 9, glm::vec4(1.0f));
    img.strokeLine({26, 18}, {54, 50}, 9, glm::vec4(1.0f));
    return img;
}

PixelImage minimapFrame() {
    PixelImage img({64, 64});
    img.fillRoundedRect({0, 0}, {64, 64}, 10, {0.16f, 0.12f, 0.08f, 1});
    img.fillRoundedRect({5, 5}, {59, 59}, 6, glm::vec4(0.0f));
    // Writes the middle, 8 to 55 on both axes, as fully transparent whatever the fills left there,
    // so that what lies behind the frame shows through.
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) img.set(x, y, glm::vec4(0.0f));
    return img;
}

// An arrow pointer, its tip at the top-left corner (the hot spot).
PixelImage cursor(glm::vec4 fill) {
    PixelImage img({32, 32});
    // The whole ink shape goes down before the fill; outlining head and tail one at a time would
    // leave an ink line where they join.
    img.fillTriangle({1, 31}, {1, 9}, {19, 16}, kInk);
    img.strokeLine({8, 14}, {13, 3}, 7, kInk);
    img.fillTriangle({3, 28}, {3, 12}, {15, 17}, fill);
    img.strokeLine({9, 13}, {13.5f, 5}, 3, fill);
    return img;
}

PixelImage selectCursor() {
    PixelImage img = cursor({0.55f, 0.95f, 0.55f, 1});
    // Marks the pointer with a small ring at its lower right. The wider ink stroke goes first and
    // remains as a dark edge on both sides of the green.
    img.strokeCircle({24, 8}, 6, 3, kInk);
    img.strokeCircle({24, 8}, 6, 1.5f, {0.55f, 0.95f, 0.55f, 1});
    return img;
}

using Painters = std::map<std::string, Painter, std::less<>>;

// The same unit pictures in a side's colour ("swordsman red", "light tank
// blue"): in a duel one set of unit types serves both players, each side's
// buttons in its own colour.
void addSidePictures(Painters& painters) {
    // The suffix starts with a space because it is appended directly to the unit's name to form
    // the lookup key.
    struct Side {
        const char* suffix;
        glm::vec4 badge, cloth;
    };
    const Side sides[] = {{" red", {0.95f, 0.64f, 0.60f, 1}, {0.84f, 0.18f, 0.14f, 1}},
                          {" blue", {0.62f, 0.72f, 0.95f, 1}, {0.24f, 0.43f, 0.90f, 1}}};
    const struct {
        const char* name;
        Gear gear;
        glm::vec4 helmet;
    } soldiers[] = {{"swordsman", Gear::Sword, kSteel},   {"knight", Gear::Lance, kSteel},
                    {"spearman", Gear::Spear, kSteel},    {"archer", Gear::Bow, glm::vec4(0)},
                    {"crossbowman", Gear::Crossbow, kSteel}, {"caster", Gear::Staff, glm::vec4(0)}};
    const struct {
        const char* name;
        float weight, gun;
    } tanks[] = {{"light tank", 0.8f, 0.9f}, {"heavy tank", 1.2f, 1.0f}};
    // Adds 16 entries, eight units for each of two sides. The lambdas must capture side, s and t
    // by value: they stay in the static table long after these local arrays are gone, and
    // references would dangle.
    for (const Side& side : sides) {
        for (const auto& s : soldiers)
            painters[std::string(s.name) + side.suffix] = [side, s] { return unitPicture(side.badge, side.cloth, s.helmet, s.gear); };
        for (const auto& t : tanks)
            painters[std::string(t.name) + side.suffix] = [side, t] { return tankPicture(side.badge, side.cloth, t.weight, t.gun); };
    }
}

const Painters& spritePainters() {
    // The table is filled inside a lambda so that it can be changed while being built and is const
    // afterwards.
    static const Painters painters = [] {
        Painters p = {
        {"rounded", [] { return roundedBox(12); }},
        {"button", bevelledBox},
        {"panel", [] { return roundedBox(20); }},
        {"bar", [] { return roundedBox(30); }},
        {"circle", [] { PixelImage i({64, 64}); i.fillCircle({32, 32}, 31, glm::vec4(1)); return i; }},
        {"ring", [] { PixelImage i({64, 64}); i.strokeCircle({32, 32}, 27, 6, glm::vec4(1)); return i; }},
        {"knob", [] {
             // The dark disc shows as a 4-pixel rim round a white middle that can take a tint.
             PixelImage i({64, 64});
             i.fillCircle({32, 32}, 30, {0.15f, 0.15f, 0.15f, 1});
             i.fillCircle({32, 32}, 26, glm::vec4(1));
             return i;
         }},
        {"check", check},
        {"arrow-down", arrowDown},
        {"coin", iconCoin},
        {"bomb", iconBomb},
        {"heart", iconHeart},
        {"sword", iconSword},
        {"gem", iconGem},
        {"flag", iconFlag},
        {"minimap-frame", minimapFrame},
        // Unit buttons: "unit-" names, and the campaign's unit-type names.
        {"unit-soldier", [] { return unitPicture({0.55f, 0.70f, 0.92f, 1}, kBlue, kSteel, Gear::Sword); }},
        {"unit-archer", [] { return unitPicture({0.62f, 0.85f, 0.62f, 1}, {0.25f, 0.55f, 0.30f, 1}, glm::vec4(0), Gear::Bow); }},
        {"unit-caster", [] { return unitPicture({0.80f, 0.66f, 0.92f, 1}, {0.45f, 0.25f, 0.65f, 1}, glm::vec4(0), Gear::Staff); }},
        {"unit-skeleton", [] { return unitBadge({0.55f, 0.55f, 0.60f, 1}, skeleton); }},
        {"unit-knight", [] { return unitPicture({0.90f, 0.75f, 0.55f, 1}, kSteel, kSteel, Gear::Lance); }},
        {"unit-tank", [] { return tankPicture({0.70f, 0.78f, 0.55f, 1}, {0.35f, 0.45f, 0.28f, 1}, 1.0f, 1.0f); }},
        {"militia", [] { return unitPicture({0.85f, 0.75f, 0.60f, 1}, {0.59f, 0.47f, 0.31f, 1}, glm::vec4(0), Gear::Club); }},
        {"swordsman", [] { return unitPicture({0.55f, 0.70f, 0.92f, 1}, {0.24f, 0.43f, 0.78f, 1}, kSteel, Gear::Sword); }},
        {"spearman", [] { return unitPicture({0.60f, 0.85f, 0.72f, 1}, {0.27f, 0.59f, 0.43f, 1}, kSteel, Gear::Spear); }},
        {"axeman", [] { return unitPicture({0.85f, 0.68f, 0.55f, 1}, {0.47f, 0.27f, 0.16f, 1}, kSteel, Gear::Axe); }},
        {"archer", [] { return unitPicture({0.62f, 0.85f, 0.62f, 1}, {0.24f, 0.55f, 0.24f, 1}, glm::vec4(0), Gear::Bow); }},
        {"crossbowman", [] { return unitPicture({0.68f, 0.70f, 0.88f, 1}, {0.35f, 0.35f, 0.51f, 1}, kSteel, Gear::Crossbow); }},
        {"shield bearer", [] { return unitPicture({0.72f, 0.78f, 0.90f, 1}, {0.63f, 0.63f, 0.67f, 1}, kSteel, Gear::Shield); }},
        {"knight", [] { return unitPicture({0.90f, 0.75f, 0.55f, 1}, {0.78f, 0.78f, 0.84f, 1}, kSteel, Gear::Lance); }},
        {"berserker", [] { return unitPicture({0.92f, 0.60f, 0.50f, 1}, {0.67f, 0.24f, 0.16f, 1}, glm::vec4(0), Gear::TwinAxes); }},
        {"caster", [] { return unitPicture({0.80f, 0.66f, 0.92f, 1}, {0.43f, 0.20f, 0.67f, 1}, glm::vec4(0), Gear::Staff); }},
        {"paladin", [] { return unitPicture({0.95f, 0.88f, 0.62f, 1}, {0.92f, 0.86f, 0.59f, 1}, kGold, Gear::Hammer); }},
        {"light tank", [] { return tankPicture({0.70f, 0.80f, 0.58f, 1}, {0.35f, 0.47f, 0.27f, 1}, 0.8f, 0.9f); }},
        {"heavy tank", [] { return tankPicture({0.62f, 0.70f, 0.55f, 1}, {0.27f, 0.31f, 0.24f, 1}, 1.2f, 1.0f); }},
        {"siege tank", [] { return tankPicture({0.80f, 0.74f, 0.60f, 1}, {0.43f, 0.39f, 0.31f, 1}, 1.1f, 1.4f); }},
        {"cursor", [] { return cursor(glm::vec4(1.0f)); }},
        {"cursor-select", selectCursor},
        {"cursor select", selectCursor},
        };
        addSidePictures(p);
        return p;
    }();
    return painters;
}

template <typename Map>
std::vector<std::string> keys(const Map& m) {
    // A std::map iterates in key order, so the names come out sorted and not in the order of the
    // table.
    std::vector<std::string> out;
    for (const auto& [name, painter] : m) out.push_back(name);
    return out;
}

}  // namespace

// The match is exact, including case and spaces; an unknown name gives nullopt, so callers must
// check before using the image. Keep the result if it is needed again, as nothing is cached here.
std::optional<PixelImage> paintTexture(std::string_view name) {
    const auto& p = texturePainters();
    if (auto it = p.find(name); it != p.end()) return it->second();
    return std::nullopt;
}

std::vector<std::string> textureNames() { return keys(texturePainters()); }

// Follows the same rules as paintTexture but searches its own table, so a texture's name is not
// found here unless a sprite shares it.
std::optional<PixelImage> paintSprite(std::string_view name) {
    const auto& p = spritePainters();
    if (auto it = p.find(name); it != p.end()) return it->second();
    return std::nullopt;
}

std::vector<std::string> spriteNames() { return keys(spritePainters()); }

}  // namespace kf
