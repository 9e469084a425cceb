/*
 * Each frame this shifts its own transform along moveVector, but only while the canMove switch is
 * on and a poll of the wagon list finds none blocked. Setup borrows that list by pointer, so later
 * changes to the train count at once and the list must outlive this object.
 */
#include "game/train/PlayerMovement.h"

#include "engine/core/Engine.h"
#include "game/core/ListUtils.h"
#include "game/train/Wagon.h"

namespace game {

void PlayerMovement::Setup(const std::vector<Wagon*>& wagons) {
    _wagons = &wagons;
    // Must come after OnStart, which switches canMove off again.
    canMove = true;
}

void PlayerMovement::OnStart() {
    canMove = false;
}

void PlayerMovement::OnUpdate() {
    if (!canMove || !IsCanMove()) return;
    const float speed = hasBoost ? playerMovementSpeed * BOOST_SPEED_FACTOR : playerMovementSpeed;
    engine::Transform& transform = GetTransform();
    transform.Translate(transform.TransformDirection(moveVector * speed * GetEngine().GetTime().DeltaTime()));
}

bool PlayerMovement::IsCanMove() const {
    if (!_wagons || _wagons->empty()) return false;
    for (const Wagon* wagon : *_wagons)
        if (wagon->Object().ActiveInHierarchy() && !wagon->CanMove()) return false;
    return true;
}

Wagon* PlayerMovement::RandomWagon() const {
    if (!_wagons || _wagons->empty()) return nullptr;
    engine::Random& random = GetEngine().GetRandom();
    // Only the copy is shuffled, because the order of the original list is the slot order.
    std::vector<Wagon*> shuffled = *_wagons;
    ListUtils::Shuffle(shuffled, random);
    for (Wagon* wagon : shuffled)
        if (wagon->Object().ActiveInHierarchy() && !wagon->IsDead()) return wagon;
    return (*_wagons)[static_cast<size_t>(random.Range(0, static_cast<int>(_wagons->size())))];
}

} // namespace game
