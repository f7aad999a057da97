// When the memory of destroyed objects is given back.
#include <vector>

#include "tests/support/EngineFixture.h"

namespace kf {
namespace {

// Counts its live copies.
struct Counted : ComponentOf<Counted> {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted& other) : ComponentOf<Counted>(other) { ++alive; }
    ~Counted() override { --alive; }
};

class SceneDestruction : public test::EngineFixture {};

// A big batch of deaths is out of play at once, its memory given back over the following frames.
TEST_F(SceneDestruction, ABigBatchIsFreedOverTheNextFramesAndAllAtASceneLoad) {
    std::vector<Object*> crowd;
    addScene("s", [&](Engine& e) {
        crowd.clear();
        for (int i = 0; i < 1000; ++i) crowd.push_back(&e.scene().create("unit"));
        for (Object* o : crowd) o->add<Counted>();
    });
    addScene("other", [](Engine&) {});
    load("s");
    frames(1);
    ASSERT_EQ(Counted::alive, 1000);
    for (Object* o : crowd) scene().destroy(*o);
    frames(1);
    EXPECT_EQ(scene().objectCount(), 0u) << "out of play at the frame's end";
    EXPECT_EQ(Counted::alive, 1000) << "none freed in the frame of the deaths";
    int previous = Counted::alive, frameCount = 0;
    while (Counted::alive > 0 && frameCount < 100) {
        frames(1);
        ++frameCount;
        EXPECT_LT(Counted::alive, previous) << "some freed every frame";
        EXPECT_GE(Counted::alive, previous * 3 / 4 - 64) << "a share a frame, not all at once";
        previous = Counted::alive;
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_LT(frameCount, 30);

    load("s");
    for (Object* o : crowd) scene().destroy(*o);
    frames(1);
    load("other");
    EXPECT_EQ(Counted::alive, 0) << "a scene load frees what was waiting";
}

}  // namespace
}  // namespace kf
