#pragma once
// The drill boost button of the battle screen: a charge bar of 99 progress with a marker per
// whole charge of 33. A press spends one charge and raises onBoostUse; while a boost runs the
// button is not available.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

namespace game {

class BoostDrillButton : public engine::Component {
  public:
    static constexpr float MAX_PROGRESS = 99.0f;
    static constexpr float CHARGE_COST = 33.0f;

    engine::Button* button = nullptr;          // the button on this object, taken when created
    engine::Image* filler = nullptr;           // the charge bar
    std::vector<engine::GameObject*> segments; // segment i shows while more than i charges are ready

    engine::Event<> onBoostUse;

    bool Available() const { return _available; }
    void SetAvailable(bool available) { _available = available; }
    float Progress() const { return _progress; }
    int Charges() const { return _charges; }

    /// Adds to the progress (clamped to 0..99) and shows the charges and the fill.
    void ChangeProgress(float amount);
    /// The click handler: spends a charge when one is ready and no boost runs.
    void UseBoost();

    void OnCreate() override;
    void OnStart() override;

  private:
    float _progress = 0.0f;
    int _charges = 0;
    bool _available = false;
};

} // namespace game
