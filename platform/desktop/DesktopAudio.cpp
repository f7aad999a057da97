/*
 * Wires sound into the engine: the clip synthesizer and the AudioSystem are added where missing,
 * the clips are filled, and only then does the mixer become the backend. The destructor looks the
 * system up again, so one that has gone is passed over.
 */
#include "platform/desktop/DesktopAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/desktop/ClipSynth.h"
#include "platform/desktop/MixerAudio.h"

namespace kf {

DesktopAudio::DesktopAudio(Engine& engine) : engine_(engine), mixer_(std::make_shared<MixerAudio>()) {
    if (!engine.service<ClipSynthesizer>()) engine.addSystem(std::make_shared<ClipSynthesizer>());
    AudioSystem* system = engine.service<AudioSystem>();
    if (!system) system = &AudioSystem::install(engine);
    engine.service<ClipSynthesizer>()->fill(engine);
    system->setBackend(mixer_);
}

DesktopAudio::~DesktopAudio() {
    if (AudioSystem* system = engine_.service<AudioSystem>()) system->setBackend(nullptr);
}

}  // namespace kf
