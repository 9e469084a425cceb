#pragma once
// The backend of headless runs and tests: plays nothing and remembers what it was told, so a
// test can check which clips played, where, how loud and whether as one-shots. It keeps the
// last `capacity` entries, so a long headless run does not grow without bound.
#include "engine/audio/AudioBackend.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    enum class Kind { Play, Stop, Volume, MixerParameter };

    struct Entry {
        Kind kind = Kind::Play;
        VoiceId voice = 0;
        std::string clip;   ///< Play
        std::string source; ///< Play: the source's object name
        std::string name;   ///< Play: mixer group; MixerParameter: parameter name
        float value = 0.0f; ///< Play: volume; Volume: gain; MixerParameter: decibels
        bool oneShot = false;
        bool loop = false;
    };

    explicit NullAudioBackend(size_t capacity = 10000) : _capacity(capacity) {}

    void OnPlay(const Voice& voice) override;
    void OnStop(VoiceId voice) override;
    void OnVolume(VoiceId voice, float gain) override;
    void OnMixerParameter(const std::string& name, float decibels) override;

    const std::deque<Entry>& Entries() const { return _entries; }
    /// The Play entries, oldest first.
    std::vector<Entry> Plays() const;
    /// Play entries of that clip.
    int PlayCount(std::string_view clip) const;
    /// Every play since the start or the last Clear, including entries no longer kept.
    int64_t TotalPlays() const { return _totalPlays; }
    void Clear();

  private:
    void Add(Entry entry);

    size_t _capacity;
    std::deque<Entry> _entries;
    int64_t _totalPlays = 0;
};

} // namespace engine
