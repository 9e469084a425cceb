/*
 * Keeps a fixed set of sound buffers circulating between the mixdown and one source. Open fills
 * and queues them all before starting playback; each Pump takes back those that have finished,
 * mixes new sound into them and queues them at the end. Mixing happens only then, so a change to a
 * voice is heard after the buffers already queued.
 */
#include "render/WebAudio.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>

namespace render {

std::unique_ptr<WebAudio> WebAudio::Open(engine::Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.Warning("Sound: this browser has no audio output; the game runs muted");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        log.Warning("Sound: the browser's audio cannot be started; the game runs muted");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<WebAudio> audio(new WebAudio());
    audio->_device = device;
    audio->_context = context;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // The mixdown and alBufferData must use the same rate; the default stays if the device reports
    // none.
    if (rate > 0) audio->_rate = rate;
    audio->_mixdown.SetOutputRate(audio->_rate);
    // Two values per frame, left and right. Queue writes into both arrays, so they are sized
    // before its first call.
    audio->_mixed.resize(static_cast<size_t>(BUFFER_FRAMES) * 2);
    audio->_samples.resize(static_cast<size_t>(BUFFER_FRAMES) * 2);
    alGenSources(1, &audio->_source);
    alGenBuffers(BUFFERS, audio->_buffers.data());
    for (const unsigned buffer : audio->_buffers)
        audio->Queue(buffer);
    alSourcePlay(audio->_source);
    return audio;
}

WebAudio::~WebAudio() {
    // A buffer cannot be deleted while a source holds it, nor a device closed while it has a
    // context, so the order matters.
    alSourceStop(_source);
    alDeleteSources(1, &_source);
    alDeleteBuffers(BUFFERS, _buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

void WebAudio::Queue(unsigned buffer) {
    _mixdown.Mix(_mixed.data(), BUFFER_FRAMES);
    // Clamping before the conversion keeps loud sums from overflowing: 1.5 becomes 32767.
    for (size_t i = 0; i < _mixed.size(); ++i)
        _samples[i] = static_cast<int16_t>(std::lround(std::clamp(_mixed[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(int16_t)), _rate);
    alSourceQueueBuffers(_source, 1, &buffer);
}

void WebAudio::Pump() {
    ALint played = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        Queue(buffer);
    }
    // After a stall (a slow frame, a hidden tab) the source ran dry and stopped: start it again.
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(_source);
}

} // namespace render
