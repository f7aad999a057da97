/*
 * Computes where each particle of a visual effect is, and its size and colour, as a pure function
 * of look, seed, particle index and progress u from 0 to 1. Nothing is stored between calls, so
 * the same arguments give the same particle again. A kind name becomes a look through lookOf,
 * countOf says how many indices that look has, and particleAt is then asked for each index. It
 * draws three random numbers and a direction for the index, then works out the particle itself or
 * passes them to a helper for that part of the look.
 */
#include "platform/desktop/ParticleLook.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace kf::particle_detail {

namespace {

// Hashes seed, particle and channel into a repeatable number from 0 to 1, both ends included. The
// products wrap around in 32 bits by design. The low 24 bits are kept because a float holds every
// integer of that size exactly.
float rand01(std::uint32_t seed, int i, int channel) {
    std::uint32_t h = seed * 2654435761u ^ std::uint32_t(i) * 2246822519u ^ std::uint32_t(channel) * 3266489917u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Fast at first and slowing to a stop: 0 gives 0, 0.5 gives 0.75, 1 gives 1.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// The explosion's parts, in this order: fireball and smoke, one flash, the
// shock ring running over the ground, and debris thrown up and falling back.
constexpr int kFireAndSmoke = 48, kFlash = 1, kRing = 16, kDebris = 12;

// A part's collapse: stones falling from all over its height, then its dust.
constexpr int kStones = 24, kCollapseDust = 16;

// A deployment: sparks rising in a ring, then (at full quality) dust kicked up round the feet.
constexpr int kDeploySparks = 24, kDeployDust = 10;

// A hit: sparks out of the point struck; the lower quality levels throw half as many.
constexpr int kSparks = 14;

// Time t counts from the stone's own birth and is not rescaled. The highest stone (top = 1) lands
// when 3 * t * t = 1, at t of about 0.58, so even one born at 0.25 is gone by u of about 0.83.
bool fallingStone(float r0, float r1, float r2, glm::vec3 around, float u, Particle& p) {
    const float born = 0.25f * r0;
    if (u < born) return false;
    const float t = u - born, top = 0.3f + 0.7f * r2;
    const float height = top - 3.0f * t * t;
    if (height < 0.0f) return false;
    p.offset = around * (0.15f + 0.35f * r1 + 0.3f * t) + glm::vec3(0.0f, height, 0.0f);
    p.size = 0.07f + 0.06f * r1;
    p.colour = {glm::vec3(0.55f + 0.15f * r0), 1.0f};
    return true;
}

bool collapseDust(float r0, float r1, glm::vec3 around, float u, Particle& p) {
    const float born = 0.15f + 0.25f * r0;
    if (u < born) return false;
    // Dividing by the time left after birth brings t to 1 at u = 1 for early and late dust alike,
    // so all of it has faded out when the effect ends.
    const float t = easeOut((u - born) / (1.0f - born));
    p.offset = around * (0.3f + 0.6f * t * (0.5f + 0.5f * r1)) + glm::vec3(0.0f, 0.05f + 0.15f * t, 0.0f);
    p.size = 0.25f + 0.3f * t;
    p.colour = {0.62f, 0.58f, 0.52f, 0.6f * (1.0f - t)};
    return true;
}

bool flash(float u, Particle& p) {
    constexpr float kLasts = 0.12f;
    if (u >= kLasts) return false;
    const float t = u / kLasts;
    p.offset = {0.0f, 1.2f, 0.0f};
    p.size = 4.0f + 3.0f * t;
    p.colour = {1.0f, 0.97f, 0.85f, 1.0f - t * t};
    return true;
}

// Takes i counted within the ring, 0 to kRing - 1, and no random numbers, so the ring stays even.
// Its radius eases from 0.5 to 5, while the fade follows plain time.
bool shockRing(int i, float u, Particle& p) {
    constexpr float kLasts = 0.6f;
    if (u >= kLasts) return false;
    const float t = easeOut(u / kLasts);
    const float angle = glm::two_pi<float>() * float(i) / float(kRing);
    p.offset = glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * (0.5f + 4.5f * t) + glm::vec3(0.0f, 0.2f, 0.0f);
    p.size = 0.7f + 0.6f * t;
    p.colour = {1.0f, 0.85f, 0.6f, 0.8f * (1.0f - u / kLasts)};
    return true;
}

bool debris(float r0, float r1, glm::vec3 around, float u, Particle& p) {
    // Thrown out and up, falling back under gravity; gone when it lands.
    const float speed = 2.5f + 2.0f * r0, rise = 6.0f + 4.0f * r1, t = u * 1.6f;
    // With rise between 6 and 10, the height reaches zero at t of about 0.74 to 1.16, which is u
    // of about 0.46 to 0.72.
    const float height = 0.5f + rise * t - 9.0f * t * t;
    if (height < 0.0f) return false;
    p.offset = around * speed * t + glm::vec3(0.0f, height, 0.0f);
    p.size = 0.22f + 0.12f * r1;
    p.colour = {glm::vec3(0.12f + 0.1f * r0, 0.1f + 0.06f * r0, 0.08f), 1.0f};
    return true;
}

bool deploySpark(float r1, float r2, glm::vec3 around, float u, Particle& p) {
    const float t = easeOut(u);
    p.offset = around * (0.3f + 0.5f * t) + glm::vec3(0, 0.1f + 1.2f * t * (0.6f + 0.4f * r1), 0);
    p.size = 0.18f * (1.0f - u) + 0.05f;
    // The power needs u no greater than 1: a negative base with exponent 1.5 gives NaN.
    p.colour = {glm::mix(glm::vec3(1.0f, 0.95f, 0.6f), glm::vec3(1.0f), r2), std::pow(1.0f - u, 1.5f)};
    return true;
}

bool deployDust(float r0, float r1, glm::vec3 around, float u, Particle& p) {
    // Kicked out low round the feet, spreading wider than the sparks and settling.
    const float t = easeOut(u);
    p.offset = around * (0.5f + 1.1f * t * (0.6f + 0.4f * r1)) + glm::vec3(0.0f, 0.15f + 0.25f * t * r0, 0.0f);
    p.size = 0.5f + 0.5f * t;
    p.colour = {0.6f, 0.5f, 0.36f, 0.9f * (1.0f - u * u)};
    return true;
}

bool spark(float r0, float r1, float r2, glm::vec3 around, float u, Particle& p) {
    // Thrown out of the point struck as the blow lands, falling as they cool.
    constexpr float kBorn = 0.45f, kLasts = 0.3f;
    if (u < kBorn || u >= kBorn + kLasts) return false;
    const float t = (u - kBorn) / kLasts;
    // Left unnormalised, so sparks aimed more steeply also fly farther.
    const glm::vec3 dir = around + glm::vec3(0.0f, 0.3f + 0.9f * r1, 0.0f);
    p.offset = dir * (0.5f + 0.6f * r2) * easeOut(t) - glm::vec3(0.0f, 0.6f * t * t, 0.0f);
    p.size = 0.45f * (1.0f - 0.6f * t) + 0.1f * r0;
    p.colour = {glm::mix(glm::vec3(1.0f, 1.0f, 0.8f), glm::vec3(1.0f, 0.7f, 0.2f), t), 1.0f - t * t * t};
    return true;
}

}  // namespace

// Matches the exact spelling; any other name, the empty one included, gets the plain puff.
Look lookOf(std::string_view kind) {
    if (kind == "deploy") return Look::Deploy;
    if (kind == "death") return Look::Death;
    if (kind == "explosion") return Look::Explosion;
    if (kind == "collapse") return Look::Collapse;
    if (kind == "dust") return Look::Dust;
    if (kind == "raise") return Look::Raise;
    if (kind == "sparks") return Look::Sparks;
    return Look::Puff;
}

// Particles are numbered from 0 to this count less one, and particleAt picks a particle's part by
// its number. Changing a part's size or order here must be matched there. An explosion has 48 + 1
// + 16 + 12 = 77 at full quality and 49 without ring and debris.
int countOf(Look look, bool full) {
    switch (look) {
        // The ring and debris come last, so leaving them out is a shorter count.
        case Look::Explosion: return kFireAndSmoke + kFlash + (full ? kRing + kDebris : 0);
        case Look::Collapse: return kStones + kCollapseDust;
        // The dust comes after the sparks, so leaving it out is a shorter count.
        case Look::Deploy: return kDeploySparks + (full ? kDeployDust : 0);
        case Look::Sparks: return full ? kSparks : kSparks / 2;
        case Look::Raise: return 24;
        case Look::Dust: return 14;
        default: return 16;
    }
}

// Returns false when the particle is not to be drawn at u, being unborn or already gone. The
// caller must then ignore p, which may be untouched or, for fading fire, already filled in.
bool particleAt(Look look, std::uint32_t seed, int i, float u, Particle& p) {
    const float r0 = rand01(seed, i, 0), r1 = rand01(seed, i, 1), r2 = rand01(seed, i, 2);
    // How many particles share one turn of the circle. Deploy dust has indices 24 to 33, and over
    // 10 spokes these run from 2.4 to 3.3 turns, which still spaces them evenly around once.
    const int spokes = look == Look::Explosion ? kFireAndSmoke
                       : look == Look::Deploy  ? (i < kDeploySparks ? kDeploySparks : kDeployDust)
                                               : countOf(look);
    // The random part shifts a particle by up to 0.3 of a turn, so the spokes don't show.
    const float angle = glm::two_pi<float>() * (float(i) / float(spokes) + 0.3f * r0);
    const glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
    switch (look) {
        case Look::Deploy:
            return i < kDeploySparks ? deploySpark(r1, r2, around, u, p) : deployDust(r0, r1, around, u, p);
        case Look::Sparks: return spark(r0, r1, r2, around, u, p);
        case Look::Death: {
            const float t = easeOut(u);
            // The upward part is at least 0.8, so the vector normalised is never zero.
            const glm::vec3 dir = glm::normalize(around + glm::vec3(0, 0.8f + r1, 0));
            p.offset = glm::vec3(0, 0.6f, 0) + dir * (0.2f + 0.8f * t * (0.5f + 0.5f * r2));
            p.size = 0.25f + 0.35f * t;
            p.colour = {glm::vec3(0.55f + 0.2f * r2), 0.7f * (1.0f - u)};
            return true;
        }
        case Look::Explosion: {
            if (i == kFireAndSmoke) return flash(u, p);
            // Index 48 is the flash, 49 to 64 are the ring, passed on as 0 to 15, and 65 onward
            // are debris.
            if (i > kFireAndSmoke && i <= kFireAndSmoke + kRing) return shockRing(i - kFireAndSmoke - 1, u, p);
            if (i > kFireAndSmoke + kRing) return debris(r0, r1, around, u, p);
            // Of the fireball and smoke, the even ones are the fire, the rest smoke, born a little later.
            const bool fire = i % 2 == 0;
            const float born = fire ? 0.0f : 0.1f + 0.15f * r0;
            if (u < born) return false;
            const float t = easeOut((u - born) / (1.0f - born));
            const glm::vec3 dir = glm::normalize(around * (0.4f + r1) + glm::vec3(0, 0.5f + r2, 0));
            p.offset = dir * (fire ? 2.6f : 1.8f) * t + glm::vec3(0, fire ? 0.3f : 0.8f * t, 0);
            p.size = fire ? 0.9f + 0.8f * t : 0.8f + 1.6f * t;
            const glm::vec3 hot = glm::mix(glm::vec3(1.0f, 0.9f, 0.4f), glm::vec3(0.95f, 0.35f, 0.05f), t);
            p.colour = fire ? glm::vec4(hot, 1.0f - t) : glm::vec4(glm::vec3(0.25f + 0.1f * r2), 0.75f * (1.0f - t));
            // Fire is dropped once its eased time reaches 0.9, at u of about 0.68, when its
            // opacity is down to 0.1.
            return fire ? t < 0.9f : true;
        }
        case Look::Collapse:
            return i < kStones ? fallingStone(r0, r1, r2, around, u, p) : collapseDust(r0, r1, around, u, p);
        case Look::Dust: {
            const float t = easeOut(u);
            p.offset = around * (0.2f + 1.0f * t * (0.5f + 0.5f * r1)) + glm::vec3(0, 0.15f + 0.3f * t * r2, 0);
            p.size = 0.35f + 0.5f * t;
            p.colour = {0.62f, 0.53f, 0.40f, 0.55f * (1.0f - u)};
            return true;
        }
        case Look::Raise: {
            const float born = 0.4f * r0;
            if (u < born) return false;
            const float t = (u - born) / (1.0f - born);
            // Each mote turns 4 radians, about two thirds of a circle, while its radius halves
            // from 0.5 to 0.25 and it climbs 1.8.
            const float spin = angle + 4.0f * t;
            p.offset = glm::vec3(std::cos(spin), 0, std::sin(spin)) * (0.5f * (1.0f - 0.5f * t)) + glm::vec3(0, 1.8f * t, 0);
            p.size = 0.2f * (1.0f - t) + 0.06f;
            p.colour = {glm::mix(glm::vec3(0.45f, 1.0f, 0.55f), glm::vec3(0.7f, 0.4f, 1.0f), r1), 1.0f - t};
            return true;
        }
        // Leaves the switch for the shared ending below, which draws the puff: white, drifting out
        // and up, fading evenly.
        case Look::Puff: break;
    }
    const float t = easeOut(u);
    p.offset = (around + glm::vec3(0, 1.0f, 0)) * 0.6f * t;
    p.size = 0.3f + 0.3f * t;
    p.colour = {1, 1, 1, 1.0f - u};
    return true;
}

}  // namespace kf::particle_detail
