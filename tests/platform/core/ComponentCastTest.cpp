#include "platform/core/Component.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/WorkerPool.h"

namespace kf {
namespace {

// Classes no other test casts, so every thread meets them first inside the shared loop.
class Shape : public Component {};
class Square : public ComponentOf<Square, Shape> {};
class Circle : public ComponentOf<Circle, Shape> {};
class Label : public ComponentOf<Label> {};
// A second base ahead of Component: its cast moves the pointer.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Marker : public Tagged, public ComponentOf<Marker> {};

// Worker threads cast components of classes none of them has met before, as a
// unit choosing its target does: every answer (pointer adjustment included) is
// the real cast's, on any number of threads. (ThreadSanitizer runs this suite.)
TEST(ComponentCast, FirstSightsOnWorkerThreadsAnswerAsTheRealCast) {
    std::vector<std::unique_ptr<Component>> components;
    for (int i = 0; i < 64; ++i) {
        components.push_back(std::make_unique<Square>());
        components.push_back(std::make_unique<Circle>());
        components.push_back(std::make_unique<Label>());
        components.push_back(std::make_unique<Marker>());
    }
    for (int threads : {4, 2, 1}) {
        WorkerPool pool(threads);
        std::vector<char> right(components.size() * 16, 0);
        pool.run(right.size(), [&](std::size_t begin, std::size_t end, int) {
            for (std::size_t i = begin; i < end; ++i) {
                Component* c = components[i % components.size()].get();
                right[i] = componentCast<Shape>(c) == dynamic_cast<Shape*>(c) &&
                           componentCast<Square>(c) == dynamic_cast<Square*>(c) &&
                           componentCast<Tagged>(c) == dynamic_cast<Tagged*>(c) &&
                           componentCast<Marker>(c) == dynamic_cast<Marker*>(c);
            }
        });
        for (std::size_t i = 0; i < right.size(); ++i)
            ASSERT_TRUE(right[i]) << "item " << i << " on " << threads << " threads";
    }
    EXPECT_EQ(componentCast<Tagged>(components[3].get())->tag, 7);
}

}  // namespace
}  // namespace kf
