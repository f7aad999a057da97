/*
 * Checks render-side state without inspecting a picture: effect timing, quality levels, texture
 * offsets and whether a renderer counts as drawn. The effect tests need an engine because its
 * frames advance the effects' time, while quality settings and materials are tested as plain
 * objects.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"

namespace kf {
namespace {

class Particles : public ::testing::Test {
protected:
    // Sets the options on a template and returns the component of a copy placed in the scene, so
    // playOnAwake is already set when the copy is made. The counter gives each template its own
    // name.
    ParticleEffect& effect(float duration, bool loop, bool playOnAwake) {
        Prefab& tpl = engine.templates().add("Effect " + std::to_string(++made));
        ParticleEffect& p = tpl.root().add<ParticleEffect>();
        p.kind = "explosion";
        p.duration = duration;
        p.loop = loop;
        p.playOnAwake = playOnAwake;
        return *engine.scene().instantiate(tpl).get<ParticleEffect>();
    }
    Engine engine;
    int made = 0;
};

TEST_F(Particles, OneShotEndsAfterItsDurationOfGameTime) {
    ParticleEffect& p = effect(1.0f, false, true);
    EXPECT_TRUE(p.isPlaying());
    // Nine frames make 0.9 s, just short of the end. The two paused frames below would pass 1.0 s
    // if they counted.
    for (int i = 0; i < 9; ++i) engine.frame(0.1);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_NEAR(p.time(), 0.9f, 1e-5f);
    engine.setTimeScale(0.0f);  // paused: the effect freezes
    engine.frame(0.1);
    engine.frame(0.1);
    EXPECT_TRUE(p.isPlaying());
    engine.setTimeScale(1.0f);
    engine.frame(0.1);
    EXPECT_FALSE(p.isPlaying());
    // Ending by itself also rewinds the effect to 0.
    EXPECT_EQ(p.time(), 0.0f);
}

TEST_F(Particles, PlayStopAndLoop) {
    ParticleEffect& dust = effect(0.5f, true, false);
    EXPECT_FALSE(dust.isPlaying());
    dust.play();
    for (int i = 0; i < 7; ++i) engine.frame(0.1);
    EXPECT_TRUE(dust.isPlaying());
    // 0.7 s in a loop of 0.5 s leaves 0.2 s.
    EXPECT_NEAR(dust.time(), 0.2f, 1e-5f);
    dust.stop();
    EXPECT_FALSE(dust.isPlaying());
    dust.play();  // from the beginning
    EXPECT_EQ(dust.time(), 0.0f);
    dust.object().setActive(false);
    EXPECT_FALSE(dust.isPlaying());
}

TEST(Quality, LevelsCopyTheirPresetAndClamp) {
    QualitySettings q;
    ASSERT_EQ(q.levelCount(), 6);
    EXPECT_EQ(q.names().front(), "Very Low");
    // Levels run from 0 to 5, so 99 becomes 5 and -4 becomes 0.
    q.setLevel(99);
    EXPECT_EQ(q.level(), 5);
    EXPECT_EQ(q.antiAliasing, 8);
    q.setLevel(-4);
    EXPECT_EQ(q.level(), 0);
    EXPECT_FALSE(q.shadows);
}

TEST(Quality, OptionsSetAfterALevelStayUntilTheNextLevelAndCheapChangesKeepAntiAliasing) {
    // Both presets hold the default options and the settings start at level 0, so a value that
    // differs from the defaults can only come from the assignments below.
    QualitySettings q({{"Plain", {}}, {"Fine", {}}}, 0);
    q.shadowDistance = 37.8f;
    q.antiAliasing = 4;
    EXPECT_FLOAT_EQ(q.shadowDistance, 37.8f);
    // With false the level replaces the shadow distance but leaves antiAliasing at 4; with true,
    // further down, antiAliasing is replaced too.
    q.setLevel(1, false);
    EXPECT_EQ(q.antiAliasing, 4);
    EXPECT_FLOAT_EQ(q.shadowDistance, QualityOptions{}.shadowDistance);
    q.setLevel(0, true);
    EXPECT_EQ(q.antiAliasing, 0);
}

TEST(MaterialOffsets, NamedOffsetsScrollIndependently) {
    MeshRenderer r;
    r.material().setTextureOffset({0.5f, 0.0f});
    r.material().setTextureOffset(Material::kBumpMap, {0.0f, 0.25f});
    EXPECT_EQ(r.material().textureOffset(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(r.material().textureOffset(Material::kBumpMap), glm::vec2(0.0f, 0.25f));
    // A name that was never set reads as zero, and a material index past the end gives null.
    EXPECT_EQ(r.material().textureOffset("_DetailTex"), glm::vec2(0.0f));
    EXPECT_EQ(r.materialAt(1), nullptr);
}

TEST(MeshRendererDrawn, OnlyWhenVisibleEnabledAndActive) {
    Engine engine;
    MeshRenderer& r = engine.scene().create("Wall").add<MeshRenderer>();
    EXPECT_TRUE(r.drawn());
    r.visible = false;
    EXPECT_FALSE(r.drawn());
    // Made visible again so that the inactive object alone explains the last result.
    r.visible = true;
    r.object().setActive(false);
    EXPECT_FALSE(r.drawn());
}

}  // namespace
}  // namespace kf
