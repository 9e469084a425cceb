#include "game/hud/FloatingMessageManager.h"

#include "engine/core/Engine.h"
#include "game/hud/FloatingMessage.h"

namespace game {

void FloatingMessageManager::OnCreate() {
    if (Instance && Instance != this) {
        GetEngine().Destroy(Object());
        return;
    }
    Instance = this;
}

FloatingMessageManager::~FloatingMessageManager() {
    if (Instance == this) Instance = nullptr;
}

void FloatingMessageManager::OnDestroy() {
    // The scene that held this one is going; the next scene's manager takes over.
    if (Instance == this) Instance = nullptr;
}

void FloatingMessageManager::ShowMessage(const std::string& message, glm::vec3 worldPosition, glm::vec4 color,
                                         MessageIconType iconType, float lifeTime, bool randomizePosition) {
    if (!messagePrefab) return;
    FloatingMessage& floating = GetEngine().GetScene().Instantiate(messagePrefab, canvasTransform);
    if (randomizePosition) {
        const float offset = GetEngine().GetRandom().Range(-0.5f, 0.5f);
        worldPosition.x += offset;
        worldPosition.y += offset;
    }
    floating.GetTransform().SetPosition(worldPosition);
    floating.Setup(message, color, lifeTime, GetMessageIconByType(iconType).iconSprite);
}

MessageIcon FloatingMessageManager::GetMessageIconByType(MessageIconType type) const {
    for (const MessageIcon& icon : messageIcons)
        if (icon.type == type) return icon;
    return {};
}

} // namespace game
