#pragma once
// The designer values of the player's train: wagon tiers and the train's layout and speed.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace content {

/// One wagon tier.
struct WagonParams {
    float hp = 100.0f;                    // starting and full hit points of a wagon of this tier
    std::string wagonTexture = "wagon_0"; // main texture of the wagon body
};

/// Wagon tiers, indexed by tier; never empty once loaded.
struct WagonsConfig {
    std::vector<WagonParams> wagonParams{WagonParams{}};
};

struct TrainConfig {
    WagonsConfig wagons;
    /// Local position of each wagon slot under the train object; at least five.
    std::vector<glm::vec3> wagonPositions{
        {0, 0, 0}, {0, 0, -1.6f}, {0, 0, -3.2f}, {0, 0, -4.8f}, {0, 0, -6.4f}};
    glm::vec3 moveVector{0.0f, 0.0f, 1.0f}; // travel direction and scale, in the train's space
    float playerMovementSpeed = 1.0f;       // world units per second for a unit moveVector
    float rayDistance = 1.8f;               // look-ahead of each wagon's drill
};

} // namespace content
