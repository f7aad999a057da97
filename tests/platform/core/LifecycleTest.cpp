// Hook order, creation of scene objects and copies, and deferred destruction.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "tests/support/EngineFixture.h"

namespace kf {
namespace {

// One list for the whole file, written by recorders and systems alike. Tests run one after another
// in the same process, so the fixtures clear it in SetUp or old entries would leak into the next
// comparison.
std::vector<std::string> journal;

// Each hook appends the id and the hook's name, which turns the order of calls across objects and
// phases into one list that a test can compare.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(std::string id = "") : id(std::move(id)) {}
    // Scenes whose journal is compared create an object called "last". If a hook ran during the
    // build, before that object existed, the entry would read "a.awake(last missing)" and the
    // comparison would fail.
    void awake() override {
        // Every object of the scene exists by the time any creation hook runs.
        journal.push_back(id + ".awake" + (scene().find("last") ? "" : "(last missing)"));
    }
    void start() override { journal.push_back(id + ".start"); }
    void update() override { journal.push_back(id + ".update"); }
    void lateUpdate() override { journal.push_back(id + ".late"); }
    void onOverlay(Overlay&) override { journal.push_back(id + ".overlay"); }
    void onDestroy() override { journal.push_back(id + ".destroy"); }
    std::string id;
};

class LifecycleTest : public test::EngineFixture {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(LifecycleTest, SceneObjectsWakeAfterTheWholeBuildThenStartBeforeTheirFirstFrame) {
    addScene("s", [](Engine& e) {
        // "a" is created ahead of "last", so its awake entry is the one that proves the hooks wait
        // for the end of the build.
        e.scene().create("a").add<Recorder>("a");
        e.scene().create("last").add<Recorder>("b");
    });
    load("s");
    // Loading runs awake and nothing else; start waits for a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake"}));
    journal.clear();
    frames(2);
    // Each phase goes through all objects before the next phase begins, so no object is updated
    // before every start has run. The second frame repeats the phases without the starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late",
                                                 "a.overlay", "b.overlay", "a.update", "b.update", "a.late",
                                                 "b.late", "a.overlay", "b.overlay"}));
}

TEST_F(LifecycleTest, HiddenObjectWakesWhenFirstShownAndGetsNoFramesWhileHidden) {
    Object* panel = nullptr;
    addScene("s", [&](Engine& e) {
        e.scene().create("last");
        panel = &e.scene().create("panel");
        panel->add<Recorder>("p");
        // Hidden while the build is still going on, so the awake hook, which waits for the end of
        // the build, is skipped for it.
        panel->setActive(false);
    });
    load("s");
    frames(2);
    EXPECT_TRUE(journal.empty());
    // Awake runs inside this call, before it returns, as the journal shows with no frame in
    // between. Start still waits for the next frame.
    panel->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake"}));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake", "p.start", "p.update", "p.late", "p.overlay"}));
}

TEST_F(LifecycleTest, DestroyedObjectStaysUntilTheFrameEndsThenReadsAbsentEverywhere) {
    Object* parent = nullptr;
    addScene("s", [&](Engine& e) {
        e.scene().create("last");
        parent = &e.scene().create("unit");
        parent->setTag("Enemy");
        parent->add<Recorder>("u");
        e.scene().create("child", parent).add<Recorder>("c");
    });
    load("s");
    frames(1);
    // Three kinds of handle are taken while everything lives: to the object, to its child and to a
    // component. All must read absent later, though only the parent is destroyed by name.
    ObjectRef parentRef = parent;
    ObjectRef childRef = parent->findChild("child");
    Ref<Recorder> recorder = parent->get<Recorder>();
    journal.clear();

    // This only marks the object. Code later in the same frame may still hold and use it, so
    // handles and tag counts have to keep answering.
    scene().destroy(*parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    EXPECT_EQ(scene().countWithTag("Enemy"), 1u);
    // Carries out the pending destruction by hand, without running a frame that would add update
    // entries to the journal.
    scene().flushDestroyed();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorder);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(scene().countWithTag("Enemy"), 0u);
    // The parent hears of its destruction before its child does, and each of them once.
    EXPECT_EQ(journal, (std::vector<std::string>{"u.destroy", "c.destroy"}));

    // A new object reusing the slot is not the old one.
    Object& fresh = scene().create("fresh");
    // A handle carries a generation next to its slot index, so a new object in the same slot does
    // not bring the old handle back to life.
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(ObjectRef(&fresh));
}

