/*
 * Checks how a scene becomes batches of mesh instances and a list of lights. The tests build small
 * scenes in an Engine, run frames where animations, effects or destroyed objects need them, build
 * the list, and read back batch keys, instance matrices and colours. Without a view size
 * everything is drawn in full; the tests of distance set 1000 pixels per unit at distance 1, so a
 * thing w units wide at distance d covers 1000 * w / d pixels. One list is rebuilt within a test,
 * and a build can depend on the one before it, as the budget for attack sparks does.
 */
#include "platform/desktop/DrawList.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "TestBattlefield.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace kf {
namespace {

// Gives the full-detail mesh the tests expect for a shape. Shapes without a case of their own come
// out as a box, so a new round shape needs a case here before a test can compare against it.
MeshKind meshOfShape(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Sphere: return MeshKind::Sphere;
        case MeshRenderer::Shape::Capsule: return MeshKind::Capsule;
        case MeshRenderer::Shape::Cylinder: return MeshKind::Cylinder;
        case MeshRenderer::Shape::Cone: return MeshKind::Cone;
        default: return MeshKind::Box;
    }
}

// The test framework makes a new fixture for each test, so objects and the list's memory of
// earlier builds don't carry over from one test to another, only between steps of the same test.
class DrawListTest : public testing::Test {
protected:
    // Creates an object with one coloured renderer, at the root when no parent is given. The alpha
    // matters to the tests: 1 is opaque, a value between is transparent, and 0 is not drawn at
    // all.
    Object& box(const char* name, glm::vec4 colour = glm::vec4(1.0f), Object* parent = nullptr) {
        Object& o = engine.scene().create(name, parent);
        o.add<MeshRenderer>().material().colour = colour;
        return o;
    }
    // Builds with a default view, which has no on-screen size, so distance changes nothing. The
    // result is the fixture's own list, and the next build overwrites it.
    const DrawList& build() {
        list.build(engine.scene(), {});
        return list;
    }
    // Counts batches, not instances: each comparison adds 0 or 1, however many instances the batch
    // holds.
    std::size_t batchesOf(MeshKind kind) const {
        std::size_t n = 0;
        for (const Batch* b : list.ordered()) n += b->key.mesh == kind;
        return n;
    }
    Engine engine;
    DrawList list;
};

// The draw calls follow the looks, not the army's size.
TEST_F(DrawListTest, BatchCountDoesNotGrowWithTheNumberOfUnits) {
    std::size_t batchesFor200 = 0;
    for (int units : {200, 2000}) {
        // A unit is four objects, of which three are drawn. The scene is not emptied between the
        // passes: the first stops at 800 objects and 600 instances, the second adds to them up to
        // 8000 objects and 6000 instances.
        while (engine.scene().objectCount() < std::size_t(units) * 4)
            test::Battlefield::unit(engine, {0, 0, 0}, engine.scene().objectCount() % 2 ? test::Battlefield::kBlue : test::Battlefield::kRed);
        build();
        EXPECT_EQ(list.instanceCount(), std::size_t(units) * 3);
        if (units == 200) batchesFor200 = list.ordered().size();
    }
    EXPECT_EQ(list.ordered().size(), batchesFor200);
    EXPECT_EQ(list.ordered().size(), 3u) << "body, head and sword shapes";
}

TEST_F(DrawListTest, SkipsWhatIsNotShown) {
    Object& hiddenParent = box("hidden parent");
    box("child of hidden", glm::vec4(1.0f), &hiddenParent);
    // Switching off the parent has to hide the child too, though the child's own state is
    // untouched. Of the six boxes made here only the last may be counted.
    hiddenParent.setActive(false);
    box("invisible").get<MeshRenderer>()->visible = false;
    box("disabled").get<MeshRenderer>()->setEnabled(false);
    box("clear", {1, 1, 1, 0});
    box("shown");
    EXPECT_EQ(build().instanceCount(), 1u);
}

