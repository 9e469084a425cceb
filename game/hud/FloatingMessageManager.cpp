/*
 * Hands out floating messages and takes them back, keeping hidden ones in a stack so that a new
 * object is built only when the stack yields none. ShowMessage asks Reuse first, then places and
 * fills what it got; Release hides a message and pushes it on _spare. The static Instance belongs
 * to the first manager to claim it, and a later one destroys its own object instead.
 */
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
    // The comparison keeps a duplicate that is being torn down from clearing the pointer of the
    // manager in charge.
    if (Instance == this) Instance = nullptr;
}

void FloatingMessageManager::OnDestroy() {
    // The scene that held this one is going; the next scene's manager takes over.
    if (Instance == this) Instance = nullptr;
}

FloatingMessage* FloatingMessageManager::ShowMessage(const std::string& message, glm::vec3 worldPosition,
                                                     glm::vec4 color, MessageIconType iconType, float lifeTime,
                                                     bool randomizePosition) {
    if (!messagePrefab) return nullptr;
    FloatingMessage* floating = Reuse();
    if (!floating) {
        floating = &GetEngine().GetScene().Instantiate(messagePrefab, canvasTransform);
        floating->_maker = this;
    }
    if (randomizePosition) {
        // One draw serves both axes, so the shift runs along a diagonal: 0.3 turns (2, 5) into
        // (2.3, 5.3).
        const float offset = GetEngine().GetRandom().Range(-0.5f, 0.5f);
        worldPosition.x += offset;
        worldPosition.y += offset;
    }
    floating->GetTransform().SetPosition(worldPosition);
    floating->Setup(message, color, lifeTime, GetMessageIconByType(iconType).iconSprite);
    return floating;
}

void FloatingMessageManager::Release(FloatingMessage& message) {
    // Hidden before it is stored, because Reuse drops entries that are still active.
    message.Object().SetActive(false);
    _spare.emplace_back(&message);
}

FloatingMessage* FloatingMessageManager::Reuse() {
    while (!_spare.empty()) {
        FloatingMessage* message = _spare.back().Get();
        // Popped before the checks, so a rejected entry leaves the list and the loop must end.
        _spare.pop_back();
        // One destroyed meanwhile, or moved off the canvas that new ones go to, is not reused.
        if (!message || message->Object().IsDestroyPending() || message->Object().ActiveSelf() ||
            message->GetTransform().Parent() != canvasTransform)
            continue;
        GetEngine().GetScene().Recycle(message->Object());
        // Drawn over the others, as a new one is.
        message->GetTransform().SetAsLastSibling();
        message->Object().SetActive(true);
        return message;
    }
    return nullptr;
}

MessageIcon FloatingMessageManager::GetMessageIconByType(MessageIconType type) const {
    for (const MessageIcon& icon : messageIcons)
        if (icon.type == type) return icon;
    return {};
}

} // namespace game
