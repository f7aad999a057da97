/*
 * Streams the battle's running figures from the master's castle to the client's copy of it: kills,
 * gold, bomb charge and part strengths, the other castle's included when there is one. writeStream
 * and readStream must keep the same field order, since the reader goes by position alone. The
 * reader takes everything into locals and replaces the last summary only once all of it has passed
 * the checks.
 */
#include "duel/BattleSummary.h"

#include <cmath>

#include "duel/CastleMultiplayer.h"
#include "duel/RefusalLog.h"
#include "platform/core/Engine.h"

namespace keepfall::duel {

namespace {
const CastleMultiplayer* otherCastle(const CastleMultiplayer& castle) {
    for (const CastleMultiplayer* c : castle.scene().findObjectsOfType<CastleMultiplayer>())
        if (c != &castle) return c;
    return nullptr;
}

void writeParts(kf::net::StreamWriter& writer, const CastleMultiplayer& castle) {
    for (const CastlePart& part : castle.castleParts) writer.write(part.strength);
}

std::vector<float> readParts(kf::net::StreamReader& reader, std::size_t count) {
    std::vector<float> parts;
    for (std::size_t i = 0; i < count; ++i) parts.push_back(reader.readFloat());
    return parts;
}

// NaN needs the finite test, as it is not below zero. An empty list passes, which lets through a
// summary without the other castle.
bool fit(const std::vector<float>& strengths) {
    for (const float s : strengths)
        if (!std::isfinite(s) || s < 0.0f) return false;
    return true;
}
}  // namespace

bool BattleSummary::writeStream(kf::net::StreamWriter& writer) {
    const CastleMultiplayer* castle = object().get<CastleMultiplayer>();
    if (!castle || !castle->master || !castle->ownedLocally()) return false;
    writer.write(castle->masterKills);
    writer.write(castle->clientKills);
    writer.write(castle->gold);
    writer.write(castle->bombProgress);
    writeParts(writer, *castle);
    if (const CastleMultiplayer* other = otherCastle(*castle)) writeParts(writer, *other);
    return true;
}

void BattleSummary::readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) {
    // Read where the castle read its strengths: on the client's copy of the master's castle.
    const CastleMultiplayer* castle = object().get<CastleMultiplayer>();
    if (!castle || castle->master || !castle->mastersCastle() || reader.failed()) return;
    // Braced initialisers are evaluated left to right, so the master's kills are read first, as
    // they were written.
    const std::int32_t kills[] = {reader.readInt(), reader.readInt()};
    const float purse = reader.readFloat(), charge = reader.readFloat();
    const std::size_t parts = castle->castleParts.size();
    // Both lists are read with this castle's part count, so the two castles need equally many:
    // with 5 parts each, 10 strengths follow the four figures. An incomplete list or leftover
    // values drop the whole summary, and the previous one stays.
    std::vector<float> own = readParts(reader, parts);
    std::vector<float> other = reader.hasMore() ? readParts(reader, parts) : std::vector<float>{};
    if (reader.failed() || reader.hasMore() || !std::isfinite(purse) || !std::isfinite(charge) || !fit(own) ||
        !fit(other)) {
        RefusalLog::of(engine()).refuse("battle summary/shape",
                                        "battle summary from actor {} dropped: it does not fit the castles", info.sender);
        return;
    }
    heard = true;
    masterKills = kills[0];
    clientKills = kills[1];
    masterGold = purse;
    masterBombCharge = charge;
    masterParts = std::move(own);
    clientParts = std::move(other);
}

}  // namespace keepfall::duel