TEST_F(DrawListTest, PlacesInstancesAtTheirWorldTransformAndDrawsTransparentLast) {
    // The transparent box is created first, so the order checked below can't come from the order
    // of creation.
    Object& parent = box("parent", {0.2f, 0.2f, 0.2f, 0.5f});
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    Object& child = box("child", {1, 0, 0, 1}, &parent);
    // The parent's scale applies to this offset: 1 up becomes 2 up, and the child ends at (10, 2,
    // 0) in the world.
    child.transform().setLocalPosition({0, 1, 0});
    child.transform().setLocalEulerAngles({0, 90, 0});
    build();
    ASSERT_EQ(list.ordered().size(), 2u);
    EXPECT_FALSE(list.ordered()[0]->key.transparent);
    EXPECT_TRUE(list.ordered()[1]->key.transparent);
    const glm::mat4 drawn = list.ordered()[0]->instances.at(0).model, expected = child.transform().localToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(drawn[c][r], expected[c][r], 1e-5f) << c << "," << r;
    EXPECT_EQ(list.ordered()[0]->instances[0].colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(DrawListTest, EveryMaterialOfARendererIsDrawnAndTexturesSplitBatches) {
    MeshRenderer& two = *box("two").get<MeshRenderer>();
    // The renderer already has its first material, so this makes two; the same shape is then drawn
    // once for each.
    two.materials.push_back(Material{});
    two.materials.back().texture = "stone";
    two.materials.back().setTextureOffset({0.25f, 0.5f});
    build();
    EXPECT_EQ(list.instanceCount(), 2u);
    EXPECT_EQ(list.ordered().size(), 2u);
    ASSERT_EQ(list.textureNames(), std::vector<std::string>{"stone"});
    for (const Batch* b : list.ordered()) {
        // The key's texture is an index into textureNames(), so 0 is "stone" here. The offset
        // arrives in the first two params, and the last two stay 1 as only the offset was set.
        if (b->key.texture == 0) {
            EXPECT_EQ(b->instances[0].params, glm::vec4(0.25f, 0.5f, 1, 1));
        }
    }
}

TEST_F(DrawListTest, ParticleBurstsBecomeCameraFacingQuadsThatEnd) {
    Object& fx = engine.scene().create("Explosion");
    ParticleEffect& effect = fx.add<ParticleEffect>();
    effect.kind = "explosion";
    effect.duration = 1.0f;
    engine.frame(0.1);
    build();
    ASSERT_EQ(batchesOf(MeshKind::Quad), 1u);
    EXPECT_TRUE(list.ordered().back()->key.unlit);
    EXPECT_GT(list.instanceCount(), 10u);
    // With the 0.1 s already run, twelve more steps make 1.3 s, past the duration of 1 s.
    for (int i = 0; i < 12; ++i) engine.frame(0.1);
    EXPECT_EQ(build().instanceCount(), 0u) << "a burst that has run its duration is gone";
}

// The lower quality levels keep a blast's flash, fire and smoke, and leave
// out its ring and debris.
TEST_F(DrawListTest, BlastsWithoutFullEffectsLeaveOutTheirRingAndDebris) {
    Object& fx = engine.scene().create("Explosion");
    ParticleEffect& effect = fx.add<ParticleEffect>();
    effect.kind = "explosion";
    effect.duration = 1.0f;
    engine.frame(0.1);
    DrawList::View view;
    list.build(engine.scene(), view);
    const std::size_t full = list.instanceCount();
    view.fullEffects = false;
    // No frame runs between the two builds, so the burst has the same age in both and only the
    // flag can change the count.
    list.build(engine.scene(), view);
    const std::size_t reduced = list.instanceCount();
    EXPECT_GT(reduced, 20u) << "the fire and smoke stay";
    EXPECT_GE(full, reduced + 16) << "the ring's 16 and the debris go";
}

// Hit sparks follow their unit's attack, not a clock of their own: none
// while it stands or winds up, a burst as each blow lands, half as many on
// the lower quality levels.
TEST_F(DrawListTest, HitSparksFlyAsEachBlowLands) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", 1.0f);
    controller->addState("Attack", 1.0f);
    // The fighter stands in "Idle" until the bool is set, which lets the test choose when the
    // first swing begins.
    controller->addTransition("Idle", "Attack").whenTrue("Attacking");
    Object& unit = engine.scene().create("Fighter");
    Animator& animator = unit.add<Animator>();
    animator.controller = controller;
    ParticleEffect& sparks = engine.scene().create("Hit sparks", &unit).add<ParticleEffect>();
    sparks.kind = "sparks";
    // Ties the sparks to the swing of the unit they are a child of; the effect has no Animator of
    // its own.
    sparks.withAttacks = true;
    // Moves time on by hundredths of a second, then builds and counts. With 0 frames it builds
    // again at the same moment, which is how the two quality levels are compared on one burst.
    const auto drawnAfter = [&](int frames, bool full = true) {
        for (int i = 0; i < frames; ++i) engine.frame(0.01);
        DrawList::View view;
        view.fullEffects = full;
        list.build(engine.scene(), view);
        return list.instanceCount();
    };
    EXPECT_EQ(drawnAfter(60), 0u) << "standing";
    // A swing lasts 1 s, so the checks fall at 0.3 (none), 0.6 (a burst), 0.9 (none) and 1.6,
    // which is 0.6 of the second swing.
    animator.setBool("Attacking", true);
    EXPECT_EQ(drawnAfter(30), 0u) << "winding up";
    const std::size_t landing = drawnAfter(30);  // 0.6 of the swing
    EXPECT_GT(landing, 10u);
    // Whole-number division: an odd burst of 25 would leave 12.
    EXPECT_EQ(drawnAfter(0, false), landing / 2);
    EXPECT_EQ(drawnAfter(30), 0u) << "the swing's return";
    // The count must match the first blow's exactly, so a burst's size may not vary from swing to
    // swing.
    EXPECT_EQ(drawnAfter(70), landing) << "the next blow";
}

// A crowd striking together throws sparks from every few units only, so its
// thousands of blows cost about the budget's bursts.
TEST_F(DrawListTest, ACrowdStrikingAtOnceDrawsAboutTheBudgetOfSparks) {
    auto controller = std::make_shared<AnimatorController>();
    // With a single state every animator starts in it, so all the units swing in step and their
    // blows land in the same frame.
    controller->addState("Attack", 1.0f);
    constexpr int kUnits = 1000;
    for (int i = 0; i < kUnits; ++i) {
        Object& unit = engine.scene().create("Fighter");
        unit.add<Animator>().controller = controller;
        ParticleEffect& sparks = engine.scene().create("Hit sparks", &unit).add<ParticleEffect>();
        sparks.kind = "sparks";
        sparks.withAttacks = true;
    }
    for (int i = 0; i < 60; ++i) engine.frame(0.01);  // 0.6 of the swing
    list.build(engine.scene(), {});  // the first walk knows no count yet: every burst
    const std::size_t perBurst = list.instanceCount() / kUnits;
    ASSERT_GT(perBurst, 0u);
    // Every unit must throw a burst of the same size, or dividing by perBurst below would not give
    // a number of bursts.
    EXPECT_EQ(list.instanceCount(), kUnits * perBurst);
    // This has to be the same list: it thins the sparks by the count of bursts it met in the build
    // before.
    list.build(engine.scene(), {});
    const std::size_t bursts = list.instanceCount() / perBurst;
    EXPECT_LE(bursts, std::size_t(DrawList::kAttackBurstBudget));
    // Thinning by whole steps can land under the budget, so half of it is still accepted. Were the
    // budget 300, drawing every fourth of the 1000 units would give 250 bursts.
    EXPECT_GE(bursts, std::size_t(DrawList::kAttackBurstBudget) / 2);
}

// A castle part's collapse: its stones come down from its height and none
// goes under the ground; later the dust spreads at its foot.
TEST_F(DrawListTest, ACollapsesStonesFallAndItsDustSpreadsAtTheFoot) {
    Object& fx = engine.scene().create("Collapse");
    ParticleEffect& effect = fx.add<ParticleEffect>();
    effect.kind = "collapse";
    effect.duration = 1.0f;
    effect.size = 10.0f;
    // Builds the list afresh on each call and gathers the height of every instance's centre,
    // stones and dust alike. Column 3 of a model matrix is its position in the world.
    auto heights = [&] {
        std::vector<float> ys;
        for (const Batch* b : build().ordered())
            for (const MeshInstance& m : b->instances) ys.push_back(m.model[3].y);
        return ys;
    };
    engine.frame(0.3);
    const std::vector<float> early = heights();
    // Three more steps bring the collapse from 0.3 to 0.6 of its duration.
    for (int i = 0; i < 3; ++i) engine.frame(0.1);
    const std::vector<float> later = heights();
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_GT(*std::max_element(early.begin(), early.end()), 5.0f) << "stones high up the part";
    EXPECT_LT(*std::max_element(later.begin(), later.end()), *std::max_element(early.begin(), early.end()));
    for (const float y : early) EXPECT_GE(y, 0.0f);
    for (const float y : later) EXPECT_GE(y, 0.0f);
    // The limit is a quarter of the effect's size of 10, as the 5 above is half of it.
    const auto low = std::count_if(later.begin(), later.end(), [](float y) { return y < 2.5f; });
    EXPECT_GT(low, 10) << "the dust at the foot";
}

TEST_F(DrawListTest, RoundShapesFewPixelsAcrossUseCoarserMeshes) {
    struct Case {
        MeshRenderer::Shape shape;
        float distance;  // a unit across at 1000 px at distance 1
        MeshKind drawn;
    };
    // Taken together, the round shapes keep their full mesh at 33 px and more, use the coarse one
    // at 22 and 20 px, and the tiny one at 14 px and less. A change to the limits has to keep
    // these cases on their sides.
    const Case cases[] = {
        {MeshRenderer::Shape::Sphere, 10.0f, MeshKind::Sphere},           // 100 px
        {MeshRenderer::Shape::Sphere, 50.0f, MeshKind::CoarseSphere},     // 20 px
        {MeshRenderer::Shape::Sphere, 100.0f, MeshKind::TinySphere},      // 10 px
        {MeshRenderer::Shape::Capsule, 30.0f, MeshKind::Capsule},         // 33 px
        {MeshRenderer::Shape::Capsule, 200.0f, MeshKind::TinyCapsule},    // 5 px
        {MeshRenderer::Shape::Cylinder, 45.0f, MeshKind::CoarseCylinder}, // 22 px
        {MeshRenderer::Shape::Cone, 70.0f, MeshKind::TinyCone},           // 14 px
        {MeshRenderer::Shape::Box, 500.0f, MeshKind::Box},                // 2 px: a box is as coarse as it gets
    };
    DrawList::View view;
    view.pixelsPerUnitAtOne = 1000.0f;
    for (const Case& c : cases) {
        Object& o = box("shape");
        o.get<MeshRenderer>()->shape = c.shape;
        o.transform().setPosition({0, 0, c.distance});
        list.build(engine.scene(), view);
        ASSERT_EQ(list.ordered().size(), 1u);
        EXPECT_EQ(list.ordered()[0]->key.mesh, c.drawn) << "at " << c.distance;
        // The object hasn't moved; only the view's size is gone, so the full mesh must come back
        // in the same list.
        list.build(engine.scene(), {});
        EXPECT_EQ(list.ordered()[0]->key.mesh, meshOfShape(c.shape)) << "without a view size everything is drawn in full";
        engine.scene().destroy(o);
        // A destroyed object leaves the scene at the end of a frame. Without this step the next
        // case would find the old shape still there, and the check for a single batch would fail.
        engine.frame(0.01);
    }
}

// Far, untextured, opaque closed shapes are lit at their vertices; the rest at every pixel.
TEST_F(DrawListTest, FarPlainClosedShapesAreLitAtTheirVertices) {
    struct Case {
        MeshRenderer::Shape shape;
        float distance;  // a unit across at 1000 px at distance 1
        const char* texture;
        float alpha;
        bool atVertices;
    };
    // The first four cases vary shape and distance alone. Each of the last three breaks one other
    // condition at 10 px, where size by itself would allow lighting at the vertices.
    const Case cases[] = {
        {MeshRenderer::Shape::Capsule, 30.0f, "", 1.0f, false},      // 33 px: close enough for every pixel
        {MeshRenderer::Shape::Capsule, 50.0f, "", 1.0f, true},       // 20 px
        {MeshRenderer::Shape::Sphere, 200.0f, "", 1.0f, true},       // 5 px
        {MeshRenderer::Shape::Box, 100.0f, "", 1.0f, true},          // a box too, though it keeps its mesh
        {MeshRenderer::Shape::Box, 100.0f, "stone", 1.0f, false},    // its texture needs its pixels
        {MeshRenderer::Shape::Sphere, 100.0f, "", 0.5f, false},      // transparent
        {MeshRenderer::Shape::Plane, 100.0f, "", 1.0f, false},       // seen from both sides
    };
    DrawList::View view;
    view.pixelsPerUnitAtOne = 1000.0f;
    for (const Case& c : cases) {
        Object& o = box("shape");
        auto* renderer = o.get<MeshRenderer>();
        renderer->shape = c.shape;
        renderer->material().texture = c.texture;
        renderer->material().colour.a = c.alpha;
        o.transform().setPosition({0, 0, c.distance});
        list.build(engine.scene(), view);
        ASSERT_EQ(list.ordered().size(), 1u);
        EXPECT_EQ(list.ordered()[0]->key.litAtVertices, c.atVertices) << "shape " << int(c.shape) << " at " << c.distance;
        engine.scene().destroy(o);
        engine.frame(0.01);
    }
}

// Far away a unit's disc stands in for its shadow; up close it casts its own.
// So it is whatever it does: standing, walking or fighting.
TEST_F(DrawListTest, AFarUnitCastsItsBlobInsteadOfItsMeshesShadow) {
    // The empty name stands for a unit without an Animator; the other two get a controller whose
    // one state has that name.
    for (const char* state : {"", "Walk", "Attack"}) {
        SCOPED_TRACE(state);
        Object& unit = engine.scene().create("Unit");
        unit.add<BlobShadow>().radius = 0.4f;
        // The unit is drawn in both ways, a child object for the body and a model piece for the
        // head, so the switch of shadows is checked on each.
        box("Body", glm::vec4(1.0f), &unit).transform().setLocalPosition({0, 0.6f, 0});
        auto& model = unit.add<MeshModel>();
        model.add("Head", MeshRenderer::Shape::Sphere, {0, 1.2f, 0}, glm::vec3(0.3f), {1, 1, 1, 1});
        if (*state) {
            auto controller = std::make_shared<AnimatorController>();
            controller->addState(state, 1.0f);
            unit.add<Animator>().controller = controller;
        }
        engine.frame(0.01);
        DrawList::View view;
        view.pixelsPerUnitAtOne = 1000.0f;
        for (float distance : {20.0f, 40.0f}) {  // the disc 40 and 20 px across
            unit.transform().setPosition({2, 0.5f, distance});
            list.build(engine.scene(), view);
            // The disc is 0.8 across, so the change must happen somewhere between 40 px and 20 px;
            // the 30 only separates the two distances.
            const bool far = distance > 30.0f;
            std::size_t blobs = 0;
            for (const Batch* b : list.ordered()) {
                if (b->key.mesh == MeshKind::Quad) {
                    blobs += b->instances.size();
                    const MeshInstance& blob = b->instances.at(0);
                    EXPECT_TRUE(b->key.transparent && b->key.unlit && !b->key.castShadows);
                    EXPECT_EQ(blob.colour, glm::vec4(0, 0, 0, 0.35f));
                    EXPECT_NEAR(blob.model[3].x, 2.0f, 1e-5f);
                    // The unit stands at 0.5, and the disc is lifted 0.03 above that.
                    EXPECT_NEAR(blob.model[3].y, 0.53f, 1e-5f) << "just above where the unit stands";
                    // Twice the radius of 0.4, since column 0 carries the quad's full width.
                    EXPECT_NEAR(blob.model[0].x, 0.8f, 1e-5f) << "as wide as the disc";
                    // Column 2 is the direction the quad faces. Straight up and straight down are
                    // both accepted, hence the absolute value.
                    EXPECT_NEAR(std::abs(blob.model[2].y), 1.0f, 1e-5f) << "lying flat";
                } else {
                    // Either the meshes cast or the disc is drawn, never both and never neither:
                    // with both the ground would be darkened twice, with neither the unit would
                    // seem to float.
                    EXPECT_EQ(b->key.castShadows, !far) << "mesh " << int(b->key.mesh) << " at " << distance;
                }
            }
            EXPECT_EQ(blobs, far ? 1u : 0u) << "at " << distance;
        }
        engine.scene().destroy(unit);
        engine.frame(0.01);
    }
}

// Farther still the disc fades with its size and then is left out, while the
// meshes keep out of the shadow map all the way.
TEST_F(DrawListTest, AFarUnitsBlobFadesAndIsLeftOut) {
    Object& unit = engine.scene().create("Unit");
    unit.add<BlobShadow>().radius = 0.4f;
    box("Body", glm::vec4(1.0f), &unit);
    DrawList::View view;
    view.pixelsPerUnitAtOne = 1000.0f;
    const float full = 0.35f, fadeFrom = DrawList::kBlobFadeBelowPixels, dropBelow = DrawList::kBlobDropBelowPixels;
    struct Case {
        float pixels;  // the disc's width on screen
        // Between the two limits the opacity falls in a straight line: full * (pixels - dropBelow)
        // / (fadeFrom - dropBelow). Halfway gives half, and half a pixel above the lower limit
        // leaves only a trace. Below that limit no disc is drawn, which reads as 0.
        float opacity;  // 0: no disc
    } cases[] = {{fadeFrom + 2.0f, full},
                 {fadeFrom, full},
                 {(fadeFrom + dropBelow) * 0.5f, full * 0.5f},
                 {dropBelow + 0.5f, full * 0.5f / (fadeFrom - dropBelow)},
                 {dropBelow - 0.5f, 0.0f},
                 {2.0f, 0.0f}};
    for (const Case& c : cases) {
        // Solves 1000 * 0.8 / distance = pixels for the distance; 20 px, for example, needs a
        // distance of 40.
        unit.transform().setPosition({0, 0, 800.0f / c.pixels});  // the disc is 0.8 across
        list.build(engine.scene(), view);
        // Stays 0 when the list holds no quad, so a disc left out and an invisible one give the
        // same reading.
        float opacity = 0.0f;
        for (const Batch* b : list.ordered()) {
            if (b->key.mesh == MeshKind::Quad)
                opacity = b->instances.at(0).colour.a;
            else
                EXPECT_FALSE(b->key.castShadows) << "at " << c.pixels << " px";
        }
        EXPECT_NEAR(opacity, c.opacity, 1e-4f) << "at " << c.pixels << " px";
    }
}

// A far unit, whose disc casts for it, draws its plain pieces traced on cards;
// textured and transparent ones keep their meshes, and so does a far shape
// that casts its own shadow.
TEST_F(DrawListTest, AFarUnitsPlainPiecesAreTraced) {
    struct Case {
        MeshRenderer::Shape shape;
        const char* texture;
        float alpha;
        MeshKind far;  // the whole unit is about 10 px across
    };
    const Case cases[] = {
        {MeshRenderer::Shape::Box, "", 1.0f, MeshKind::TracedBox},
        {MeshRenderer::Shape::Sphere, "", 1.0f, MeshKind::TracedSphere},
        {MeshRenderer::Shape::Capsule, "", 1.0f, MeshKind::TracedCapsule},
        {MeshRenderer::Shape::Cylinder, "", 1.0f, MeshKind::TracedCylinder},
        {MeshRenderer::Shape::Cone, "", 1.0f, MeshKind::TracedCone},
        {MeshRenderer::Shape::Box, "stone", 1.0f, MeshKind::Box},
        {MeshRenderer::Shape::Sphere, "", 0.5f, MeshKind::TinySphere},
    };
    DrawList::View view;
    view.pixelsPerUnitAtOne = 1000.0f;
    for (const Case& c : cases) {
        // Each piece is tried with and without a disc, since being small is not enough: a piece is
        // traced only where the disc has taken over its shadow.
        for (const bool blob : {true, false}) {
            Object& unit = engine.scene().create("Unit");
            if (blob) unit.add<BlobShadow>().radius = 0.5f;
            Object& piece = box("Piece", glm::vec4(1, 1, 1, c.alpha), &unit);
            auto* renderer = piece.get<MeshRenderer>();
            renderer->shape = c.shape;
            renderer->material().texture = c.texture;
            // The disc is 1 unit across, twice its radius, which gives these widths directly.
            for (const float distance : {20.0f, 100.0f}) {  // the unit's disc 50 and 10 px across
                unit.transform().setPosition({0, 0, distance});
                list.build(engine.scene(), view);
                // One batch even for a unit with a disc: at 50 px its meshes still cast for
                // themselves, and at 10 px the disc is already left out.
                ASSERT_EQ(list.ordered().size(), 1u);
                const MeshKind drawn = list.ordered()[0]->key.mesh;
                SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " texture '" << c.texture << "' alpha "
                                                << c.alpha << (blob ? " with" : " without") << " a disc at " << distance);
                if (distance < 50.0f) EXPECT_EQ(drawn, meshOfShape(c.shape));
                else if (blob) EXPECT_EQ(drawn, c.far);
                else EXPECT_FALSE(isTraced(drawn));
            }
            engine.scene().destroy(unit);
            engine.frame(0.01);
        }
    }
}