TEST_F(LifecycleTest, DelayedDestructionWaitsOnTheScaledClock) {
    Object* o = nullptr;
    addScene("s", [&](Engine& e) { o = &e.scene().create("effect"); });
    load("s");
    ObjectRef ref = o;
    // The delay is one second of game time, not of frames or real time.
    scene().destroy(*o, 1.0f);
    engine.setTimeScale(0.0f);
    // With the scale at 0 these 120 frames add nothing to the delay, although they would be more
    // than enough at normal speed.
    frames(120);
    EXPECT_TRUE(ref);
    engine.setTimeScale(1.0f);
    // 0.98 s leaves the object alive and the next 0.02 s completes the second, which pins the
    // moment down to one step.
    simulate(0.98);
    EXPECT_TRUE(ref);
    simulate(0.02);
    EXPECT_FALSE(ref);
}

// Holds the three kinds of field a copy must treat differently: plain state that is copied, a
// pointer to a template that stays shared, and a handle that each copy finds for itself.
struct Unit : ComponentOf<Unit> {
    int lives = 10;
    const Prefab* spawns = nullptr;
    ObjectRef bar;
    // Looked up on waking, so it runs in the copy and finds the copy's own child. A handle carried
    // over from the template would point at the wrong object.
    void awake() override { bar = object().findChild("bar"); }
};

