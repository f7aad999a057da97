// The room service's notices stay off this suite's output (KEEPFALL_TEST_LOGS shows them).
#include "tests/support/QuietNetLog.h"

namespace {
const bool kQuiet = keepfall::test::quietNetLogs();
}  // namespace
