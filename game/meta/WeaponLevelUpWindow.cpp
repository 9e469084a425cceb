/*
 * Fills the level-up window, fades it in and plays its sound. Show may be called again while the
 * window is open: the texts are replaced and the fade starts from zero. Hide only deactivates the
 * object, so stopping and resuming the game's time is left to the caller.
 */
#include "game/meta/WeaponLevelUpWindow.h"

#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/SoundManager.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr int FLOAT_DIGITS = 7; // a single-precision number's default text
}

// The level is widened to 64 bits before 1 is added, since it can be as high as INT_MAX.
void WeaponLevelUpWindow::Show(const std::string& icon, const std::string& weaponName, int level,
                               float prevDamage, float currentDamage, std::function<void()> closeAction) {
    Object().SetActive(true);
    if (!_canvasGroup) _canvasGroup = Object().GetComponent<engine::CanvasGroup>();
    // A set _btn also marks the click as wired, so later showings add no second listener. Their
    // closeAction is ignored, so the first one must stay valid.
    if (!_btn) {
        _btn = Object().GetComponent<engine::Button>();
        if (_btn && closeAction) _btn->onClick.AddListener(std::move(closeAction));
    }
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0.0f);
        engine::UiTweens::Fade(*_canvasGroup, 1.0f, FADE_SECONDS).SetRealTime();
    }
    const engine::Culture& culture = GetEngine().GetCulture();
    if (weaponPreviewImage) weaponPreviewImage->SetSprite(icon);
    if (weaponNameText) weaponNameText->SetText(weaponName);
    // Counted from 1, as the weapon's card shows it.
    if (levelText) levelText->SetText(fmt::format("Lv.{}", static_cast<int64_t>(level) + 1));
    if (prevDamageText) prevDamageText->SetText(engine::FormatGeneral(prevDamage, FLOAT_DIGITS, culture));
    if (currentDamageText)
        currentDamageText->SetText(engine::FormatGeneral(currentDamage, FLOAT_DIGITS, culture));
    SoundManager::PlaySound(SoundType::LevelUp, nullptr, true);
}

void WeaponLevelUpWindow::Hide() {
    Object().SetActive(false);
}

} // namespace game