TEST_F(LifecycleTest, CopiesOfATemplateAreDeepWithTheirOwnStateAndSharedTemplateFields) {
    // This reference is used after the second template is added, so adding one must not move those
    // already there.
    Prefab& arrow = engine.templates().add("arrow");
    Prefab& unit = engine.templates().add("unit");
    unit.root().setTag("Knight");
    Unit& proto = unit.root().add<Unit>();
    proto.spawns = &arrow;
    unit.root().createChild("bar").transform().setLocalPosition({0, 2, 0});
    addScene("s", [](Engine&) {});
    load("s");

    // Turned by 90 degrees about the vertical axis, so its forward direction goes from +z to +x.
    // The turn leaves heights alone, and the child stays at height 2.
    Object& a = scene().instantiate(unit, {5, 0, 0}, eulerToQuat({0, 90, 0}));
    Object& b = scene().instantiate(unit, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    // Changing one copy must show neither in the other copy nor in the template, both of which
    // keep 10.
    a.get<Unit>()->lives = 3;
    EXPECT_EQ(b.get<Unit>()->lives, 10);
    EXPECT_EQ(proto.lives, 10) << "the template is untouched";
    EXPECT_EQ(a.get<Unit>()->spawns, &arrow);
    ASSERT_TRUE(a.get<Unit>()->bar);
    EXPECT_EQ(a.get<Unit>()->bar.get(), a.findChild("bar")) << "a copy finds its own child, not the template's";
    EXPECT_NEAR(a.findChild("bar")->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-5f);
    // The tag is copied from the template's root, but the root itself is not part of the scene and
    // must not appear in the answer.
    EXPECT_EQ(scene().findWithTag("Knight"), (std::vector<Object*>{&a, &b}));
    EXPECT_EQ(engine.templates().find("unit"), &unit);
    EXPECT_EQ(engine.templates().find("nothing"), nullptr);
}

TEST_F(LifecycleTest, TagLookupsComeBackInCreationOrderAndSkipHiddenObjects) {
    addScene("s", [](Engine& e) {
        for (const char* n : {"k1", "e1", "k2", "k3"}) {
            Object& o = e.scene().create(n);
            // Names starting with k become knights, which gives three knights with one enemy
            // created between them.
            o.setTag(n[0] == 'k' ? "Knight" : "Enemy");
        }
    });
    load("s");
    Object* k1 = scene().find("k1");
    Object* k2 = scene().find("k2");
    Object* k3 = scene().find("k3");
    // The pointers were fetched beforehand, because a hidden object can no longer be found by name
    // to show it again.
    k2->setActive(false);
    EXPECT_EQ(scene().findWithTag("Knight"), (std::vector<Object*>{k1, k3}));
    EXPECT_EQ(scene().find("k2"), nullptr) << "look-ups by name see active objects only";
    k2->setActive(true);
    // Retagging keeps the object's place in creation order.
    k1->setTag("Enemy");
    k1->setTag("Knight");
    // A tag list that appended on every change would give k2, k3, k1 here.
    EXPECT_EQ(scene().findWithTag("Knight"), (std::vector<Object*>{k1, k2, k3}));
    // This counts e1 alone; k1 must leave no stale entry behind from its moment as an enemy.
    EXPECT_EQ(scene().countWithTag("Enemy"), 1u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjectsAndReportsItsNameAndIndex) {
    // "music" is persistent and takes its child "note" along, though the child was not marked
    // itself. "menu" is neither and goes with its scene.
    addScene("first", [](Engine& e) {
        Object& music = e.scene().create("music");
        music.setPersistent(true);
        e.scene().create("note", &music);
        e.scene().create("menu");
    });
    addScene("second", [](Engine& e) { e.scene().create("battle"); });
    load("first");
    ObjectRef menu = scene().find("menu");
    engine.screen().cursor = "cursor select";
    // The call records a request. Hooks later in the frame still run in the old scene, and the
    // frame that follows makes the switch as it ends.
    engine.loadScene("second");
    EXPECT_EQ(engine.activeSceneName(), "first") << "a load takes effect at the end of the frame";
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "second");
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(menu);
    ASSERT_NE(scene().find("music"), nullptr);
    EXPECT_NE(scene().find("music")->findChild("note"), nullptr);
    EXPECT_NE(scene().find("battle"), nullptr);
    EXPECT_EQ(engine.screen().cursor, "") << "a scene's own pointer goes with it";
    // An unknown name must leave the running scene in place and not unload it first.
    engine.loadScene("no such scene");
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "second");
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

// A system that brings others while the frame runs its systems, as network
// delivery does when a remote call creates the first unit of a battle.
template <int N>
class Newcomer final : public EngineSystem {
public:
    void beforeUpdate(Engine&) override { journal.push_back("new" + std::to_string(N) + ".before"); }
    void endFrame(Engine&) override { journal.push_back("new" + std::to_string(N) + ".end"); }
};

// Adds systems from inside the engine's own walk over its systems, the case in which a loop
// holding iterators or references into a growing list would break.
class Announcer final : public EngineSystem {
public:
    void beforeUpdate(Engine& engine) override {
        journal.push_back("net.before");
        // The hook runs every frame, but the newcomers may be added once only; otherwise each
        // frame would bring eight more.
        if (brought) return;
        brought = true;
        // Enough newcomers that the list of systems must grow while it is walked.
        [&]<int... N>(std::integer_sequence<int, N...>) {
            (engine.addSystem(std::make_shared<Newcomer<N>>()), ...);
        }(std::make_integer_sequence<int, 8>{});
    }
    void endFrame(Engine&) override { journal.push_back("net.end"); }
    bool brought = false;
};

TEST_F(LifecycleTest, ASystemAddedWhileTheFrameRunsItsSystemsJoinsThatPass) {
    engine.addSystem(std::make_shared<Announcer>());
    frames(1);
    // Nine systems, the announcer and eight newcomers, write one entry at the start of the frame
    // and one at its end: 2 * 9 = 18.
    ASSERT_EQ(journal.size(), 18u);
    EXPECT_EQ(journal[0], "net.before");
    EXPECT_EQ(journal[1], "new0.before");
    EXPECT_EQ(journal[8], "new7.before");
    EXPECT_EQ(journal[9], "net.end");
    // The end entries take up positions 9 to 17 in the same order as the systems were added.
    EXPECT_EQ(journal[17], "new7.end");
}

TEST(ObjectRefTest, AHandleReachesOnlyTheObjectsOfItsOwnEngine) {
    // Two engines build the same scene, so their objects sit in the same slots.
    Engine first, second;
    for (Engine* engine : {&first, &second}) {
        engine->scenes().add("s", [](Engine& e) { e.scene().create("Start panel"); });
        ASSERT_TRUE(engine->loadSceneNow("s"));
    }
    Object* ours = first.scene().find("Start panel");
    Object* theirs = second.scene().find("Start panel");
    const ObjectRef handle = ours;
    EXPECT_EQ(handle.get(), ours);
    // Slot and generation agree for both objects, so these two numbers alone would confuse them.
    // The handle has to tell the engines apart as well.
    ASSERT_EQ(ObjectRef(theirs).index(), handle.index());
    ASSERT_EQ(ObjectRef(theirs).generation(), handle.generation());
    EXPECT_NE(ObjectRef(theirs), handle);
    // Gone in its own engine, it reads absent though the other's object lives on.
    first.scene().destroy(*ours);
    // One frame is enough to carry out the pending destruction, in the first engine alone.
    first.frame(0.02);
    EXPECT_FALSE(handle);
    EXPECT_EQ(second.scene().find("Start panel"), theirs);
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

class StartTest : public test::EngineFixture {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(StartTest, AComponentHiddenOrDisabledBeforeItsStartStartsWhenShownOrEnabled) {
    Object* panel = nullptr;
    Object* marker = nullptr;
    addScene("s", [&](Engine& e) {
        e.scene().create("last");
        panel = &e.scene().create("panel");
        panel->add<Recorder>("p");
        marker = &e.scene().create("marker");
        marker->add<Recorder>("m");
    });
    load("s");
    panel->setActive(false);             // woken at the build, hidden before its first frame
    // A second way to miss the start: the object stays active and only the component is switched
    // off. Both must behave alike.
    marker->get<Recorder>()->setEnabled(false);
    frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.awake", "m.awake"}));
    journal.clear();
    panel->setActive(true);
    marker->get<Recorder>()->setEnabled(true);
    frames(1);
    // The start was put off, not lost, and it still comes before the first update. Awake is not
    // repeated, since it ran at the build.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.start", "m.start", "p.update", "m.update", "p.late", "m.late",
                                                 "p.overlay", "m.overlay"}));
}

