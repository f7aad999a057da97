#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace kf {

// One billboard of a burst: where it is (relative to the effect, in units of
// the effect's size), how big, and its colour with the fade in alpha.
struct Particle {
    glm::vec3 offset;
    float size;
    glm::vec4 colour;
};

// The bursts of the named effect kinds, as a function of the effect's
// progress u (0..1) and its seed, so a paused game shows a frozen burst:
// "deploy" (a ring of sparks rising and dust round the feet), "sparks" (a hit:
// sparks thrown out of the point struck as the blow lands), "death" (a puff), "explosion" (a
// flash, a fireball turning to smoke, a shock ring over the ground and
// debris falling back), "collapse" (stones falling from a castle part's
// height into a cloud of dust at its foot), "dust" (a low cloud), "raise" (a rising
// spiral). Other kinds draw a plain puff. Calls fn for each live particle;
// without `full` (low quality levels), a blast leaves out its ring and debris,
// a deployment its dust and hits half their sparks.
template <typename Fn>
void forEachParticle(std::string_view kind, std::uint32_t seed, float u, bool full, Fn&& fn);

namespace particle_detail {
enum class Look { Deploy, Death, Explosion, Collapse, Dust, Raise, Sparks, Puff };
Look lookOf(std::string_view kind);
int countOf(Look look, bool full = true);
// Particle i of the burst at progress u; false when it is not yet born or already gone.
bool particleAt(Look look, std::uint32_t seed, int i, float u, Particle& out);
}  // namespace particle_detail

template <typename Fn>
void forEachParticle(std::string_view kind, std::uint32_t seed, float u, bool full, Fn&& fn) {
    const auto look = particle_detail::lookOf(kind);
    const int n = particle_detail::countOf(look, full);
    Particle p;
    for (int i = 0; i < n; ++i)
        if (particle_detail::particleAt(look, seed, i, u, p)) fn(p);
}

}  // namespace kf
