#include "render/SdlAudio.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace render {

namespace {

SDL_AudioDeviceID OpenDevice(SDL_AudioSpec& have, void* self, void (*callback)(void*, Uint8*, int)) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = self;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

// No sound card and no sound server: probing the real drivers would only fill the terminal
// with the sound library's complaints before failing, so go to the dummy driver at once.
bool NoSoundHardware() {
    if (std::getenv("SDL_AUDIODRIVER")) return false; // the user chose; let SDL try it
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime ? runtime : "";
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (!dir.empty() && std::filesystem::exists(dir + socket, ec)) return false;
    return !std::getenv("PULSE_SERVER");
}

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(engine::Log& log) {
    // Audio is started on its own: a failure here must never take the video down with it.
    const bool noHardware = NoSoundHardware();
    if (noHardware) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(
            fmt::format("Sound: cannot start the audio system ({}); the game runs muted", SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = noHardware ? 0 : OpenDevice(have, audio.get(), &SdlAudio::Callback);
    if (noHardware) SDL_SetError("no sound card or sound server found");
    if (device == 0) {
        const std::string reason = SDL_GetError();
        if (!noHardware) SDL_AudioQuit();
        if (noHardware || SDL_AudioInit("dummy") == 0)
            device = OpenDevice(have, audio.get(), &SdlAudio::Callback);
        if (device == 0) {
            log.Warning(fmt::format("Sound: no audio device ({}); the game runs muted", reason));
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        log.Warning(fmt::format("Sound: no audio device ({}); sound is mixed silently", reason));
    }
    audio->_device = device;
    audio->_mixdown.SetOutputRate(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    auto* audio = static_cast<SdlAudio*>(self);
    std::lock_guard guard(audio->_lock);
    audio->_mixdown.Mix(out, frames);
    audio->_framesMixed += frames;
}

void SdlAudio::OnPlay(const engine::Voice& voice) {
    // A clip not rendered yet renders here, on the main thread, and not under the lock the
    // mixing thread waits for.
    if (voice.clip) voice.clip->Prepare();
    std::lock_guard guard(_lock);
    _mixdown.Play(voice);
}

void SdlAudio::OnStop(engine::VoiceId voice) {
    std::lock_guard guard(_lock);
    _mixdown.Stop(voice);
}

void SdlAudio::OnVolume(engine::VoiceId voice, float gain) {
    std::lock_guard guard(_lock);
    _mixdown.SetGain(voice, gain);
}

void SdlAudio::OnMixerParameter(const std::string&, float) {
    // The voices' gains already follow the mixer; there are no per-group effects to drive.
}

const char* SdlAudio::Driver() const {
    return SDL_GetCurrentAudioDriver();
}

int64_t SdlAudio::FramesMixed() const {
    std::lock_guard guard(_lock);
    return _framesMixed;
}

int SdlAudio::VoiceCount() const {
    std::lock_guard guard(_lock);
    return _mixdown.VoiceCount();
}

} // namespace render
