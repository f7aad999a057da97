// The room service's notices and the game's own log stay off this suite's
// output (KEEPFALL_TEST_LOGS shows them); tests that look for the duel's log
// lines capture them.
#include "tests/support/QuietNetLog.h"

namespace {
const bool kQuiet = keepfall::test::quietNetLogs(true);
}  // namespace
