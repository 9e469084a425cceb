/*
 * Turns a prize and a spin factor into what the sector shows, and turns the count text half a
 * circle whenever the sector crosses the horizontal.
 */
#include "game/meta/Sector.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UiAnimationUtils.h"

#include <string>

namespace game {

namespace {
constexpr float POP_FACTOR = 1.25f;
constexpr float POP_SECONDS = 0.15f;
} // namespace

void Sector::Init(std::shared_ptr<LuckyWheelPrize> prize, int factor) {
    Prize = std::move(prize);
    if (!Prize) return;
    // Written into the shared prize, so its other holders see it too: factor 10 on an amount of 2
    // gives 20.
    Prize->amount = factor * amount;
    if (icon) {
        icon->SetSprite(Prize->prizeSprite);
        UiAnimationUtils::PopupAnimation(icon->GetTransform(), 1.0f, POP_FACTOR, POP_SECONDS);
    }
    UpdateText();
}

void Sector::OnLateUpdate() {
    if (!countText) return;
    const bool flip = GetTransform().Up().y < 0.0f;
    if (flip == _countFlipped) return;
    _countFlipped = flip;
    countText->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, flip ? 180.0f : 0.0f});
}

void Sector::UpdateText() {
    if (countText && Prize) countText->SetText("X" + std::to_string(Prize->amount));
}

} // namespace game
