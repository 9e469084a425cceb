/*
 * Lays an offer out over a row of card slots and turns a tap or a number key into a call of the
 * offer's callback. Both inputs meet in Choose, which ignores them while the window is inactive or
 * has no callback. Setup records the opening time that the tap guard measures from. Hide only
 * deactivates the object, so the cards and callback stay until the next Setup.
 */
#include "game/progression/UpgradesWindow.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UpgradesWindow::Setup(const std::vector<std::shared_ptr<Upgrade>>& upgrades,
                           UpgradeButton::SelectAction selectUpgrade) {
    engine::Engine& engine = GetEngine();
    _cards = upgrades;
    _select = std::move(selectUpgrade);
    _openedAt = engine.GetTime().UnscaledTimeSinceStartPrecise();
    // The fade starts from the backdrop's current alpha, which Setup does not reset.
    if (backgroundImage) {
        engine::Image* background = backgroundImage;
        engine.Tweens()
            .FloatTo([background] { return background->Color().w; },
                     [background](float alpha) { background->SetAlpha(alpha); }, BACKGROUND_ALPHA,
                     FADE_SECONDS)
            .SetRealTime()
            .SetTarget(background->Object());
    }
    // The slots keep this callback, so it holds the window weakly: a tap after the window is gone
    // does nothing.
    engine::WeakRef<UpgradesWindow> self(this);
    for (size_t i = 0; i < upgradeButtons.size(); ++i) {
        UpgradeButton* slot = upgradeButtons[i];
        if (!slot) continue;
        if (i < upgrades.size()) {
            slot->Object().SetActive(true);
            if (auto* rect = slot->Object().GetComponent<engine::RectTransform>(); rect && cardSpacing > 0.0f)
                rect->SetAnchoredPosition({CardOffset(static_cast<int>(i), static_cast<int>(upgrades.size()),
                                                      cardSpacing),
                                           rect->AnchoredPosition().y});
            slot->Setup(upgrades[i], [self](const std::shared_ptr<Upgrade>& card) {
                if (UpgradesWindow* window = self.Get()) window->Choose(card, true);
            });
        } else {
            slot->Object().SetActive(false);
        }
    }
    Object().SetActive(true);
}

float UpgradesWindow::CardOffset(int index, int count, float spacing) {
    // With spacing 300, three cards lie at -300, 0 and 300, two at -150 and 150, and a single card
    // at 0.
    return (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * spacing;
}

void UpgradesWindow::Hide() {
    Object().SetActive(false);
}

bool UpgradesWindow::IsShown() const {
    return Object().ActiveInHierarchy();
}

bool UpgradesWindow::AcceptsTaps() const {
    return IsShown() &&
           GetEngine().GetTime().UnscaledTimeSinceStartPrecise() - _openedAt >= TAP_GUARD_SECONDS;
}

void UpgradesWindow::Choose(const std::shared_ptr<Upgrade>& card, bool tap) {
    if (!IsShown() || !_select) return;
    // Key presses pass tap as false and so skip the guard time.
    if (tap && !AcceptsTaps()) return;
    // The choice hides the window and may open the next offer, which replaces _select.
    const UpgradeButton::SelectAction select = _select;
    select(card);
}

void UpgradesWindow::OnUpdate() {
    const engine::Input& input = GetEngine().GetInput();
    const engine::Key keys[] = {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3};
    for (size_t i = 0; i < std::size(keys) && i < _cards.size(); ++i)
        if (input.GetKeyDown(keys[i])) {
            // Stops after one card, as the choice may replace _cards; with two keys down in one
            // frame the lower number wins.
            Choose(_cards[i], false);
            return;
        }
}

} // namespace game
