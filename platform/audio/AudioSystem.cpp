#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListenerVolume.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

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
    listenerVolume_ = -1.0f;
    // Sounds still playing go on in the new backend (the menu music that began
    // before the window opened), from their start.
    std::erase_if(voices_, [](const Voice& v) {
        const AudioSource* source = v.source.get();
        return !source || !source->isPlaying();
    });
    for (const Voice& v : voices_) {
        const AudioSource& source = *v.source;
        backend_->play(v.id, source.clip(), v.volume, source.loop);
    }
}

AudioBackend::VoiceId AudioSystem::startVoice(AudioSource& source) {
    const AudioBackend::VoiceId id = nextVoice_++;
    voices_.push_back({id, Ref<AudioSource>(&source), source.volume});
    backend_->play(id, source.clip(), source.volume, source.loop);
    return id;
}

void AudioSystem::stopVoice(AudioBackend::VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    backend_->stop(voice);
}

void AudioSystem::setVoiceVolume(AudioBackend::VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
    backend_->setVolume(voice, volume);
}

void AudioSystem::endFrame(Engine& engine) {
    if (const AudioListenerVolume* listener = engine.service<AudioListenerVolume>();
        listener && listener->value() != listenerVolume_) {
        listenerVolume_ = listener->value();
        backend_->setListenerVolume(listenerVolume_);
    }
    // Over a copy: stopping a source removes its voice from the list.
    const std::vector<Voice> snapshot = voices_;
    for (const Voice& v : snapshot) {
        AudioSource* source = v.source.get();
        if (!source || source->voice() != v.id) {
            stopVoice(v.id);  // its object is gone
        } else if (!source->activeAndEnabled()) {
            source->stop();  // a hidden or disabled source falls silent
        } else if (!source->isPlaying()) {
            source->clearVoice();  // played to its end
            stopVoice(v.id);
        } else if (source->volume != v.volume) {
            setVoiceVolume(v.id, source->volume);
        }
    }
}

}  // namespace kf
