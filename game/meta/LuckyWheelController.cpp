/*
 * Sells spins of a prize wheel and plays them as a coroutine. BuySpin checks the deal and the
 * balance, takes the coins and starts Spin, which draws the prize first and then only animates the
 * wheel towards it. The drawn index stays in _randomIndex and picks both the target angle and the
 * sector handed to the two events, so picture and payout agree. _isSpin blocks purchases until
 * SetPrizes deals again, and _prizeReported tells OnEnable whether an interrupted spin must be
 * replayed.
 */
#include "game/meta/LuckyWheelController.h"

#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/BuyButton.h"
#include "game/meta/Sector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace game {

namespace {

constexpr int BASE_SPIN_COST = 150;
constexpr int SPIN_COST_PER_WORLD = 50;
constexpr int MAX_SPIN_COST = 500;

BigValue Balance() {
    return G::I && G::I->resources ? G::I->resources->Coins() : BigValue();
}

int SavedWorld() {
    return G::I && G::I->saveSystem ? G::I->saveSystem->playerData.worldIndex : 0;
}

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -90 becomes
// 270, while 810 becomes 90.
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : (wrapped >= 360.0f ? 0.0f : wrapped);
}

} // namespace

// World 0 costs 150 and world 3 costs 50 × 3 + 150 = 300; world 7 reaches 500 and later worlds
// stay there. Clamping before the cast keeps the narrowing to int lossless.
BigValue LuckyWheelController::SpinCost() const {
    // In 64 bits: a damaged world index must not overflow the price rule.
    const int64_t cost = SPIN_COST_PER_WORLD * static_cast<int64_t>(SavedWorld()) + BASE_SPIN_COST;
    return BigValue(static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(cost, MAX_SPIN_COST))));
}

bool LuckyWheelController::CostAvailable() const {
    return Balance() >= SpinCost();
}

bool LuckyWheelController::CostX10Available() const {
    return Balance() >= SpinX10Cost();
}

void LuckyWheelController::OnStart() {
    if (!G::I || !G::I->resources) return;
    GameResourcesManager& resources = *G::I->resources;
    // The balance's event outlives this wheel when only the wheel is destroyed.
    engine::WeakRef<engine::GameObject> self(&Object());
    resources.OnCoinsChanged.AddListener([this, self] {
        if (self) RefreshSpinButton();
    });
    resources.SetCoins(resources.Coins() + BigValue(0));
}

// Spin keeps its progress in local variables, so an interrupted spin can only be replayed from the
// top. It is started directly because BuySpin refuses while _isSpin is set. Stopping the old
// routines first keeps two spins from turning the wheel together.
void LuckyWheelController::OnEnable() {
    if (!_isSpin || _prizeReported) return;
    StopAllRoutines();
    StartRoutine(Spin(_x10Spin));
}

void LuckyWheelController::SetPrizes(std::vector<std::shared_ptr<LuckyWheelPrize>> prizes) {
    _prizesList = std::move(prizes);
    // Must be cleared before RefreshSpinButton below, which offers no spin while it is set.
    _isSpin = false;
    for (size_t i = 0; i < wheelSectors.size() && i < _prizesList.size(); ++i)
        if (wheelSectors[i]) wheelSectors[i]->Init(_prizesList[i], 1);
    RefreshSpinButton();
}

void LuckyWheelController::RefreshSpinButton() {
    if (spinButton) {
        spinButton->SetCost(SpinCost());
        // The first argument needs an idle wheel and enough coins; the second follows the coins
        // alone.
        spinButton->SetAvailable(!_isSpin && CostAvailable(), CostAvailable());
        spinButton->Setup([this] { BuySpin(false); });
    }
    if (spinX10Button) {
        spinX10Button->SetCost(SpinX10Cost());
        spinX10Button->SetAvailable(!_isSpin && CostX10Available(), CostX10Available());
        spinX10Button->Setup([this] { BuySpin(true); });
    }
}