TEST_F(DrawListTest, GathersLightsWithTheirCones) {
    Object& marker = engine.scene().create("Bomb range");
    marker.transform().setPosition({3, 75, 4});
    // A turn of 90 degrees about x takes the forward direction from the horizon to straight down,
    // the (0, -1, 0) expected below.
    marker.transform().setEulerAngles({90, 0, 0});  // shining down
    Light& spot = marker.add<Light>();
    spot.type = Light::Type::Spot;
    spot.spotAngle = 60.0f;
    spot.intensity = 2.0f;
    build();
    ASSERT_EQ(list.lights().size(), 1u);
    const LightInstance& l = list.lights()[0];
    EXPECT_EQ(l.type, LightInstance::Type::Spot);
    EXPECT_NEAR(l.direction.y, -1.0f, 1e-5f);
    // The light's angle spans the whole cone, so 60 degrees gives a half angle of 30 and a cosine
    // of about 0.866.
    EXPECT_NEAR(l.cosHalfAngle, std::cos(glm::radians(30.0f)), 1e-5f);
    // The intensity is already multiplied into the colour: white at intensity 2 arrives as 2 in
    // each channel.
    EXPECT_EQ(l.colour, glm::vec3(2.0f));
}

TEST_F(DrawListTest, AWalkingUnitBobsAboveWhereItStands) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Walk", 1.0f);
    Object& unit = test::Battlefield::unit(engine, {0, 0, 0}, test::Battlefield::kBlue);
    unit.add<Animator>().controller = controller;
    // Read before any frame has run, as the height to compare the drawn body with.
    const float standing = unit.transform().findChild("Body")->transform().position().y;
    for (int i = 0; i < 25; ++i) engine.frame(0.01);  // a quarter cycle: the top of a step
    build();
    float body = 0.0f;
    for (const Batch* b : list.ordered())
        if (b->key.mesh == MeshKind::Capsule) body = b->instances[0].model[3].y;
    EXPECT_GT(body, standing + 0.05f);
}

