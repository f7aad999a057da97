// The server's fuzzer with the server's test tools: allowed.
#include "tests/server/support/ServerChecks.h"
