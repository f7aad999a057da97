#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Level select's marks on the levels already won: when the scene starts, the
// mark of level N (marks[N - 1]) shows if "SavedLevelN" is 1.
class WonLevelMarks : public kf::ComponentOf<WonLevelMarks> {
public:
    std::vector<kf::ObjectRef> marks;

    void start() override;
};

}  // namespace keepfall