void LuckyWheelController::BuySpin(bool x10) {
    if (_isSpin) return;
    // A wheel without a deal, or with fewer sectors than prizes, has nothing to stop on.
    if (_prizesList.empty() || wheelSectors.size() < _prizesList.size()) return;
    if (!G::I || !G::I->resources) return;
    GameResourcesManager& resources = *G::I->resources;
    // The charge and the copies it draws (stored as owed at once) are one commit.
    engine::PrefsBatch batch(GetEngine().Prefs(), engine::Durability::Durable);
    // A ten-times spin is one draw paid tenfold, not ten draws: in world 0 it costs 9 × 150 = 1350
    // coins.
    if (x10) {
        if (!CostX10Available()) return;
        resources.SetCoins(resources.Coins() - SpinX10Cost());
    } else {
        if (!CostAvailable()) return;
        resources.SetCoins(resources.Coins() - SpinCost());
    }
    StartRoutine(Spin(x10));
}

engine::Routine LuckyWheelController::Spin(bool x10) {
    _x10Spin = x10;
    _prizeReported = false;
    // The factor has to reach the sectors before SetPrize and the events, which read the sector's
    // amount or hand the sector on.
    for (size_t i = 0; i < wheelSectors.size() && i < _prizesList.size(); ++i)
        if (wheelSectors[i]) wheelSectors[i]->Init(_prizesList[i], x10 ? X10_FACTOR : 1);
    if (spinButton) spinButton->SetAvailable(false, CostAvailable());
    if (spinX10Button) spinX10Button->SetAvailable(false, CostX10Available());
    SetPrize();
    _isSpin = true;
    if (_randomIndex >= 0 && static_cast<size_t>(_randomIndex) < wheelSectors.size() &&
        wheelSectors[static_cast<size_t>(_randomIndex)])
        onPrizeDrawn.Invoke(*wheelSectors[static_cast<size_t>(_randomIndex)]);
    const engine::Time& time = GetEngine().GetTime();

    float elapsed = 0.0f;
    float speed = 0.0f;
    // The speed comes from the time before this frame's step, so the first frame does not turn the
    // wheel. With an accelerationTime of 0 the loop is skipped and the division never happens. The
    // angle reached here may vary with the frame rate, because the slow-down measures the wheel
    // afresh.
    while (elapsed < accelerationTime) {
        const float dt = time.DeltaTime();
        speed = rotationSpeed * std::clamp(elapsed / accelerationTime, 0.0f, 1.0f);
        Turn(speed * dt);
        elapsed += dt;
        co_await engine::NextFrame();
    }

    elapsed = 0.0f;
    while (elapsed < rotationTimeMaxSpeed) {
        const float dt = time.DeltaTime();
        Turn(rotationSpeed * dt);
        elapsed += dt;
        co_await engine::NextFrame();
    }

    // A uniform slow-down from full speed to rest over 2 × distance / speed covers exactly
    // the distance. The angle is placed from the time elapsed, not summed frame by frame: such
    // a sum falls short by half a frame's turn at full speed (6 degrees at 60 frames a second,
    // 18 at 20), which would rest the wheel outside the sector it pays.
    const float target = GetRandomPrizeAngle(_randomIndex);
    const float distance = SlowdownDistance(WheelAngle(), target);
    // The mean speed of a uniform slow-down is half the full speed, hence the 2: 380 degrees at
    // 720 a second take about 1.06 seconds.
    _slowdownTime = rotationSpeed > 0.0f ? 2.0f * distance / rotationSpeed : 0.0f;
    const glm::quat from = spinWheel ? spinWheel->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    elapsed = 0.0f;
    while (elapsed < _slowdownTime) {
        elapsed = std::min(_slowdownTime, elapsed + time.DeltaTime());
        // The share of time remaining. Halfway through it is 0.5, and 1 - 0.25 = 75% of the
        // distance is already covered.
        const float left = 1.0f - elapsed / _slowdownTime;
        if (spinWheel)
            spinWheel->SetLocalRotation(
                from * engine::Transform::Euler({0.0f, 0.0f, distance * (1.0f - left * left)}));
        // Leaves without another wait, so the sector is reported in the frame in which the wheel
        // stops.
        if (elapsed >= _slowdownTime) break;
        co_await engine::NextFrame();
    }
    // At rest exactly on the drawn angle, whatever rounding the turns above gathered.
    if (spinWheel) spinWheel->SetLocalRotation(engine::Transform::Euler({0.0f, 0.0f, target}));

    if (_randomIndex >= 0 && static_cast<size_t>(_randomIndex) < wheelSectors.size() &&
        wheelSectors[static_cast<size_t>(_randomIndex)]) {
        // Set before the event, or a listener that switches the object off and on would make
        // OnEnable replay a finished spin. _isSpin must not be written after the event, since a
        // listener may already have dealt anew.
        _prizeReported = true;
        onPrizeSelected.Invoke(*wheelSectors[static_cast<size_t>(_randomIndex)]);
    }
}

