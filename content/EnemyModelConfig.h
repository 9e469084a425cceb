#pragma once
// The enemy models: every designer value of one kind of enemy (its fight numbers, its build
// and walk, its hit flash and its death burst), by model name, and where the spawner places
// new enemies. A world's EnemiesConfig names a model for each of its enemy kinds.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/ParticleBurstConfig.h"

namespace content {

/// The body of a zombie-like model, in the model's own units (before its scale): a torso
/// above two legs, a head on top and two arms reaching forward from the shoulders.
struct EnemyBodyConfig {
    glm::vec3 torso{0.55f, 0.65f, 0.32f};
    glm::vec3 head{0.38f, 0.38f, 0.38f};
    glm::vec3 arm{0.15f, 0.15f, 0.55f}; // along +Z: the arm as it reaches forward
    glm::vec3 leg{0.2f, 0.55f, 0.2f};
    float legSpread = 0.5f;     // distance between the legs' centres, as a share of the torso's width
    glm::vec4 skinColor{1.0f};  // head and arms, over the kind's texture
    glm::vec4 clothColor{1.0f}; // torso
    glm::vec4 legColor{0.8f, 0.8f, 0.8f, 1.0f};
    float walkSwingDegrees = 30.0f; // how far legs (and, less, arms) swing either way
    float walkCyclesPerSecond = 1.5f;
    float lungeDegrees = 45.0f; // how far the arms strike down and forward in an attack
};

struct EnemyModelConfig {
    std::string name;
    float speed = 3.0f;
    float damage = 10.0f;
    float attackRate = 1.0f; // attacks per second
    int expReward = 5;
    float hp = 20.0f;
    float detectionRadius = 20.0f;
    float attackRadius = 1.5f;
    float blockDetectionDistance = 1.8f;
    float scale = 1.0f;         // uniform scale of the whole model
    float attackLength = 0.6f;  // seconds of the attack clip
    float attackHitTime = 0.3f; // seconds into the attack clip at which the blow lands
    float blinkIntensity = 5.0f;
    float blinkDuration = 0.25f;
    bool healthBar = false;
    float healthBarGap = 0.3f; // between the top of the head and the bar, model units
    EnemyBodyConfig body;
    ParticleBurstConfig deathEffect;      // where the enemy falls
    ParticleBurstConfig destroyParticles; // one unit above it
};

struct EnemiesContent {
    float spawnXRange = 5.0f;   // half-width of the spawn band across the track, world units
    float spawnOffsetZ = 10.0f; // how far behind the train enemies appear, world units
    std::vector<EnemyModelConfig> models;

    /// The model of that name, or nullptr.
    const EnemyModelConfig* FindModel(std::string_view name) const {
        for (const EnemyModelConfig& model : models)
            if (model.name == name) return &model;
        return nullptr;
    }
};

} // namespace content