// A model's pieces are drawn where child objects with the same placement
// would be, and posed by their names as such children are.
TEST_F(DrawListTest, ModelPiecesLandWhereTheirChildObjectsWouldAndSwingByName) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Attack", 1.0f);
    // Moves, turns and scales both objects alike, so that any difference between the two matrices
    // comes from how the pieces are drawn.
    auto place = [](Object& o) {
        o.transform().setPosition({3, 0, -2});
        o.transform().setLocalEulerAngles({0, 30, 0});
        o.transform().setLocalScale(glm::vec3(1.5f));
    };
    const glm::vec3 at{0.4f, 1.0f, 0.3f}, size{0.1f, 0.8f, 0.1f}, turn{20, 0, 0};

    Object& built = engine.scene().create("built");
    place(built);
    built.add<Animator>().controller = controller;
    Object& sword = box("Sword", {1, 0, 0, 1}, &built);
    sword.transform().setLocalPosition(at);
    sword.transform().setLocalScale(size);
    sword.transform().setLocalEulerAngles(turn);
    sword.get<MeshRenderer>()->shape = MeshRenderer::Shape::Cylinder;
    for (int i = 0; i < 30; ++i) engine.frame(0.01);  // into the swing
    build();
    ASSERT_EQ(list.instanceCount(), 1u);
    // Copied out of the list, because the next build replaces its batches.
    const glm::mat4 expected = list.ordered()[0]->instances[0].model;

    // Hides the first object, so the single instance counted below is the model's piece.
    built.setActive(false);
    Object& model = engine.scene().create("model");
    place(model);
    model.add<Animator>().controller = controller;
    // The piece gets the same position, size and turn as the child did, but its turn is passed as
    // a quaternion, so the angles are converted first.
    model.add<MeshModel>().add("Sword", MeshRenderer::Shape::Cylinder, at, size, {1, 0, 0, 1}, eulerToQuat(turn));
    // This Animator is new and starts its swing from the beginning; the same 30 frames bring it to
    // the pose the first had when its matrix was taken.
    for (int i = 0; i < 30; ++i) engine.frame(0.01);
    build();
    ASSERT_EQ(list.instanceCount(), 1u);
    const MeshInstance& drawn = list.ordered()[0]->instances[0];
    EXPECT_EQ(list.ordered()[0]->key.mesh, MeshKind::Cylinder);
    EXPECT_EQ(drawn.colour, glm::vec4(1, 0, 0, 1));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(drawn.model[c][r], expected[c][r], 1e-4f) << c << "," << r;
}