TEST_F(StartTest, TypeLookUpsFindBasesAndInterfacesAndMissCleanly) {
    // Naming a second class in ComponentOf makes it the base, so a look-up for Shape has to accept
    // both Round and Square.
    struct Shape : ComponentOf<Shape> {};
    struct Round : ComponentOf<Round, Shape> {};
    struct Square : ComponentOf<Square, Shape> {};
    addScene("s", [](Engine& e) {
        e.scene().create("a").add<Square>();
        Object& o = e.scene().create("o");
        o.add<Recorder>("r");
        o.add<Round>();
        e.scene().create("c").add<Square>();
    });
    load("s");
    Object* o = scene().find("o");
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
        EXPECT_NE(o->get<Shape>(), nullptr);
        EXPECT_EQ(o->get<Shape>(), o->get<Round>());
        // Asking for the common base returns everything on the object: the recorder and the Round.
        EXPECT_EQ(o->getAll<Component>().size(), 2u);
        EXPECT_EQ(scene().find("last"), nullptr);
        EXPECT_EQ(o->get<Camera>(), nullptr);
        EXPECT_EQ(scene().findObjectOfType<Round>(), o->get<Round>());
        // Several classes sharing a base come back in the objects' creation order.
        const std::vector<Shape*> shapes = scene().findObjectsOfType<Shape>();
        // The objects are a Square, a Round and a Square in that order. Gathering them class by
        // class would give a, c, o, which the names below rule out.
        ASSERT_EQ(shapes.size(), 3u);
        EXPECT_EQ(shapes[0]->object().name(), "a");
        EXPECT_EQ(shapes[1]->object().name(), "o");
        EXPECT_EQ(shapes[2]->object().name(), "c");
        EXPECT_EQ(&scene().findObjectOfType<Shape>()->object(), scene().find("a"));
    }
    scene().destroy(*scene().find("a"));
    scene().flushDestroyed();
    // The look-ups above may have been cached, so this also checks that a destroyed object is
    // dropped from what they remember.
    EXPECT_EQ(&scene().findObjectOfType<Shape>()->object(), o);
}

