#pragma once

namespace kf {
class Engine;
}

namespace keepfall {

struct RunOptions;

// `--headless --duel --bot`: the built-in opponent plays its matches through
// the duel menu at a fixed step, paced to `speed` game seconds a real second,
// and prints one JSON line a match. The exit code is 0 when every match was
// played, 1 when the room service could not be reached or time ran out.
int runDuelBot(kf::Engine& engine, const RunOptions& options, double step);

}  // namespace keepfall
