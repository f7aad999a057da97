/*
 * Keeps a list of the voices now playing and holds the backend in step with it. Sources add and
 * remove voices through startVoice and stopVoice; endFrame then drops those that ended some other
 * way and passes on changed volumes. A source remembers its voice's index in the list, so a stop
 * needs no search, but a step that moves a voice must write the new index back.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListenerVolume.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SwapRemove.h"

namespace kf {

AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_shared<NullAudioBackend>()) {}

AudioSystem& AudioSystem::install(Engine& engine, std::shared_ptr<AudioBackend> backend) {
    if (!engine.service<AudioListenerVolume>()) engine.provide(std::make_shared<AudioListenerVolume>());
    if (!engine.service<ClipLibrary>()) engine.provide(std::make_shared<ClipLibrary>());
    return engine.addSystem(std::make_shared<AudioSystem>(std::move(backend)));
}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
    for (const Voice& v : voices_) backend_->stop(v.id);
    backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
    // No real volume equals -1, so the next endFrame passes the listener volume to the new
    // backend.
    listenerVolume_ = -1.0f;
    // Sounds still playing go on in the new backend (the menu music that began
    // before the window opened), from their start.
    std::erase_if(voices_, [](const Voice& v) {
        const AudioSource* source = v.source.get();
        return !source || !source->isPlaying();
    });
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        AudioSource& source = *voices_[i].source;
        // erase_if has closed the gaps, so the old indices may no longer fit.
        source.voicePlace_ = i;
        backend_->play(voices_[i].id, source.clip(), voices_[i].volume, source.loop);
    }
}

AudioBackend::VoiceId AudioSystem::startVoice(AudioSource& source) {
    const AudioBackend::VoiceId id = nextVoice_++;
    source.voicePlace_ = voices_.size();
    voices_.push_back({id, Ref<AudioSource>(&source), source.volume});
    backend_->play(id, source.clip(), source.volume, source.loop);
    return id;
}

void AudioSystem::stopVoice(AudioSource& source) {
    const std::size_t at = source.voicePlace_;
    // The remembered index alone is not enough: the id at that place must match too before a voice
    // is removed.
    if (at >= voices_.size() || voices_[at].id != source.voice()) return;
    backend_->stop(source.voice());
    // The voice moved into the gap has its source told the new place, or that source's own stop
    // would miss it.
    swapRemove(voices_, at, [](const Voice& moved, std::size_t to) {
        if (AudioSource* s = moved.source.get()) s->voicePlace_ = to;
    });
}

void AudioSystem::endFrame(Engine& engine) {
    if (const AudioListenerVolume* listener = engine.service<AudioListenerVolume>();
        listener && listener->value() != listenerVolume_) {
        listenerVolume_ = listener->value();
        backend_->setListenerVolume(listenerVolume_);
    }
    // One pass that keeps the voices still playing, in their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        AudioSource* source = v.source.get();
        const bool live = source && source->voice() == v.id;  // else its object is gone
        if (live && !source->activeAndEnabled()) {
            source->silence();  // a hidden or disabled source falls silent
        } else if (live && !source->isPlaying()) {
            source->clearVoice();  // played to its end
        } else if (live) {
            if (source->volume != v.volume) {
                v.volume = source->volume;
                backend_->setVolume(v.id, v.volume);
            }
            // Kept voices slide down over dropped ones: if the middle one of places 0, 1 and 2
            // ends, the voice at 2 moves to 1.
            source->voicePlace_ = kept;
            if (kept != i) voices_[kept] = std::move(v);
            ++kept;
            continue;
        }
        // Reached by the dropped voices; the kept ones have left through continue.
        backend_->stop(v.id);
    }
    voices_.resize(kept);
}

}  // namespace kf
