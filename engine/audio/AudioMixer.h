#pragma once
// The mixer: exposed parameters in decibels that the game sets by name ("Music", "Sound"), and
// groups that sources play into, each attenuated by one parameter. Parameters are kept in
// −80..+20 dB; −80 dB and below is silence.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;

class AudioMixer {
  public:
    static constexpr float MIN_DECIBELS = -80.0f;
    static constexpr float MAX_DECIBELS = 20.0f;

    using Listener = std::function<void(const std::string& parameter, float decibels)>;

    explicit AudioMixer(Log& log) : _log(log) {}

    /// Makes a parameter settable by name (keeps its value when it already exists).
    void ExposeParameter(std::string name, float decibels = 0.0f);
    bool HasParameter(std::string_view name) const { return _parameters.find(name) != _parameters.end(); }
    /// Sets an exposed parameter, clamped to the mixer's range. An unknown name or a value
    /// that is not a number changes nothing, is logged, and returns false.
    bool SetFloat(std::string_view name, float decibels);
    /// The parameter's value; nullopt for an unknown name.
    std::optional<float> GetFloat(std::string_view name) const;

    /// A group whose gain follows the parameter (exposed here when new).
    void AddGroup(std::string name, std::string volumeParameter);
    bool HasGroup(std::string_view name) const { return _groups.find(name) != _groups.end(); }
    /// The group's volume parameter; empty for an unknown group.
    std::string_view GroupParameter(std::string_view group) const;
    /// Linear gain of the group: 1 for no group (""); an unknown group plays at 1 and is
    /// reported once.
    float GroupGain(std::string_view group) const;

    static float DecibelsToGain(float decibels);
    /// 20 × log10(gain); MIN_DECIBELS for a gain of 0 or less.
    static float GainToDecibels(float gain);

    const std::map<std::string, float, std::less<>>& Parameters() const { return _parameters; }

    /// Called after every change of a parameter (the AudioSystem forwards it).
    void SetListener(Listener listener) { _listener = std::move(listener); }

  private:
    Log& _log;
    std::map<std::string, float, std::less<>> _parameters;
    std::map<std::string, std::string, std::less<>> _groups; // group -> volume parameter
    mutable std::set<std::string, std::less<>> _unknownGroupsReported;
    Listener _listener;
};

} // namespace engine
