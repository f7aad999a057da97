// The compact stream encoding: what each value comes back as, how entries are
// framed, and what the decoder refuses.
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "protocol/BitReader.h"
#include "protocol/BitWriter.h"
#include "protocol/ClientMessageCodec.h"
#include "protocol/MessageType.h"
#include "protocol/ServerMessageCodec.h"
#include "tests/protocol/support/DecodingChecks.h"
#include "tests/protocol/support/StreamValueChecks.h"

namespace kf::proto {
namespace {

using test::checkClientDecoding;
using test::compacted;
using test::degreesBetween;
using test::differenceFrom;

// glm::angleAxis takes radians, so the tests write their angles in degrees and multiply by this:
// 180 becomes pi.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// The vertical is the y axis. Only turns about it can use the two-byte rotation form, so tests of
// that form build their rotations around this vector.
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// The values one entry of a client's stream carries, as the other player receives
// them: through the server's decoder and its relay.
std::vector<StreamValue> throughTheServer(const std::vector<WireValue>& values) {
    // The entry holds a view of this buffer, so the buffer is a named local that stays alive until
    // encode has run.
    const CompactBuffer buffer = compacted(values);
    const Bytes request = encode(StreamUpdate{1, {{1'000'001, buffer.view()}}});
    EXPECT_EQ(checkClientDecoding(request, Channel::Stream), "");
    const auto decoded = decodeClientMessage(request, Channel::Stream);
    // A refusal is recorded as a test failure and gives an empty vector, so a caller has to check
    // the size before it indexes, or use at(), which throws.
    if (!decoded) {
        ADD_FAILURE() << decoded.error;
        return {};
    }
    const auto& update = std::get<StreamUpdate>(*decoded.message);
    // The stamp repeats the request's tick and leaves its own entry list empty, because the
    // entries go in as the third argument, just as the server decoded them.
    const auto relayed = decodeServerMessage(encodeStreamDelivered(2, {update.tick, {}, 0, 0}, update.entries), Channel::Stream);
    if (!relayed) {
        ADD_FAILURE() << relayed.error;
        return {};
    }
    return std::get<StreamDelivered>(*relayed.message).entries.at(0).values;
}

// If the trip does not bring back exactly one whole value, the result is the zero quaternion. Its
// dot product with any rotation is 0, so the tests that require a positive dot product fail on it.
// glm's constructor takes w first, so glm::quat(1, 0, 0, 0) is the identity.
glm::quat readBack(const glm::quat& written) {
    const auto got = throughTheServer({written});
    return got.size() == 1 && got[0].value ? std::get<glm::quat>(*got[0].value) : glm::quat(0, 0, 0, 0);
}

// Counts the payload alone. The form code, the value types and the id belong to the entry's
// framing and are not in this number, which is how a bool can come to 0 bytes.
std::size_t payloadBytes(const WireValue& value) { return compacted({value}).payload.size(); }

// A whole number goes out as a varint with seven bits to the byte: 100 fits in one byte, 6000
// needs 13 bits and so two bytes, and 2097151 is 2^21 - 1, the last to fit in three. From 2097152
// on a varint would be no shorter than the four raw bytes. Negative zero compares equal to zero,
// so an encoder that only tested for a whole number would lose its sign; the limit of 4 leaves
// room for the raw form.
TEST(CompactStreamValues, FloatsArriveToTheBitAndSmallWholeNumbersAreShort) {
    struct Case {
        const char* name;
        float value;
        std::size_t maxBytes;
    };
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::vector<Case> cases = {
        {"zero", 0.0f, 1},
        {"negative zero keeps its sign", -0.0f, 4},
        {"full health", 100.0f, 1},
        {"a castle's start strength", 6000.0f, 2},
        {"the largest short whole number", 2097151.0f, 3},
        {"the first whole number past it", 2097152.0f, 4},
        {"health with a fraction", 87.341728f, 4},
        {"a negative whole number", -1.0f, 4},
        {"the smallest denormal", denormal, 4},
        {"the largest denormal", std::nextafter(std::numeric_limits<float>::min(), 0.0f), 4},
        {"the largest float", std::numeric_limits<float>::max(), 4},
        {"the lowest float", std::numeric_limits<float>::lowest(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(payloadBytes(c.value), c.maxBytes);
        EXPECT_EQ(differenceFrom(throughTheServer({c.value}), {c.value}), "");
    }
}

// The encoder writes these values without complaint and the decoder does the refusing. One bad
// component is enough to refuse the whole message, with the same reason for a float, a point and a
// rotation.
TEST(CompactStreamValues, AValueThatIsNotFiniteIsRefusedWhateverCarriesIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<const char*, WireValue>> cases = {
        {"NaN health", nan},
        {"infinite health", -inf},
        {"a point with a NaN", glm::vec3(1.0f, nan, 0.0f)},
        {"a point infinitely far", glm::vec3(inf, 0.0f, 0.0f)},
        {"a rotation with a NaN", glm::quat(nan, 0.0f, 1.0f, 0.0f)},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // The temporary buffer lives until the end of this full expression, so its view holds
        // while encode reads it. Splitting the line would call for a named buffer, as in
        // throughTheServer.
        const Bytes bytes = encode(StreamUpdate{1, {{1, compacted({value}).view()}}});
        EXPECT_STREQ(decodeClientMessage(bytes, Channel::Stream).error, "float is not finite");
    }
}

// In centimetres each component is a zigzag varint, so its size follows its distance from zero.
// 12.34 is 1234, zigzag 2468, two bytes; 0.07 is 7, zigzag 14, one byte; -59.99 is -5999, zigzag
// 11997, two bytes: five in all. 10 km is 1000000 centimetres, zigzag 2000000, which still fits in
// three bytes. Past that the point goes as three raw floats, 12 bytes.
TEST(CompactStreamValues, PointsArriveWithinACentimetreAndThoseFarOutExactly) {
    struct Case {
        const char* name;
        glm::vec3 point;
        std::size_t maxBytes;
        // Set where the point must come back equal, not merely within the tolerance: points
        // already on whole centimetres, and points sent raw.
        bool exact;
    };
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::vector<Case> cases = {
        {"on whole centimetres", {12.34f, 0.07f, -59.99f}, 5, true},
        {"a corner of the field", {-60.0f, 0.35f, 25.0f}, 5, true},
        {"half a centimetre off, every component", {0.005f, -0.015f, 59.995f}, 5, false},
        {"negative zero and denormals", {-0.0f, denormal, -denormal}, 3, false},
        {"an arrow's launch force", {0.0f, 201.7391f, 658.9012f}, 7, false},
        {"10 km out, still in centimetres", {10000.0f, -10000.0f, 0.0f}, 7, true},
        {"just past 10 km: raw", {10000.01f, 0.0f, 0.0f}, 12, true},
        {"very far: raw", {1e30f, -1e30f, 3.0f}, 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(payloadBytes(c.point), c.maxBytes);
        const auto got = throughTheServer({c.point});
        EXPECT_EQ(differenceFrom(got, {c.point}), "");
        // The guard keeps a failed trip, already reported above, from also reading a value that is
        // not there.
        if (c.exact && !got.empty() && got[0].value) {
            EXPECT_EQ(std::get<glm::vec3>(*got[0].value), c.point);
        }
    }
}

// A quaternion and its negation are the same rotation, so an angle check alone would not notice a
// flipped sign; the dot product does. Two bytes spread over 720 degrees can give steps of about
// 0.011 degrees, well inside the tenth allowed here.
TEST(CompactStreamValues, TurnsAboutTheVerticalTakeTwoBytesWithinATenthOfADegreeAndKeepTheirSign) {
    // The fixed seed makes the run repeatable with a given standard library. The distributions are
    // left to each library, so the exact angles can differ between them.
    std::mt19937 rng(31);
    // A quaternion holds half the angle, so its components repeat only after 720 degrees: a turn
    // of 360 degrees is (-1, 0, 0, 0), not the identity. The range therefore has to go past one
    // full turn to reach both signs.
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    std::vector<glm::quat> turns{glm::quat(1, 0, 0, 0), glm::quat(-1, 0, 0, 0), glm::angleAxis(180.0f * kDegree, kUp),
                                 glm::angleAxis(-90.0f * kDegree, kUp), glm::angleAxis(359.99f * kDegree, kUp)};
    for (int i = 0; i < 2000; ++i) turns.push_back(glm::angleAxis(degrees(rng) * kDegree, kUp));
    double worst = 0.0;
    for (const glm::quat& turn : turns) {
        // The asserts stop the test at the first bad turn, instead of repeating a failure for up
        // to 2005 of them.
        ASSERT_EQ(payloadBytes(turn), 2u);
        const glm::quat got = readBack(turn);
        worst = std::max(worst, degreesBetween(got, turn));
        ASSERT_GT(glm::dot(got, turn), 0.0f) << "the four components came back negated";
    }
    EXPECT_LE(worst, 0.1);
    // The identity has to survive exactly, not just within the tolerance.
    EXPECT_EQ(readBack(glm::quat(1, 0, 0, 0)), glm::quat(1, 0, 0, 0));
}

// What a receiver reads of a predicted value: its residue through the server's
// decoder and relay, resolved against the two readings the prediction started from.
std::optional<WireValue> predictedReading(const WireValue& value, const WireValue& base, const WireValue& before,
                                          int ahead) {
    // An empty result means the value cannot be written as a residue. It is passed on to the
    // caller, which tells it apart from a failed trip.
    const auto predicted = predictedValue(value, base, before, ahead);
    if (!predicted) return std::nullopt;
    const std::vector<CompactValue> one{*predicted};
    const CompactBuffer buffer = compactAll(one);
    // The distance ahead travels in the message as one byte, so it has to fit in 255. Zero is kept
    // for a message with no base, which is why the callers here pass 1 or more.
    const Bytes request = encode(StreamUpdate{9, {{1'000'001, buffer.view()}}, 0, static_cast<std::uint8_t>(ahead)});
    EXPECT_EQ(checkClientDecoding(request, Channel::Stream), "");
    const auto decoded = decodeClientMessage(request, Channel::Stream);
    const auto& update = std::get<StreamUpdate>(*decoded.message);
    // The decoded update itself is the stamp here, where throughTheServer passes zeros, so the
    // distance ahead reaches the receiver along with the residues.
    const auto relayed = decodeServerMessage(encodeStreamDelivered(2, update, update.entries), Channel::Stream);
    const StreamValue got = std::get<StreamDelivered>(*relayed.message).entries.at(0).values.at(0);
    // The server does not resolve a prediction: it has no need of the earlier readings, and the
    // value arrives as a type and a residue only.
    EXPECT_TRUE(got.predicted && !got.value);
    return resolvePredicted(got.type, got.residue, base, before, ahead);
}

TEST(CompactStreamValues, PredictedValuesReadBackWithinTheirTolerancesFromTheTwoReadingsBefore) {
    // Floats to the bit, whether on the line or off it, across a power of two, tiny or negative.
    const struct {
        // The prediction carries the line through before and base on by ahead steps: base + (base
        // - before) * ahead. From 100 and 97.3 that gives 94.6 one step ahead and 91.9 two steps
        // ahead. From 65.2 and 64.6 it gives 64.0, while the value is 63.9, on the other side of
        // 64, where the spacing of floats changes.
        float before, base, value;
        int ahead;
    } floats[] = {{100.0f, 97.3f, 94.6f, 1}, {100.0f, 97.3f, 91.9f, 2}, {65.2f, 64.6f, 63.9f, 1},
                  {1e-40f, 2e-40f, 3.5e-40f, 1}, {-3.0f, -2.5f, -1.75f, 1}, {250.0f, 250.0f, 249.99f, 3}};
    for (const auto& f : floats) {
        const auto read = predictedReading(f.value, f.base, f.before, f.ahead);
        ASSERT_TRUE(read) << f.value;
        // Comparing bit patterns is stricter than ==, which takes 0.0f and -0.0f for equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*read)), std::bit_cast<std::uint32_t>(f.value));
    }
    // The value lies on the line, so the residue has only the rounding of the floats to make up
    // for and stays small.
    EXPECT_LE(predictedValue(94.6f, 97.3f, 100.0f, 1)->payload.size(), 2u) << "a health running down is short";

    // Points: the same centimetres the whole form gives, a walker's step in three bytes.
    std::mt19937 rng(5);
    // In centimetres the wobble is at most 4 either way. Rounding base, the reading before it and
    // the value can add about 3 more at two steps ahead, so a residue stays near 7, well inside
    // the -64 to 63 that a one-byte zigzag varint holds. That is why each step costs exactly three
    // bytes below.
    std::uniform_real_distribution<float> wobble(-0.04f, 0.04f);
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 before(-40.0f + 0.1f * i, 0.2f, 3.0f);
        const glm::vec3 step(1.17f, 0.01f, 0.3f);
        const int ahead = 1 + i % 2;
        const glm::vec3 value = before + step * float(ahead + 1) + glm::vec3(wobble(rng), wobble(rng), wobble(rng));
        // The sender has to predict from what the receiver holds, not from the unrounded points.
        // Both earlier points therefore make the trip first; otherwise the two ends would extend
        // different lines and the residue would land elsewhere.
        const glm::vec3 base = std::get<glm::vec3>(*throughTheServer({before + step}).at(0).value);
        const glm::vec3 heldBefore = std::get<glm::vec3>(*throughTheServer({before}).at(0).value);
        const auto read = predictedReading(value, base, heldBefore, ahead);
        ASSERT_TRUE(read);
        // Equality with the whole form means that rounding does not build up from one prediction
        // to the next.
        ASSERT_EQ(std::get<glm::vec3>(*read), std::get<glm::vec3>(*throughTheServer({value}).at(0).value));
        ASSERT_EQ(predictedValue(value, base, heldBefore, ahead)->payload.size(), 3u);
    }
    // 1e5 metres is 100 km, beyond what the centimetre form covers, so there is no residue to give
    // and the value has to be sent in another form.
    EXPECT_FALSE(predictedValue(glm::vec3(1e5f, 0, 0), glm::vec3(0), glm::vec3(0), 1)) << "past 10 km";

    // Turns about the vertical: within a tenth of a degree with their sign, a wandering heading in a byte.
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    // Used twice in each round: once for the steady rate per step and once for how far the value
    // strays from the line, up to 6 degrees either way.
    std::uniform_real_distribution<float> turn(-6.0f, 6.0f);
    double worst = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const float start = degrees(rng);
        const float rate = turn(rng);
        const int ahead = 1 + i % 2;
        // The rotation as a receiver holds it after the short form has rounded it, so that both
        // ends predict from the same readings.
        const auto held = [&](float d) { return readBack(glm::angleAxis(d * kDegree, kUp)); };
        const glm::quat value = glm::angleAxis((start + rate * float(ahead + 1) + turn(rng)) * kDegree, kUp);
        const auto read = predictedReading(value, held(start + rate), held(start), ahead);
        ASSERT_TRUE(read);
        const glm::quat got = std::get<glm::quat>(*read);
        worst = std::max(worst, degreesBetween(got, value));
        ASSERT_GT(glm::dot(got, value), 0.0f) << "the four components came back negated";
        // One byte holds a zigzag residue from -64 to 63 steps. That span has to cover the 6
        // degrees of straying and the rounding of the two readings.
        ASSERT_LE(predictedValue(value, held(start + rate), held(start), ahead)->payload.size(), 1u);
    }
    EXPECT_LE(worst, 0.1);
    // This rotation is 120 degrees about the diagonal (1, 1, 1), so no residue in heading alone
    // could describe it.
    EXPECT_FALSE(predictedValue(glm::quat(0.5f, 0.5f, 0.5f, 0.5f), glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), 1))
        << "a turn about another axis is not on the line";
}

// A residue can be well formed on the wire and still lead nowhere valid once it is added to the
// prediction, and only the holder of the earlier readings can tell. In the cases with matching
// types base equals before, so the prediction is the base itself and the residue alone decides.
TEST(CompactStreamValues, AResidueThatLeavesItsTypesRangeIsRefusedByTheReceiver) {
    // Its bit pattern is 0x3F800000 and a float's residue is added to that pattern. The first case
    // therefore lands on 0x7FC00000, a NaN, and the second on -1, which is no pattern at all.
    const float one = 1.0f;
    const struct {
        const char* name;
        WireType type;
        Residue residue;
        WireValue base, before;
    } cases[] = {
        {"a float's bits past NaN", WireType::Float, {0x7FC00000 - 0x3F800000, 0, 0}, one, one},
        {"a float's bits below zero", WireType::Float, {-0x3F800001, 0, 0}, one, one},
        {"a point past 10 km", WireType::Vector3, {kMaxCentimetres, 0, 0}, glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)},
        {"readings of another type", WireType::Float, {0, 0, 0}, std::int32_t{1}, std::int32_t{1}},
        {"readings of two types", WireType::Vector3, {0, 0, 0}, glm::vec3(0), one},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(resolvePredicted(c.type, c.residue, c.base, c.before, 1));
    }
}

// A rotation that is not a pure turn about the vertical leaves out one component and has it
// rebuilt from the unit length. That holds only for unit quaternions, so others have to go raw.
TEST(CompactStreamValues, OtherRotationsTakeSixBytesWithinATenthOfADegreeAndOnlyUnitOnesAreLossy) {
    std::mt19937 rng(57);
    // Three normally distributed components, once normalised, give axes spread evenly over all
    // directions; uniform ones would crowd towards the corners of a cube.
    std::normal_distribution<float> component;
    std::uniform_real_distribution<float> angle(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
    // Two and four components tie for the largest here, so whichever one the encoder leaves out,
    // the signs still have to come back right.
    std::vector<glm::quat> rotations{glm::quat(0.70710678f, 0.70710678f, 0, 0), glm::quat(0.5f, -0.5f, 0.5f, -0.5f)};
    for (int i = 0; i < 10'000; ++i) {
        const glm::vec3 axis = glm::normalize(glm::vec3(component(rng), component(rng), component(rng)));
        rotations.push_back(glm::angleAxis(angle(rng), axis));
    }
    double worst = 0.0;
    for (const glm::quat& rotation : rotations) {
        // An upper limit and not an equality, because a random axis close enough to the vertical
        // may qualify for the two-byte form.
        ASSERT_LE(payloadBytes(rotation), 6u);
        const glm::quat got = readBack(rotation);
        worst = std::max(worst, degreesBetween(got, rotation));
        ASSERT_GT(glm::dot(got, rotation), 0.0f) << "the four components came back negated";
    }
    EXPECT_LE(worst, 0.1);

    // A turn about the vertical with a slight tilt: the short form only while the
    // tilt stays under the tolerance.
    const glm::quat yaw = glm::angleAxis(33.0f * kDegree, kUp);
    const glm::quat slightTilt = yaw * glm::angleAxis(0.05f * kDegree, glm::vec3(1, 0, 0));
    const glm::quat tilt = yaw * glm::angleAxis(0.12f * kDegree, glm::vec3(1, 0, 0));
    // Dropping the tilt costs 0.05 degrees, which leaves room under 0.1 for the rounding of the
    // heading. The 0.12 degrees of the other rotation would break the tolerance on their own.
    EXPECT_EQ(payloadBytes(slightTilt), 2u);
    EXPECT_LE(degreesBetween(readBack(slightTilt), slightTilt), 0.1);
    EXPECT_EQ(payloadBytes(tilt), 6u);
    EXPECT_LE(degreesBetween(readBack(tilt), tilt), 0.1);

    // Their lengths are 0, 2 and the square root of 2. Four raw floats make the 16 bytes, and they
    // have to come back equal.
    for (const glm::quat notARotation : {glm::quat(0, 0, 0, 0), glm::quat(2, 0, 0, 0), glm::quat(1, 1, 0, 0)}) {
        EXPECT_EQ(payloadBytes(notARotation), 16u);
        EXPECT_EQ(readBack(notARotation), notARotation);
    }
}

TEST(CompactStreamValues, IntsTextsBoolsAndIntArraysArriveExactly) {
    // All the values share one entry, so one decoded with the wrong length would also throw off
    // those after it.
    const std::vector<WireValue> values = {std::int32_t{0},
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::int32_t{-1},
                                           true,
                                           false,
                                           std::string("Zoë ⚔ castle"),
                                           std::string(),
                                           std::vector<std::int32_t>{},
                                           std::vector<std::int32_t>{7, -1, std::numeric_limits<std::int32_t>::min(),
                                                                     2'000'001}};
    EXPECT_EQ(differenceFrom(throughTheServer(values), values), "");
    // Zigzag maps -1 to 1, which keeps small negative numbers short; as a plain varint its 32 bits
    // would take five bytes.
    EXPECT_EQ(payloadBytes(std::int32_t{-1}), 1u);
    // A bool is told entirely by its form code in the entry's header.
    EXPECT_EQ(payloadBytes(true), 0u);
}

// --- Entries

struct Written {
    std::int32_t id;
    std::vector<WireValue> values;
};

// The health decides the form: 100 goes as a whole number, 64.5 as a raw float. Two units can thus
// share their value types, and so a run, while their forms differ.
std::vector<WireValue> unitValues(float health) {
    return {health, glm::vec3(4.5f, 0.1f, -20.0f), glm::angleAxis(1.0f, kUp), true};
}

TEST(CompactStream, EntriesKeepTheirIdsValuesAndOrderWhateverOrderTheyComeIn) {
    std::vector<WireValue> shooter = unitValues(33.25f);
    // The extra point gives this entry a different list of types from the units around it.
    shooter.emplace_back(glm::vec3(0.0f, 150.0f, 550.0f));
    const std::vector<Written> written = {
        {1'000'005, unitValues(100.0f)},
        {1'000'007, unitValues(64.5f)},
        {1'000'006, shooter},
        {1, {}},
        {std::numeric_limits<std::int32_t>::max(), {6000.0f, 5123.5f}},
        {1'000'002, unitValues(12.0f)},
        {1'000'003, unitValues(11.0f)},
    };
    // All buffers are in place before any view is taken, since a growing vector may move its
    // elements and leave earlier views behind.
    std::vector<CompactBuffer> buffers;
    for (const auto& w : written) buffers.push_back(compacted(w.values));
    // The largest tick the 16-bit field can hold.
    StreamUpdate update{65'535, {}};
    for (std::size_t i = 0; i < written.size(); ++i) update.entries.push_back({written[i].id, buffers[i].view()});
    const Bytes request = encode(update);
    ASSERT_EQ(checkClientDecoding(request, Channel::Stream), "");

    const auto decoded = decodeClientMessage(request, Channel::Stream);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& entries = std::get<StreamUpdate>(*decoded.message).entries;
    const auto relayed = decodeServerMessage(encodeStreamDelivered(2, {65'535, {}, 0, 0}, entries), Channel::Stream);
    ASSERT_TRUE(relayed) << relayed.error;
    const auto& delivered = std::get<StreamDelivered>(*relayed.message);
    EXPECT_EQ(delivered.tick, 65'535);
    ASSERT_EQ(delivered.entries.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delivered.entries[i].networkId, written[i].id);
        EXPECT_EQ(differenceFrom(delivered.entries[i].values, written[i].values), "");
    }
}

// The server relays only some of a message's entries: taking entries out never
// makes the others' framing longer, so a relay that fits when every entry is
// kept fits when some are not.
TEST(CompactStream, ARelayOfSomeEntriesIsNeverLongerThanTheRequestAndCarriesThemAll) {
    std::mt19937 rng(0x72656C);
    // Gives 0 to n - 1, so n has to be at least 1. Its uses as an index must match the lengths of
    // the lists: 7 steps and 4 shapes.
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Small steps up keep the ids rising within a run, the large one needs a longer varint, and
    // the steps down force a new run.
    std::vector<std::int32_t> stepChoices{1, 2, 3, 100, 1'000'000, -5, -2'000'000};
    const std::vector<std::vector<WireValue>> shapes = {
        unitValues(50.5f), {1.0f}, {}, {std::string("flag"), std::vector<std::int32_t>{1, 2}, false}};
    std::vector<CompactBuffer> buffers;
    for (const auto& shape : shapes) buffers.push_back(compacted(shape));
    for (int trial = 0; trial < 2000; ++trial) {
        StreamUpdate update{static_cast<std::uint16_t>(trial), {}};
        std::int64_t id = 1 + below(3'000'000);
        for (int i = 1 + below(60); i > 0; --i) {
            // The sum is made in 64 bits and then clamped to valid ids. Near the bottom, 3 - 5
            // becomes 1, and another step down gives 1 again, so repeated ids occur too.
            id = std::clamp<std::int64_t>(id + stepChoices[static_cast<std::size_t>(below(7))], 1,
                                          std::numeric_limits<std::int32_t>::max());
            update.entries.push_back({static_cast<std::int32_t>(id), buffers[static_cast<std::size_t>(below(4))].view()});
        }
        const Bytes request = encode(update);
        ASSERT_EQ(checkClientDecoding(request, Channel::Stream), "") << "trial " << trial;
        std::vector<StreamEntry> kept;
        for (const auto& entry : update.entries) {
            // Drops about one entry in three, whether it starts a run, sits inside it or ends it.
            if (below(3) != 0) kept.push_back(entry);
        }
        // A message with no entries is refused by the decoder, so there is nothing to relay.
        if (kept.empty()) continue;
        const Bytes relay = encodeStreamDelivered(3, {update.tick, {}, 0, 0}, kept);
        // When an entry goes, the next one's rise takes in the one removed. Rises of 100 and 100
        // cost a byte each; the joined 200 costs two, no more than the pair did. If the dropped
        // entry opened the run, its type declaration moves to the next entry. The only growth
        // allowed is the relay's own stamp.
        ASSERT_LE(relay.size(), request.size() + kRelayStampBytes) << "trial " << trial;
        const auto decoded = decodeServerMessage(relay, Channel::Stream);
        ASSERT_TRUE(decoded) << decoded.error;
        const auto& delivered = std::get<StreamDelivered>(*decoded.message).entries;
        ASSERT_EQ(delivered.size(), kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(delivered[i].networkId, kept[i].networkId);
    }
}

// --- Refusals: hand-made entries, each wrong in one way no client would be.

struct HandMade {
    // Writes the entry's header bits, whose padding streamOf adds afterwards.
    std::function<void(BitWriter&)> header;
    // Whole bytes that follow the padded header: the id varint and then the payload.
    Bytes idAndPayload;
};

// Writes a client's stream message by hand: type, tick, part, base, count, then the entries. The
// count normally matches the list; passing another one makes a message that lies about its length.
Bytes streamOf(const std::vector<HandMade>& entries, std::optional<std::uint16_t> count = std::nullopt) {
    Bytes bytes{static_cast<std::uint8_t>(MessageType::Stream)};
    WireWriter writer(bytes);
    writer.u16(1);
    writer.u8(0);  // part
    writer.u8(0);  // no base
    writer.u16(count.value_or(static_cast<std::uint16_t>(entries.size())));
    for (const auto& entry : entries) {
        BitWriter bits(writer);
        entry.header(bits);
        // Pads the header to a whole byte. It has to come before the id and payload are appended,
        // or they would not start where the decoder looks for them.
        bits.finish();
        writer.bytes(entry.idAndPayload);
    }
    return bytes;
}

// A run's first entry declaring one value of the type, in that form.
std::function<void(BitWriter&)> declaring(WireType type, StreamForm form) {
    // Captures by value, because the returned function runs after this call has ended.
    return [=](BitWriter& bits) {
        // A leading 1 says that the count and types follow.
        bits.write(1, 1);
        bits.write(1, kStreamCountBits);
        bits.write(static_cast<std::uint32_t>(type), kStreamTypeBits);
        writeStreamForm(bits, type, form);
    };
}

// A leading 0 means the entry takes its value types from the one before and gives only its own
// forms. The type passed here is not written; it only selects how the form is coded.
std::function<void(BitWriter&)> continuing(WireType type, StreamForm form) {
    return [=](BitWriter& bits) {
        bits.write(0, 1);
        writeStreamForm(bits, type, form);
    };
}

// The number is the id itself in a run's first entry and the rise over the previous id in a
// continuing one. So 0x7FFFFFFF followed by 1 overshoots the largest id, and a rise of 0 is
// refused.
Bytes idThen(std::uint32_t id, const std::function<void(WireWriter&)>& payload = {}) {
    Bytes bytes;
    WireWriter writer(bytes);
    writer.varint(id);
    if (payload) payload(writer);
    return bytes;
}

constexpr StreamForm kWhole = StreamForm::WholeNumber;
constexpr StreamForm kRawFloat = StreamForm::Raw;
constexpr StreamForm kCentimetres = StreamForm::Centimetres;
constexpr StreamForm kSmallestThree = StreamForm::SmallestThree;

// A rotation's five forms: the first three in two bits, the other two in three;
// every other type's forms in a fixed width. Each code reads back as its form.
TEST(CompactStream, EveryFormCodeReadsBackAsItsFormInTheBitsItClaims) {
    for (const WireType type : {WireType::Float, WireType::Int, WireType::Bool, WireType::Text, WireType::Vector3,
                                WireType::Rotation, WireType::IntArray}) {
        const auto forms = streamFormsOf(type);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            SCOPED_TRACE(std::string(wireTypeName(type)) + " form " + std::to_string(i));
            Bytes bytes;
            WireWriter writer(bytes);
            BitWriter bits(writer);
            writeStreamForm(bits, type, forms[i]);
            bits.write(0x7F, 7);  // a marker after the code shows how many bits it took
            bits.finish();
            WireReader reader(bytes);
            BitReader read(reader);
            EXPECT_EQ(readStreamForm(read, type), forms[i]);
            EXPECT_EQ(read.read(7), 0x7Fu);
            // Three two-bit codes leave one two-bit pattern free, and a third bit splits it
            // between the last two rotation forms. For the other types, four forms need two bits
            // and fewer need one.
            const int expectedBits = type == WireType::Rotation ? (i < 3 ? 2 : 3) : forms.size() == 4 ? 2 : 1;
            // Rounds up to whole bytes: one code bit and the seven of the marker fill one byte,
            // while two or three code bits spill into a second.
            EXPECT_EQ(bytes.size(), (static_cast<std::size_t>(expectedBits) + 7 + 7) / 8);
            // Bits fill each byte from the lowest up, so the marker's first bit sits at the index
            // equal to the code's length.
            EXPECT_EQ(bytes[0] & (1u << expectedBits), 1u << expectedBits) << "the marker starts right after the code";
        }
    }
}

TEST(CompactStream, MalformedEntriesAreRefusedWithTheReason) {
    const auto whole = [](std::uint32_t n) { return [=](WireWriter& w) { w.varint(n); }; };
    // Puts 48 bits into six bytes, lowest byte first.
    const auto smallestThree = [](std::uint64_t bits) {
        return [=](WireWriter& w) {
            for (int i = 0; i < 6; ++i) w.u8(static_cast<std::uint8_t>(bits >> (8 * i)));
        };
    };
    // Three 15-bit fields start at bits 3, 18 and 33, which with the low three bits make 48. With
    // all three at full scale their squares add up to more than 1, so no fourth component could
    // complete a unit rotation.
    const std::uint64_t allAtTheLimit = (0x7FFFull << 3) | (0x7FFFull << 18) | (0x7FFFull << 33);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no entries", streamOf({{declaring(WireType::Float, kWhole), idThen(1, whole(1))}}, 0), "bad stream entry count"},
        {"more entries than a message holds",
         streamOf({{declaring(WireType::Float, kWhole), idThen(1, whole(1))}}, kMaxStreamEntries + 1),
         "bad stream entry count"},
        {"a first entry that declares no types", streamOf({{continuing(WireType::Float, kWhole), idThen(1, whole(1))}}),
         "first stream entry declares no value types"},
        {"an unknown value type",
         streamOf({{[](BitWriter& b) { b.write(1, 1); b.write(1, kStreamCountBits); b.write(0, kStreamTypeBits); },
                    idThen(1)}}),
         "unknown value type"},
        {"more values than an entry holds",
         streamOf({{[](BitWriter& b) { b.write(1, 1); b.write(kMaxStreamValues + 1, kStreamCountBits); }, idThen(1)}}),
         "too many values"},
        {"a rotation residue past half a turn",
         streamOf({{declaring(WireType::Rotation, StreamForm::Predicted),
                    idThen(1, [](WireWriter& w) { w.zigzag(32768 / kYawResidueStep + 1); })}}),
         "rotation residue out of range"},
        {"padding bits set",
         streamOf({{[](BitWriter& b) { declaring(WireType::Float, kWhole)(b); b.write(1, 4); }, idThen(1, whole(1))}}),
         "stray header bits"},
        {"id zero", streamOf({{declaring(WireType::Float, kWhole), idThen(0, whole(1))}}), "network id out of range"},
        {"an id past the largest by its rise",
         streamOf({{declaring(WireType::Float, kWhole), idThen(0x7FFFFFFF, whole(1))},
                   {continuing(WireType::Float, kWhole), idThen(1, whole(1))}}),
         "network id out of range"},
        {"an id that does not rise",
         streamOf({{declaring(WireType::Float, kWhole), idThen(5, whole(1))},
                   {continuing(WireType::Float, kWhole), idThen(0, whole(1))}}),
         "stream ids not rising"},
        {"types declared again for a rising id",
         streamOf({{declaring(WireType::Float, kWhole), idThen(5, whole(1))},
                   {declaring(WireType::Float, kWhole), idThen(6, whole(1))}}),
         "stream entry declares the types it shares with the one before"},
        {"an id in a longer varint than it needs", streamOf({{declaring(WireType::Float, kWhole), {0x81, 0x00, 0x01}}}),
         "bad varint"},
        {"a varint past 32 bits", streamOf({{declaring(WireType::Float, kWhole), {0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0x01}}}),
         "bad varint"},
        {"a whole number past the short form", streamOf({{declaring(WireType::Float, kWhole), idThen(1, whole(kMaxWholeNumber))}}),
         "whole number out of range"},
        {"a raw NaN",
         streamOf({{declaring(WireType::Float, kRawFloat),
                    idThen(1, [](WireWriter& w) { w.f32(std::numeric_limits<float>::quiet_NaN()); })}}),
         "float is not finite"},
        {"a point past 10 km in centimetres",
         streamOf({{declaring(WireType::Vector3, kCentimetres), idThen(1, [](WireWriter& w) {
                        // One centimetre past the limit in the first component only, so the zeros
                        // after it cannot be the reason for the refusal.
                        w.zigzag(kMaxCentimetres + 1); w.zigzag(0); w.zigzag(0);
                    })}}),
         "vector out of range"},
        {"smallest three longer than a unit",
         streamOf({{declaring(WireType::Rotation, kSmallestThree), idThen(1, smallestThree(allAtTheLimit))}}),
         "rotation out of range"},
        {"text that is not UTF-8",
         streamOf({{declaring(WireType::Text, StreamForm::Raw), idThen(1, [](WireWriter& w) { w.text16("\xC0\xAF"); })}}),
         "text is not UTF-8"},
        {"an int array too long",
         streamOf({{declaring(WireType::IntArray, StreamForm::Varint), idThen(1, [](WireWriter& w) { w.varint(kMaxIntArrayLength + 1); })}}),
         "int array too long"},
        {"a payload cut short",
         streamOf({{declaring(WireType::Float, kRawFloat), idThen(1, [](WireWriter& w) { w.u16(0); })}}),
         "message ends early"},
        {"bytes after the last entry",
         streamOf({{declaring(WireType::Float, kWhole), idThen(1, [](WireWriter& w) { w.varint(1); w.u8(0); })}}),
         "trailing bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exact reason is compared, not just the fact of a refusal, so a message turned down
        // by an earlier check for something else fails the test.
        EXPECT_STREQ(decodeClientMessage(c.bytes, Channel::Stream).error, c.error);
        // The same entries in a relay are refused by a client for the same reason.
        Bytes relay = c.bytes;
        relay[0] = static_cast<std::uint8_t>(MessageType::StreamDelivered);
        // The relay's four extra bytes go between the type and the tick; the rest keeps the
        // request's layout, so the same fault reaches the client's decoder.
        relay.insert(relay.begin() + 1, {2, 0, 0, 0});
        EXPECT_STREQ(decodeServerMessage(relay, Channel::Stream).error, c.error);
    }
}

}  // namespace
}  // namespace kf::proto