// A flat piece (a unit's team disc) casts no shadow while the rest of its model does.
TEST_F(DrawListTest, AModelPieceCanCastNoShadow) {
    Object& o = engine.scene().create("Unit");
    auto& model = o.add<MeshModel>();
    model.add("Torso", MeshRenderer::Shape::Capsule, {0, 0.6f, 0}, glm::vec3(0.6f), {0, 0, 1, 1});
    // The call hands back the piece it added, so the flag is set on this piece alone.
    model.add("Team mark", MeshRenderer::Shape::Cylinder, {0, 0.01f, 0}, {1, 0.01f, 1}, {0, 0, 1, 1}).castShadows = false;
    engine.frame(0.01);
    build();
    ASSERT_EQ(list.ordered().size(), 2u);
    // The pieces share a colour but differ in mesh, so each batch holds one of them and the mesh
    // tells which it is.
    for (const Batch* b : list.ordered()) EXPECT_EQ(b->key.castShadows, b->key.mesh != MeshKind::Cylinder);
    // The model's own flag overrules its pieces: the torso never had its flag cleared, yet it must
    // stop casting too.
    model.castShadows = false;
    build();
    for (const Batch* b : list.ordered()) EXPECT_FALSE(b->key.castShadows);
}

}  // namespace
}  // namespace kf
