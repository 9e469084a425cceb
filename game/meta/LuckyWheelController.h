#pragma once
// The lucky wheel: a single or ten-times spin bought with coins, a prize drawn by weight
// when the spin starts, and a wheel that speeds up, turns at full speed, then slows down
// uniformly into the drawn sector's span and reports that sector.
//
// States: idle (prizes dealt) → spinning (a spin was bought) → stopped (the sector was
// reported; still counted as spinning) → idle again when the next deal arrives through
// SetPrizes. While spinning every purchase is refused. A spin interrupted by the wheel's
// object going inactive before it came to rest starts again from its speed-up when the
// object is active again, without a new charge and with a freshly drawn prize; one that had
// come to rest stays reported (its prize is being handed out) and does not spin again.
//
// Angles: the wheel turns about its own z axis; at a wheel angle a (degrees, modulo 360) the
// pointer shows the sector whose span [i × step, (i + 1) × step) holds a, with step = 360 / n
// in whole degrees.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/BigValue.h"
#include "game/meta/LuckyWheelPrize.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace game {

class BuyButton;
class Sector;

class LuckyWheelController : public engine::Component {
  public:
    static constexpr int X10_FACTOR = 10;
    static constexpr int X10_PRICE_IN_SPINS = 9;

    std::vector<Sector*> wheelSectors;    ///< designer-set: sector i shows prize i
    float radius = 10.0f;                 ///< layout only
    glm::vec3 offset{0.0f};               ///< layout only: added to every sector position
    engine::Transform* pointer = nullptr; ///< designer-set: the centre the sectors are laid around
    BuyButton* spinButton = nullptr;
    BuyButton* spinX10Button = nullptr;
    engine::Transform* spinWheel = nullptr; ///< designer-set: the turning part
    float rotationSpeed = 720.0f;           ///< degrees per second at full speed
    int spinCount = 2;                      ///< whole turns added to the slow-down
    float rotationTimeMaxSpeed = 1.0f;      ///< seconds of scaled time at full speed
    float accelerationTime = 0.5f;          ///< seconds of scaled time to reach full speed
    glm::vec2 maxMinOffset{5.0f, 5.0f};     ///< degrees kept clear of the span's start (x) and end (y)
    engine::Event<Sector&> onPrizeSelected; ///< raised when a spin comes to rest
    /// Raised when a spin draws its prize, before the wheel moves (again when a spin that
    /// was cut short starts over and draws anew): the sector whose prize it will pay.
    engine::Event<Sector&> onPrizeDrawn;

    /// 50 × world + 150 coins, 150 to 500.
    BigValue SpinCost() const;
    BigValue SpinX10Cost() const { return SpinCost() * BigValue(X10_PRICE_IN_SPINS); }
    bool CostAvailable() const;
    bool CostX10Available() const;

    /// A new deal: shown on the sectors with their single-spin amounts; ends the spinning state.
    void SetPrizes(std::vector<std::shared_ptr<LuckyWheelPrize>> prizes);
    /// Prices, pictures and click actions of both buttons.
    void RefreshSpinButton();
    /// Charges and starts a spin; refused while spinning, without the coins, or without a deal.
    void BuySpin(bool x10);
    /// Draws the prize of the spin that starts.
    void SetPrize();
    /// A prize by weight: r uniform in [0, total weight], the first prize whose running sum of
    /// weights reaches r. Nullptr without prizes.
    std::shared_ptr<LuckyWheelPrize> GetRandomPrize();
    /// A wheel angle inside the span of prize `random`, clear of the margins.
    float GetRandomPrizeAngle(int random);
    /// Lays the sectors on a circle about the pointer, sector 0 straight above, the others
    /// clockwise, each turned to face outward. A layout aid; nothing calls it in play.
    void PlaceSectorsAroundCirce();

    /// Set from the purchase until the next deal.
    bool IsSpinning() const { return _isSpin; }
    bool IsX10Spin() const { return _x10Spin; }
    int DrawnIndex() const { return _randomIndex; }
    /// Seconds of the current spin's slow-down.
    float SlowdownTime() const { return _slowdownTime; }
    /// The slow-down distance in degrees from a wheel angle to a target angle: `spinCount`
    /// whole turns plus the way forward from the angle (brought into [0, 360)) to the target.
    float SlowdownDistance(float wheelAngle, float targetAngle) const;
    const std::vector<std::shared_ptr<LuckyWheelPrize>>& Prizes() const { return _prizesList; }
    /// The wheel's angle about z in degrees, in [0, 360).
    float WheelAngle() const;

    void OnStart() override;
    void OnEnable() override;

  private:
    engine::Routine Spin(bool x10);
    void Turn(float degrees);

    std::vector<std::shared_ptr<LuckyWheelPrize>> _prizesList;
    bool _isSpin = false;
    bool _x10Spin = false;
    bool _prizeReported = false; // the current spin came to rest and reported its sector
    float _slowdownTime = 0.0f;
    int _randomIndex = 0;
};

} // namespace game
