// The duel's battle camera on every window shape: each player sees every part
// of both castles, on a narrow or tall window as on a wide one, and a wide
// window keeps the view the battle was framed with.
#include <string>

#include <gtest/gtest.h>

#include "content/battle/BattleTuning.h"
#include "platform/physics/BoxCollider.h"
#include "tests/duel/support/DuelFixture.h"

namespace keepfall::duel::test {
namespace {

struct Shape {
    int width, height;
    bool framedWide;  // at least as wide as the battle was framed for: the view stays as tuned
};
const Shape kShapes[] = {{1280, 720, true}, {1920, 1080, true}, {800, 600, false}, {800, 800, false}, {720, 1280, false}};

class DuelWindowShape : public DuelFixture {
protected:
    // Every corner of every castle part's block, as this side's battle camera projects it.
    static void expectBothCastlesInView(const EngineSide& side, const std::string& what);
};

void DuelWindowShape::expectBothCastlesInView(const EngineSide& side, const std::string& what) {
    const kf::Camera* camera = kf::Camera::main(side.scene());
    ASSERT_NE(camera, nullptr) << what;
    const glm::vec2 window(float(side.engine->screen().width), float(side.engine->screen().height));
    int corners = 0;
    for (const CastleMultiplayer* castle : castles(side))
        for (const CastlePart& part : castle->castleParts) {
            const kf::Object* block = castle->object().transform().findChild(part.partName);
            ASSERT_NE(block, nullptr) << what << ": " << part.partName;
            const kf::BoxCollider* box = block->get<kf::BoxCollider>();
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f}) {
                        const glm::vec3 local = glm::vec3(x, y, z) * box->size + box->center;
                        const glm::vec3 p = camera->worldToScreenPoint(block->transform().transformPoint(local));
                        EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= window.x && p.y <= window.y)
                            << what << ": " << part.partName << " of the " << (castle->mastersCastle() ? "master's" : "client's")
                            << " castle is out of view at " << p.x << ", " << p.y;
                        ++corners;
                    }
        }
    EXPECT_GT(corners, 16) << what << ": both castles have parts";
}

TEST_F(DuelWindowShape, EachPlayerSeesBothCastlesWholeOnEveryWindowShape) {
    for (const Shape s : kShapes)
        for (EngineSide* side : {&duel.master, &duel.client}) {
            const std::string what = std::string(side == &duel.master ? "master" : "client") + " at " +
                                     std::to_string(s.width) + "x" + std::to_string(s.height);
            side->engine->screen().width = s.width;
            side->engine->screen().height = s.height;
            duel.frame();  // the camera takes the window's shape at the end of a frame
            expectBothCastlesInView(*side, what);
            const float fieldOfView = kf::Camera::main(side->scene())->fieldOfView;
            if (s.framedWide) EXPECT_FLOAT_EQ(fieldOfView, tuning::battle().cameraFieldOfView) << what;
            else EXPECT_GT(fieldOfView, tuning::battle().cameraFieldOfView) << what << ": the view widens";
        }
}

}  // namespace
}  // namespace keepfall::duel::test
