#pragma once
// Shows floating messages over the battle field: damage numbers, coins and gems gained.
// There is one per battle scene, reached as Instance; a second one removes itself.
// A message whose life is over is hidden and kept, and the next one shown reuses it (the
// battle shows hundreds a second): it is made over as new, so it shows exactly what a
// freshly built one would.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/hud/MessageIcon.h"
#include "game/hud/ViewVolume.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace game {

class FloatingMessage;

class FloatingMessageManager : public engine::Component {
  public:
    using MessageIcon = game::MessageIcon;
    using MessageIconType = game::MessageIconType;

    inline static FloatingMessageManager* Instance = nullptr;

    // Designer values and references, set by the scene.
    engine::Prefab<FloatingMessage> messagePrefab;
    engine::Transform* canvasTransform = nullptr; // the world-space canvas that holds the messages
    std::vector<MessageIcon> messageIcons;

    /// Shows a message at the world position (none without a prefab); a randomised one is
    /// moved by the same random amount in [-0.5, 0.5] along x and y.
    FloatingMessage* ShowMessage(const std::string& message, glm::vec3 worldPosition, glm::vec4 color,
                     MessageIconType iconType, float lifeTime, bool randomizePosition);
    /// The first icon of that type, or an entry without a sprite.
    MessageIcon GetMessageIconByType(MessageIconType type) const;
    /// Whether a message of that radius at the point may show on screen this frame (see
    /// ViewVolume).
    bool MayBeSeen(glm::vec3 point, float radius) { return _view.MayShow(GetEngine(), point, radius); }

    /// Also when the engine drops its scene without hooks: Instance never outlives its manager.
    ~FloatingMessageManager() override;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    friend class FloatingMessage;

    /// Takes back a message whose life is over: hidden, and kept to be shown again.
    void Release(FloatingMessage& message);
    /// A kept message made over as new and shown, or none.
    FloatingMessage* Reuse();

    ViewVolume _view;
    std::vector<engine::WeakRef<FloatingMessage>> _spare; // hidden, waiting to be shown again
};

} // namespace game
