#pragma once
// The player's settings, saved whole as JSON under "settings". The volumes are not here:
// the audio manager keeps them under "Music" and "Sound".
#include <array>

namespace game {

struct SettingsData {
    /// The frame caps the settings offer; 0 is no cap.
    static constexpr std::array<int, 4> FRAME_CAPS = {30, 60, 120, 0};

    bool damageNumbers = true;   ///< floating damage numbers over hit enemies
    bool reducedEffects = false; ///< gentler hit flashes, no muzzle flashes, no camera shake
    int frameCap = 120;          ///< one of FRAME_CAPS
    bool fullscreen = false;     ///< desktop only
    bool operator==(const SettingsData&) const = default;

    static bool IsFrameCap(int value) {
        for (int cap : FRAME_CAPS)
            if (cap == value) return true;
        return false;
    }
};

} // namespace game