void LuckyWheelController::Turn(float degrees) {
    if (spinWheel)
        spinWheel->SetLocalRotation(spinWheel->LocalRotation() *
                                    engine::Transform::Euler({0.0f, 0.0f, degrees}));
}

float LuckyWheelController::WheelAngle() const {
    return spinWheel ? Wrap360(spinWheel->LocalEulerAngles().z) : 0.0f;
}

// From 350 to 10 with two turns: 720 + 10 - 350 = 380 degrees, and 350 + 380 = 730 is 10 again.
// The difference of the angles can be negative, so a spinCount of at least 1 is what keeps the
// turn forward.
float LuckyWheelController::SlowdownDistance(float wheelAngle, float targetAngle) const {
    return static_cast<float>(spinCount) * 360.0f + targetAngle - Wrap360(wheelAngle);
}

void LuckyWheelController::SetPrize() {
    const std::shared_ptr<LuckyWheelPrize> prize = GetRandomPrize();
    _randomIndex = 0;
    if (!prize) return;
    // Compares pointers, not contents, so two prizes with equal values keep their own sectors.
    const auto found = std::find(_prizesList.begin(), _prizesList.end(), prize);
    _randomIndex = static_cast<int>(found - _prizesList.begin());
    const size_t index = static_cast<size_t>(_randomIndex);
    const int amount = index < wheelSectors.size() && wheelSectors[index] && wheelSectors[index]->Prize
                           ? wheelSectors[index]->Prize->amount
                           : prize->amount;
    GetEngine().GetLog().Info(std::string("prize: ") + content::WeaponTypeName(prize->weaponType) +
                              " | count: " + std::to_string(amount));
}

std::shared_ptr<LuckyWheelPrize> LuckyWheelController::GetRandomPrize() {
    if (_prizesList.empty()) return nullptr;
    float total = 0.0f;
    for (const auto& prize : _prizesList)
        total += prize->dropChance;
    // The weights need not add up to 1. With 0.1, 0.2 and 0.7, an r of 0.25 passes the first sum
    // and stops at the second, 0.3.
    const float r = GetEngine().GetRandom().Range(0.0f, total);
    float sum = 0.0f;
    for (const auto& prize : _prizesList) {
        sum += prize->dropChance;
        if (r <= sum) return prize;
    }
    return _prizesList.back(); // rounding of the sums can leave r a hair above the last one
}

float LuckyWheelController::GetRandomPrizeAngle(int random) {
    const int n = static_cast<int>(_prizesList.size());
    if (n == 0) return 0.0f;
    // With 8 prizes the step is 45, so prize 2 spans 90 to 135 and the margins of 5 leave 95 to
    // 130. The min and max below keep the range ordered when the margins are wider than the span.
    const int step = 360 / n;
    const int upper = random + 1 > n ? 0 : random + 1;
    const float from = static_cast<float>(step * random) + maxMinOffset.x;
    const float to = static_cast<float>(step * upper) - maxMinOffset.y;
    return GetEngine().GetRandom().Range(std::min(from, to), std::max(from, to));
}

void LuckyWheelController::PlaceSectorsAroundCirce() {
    const size_t n = wheelSectors.size();
    if (n == 0 || !pointer) return;
    const glm::vec3 centre = pointer->Position();
    const int step = 360 / static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) {
        if (!wheelSectors[i]) continue;
        // Sine for x and cosine for y start at the top: with 8 sectors, sector 2 sits directly to
        // the right, turned by -90 degrees. A null entry leaves its place empty.
        const float angle = static_cast<float>(i) * glm::two_pi<float>() / static_cast<float>(n);
        engine::Transform& transform = wheelSectors[i]->GetTransform();
        transform.SetPosition(centre + glm::vec3(std::sin(angle) * radius + offset.x,
                                                 std::cos(angle) * radius + offset.y, offset.z));
        transform.SetEulerAngles({0.0f, 0.0f, -static_cast<float>(step * static_cast<int>(i))});
    }
}

} // namespace game
