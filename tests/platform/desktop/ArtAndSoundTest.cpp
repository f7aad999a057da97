// The pictures and sounds the desktop makes at start-up instead of loading files.
#include <string_view>

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/desktop/AnimationPose.h"
#include "platform/desktop/ClipSynth.h"
#include "platform/desktop/ProceduralArt.h"
#include "platform/desktop/ShelfPacker.h"

namespace kf {
namespace {

TEST(ProceduralArt, EveryListedPictureIsPaintedAndNotEmpty) {
    for (const std::string& name : spriteNames()) {
        const auto img = paintSprite(name);
        ASSERT_TRUE(img) << name;
        int inked = 0;
        // The walk starts at index 3 and steps by 4, so it reads each pixel's alpha byte; a pixel
        // counts as inked once its alpha is above 0.
        for (std::size_t i = 3; i < img->rgba.size(); i += 4) inked += img->rgba[i] > 0;
        // At least about one pixel in fifty must be inked: a 64 by 64 picture has 16384 bytes, so
        // 4096 pixels, and needs more than 81.
        EXPECT_GT(inked, int(img->rgba.size() / 4 / 50)) << name;
    }
    for (const std::string& name : textureNames()) EXPECT_TRUE(paintTexture(name)) << name;
    EXPECT_FALSE(paintSprite("no such sprite"));
}

TEST(ProceduralArt, TexturesTileWithoutASeam) {
    for (const char* name : {"grass", "dirt", "stone", "water"}) {
        const PixelImage t = *paintTexture(name);
        // Opposite edges differ no more than neighbouring columns inside do.
        float edge = 0, inside = 0;
        for (int y = 0; y < t.size.y; ++y) {
            edge += glm::distance(t.at(0, y), t.at(t.size.x - 1, y));
            inside += glm::distance(t.at(t.size.x / 2, y), t.at(t.size.x / 2 - 1, y));
        }
        // Both sums run over the same rows, so they compare directly. The added 1.0 lets a nearly
        // flat texture pass, where the inside sum is close to zero; with an inside sum of 4 the
        // edge sum must stay under 11.
        EXPECT_LT(edge, inside * 2.5f + 1.0f) << name;
    }
}

TEST(ShelfPacker, PlacesRectanglesApartInsideTheSquareUntilFull) {
    ShelfPacker p(64);
    std::vector<std::pair<glm::ivec2, glm::ivec2>> placed;
    const glm::ivec2 sizes[] = {{10, 12}, {20, 12}, {30, 8}, {5, 30}, {12, 12}, {40, 10}, {8, 8}};
    // One round asks for 1358 units of area and the square holds 4096, so four rounds cannot all
    // fit. Some calls must come back empty, and smaller rectangles may still be placed after a
    // larger one was refused.
    for (int round = 0; round < 4; ++round)
        for (glm::ivec2 s : sizes)
            if (auto at = p.place(s)) placed.push_back({*at, s});
    ASSERT_GT(placed.size(), 8u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto [a, as] = placed[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + as.x <= 64 && a.y + as.y <= 64);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const auto [b, bs] = placed[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis; sharing an edge is allowed.
            const bool apart = a.x + as.x <= b.x || b.x + bs.x <= a.x || a.y + as.y <= b.y || b.y + bs.y <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    EXPECT_FALSE(p.place({64, 64})) << "too big with its gap";
}

TEST(ClipSynth, EveryKindOfSoundIsAudibleAndInRange) {
    // The sound of a name without one of its own is the yardstick: a listed name that fell through
    // to it would compare equal below.
    const std::vector<float> blip = synthesizeClip("anything else", 22050);
    for (const char* name : {"tap", "sword", "arrow", "explosion", "cannon", "footsteps", "engine", "music", "gold",
                             "victory", "defeat", "deploy thud", "bones rising", "rubble", "anything else"}) {
        const std::vector<float> s = synthesizeClip(name, 22050);
        ASSERT_FALSE(s.empty()) << name;
        if (std::string_view(name) != "anything else") {
            EXPECT_NE(s, blip) << name << " has a sound of its own";
        }
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    // The samples are compared exactly, so noise in a clip has to come from a repeatable sequence.
    EXPECT_EQ(synthesizeClip("Sword", 22050), synthesizeClip("sword", 22050)) << "the same every run, any case";
}

TEST(ClipSynth, FillsOnlyTheClipsTheGameLeftSilent) {
    Engine engine;
    auto library = std::make_shared<ClipLibrary>();
    engine.provide(library);
    // The pointer is taken before the fill, so the clip has to be filled in place; a new clip put
    // into the library would leave this holder silent.
    const AudioClipPtr asked = library->get("sword");          // a placeholder held by a template
    library->define("music", std::vector<float>(100, 0.5f), 8000);  // the game's own tune
    ClipSynthesizer().fill(engine);
    EXPECT_FALSE(asked->samples.empty()) << "the holder hears the sound";
    EXPECT_EQ(asked->sampleRate, ClipSynthesizer::kSampleRate);
    // The length is in seconds, samples over rate, and has to be set together with the samples.
    EXPECT_NEAR(asked->length, double(asked->samples.size()) / ClipSynthesizer::kSampleRate, 1e-9);
    EXPECT_EQ(library->find("music")->samples.size(), 100u);
}

TEST(AnimationPose, StateNamesChooseTheMovement) {
    const std::pair<const char*, PoseKind> table[] = {
        {"Walk", PoseKind::Walk},     {"run", PoseKind::Walk},     {"Attack", PoseKind::Attack},
        {"Shoot", PoseKind::Attack},  {"Spawn", PoseKind::Cast},   {"Raise", PoseKind::Cast},
        {"Rise", PoseKind::Rise},
        {"Death", PoseKind::Fall},    {"Idle", PoseKind::Stand},   {"", PoseKind::Stand}};
    for (auto [name, kind] : table) EXPECT_EQ(poseKindOf(name), kind) << name;
}

TEST(AnimationPose, RisingStartsBelowTheGroundAndEndsStanding) {
    // Column 3 of the matrix is the translation, so its y is how far the whole figure is raised or
    // sunk.
    EXPECT_LT(rootPose(PoseKind::Rise, 0.0f)[3].y, -1.0f);
    EXPECT_NEAR(rootPose(PoseKind::Rise, 1.0f)[3].y, 0.0f, 1e-6f);
    EXPECT_EQ(rootPose(PoseKind::Stand, 0.3f), glm::mat4(1.0f));
    for (float t = 0.0f; t < 2.0f; t += 0.05f) EXPECT_GE(rootPose(PoseKind::Walk, t)[3].y, 0.0f) << "never sinks into the ground";
}

TEST(AnimationPose, WalkingStepsKeepPaceWithTheWayCovered) {
    const glm::vec3 velocity{0, 0, 3};
    // The phase grows with the distance covered along the velocity: z from 2 to 3.2 is one stride
    // of 1.2 and adds 1. It is not wrapped to 0..1, or the difference would be 0. A zero velocity
    // gives no direction to measure along, hence phase 0 below.
    const float start = walkPhase({5, 0, 2}, velocity);
    EXPECT_NEAR(walkPhase({5, 0, 2 + 1.2f}, velocity) - start, 1.0f, 1e-5f) << "one stride, one cycle";
    EXPECT_NEAR(walkPhase({9, 0, 2}, velocity), start, 1e-5f) << "sideways is no progress";
    EXPECT_EQ(walkPhase({5, 0, 2}, glm::vec3(0)), 0.0f);
}

TEST(AnimationPose, ACasterHoversWithItsStaffRaised) {
    EXPECT_GT(rootPose(PoseKind::Cast, 0.3f)[3].y, 0.05f);
    const glm::mat4 staff = partPose(PoseKind::Cast, 0.0f, "Staff");
    // Column 1 is where the part's own up axis points; an upright staff would have z 0 here.
    EXPECT_GT(staff[1].z, 0.4f) << "its top held out to the front";
}

TEST(AnimationPose, OnlyWeaponsSwingInAnAttack) {
    const glm::mat4 I(1.0f);
    EXPECT_NE(partPose(PoseKind::Attack, 0.45f, "Sword"), I);
    EXPECT_NE(partPose(PoseKind::Attack, 0.45f, "Right arm"), I);
    EXPECT_EQ(partPose(PoseKind::Attack, 0.45f, "Head"), I);
    EXPECT_EQ(partPose(PoseKind::Stand, 0.45f, "Sword"), I);
    // A zero in this place means the arrow's x axis has been scaled away.
    EXPECT_EQ(partPose(PoseKind::Attack, 0.9f, "Arrow")[0][0], 0.0f) << "loosed: hidden while it flies";
}

}  // namespace
}  // namespace kf
