#pragma once
// A short text (with an optional icon) that rises from the battle field, fades over the end
// of its life and then destroys itself. It lives on game time, so it freezes with a pause.
// Out of the camera's sight it keeps its clock but is not moved or faded: the rise it missed
// and its fade of the moment are put on it once it may show again. One made by the
// FloatingMessageManager goes back to it at the end of its life, to be shown again.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class FloatingMessageManager;

class FloatingMessage : public engine::Component {
  public:
    static constexpr float SIGHT_RADIUS = 2.0f; // world units around its position that its text may cover

    float floatSpeed = 1.0f;   // world units per second, upwards
    float fadeDuration = 0.5f; // seconds of fading at the end of its life
    engine::Text* textComponent = nullptr;
    engine::Image* iconImage = nullptr;

    /// Shows the text in the colour for lifeTime seconds; the icon only when one is given.
    void Setup(const std::string& message, glm::vec4 color, float lifeTime, const std::string& icon);

    float TimeLeft() const { return _timer; }
    /// Whether its life is over (it has been hidden or destroyed).
    bool Ended() const { return _ended; }

    void OnUpdate() override;

  private:
    friend class FloatingMessageManager;

    void ApplyAlpha();

    FloatingMessageManager* _maker = nullptr; // the manager to go back to at the end of its life
    glm::vec4 _initialColor{1.0f};
    glm::vec4 _iconColor{1.0f}; // the icon's colour as built, before any fade
    bool _iconColorKnown = false;
    bool _ended = false;
    float _timer = 0.0f;
    float _rise = 0.0f; // world units risen while out of sight, not yet on its transform
    // Where it stands, kept so that a message out of sight is not fetched each frame to learn
    // it is still out of sight; read from the transform again after every Setup.
    glm::vec3 _at{0.0f};
    bool _placed = false;
};

} // namespace game
