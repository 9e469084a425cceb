#pragma once
// Moves the train along its own direction at a steady speed, but only while no active
// wagon has something within reach ahead; ten times as fast while the drill boost runs.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <vector>

namespace game {

class Wagon;

class PlayerMovement : public engine::Component {
  public:
    static constexpr float BOOST_SPEED_FACTOR = 10.0f;

    // Designer values, set by the scene.
    glm::vec3 moveVector{0.0f, 0.0f, 1.0f}; // direction and scale of travel, in the mover's space
    bool canMove = false;                   // master switch; off from the first frame until Setup
    float playerMovementSpeed = 1.0f;       // world units per second for a unit moveVector

    bool hasBoost = false; // the drill boost runs

    /// Takes the train's wagon list (the roster's own list, not a copy) and lets it move.
    void Setup(const std::vector<Wagon*>& wagons);
    void ChangeMove(bool state) { canMove = state; }
    /// False with no wagons, or while any wagon whose object is active is blocked.
    bool IsCanMove() const;
    /// A random living wagon; a random one of all when none lives. Needs at least one wagon.
    Wagon* RandomWagon() const;

    void OnStart() override;
    void OnUpdate() override;

  private:
    const std::vector<Wagon*>* _wagons = nullptr;
};

} // namespace game