// Destroying in waves leaves gaps in the scene's lists and closes them later:
// look-ups by class and tag and the object list must answer as if swept at once.
TEST_F(StartTest, TypeLookUpsStayRightThroughWavesOfDestruction) {
    struct Mark : ComponentOf<Mark> {};
    addScene("s", [](Engine&) {});
    load("s");
    std::vector<Object*> alive;
    int made = 0;
    // Adds each new object to the scene and to `alive`, which serves as the plain model of the
    // right answer: the living objects in creation order.
    auto make = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Appended rather than "m" + ...: GCC 12 inlines that insert into a false -Wrestrict warning.
            Object& o = scene().create(std::string("m").append(std::to_string(made++)));
            o.setTag("Mark");
            o.add<Mark>();
            alive.push_back(&o);
        }
    };
    make(40);
    // The fixed seed gives the same waves on every run, so a failure can be repeated.
    Random random(7);
    for (int wave = 0; wave < 12; ++wave) {
        // Destroy a random third, then add a few newcomers behind the rest.
        std::vector<Object*> kept;
        for (Object* o : alive) {
            // The draw is 0, 1 or 2, so about one object in three goes. It is only marked here and
            // leaves the scene at the flush after the loop.
            if (random.range(0, 3) == 0) scene().destroy(*o);
            else kept.push_back(o);
        }
        scene().flushDestroyed();
        alive = kept;
        make(random.range(0, 8));
        const std::vector<Mark*> marks = scene().findObjectsOfType<Mark>();
        // The sizes are asserted first because the loop below indexes both lists together.
        ASSERT_EQ(marks.size(), alive.size()) << "wave " << wave;
        for (std::size_t i = 0; i < marks.size(); ++i) ASSERT_EQ(&marks[i]->object(), alive[i]) << "wave " << wave;
        // A wave may destroy everything and add nobody, in which case the look-up has to answer
        // null.
        ASSERT_EQ(scene().findObjectOfType<Mark>(), alive.empty() ? nullptr : alive.front()->get<Mark>());
        const std::vector<Object*> objects(scene().objects().begin(), scene().objects().end());
        ASSERT_EQ(objects, alive) << "wave " << wave;
        ASSERT_EQ(scene().objectCount(), alive.size());
        // An older object taking the tag again goes back to its place in creation order.
        if (!alive.empty()) {
            // The upper bound of the draw is exclusive, so the index stays inside the list; the
            // check above keeps the range from being empty.
            Object* o = alive[std::size_t(random.range(0, int(alive.size())))];
            o->setTag("Other");
            o->setTag("Mark");
        }
        // Comparing with `alive` checks order as well as content: the retagged object must be back
        // in its old place and not at the end.
        ASSERT_EQ(scene().findWithTag("Mark"), alive) << "wave " << wave;
        ASSERT_EQ(scene().countWithTag("Mark"), alive.size());
    }
}

}  // namespace
}  // namespace kf
