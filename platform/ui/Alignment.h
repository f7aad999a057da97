#pragma once
#include <glm/glm.hpp>

namespace kf::ui {

// Where content sits inside a rectangle: text in its box, children in a layout group.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
glm::vec2 alignmentFactors(Alignment a);

}  // namespace kf::ui
