// The side colours: every pair the settings offer stays apart under the common
// forms of colour blindness (simulated), and the one a player chooses in the
// settings holds at once for everything in the battle painted by side.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/battle/UnitParts.h"
#include "content/frontend/SidePaletteValues.h"
#include "frontend/settings/SidePaint.h"
#include "keys/StoredKeys.h"
#include "platform/console/InterfaceProbe.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "tests/frontend/FrontEndFixture.h"

namespace keepfall::test {
namespace {

// How a colour looks to a viewer: full-severity simulations of the three
// dichromacies in linear RGB (Machado, Oliveira and Fernandes, 2009).
struct Viewer {
    const char* name;
    glm::mat3 simulation;  // rows as written, so transposed into glm's columns below
};

glm::mat3 rows(glm::vec3 a, glm::vec3 b, glm::vec3 c) { return glm::transpose(glm::mat3(a, b, c)); }

const std::vector<Viewer>& viewers() {
    static const std::vector<Viewer> all = {
        {"full colour vision", glm::mat3(1.0f)},
        {"protanopia", rows({0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f},
                            {-0.003882f, -0.048116f, 1.051998f})},
        {"deuteranopia", rows({0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f},
                              {-0.011820f, 0.042940f, 0.968881f})},
        {"tritanopia", rows({1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f},
                            {0.004733f, 0.691367f, 0.303900f})},
    };
    return all;
}

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIE L*a*b* (D65) of a linear RGB colour.
glm::vec3 lab(glm::vec3 rgb) {
    const glm::vec3 xyz = glm::transpose(glm::mat3({0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f},
                                                   {0.0193f, 0.1192f, 0.9505f})) * rgb;
    const glm::vec3 white{0.95047f, 1.0f, 1.08883f};
    const auto f = [](float t) {
        constexpr float d = 6.0f / 29.0f;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0f / 29.0f;
    };
    const glm::vec3 n{f(xyz.x / white.x), f(xyz.y / white.y), f(xyz.z / white.z)};
    return {116 * n.y - 16, 500 * (n.x - n.y), 200 * (n.y - n.z)};
}

// The colour difference (CIE76) a viewer sees between two screen colours.
float seenApart(const Viewer& viewer, glm::vec4 a, glm::vec4 b) {
    const auto seen = [&](glm::vec4 c) {
        const glm::vec3 linear{toLinear(c.r), toLinear(c.g), toLinear(c.b)};
        return lab(glm::clamp(viewer.simulation * linear, 0.0f, 1.0f));
    };
    return glm::distance(seen(a), seen(b));
}

// Far more than "noticeably different" (about 2.3): two sides told apart at a
// glance on a busy field, on a small screen.
constexpr float kApartAtAGlance = 40.0f;

TEST(SideColours, EveryPaletteStaysApartUnderEachCommonColourBlindness) {
    const SidePalettes palettes = sidePaletteValues();
    ASSERT_GE(palettes.choices.size(), 3u);
    for (const SidePalette& palette : palettes.choices)
        for (const Viewer& viewer : viewers()) {
            SCOPED_TRACE(palette.name + " seen with " + viewer.name);
            EXPECT_GE(seenApart(viewer, palette.first, palette.second), kApartAtAGlance);
        }
}

// The measure bites: red against green, apart for most viewers, is one colour
// for a deuteranope, and blue against purple for all three.
TEST(SideColours, TheMeasureFindsThePairsColourBlindPlayersConfuse) {
    const glm::vec4 red{0.78f, 0.2f, 0.2f, 1}, green{0.2f, 0.63f, 0.2f, 1};
    const glm::vec4 blue{0.24f, 0.43f, 0.9f, 1}, purple{0.59f, 0.24f, 0.78f, 1};
    const struct {
        const char* viewer;
        glm::vec4 a, b;
        bool apart;
    } cases[] = {{"full colour vision", red, green, true}, {"deuteranopia", red, green, false},
                 {"protanopia", blue, purple, false},     {"deuteranopia", blue, purple, false},
                 {"tritanopia", red, green, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewer);
        for (const Viewer& viewer : viewers())
            if (std::string(viewer.name) == c.viewer) {
                EXPECT_EQ(seenApart(viewer, c.a, c.b) >= kApartAtAGlance, c.apart) << seenApart(viewer, c.a, c.b);
            }
    }
}

class SideColoursInBattle : public GameTest {
protected:
    void startBattle() {
        load("scene1");
        frames(2);
        click("Start");
        simulate(2.0);
    }
    glm::vec4 imageColour(const std::string& name) { return find(name)->get<kf::ui::Image>()->colour; }
    // Every side-painted mesh of a castle.
    std::vector<glm::vec4> castlePieces(const std::string& castle) {
        std::vector<glm::vec4> colours;
        for (kf::Object* o : engine->scene().findWithTag(SidePaint::kTag))
            if (o->transform().isDescendantOf(*find(castle)))
                if (auto* mesh = o->get<kf::MeshRenderer>()) colours.push_back(mesh->material().colour);
        return colours;
    }
    static glm::vec4 discOf(const kf::Object& unit) {
        for (const kf::MeshModel::Piece& p : unit.getInChildren<kf::MeshModel>()->pieces)
            if (p.name == UnitParts::kSideMark) return p.colour;
        return glm::vec4(0.0f);
    }
    // Everything of both sides in the palette's colours.
    void expectPainted(const SidePalette& palette) {
        EXPECT_EQ(imageColour("Player castle strength bar"), palette.first);
        EXPECT_EQ(imageColour("Enemy castle strength bar"), palette.second);
        for (const auto& [castle, colour] : {std::pair{"Player castle", palette.first}, std::pair{"Enemy castle", palette.second}}) {
            const std::vector<glm::vec4> pieces = castlePieces(castle);
            ASSERT_FALSE(pieces.empty()) << castle;
            for (const glm::vec4& c : pieces) EXPECT_EQ(c, colour) << castle;
        }
        for (kf::Object* enemy : engine->scene().findWithTag("Enemy")) EXPECT_EQ(discOf(*enemy), palette.second);
    }
};

// Chosen in the settings during a battle: the castles, the bars, the units on
// the field and the preview change at once; the choice is kept for the next battle.
TEST_F(SideColoursInBattle, TheChosenColoursHoldAtOnceForBothSidesAndInTheNextBattle) {
    const SidePalettes palettes = sidePaletteValues();
    startBattle();
    for (int s = 0; s < 60 && engine->scene().findWithTag("Enemy").empty(); ++s) simulate(1.0);
    ASSERT_FALSE(engine->scene().findWithTag("Enemy").empty());
    expectPainted(palettes.choices[0]);

    click("SettingsButton");
    click("ColoursTab");
    click("Side colours dropdown");
    // Its second option, in its own open list.
    const glm::vec2 option = *kf::interfacePoint(*find("Side colours dropdown")->findDescendant("Item 1"));
    input.next(kf::ScriptedInput::mouseMove(option));
    input.next(kf::ScriptedInput::mouseDown(option));
    frames(1);
    input.next(kf::ScriptedInput::mouseUp(option));
    frames(1);
    EXPECT_EQ(store->getInt(keys::kSideColours), 1);
    expectPainted(palettes.choices[1]);
    EXPECT_EQ(imageColour("Own side preview disc"), palettes.choices[1].first);
    EXPECT_EQ(imageColour("Other side preview bar"), palettes.choices[1].second);

    startBattle();
    expectPainted(palettes.choices[1]);
}

}  // namespace
}  // namespace keepfall::test
