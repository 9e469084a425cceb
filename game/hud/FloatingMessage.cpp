/*
 * Runs the life of a rising, fading text that can be used again. Setup resets the clock, colours
 * and pending rise, and OnUpdate advances them. Time and rise add up even out of sight, while the
 * transform and alpha are written only when the message may be seen.
 */
#include "game/hud/FloatingMessage.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/FloatingMessageManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void FloatingMessage::Setup(const std::string& message, glm::vec4 color, float lifeTime,
                            const std::string& icon) {
    if (textComponent) {
        textComponent->SetColor(color);
        textComponent->SetText(message);
    }
    _initialColor = color;
    if (iconImage) {
        // Read only once, before any fade: on reuse the image still holds the faded alpha of its
        // last life.
        if (!_iconColorKnown) {
            _iconColor = iconImage->Color();
            _iconColorKnown = true;
        }
        iconImage->SetColor(_iconColor); // a message shown again starts unfaded
        iconImage->SetSprite(icon);
        iconImage->Object().SetActive(!icon.empty());
    }
    _timer = lifeTime;
    _rise = 0.0f;
    _placed = false;
    _ended = false;
}

void FloatingMessage::OnUpdate() {
    const float deltaTime = GetEngine().GetTime().DeltaTime();
    _rise += floatSpeed * deltaTime;
    _timer -= deltaTime;
    if (!_placed) {
        _at = GetTransform().Position();
        _placed = true;
    }
    FloatingMessageManager* manager = FloatingMessageManager::Instance;
    // The stored position lags behind by the pending rise, so the radius grows by that much to
    // cover the true place.
    if (!manager || manager->MayBeSeen(_at, SIGHT_RADIUS + std::abs(_rise))) {
        // Where it is put is where it stands: read back, the pose would be worked out again.
        _at = GetTransform().Position() + glm::vec3(0.0f, _rise, 0.0f);
        GetTransform().SetPosition(_at);
        _rise = 0.0f;
        if (_timer <= fadeDuration) ApplyAlpha();
    }
    if (_timer <= 0.0f) {
        _ended = true;
        // Only the manager that made the message takes it back; with another or none, the object
        // is destroyed.
        if (manager && manager == _maker)
            manager->Release(*this);
        else
            GetEngine().Destroy(Object());
    }
}

void FloatingMessage::ApplyAlpha() {
    // With 0.25 seconds left of a 0.5 second fade, alpha is 0.5. A fade duration of zero skips the
    // division and hides the message at once.
    const float alpha = fadeDuration > 0.0f ? std::clamp(_timer / fadeDuration, 0.0f, 1.0f) : 0.0f;
    if (textComponent) textComponent->SetColor({_initialColor.x, _initialColor.y, _initialColor.z, alpha});
    if (iconImage) iconImage->SetAlpha(alpha);
}

} // namespace game
