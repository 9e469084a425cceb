#pragma once
// One weapon's card on the weapons screen: its icon, "Lv.<level + 1>", the copies toward the
// next level as a bar with "<count>/<required>", or, while the weapon's world has not been
// reached, a lock cover with "World <world + 1>".
#include "engine/core/Component.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class ProgressBar;
class WeaponCardData;

class WeaponUpgradeCard : public engine::Component {
  public:
    static constexpr float POP_FACTOR = 1.25f;
    static constexpr float POP_SECONDS = 0.15f;
    static constexpr float PROGRESS_SECONDS = 0.3f;

    engine::Image* iconImage = nullptr;      ///< designer-set
    engine::Text* levelText = nullptr;       ///< designer-set
    ProgressBar* levelProgress = nullptr;    ///< designer-set
    engine::GameObject* lockCover = nullptr; ///< designer-set
    engine::Text* worldLevelText = nullptr;  ///< designer-set

    /// The card's weapon; None before Setup.
    WeaponType Type() const;
    const WeaponCardData* Data() const { return _data; }

    /// Shows the data and follows its changes; the data must outlive the card's scene.
    void Setup(WeaponCardData& data);
    /// A pop of the card, then the data's level and copies.
    void Refresh();
    void UpdateProgress(int level, int currentPoints, int requiredPoints);

  private:
    WeaponCardData* _data = nullptr;
};

} // namespace game
