// The weapons part of "GameScene": one WeaponConfig per weapon kind on the configuration
// holder, with a turret template per tier (base, turning head "Top", muzzles "ShootPoint",
// muzzle flash "Eff_Muzzle", animator) and the projectile template each tier fires (body,
// trigger, glow trail, particles and explosion), a drone template per drone tier (body, rotors,
// fire point) and a saw template per saw tier (spinning disc with a trigger), all from content,
// and the kind's upgrade cards.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/ConfigsManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/ParticleBurstTemplate.h"
#include "game/scenes/SceneLayers.h"
#include "game/progression/Upgrade.h"
#include "game/weapons/CircularSaw.h"
#include "game/weapons/DroneAI.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ProjectileTrail.h"
#include "game/weapons/TurretAI.h"

#include <fmt/format.h>
#include <memory>

namespace game {

namespace {

constexpr const char* PROJECTILE_TAG = "Projectile";
constexpr float MUZZLE_HEIGHT = 0.32f; // above the head's pivot, world units at scale 1
constexpr float INSTALL_SECONDS = 0.4f;
constexpr float FIRE_SECONDS = 0.12f;

// Scale is applied before the rotation, so for a part laid with this the y scale becomes its
// length along Z. The sizes here treat a cylinder or capsule as 2 units tall at scale 1: a y scale
// of 0.3 gives a barrel 0.6 long, reaching 0.3 either side of its position.
const glm::quat ALONG_Z = engine::Transform::Euler(glm::vec3(90.0f, 0.0f, 0.0f)); // a +Y shape laid along +Z

// Builds one untextured, opaque part. The default rotation is the identity, as glm's quaternion
// constructor takes w first. Callers that want translucency must change the alpha of the returned
// part themselves, as ProjectileMesh does.
engine::MeshPart Part(engine::PrimitiveShape shape, glm::vec3 position, glm::vec3 scale, glm::vec3 color,
                      glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    engine::MeshPart part;
    part.shape = shape;
    part.position = position;
    part.rotation = rotation;
    part.scale = scale;
    part.color = glm::vec4(color, 1.0f);
    part.textured = false;
    return part;
}

using engine::PrimitiveShape;

/// The turning head of a kind, drawn around its pivot, barrels along +Z. Returns the local
/// positions of its muzzles (one, or two for a Dual build).
std::shared_ptr<engine::Mesh> HeadMesh(content::WeaponType kind, const content::WeaponTierConfig& tier,
                                       std::vector<glm::vec3>& muzzles) {
    // The muzzles are appended to the caller's vector, so it has to arrive empty: the trimming at
    // the end keeps the front of the list. Positions are relative to the head's pivot, which lets
    // TurretTemplate hang the shoot points under the turning head.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = fmt::format("TurretHead_{}", content::WeaponTypeName(kind));
    auto& parts = mesh->parts;
    const glm::vec3 c = tier.color, a = tier.accent;
    const float h = MUZZLE_HEIGHT;
    // Each case must push at least one muzzle, because the code after the switch calls front() on
    // the list. The muzzles of the barrelled kinds sit just past the barrel end: the flamer's
    // front ring ends at 0.66 + 0.03 = 0.69 and its muzzle is at 0.72.
    switch (kind) {
    case content::WeaponType::Crossbow:
        parts.push_back(Part(PrimitiveShape::Cube, {0, h, 0.1f}, {0.22f, 0.18f, 0.9f}, c)); // stock
        // The yaw is mirrored with the side, which sweeps both outer ends back towards -Z like a
        // drawn bow.
        for (float side : {-1.0f, 1.0f})                                                    // limbs
            parts.push_back(Part(PrimitiveShape::Cube, {side * 0.32f, h, 0.42f}, {0.6f, 0.07f, 0.08f}, a,
                                 engine::Transform::Euler(glm::vec3(0.0f, side * 25.0f, 0.0f))));
        parts.push_back(
            Part(PrimitiveShape::Cube, {0, h + 0.1f, 0.2f}, {0.05f, 0.04f, 0.7f}, {0.9f, 0.85f, 0.7f}));
        muzzles.push_back({0, h + 0.1f, 0.6f});
        break;
    case content::WeaponType::Flamer:
        parts.push_back(
            Part(PrimitiveShape::Cylinder, {0, h, -0.15f}, {0.42f, 0.22f, 0.42f}, c, ALONG_Z)); // tank
        parts.push_back(
            Part(PrimitiveShape::Cylinder, {0, h, 0.35f}, {0.12f, 0.3f, 0.12f}, a, ALONG_Z)); // nozzle
        parts.push_back(Part(PrimitiveShape::Cylinder, {0, h, 0.66f}, {0.2f, 0.03f, 0.2f},
                             {0.95f, 0.55f, 0.1f}, ALONG_Z));
        muzzles.push_back({0, h, 0.72f});
        break;
    // Plasma pushes its left muzzle (x = -0.17) first and the right one second. That order decides
    // which one a build that is not Dual keeps.
    case content::WeaponType::Plasma:
        parts.push_back(Part(PrimitiveShape::Sphere, {0, h, 0}, {0.5f, 0.42f, 0.5f}, c));
        for (float side : {-1.0f, 1.0f}) {
            parts.push_back(
                Part(PrimitiveShape::Cylinder, {side * 0.17f, h, 0.35f}, {0.1f, 0.25f, 0.1f}, a, ALONG_Z));
            muzzles.push_back({side * 0.17f, h, 0.62f});
        }
        parts.push_back(
            Part(PrimitiveShape::Sphere, {0, h + 0.16f, 0}, {0.18f, 0.18f, 0.18f}, {0.5f, 1.0f, 0.95f}));
        break;
    case content::WeaponType::MiniGun:
        parts.push_back(Part(PrimitiveShape::Cube, {0, h, -0.05f}, {0.45f, 0.3f, 0.45f}, c));
        // Each side has two barrels, at h - 0.05 and h + 0.05, but one muzzle midway between them,
        // so four barrels give two firing points.
        for (float side : {-1.0f, 1.0f}) {
            for (float dy : {-0.05f, 0.05f})
                parts.push_back(Part(PrimitiveShape::Cylinder, {side * 0.14f, h + dy, 0.45f},
                                     {0.05f, 0.3f, 0.05f}, a, ALONG_Z));
            muzzles.push_back({side * 0.14f, h, 0.76f});
        }
        break;
    // The braces give the local rotation its own scope; without them the jump to the default case
    // would cross its initialisation and not compile.
    case content::WeaponType::Missile: {
        const glm::quat raised = engine::Transform::Euler(glm::vec3(-20.0f, 0.0f, 0.0f));
        parts.push_back(Part(PrimitiveShape::Cube, {0, h, 0}, {0.55f, 0.3f, 0.6f}, c, raised));
        // The tubes are first laid along +Z and then tilted with the box. Both turns are about X,
        // so they add up to 90 - 20 = 70 degrees, which points the tubes forward and 20 degrees
        // upwards.
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Part(PrimitiveShape::Cylinder, {side * 0.14f, h + 0.05f, 0.1f},
                                 {0.16f, 0.35f, 0.16f}, a, raised * ALONG_Z));
        muzzles.push_back({0, h + 0.2f, 0.45f});
        break;
    }
    default:
        parts.push_back(Part(PrimitiveShape::Cube, {0, h, 0}, {0.4f, 0.3f, 0.4f}, c));
        muzzles.push_back({0, h, 0.4f});
        break;
    }
    // A Dual build needs two entries even if its kind drew one barrel. A Dual crossbow gets the
    // same position twice, so both of its shoot points coincide.
    if (tier.turretType == content::TurretType::Dual && muzzles.size() < 2)
        muzzles.push_back(muzzles.front());
    // Any other build keeps the first muzzle alone. The list is never empty here, so this can
    // shrink it but not grow it; a plasma head that is not Dual still shows both barrels and keeps
    // the muzzle at x = -0.17.
    if (tier.turretType != content::TurretType::Dual) muzzles.resize(1);
    return mesh;
}

/// The projectile's body, stretched along its flight (+Z), and its glow trail behind it.
std::shared_ptr<engine::Mesh> ProjectileMesh(const content::ProjectileLook& look) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Projectile_" + look.shape;
    const glm::vec3 color(look.color);
    const glm::vec3 s = look.size;
    auto& parts = mesh->parts;
    // The look's size is width, height and length along the flight. Laying the shape along Z turns
    // its y scale into length, hence the swapped components and the half: a length of 0.6 becomes
    // a y scale of 0.3. A shape name matched by neither test falls through to the glowing ball.
    if (look.shape == "bolt" || look.shape == "bullet") {
        parts.push_back(Part(PrimitiveShape::Capsule, {0, 0, 0}, {s.x, s.z * 0.5f, s.y}, color, ALONG_Z));
    } else if (look.shape == "missile" || look.shape == "shell") {
        parts.push_back(Part(PrimitiveShape::Cylinder, {0, 0, 0}, {s.x, s.z * 0.5f, s.y}, color, ALONG_Z));
        parts.push_back(
            Part(PrimitiveShape::Sphere, {0, 0, s.z * 0.5f}, {s.x, s.x * 1.4f, s.y}, {0.8f, 0.2f, 0.15f}));
        // The tail fins are centred 0.6 widths from the axis and are 0.8 widths wide, so each runs
        // from 0.2 to 1.0 widths out. The body's radius is 0.5 widths, which leaves the outer part
        // showing.
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Part(PrimitiveShape::Cube, {side * s.x * 0.6f, 0, -s.z * 0.4f},
                                 {s.x * 0.8f, 0.02f, s.z * 0.2f}, {0.3f, 0.3f, 0.3f}));
    } else {
        // flame and plasma: a glowing ball with a brighter core
        parts.push_back(Part(PrimitiveShape::Sphere, {0, 0, 0}, s, color));
        // The core's colour is lifted by 0.4 per channel and capped at 1, so a channel of 0.8
        // becomes 1.0 and one of 0.3 becomes 0.7.
        parts.push_back(Part(PrimitiveShape::Sphere, {0, 0, 0}, s * 0.55f,
                             glm::min(color + glm::vec3(0.4f), glm::vec3(1.0f))));
    }
    // The trail's front end lies 0.3 body lengths behind the centre, inside the body, so that no
    // gap shows between them. With a length of 0.4 and a trail of 1.0, the trail is centred at
    // -0.62 and runs from -0.12 to -1.12, while the body ends at -0.2.
    if (look.trailLength > 0.0f) {
        engine::MeshPart trail =
            Part(PrimitiveShape::Cylinder, {0, 0, -look.trailLength * 0.5f - s.z * 0.3f},
                 {s.x * 0.7f, look.trailLength * 0.5f, s.y * 0.7f}, glm::vec3(look.trailColor), ALONG_Z);
        // Part makes everything opaque, so the trail's own alpha has to be put back. The name set
        // next is what protects it from the loop below.
        trail.color.w = look.trailColor.w;
        trail.name = "Trail";
        parts.push_back(trail);
    }
    // Gives the body parts the look's alpha and leaves the trail with its own. The trail is
    // recognised by its name alone, so renaming it there and not here would give it the body's
    // alpha.
    for (engine::MeshPart& part : parts)
        part.color.w = part.name == "Trail" ? part.color.w : look.color.w;
    return mesh;
}

// A name that does not parse becomes SoundType::None instead of an error.
SoundType Sound(const std::string& name) {
    return ParseSoundType(name).value_or(SoundType::None);
}

engine::Prefab<Projectile> ProjectileTemplate(const std::string& name,
                                              const content::ProjectileConfig& config) {
    // The material, mesh and explosion template are built once, here, and shared by all
    // projectiles made from this template. The builder below captures them and a copy of the
    // config by value, so it does not depend on the caller's arguments staying alive.
    auto material = std::make_shared<engine::Material>(name);
    // Body and trail are parts of one mesh with one material, so a trail makes the whole
    // projectile transparent even when its body has an alpha of 1.
    material->transparent = config.look.color.w < 1.0f || config.look.trailLength > 0.0f;
    const std::shared_ptr<const engine::Mesh> mesh = ProjectileMesh(config.look);
    const engine::Prefab<engine::Transform> explosion =
        ParticleBurstTemplate(name + "_Explosion", config.explosion);
    return {name, [config, material, mesh, explosion](engine::GameObject& root) -> Projectile& {
                root.SetTag(PROJECTILE_TAG);
                root.SetLayer(PROJECTILE_LAYER);
                auto& collider = root.AddComponent<engine::SphereCollider>(config.colliderRadius);
                collider.SetTrigger(true);
                auto& body = root.AddComponent<engine::RigidBody>();
                // Gravity is meant for catapult shots; the others are built without it.
                body.SetUseGravity(config.catapult);
                // Kinematic until its first frame, so that it does not fall before it is launched.
                body.SetKinematic(true);
                auto& renderer =
                    root.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Sphere, material);
                // Replaces the sphere the renderer was constructed with by the shared projectile
                // mesh.
                renderer.SetMesh(mesh);
                renderer.castShadows = false;
                // These particles are separate from the glow trail in the mesh, and a projectile
                // can have either, both or neither. The emitter does not play on enable; it is
                // handed to ProjectileTrail with the number to emit. Both components sit on the
                // same object, so the raw pointer stays within one projectile.
                if (config.look.trailParticles.count > 0) {
                    auto& emitter = root.AddComponent<engine::ParticleEmitter>();
                    ApplyParticleBurst(emitter, config.look.trailParticles);
                    emitter.playOnEnable = false;
                    auto& trail = root.AddComponent<ProjectileTrail>();
                    trail.emitter = &emitter;
                    trail.particlesPerEmit = config.look.trailParticles.count;
                }
                auto& projectile = root.AddComponent<Projectile>();
                projectile.type = config.type;
                projectile.speed = config.speed;
                projectile.turnSpeed = config.turnSpeed;
                projectile.catapult = config.catapult;
                projectile.lifeTime = config.lifeTime;
                projectile.explosionRadius = config.explosionRadius;
                projectile.collisionExplode = config.collisionExplode;
                projectile.explosionParticles = explosion;
                projectile.enemyLayer = engine::LayerMask::Of(ENEMY_LAYER);
                projectile.launchSound = Sound(config.launchSound);
                projectile.explosionSound = Sound(config.explosionSound);
                return projectile;
            }};
}

/// The muzzle flash under `parent`: hidden until the weapon fires, and hiding itself after.
engine::GameObject* MuzzleFlash(engine::Scene& scene, engine::Transform& parent,
                                const content::ParticleBurstConfig& burst) {
    // A burst without particles creates no object. The callers store the null as it is, so a
    // weapon's muzzleEffect may be null.
    if (burst.count <= 0) return nullptr;
    engine::GameObject& flash = scene.CreateObject("Eff_Muzzle", &parent);
    auto& emitter = flash.AddComponent<engine::ParticleEmitter>();
    ApplyParticleBurst(emitter, burst);
    emitter.stopAction = engine::ParticleStopAction::Disable;
    flash.SetActive(false);
    return &flash;
}

/// What every weapon takes from its tier: attack and volley.
void ApplyWeaponTier(WeaponAI& weapon, const content::WeaponTierConfig& tier,
                     const engine::Prefab<Projectile>& projectile) {
    // Shared by turrets, drones and saws, so a new tier value for all weapons belongs here. It
    // overwrites these fields, which is why SawTemplate corrects its projectile count after the
    // call.
    weapon.attackRange = tier.attackRange;
    weapon.fireRate = tier.fireRate;
    weapon.projectilePrefab = projectile;
    weapon.projectileCount = tier.projectileCount;
    weapon.spacing = tier.spacing;
    weapon.spreadAngle = tier.spreadAngle;
    weapon.ricochetCount = tier.ricochetCount;
    weapon.penetrationCount = tier.penetrationCount;
}

engine::Prefab<WeaponAI> TurretTemplate(const content::WeaponConfig& weapon, int tierIndex) {
    // The index is not checked here, so it must be below the number of tiers; BuildWeapons takes
    // it from a loop over them.
    const content::WeaponTierConfig& tier = weapon.tiers[static_cast<size_t>(tierIndex)];
    const std::string name = fmt::format("{}_{}", content::WeaponTypeName(weapon.type), tierIndex);
    std::vector<glm::vec3> muzzles;
    // This call also fills the muzzle list, so it has to come before the builder below copies that
    // list.
    const std::shared_ptr<const engine::Mesh> head = HeadMesh(weapon.type, tier, muzzles);
    auto base = std::make_shared<engine::Mesh>();
    base->name = "TurretBase";
    // The foot spans heights 0 to 0.12 and the column 0.10 to 0.22, so the column overlaps the
    // foot and reaches into the head, whose pivot is at 0.12.
    base->parts.push_back(Part(PrimitiveShape::Cylinder, {0, 0.06f, 0}, {0.5f, 0.06f, 0.5f}, tier.accent));
    base->parts.push_back(
        Part(PrimitiveShape::Cylinder, {0, 0.16f, 0}, {0.2f, 0.06f, 0.2f}, tier.color * 0.8f));
    auto material = std::make_shared<engine::Material>(name);
    const engine::Prefab<Projectile> projectile = ProjectileTemplate(name + "_Projectile", tier.projectile);
    // Meshes, material and projectile template are shared between turrets of this tier. The child
    // objects are created anew for each one, since they carry its own aim and positions.
    return {name, [tier, muzzles, head, base, material, projectile](engine::GameObject& root) -> WeaponAI& {
                engine::Scene& scene = root.GetEngine().GetScene();
                root.GetTransform().SetLocalScale(glm::vec3(tier.scale));
                root.AddComponent<engine::MeshRenderer>(PrimitiveShape::Cube, material).SetMesh(base);
                // The head is a child of the root, so turning it carries the shoot points along
                // while the base stays still. Its muzzles end up 0.12 + 0.32 = 0.44 above the root
                // for most plain barrels, before the tier's scale.
                engine::GameObject& top = scene.CreateObject("Top", &root.GetTransform());
                top.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.12f, 0.0f));
                top.AddComponent<engine::MeshRenderer>(PrimitiveShape::Cube, material).SetMesh(head);
                std::vector<engine::Transform*> points;
                for (size_t i = 0; i < muzzles.size(); ++i) {
                    engine::GameObject& point =
                        scene.CreateObject(i == 0 ? "ShootPoint" : "ShootPoint2", &top.GetTransform());
                    point.GetTransform().SetLocalPosition(muzzles[i]);
                    points.push_back(&point.GetTransform());
                }
                // The clips are registered under TurretAI's own trigger names, so both sides use
                // the same constants. A turret starts in the idle state.
                auto& animator = root.AddComponent<engine::Animator>();
                animator.AddClip(TurretAI::INSTALL_TRIGGER, INSTALL_SECONDS);
                animator.AddClip(TurretAI::FIRE_TRIGGER, FIRE_SECONDS);
                animator.AddClip(TurretAI::IDLE_TRIGGER, 1.0f, {}, true);
                animator.SetDefaultState(TurretAI::IDLE_TRIGGER);

                auto& turret = root.AddComponent<TurretAI>();
                // The flash hangs under the first shoot point alone, so a Dual turret has one
                // flash for its two muzzles. Using front() relies on HeadMesh having returned at
                // least one muzzle.
                turret.muzzleEffect = MuzzleFlash(scene, *points.front(), tier.muzzle);
                turret.turretHead = &top.GetTransform();
                turret.animator = &animator;
                turret.lookSpeed = tier.lookSpeed;
                turret.primaryMuzzle = points.front();
                // Null for a turret with a single muzzle; a Dual one has a second point because
                // HeadMesh pads the list to two.
                turret.secondaryMuzzle = points.size() > 1 ? points[1] : nullptr;
                turret.idleRotationAngle = tier.idleRotationAngle;
                turret.idleRotationSpeed = tier.idleRotationSpeed;
                turret.turretType = tier.turretType;
                ApplyWeaponTier(turret, tier, projectile);
                return turret;
            }};
}

/// A drone: a round body with four rotors and a gun under its nose, flying along +Z.
engine::Prefab<WeaponAI> DroneTemplate(const content::WeaponConfig& weapon, int tierIndex) {
    const content::WeaponTierConfig& tier = weapon.tiers[static_cast<size_t>(tierIndex)];
    const std::string name = fmt::format("Drone_{}", tierIndex);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    mesh->parts.push_back(Part(PrimitiveShape::Sphere, {0, 0, 0}, {0.55f, 0.3f, 0.7f}, tier.color));
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            mesh->parts.push_back(Part(PrimitiveShape::Cube, {x * 0.25f, 0.05f, z * 0.25f},
                                       {0.4f, 0.04f, 0.06f}, tier.accent * 0.6f,
                                       engine::Transform::Euler(glm::vec3(0.0f, x * z * 45.0f, 0.0f))));
            mesh->parts.push_back(
                Part(PrimitiveShape::Cylinder, {x * 0.4f, 0.1f, z * 0.4f}, {0.3f, 0.02f, 0.3f}, tier.accent));
        }
    mesh->parts.push_back(
        Part(PrimitiveShape::Cylinder, {0, -0.12f, 0.35f}, {0.08f, 0.18f, 0.08f}, tier.accent, ALONG_Z));
    auto material = std::make_shared<engine::Material>(name);
    const engine::Prefab<Projectile> projectile = ProjectileTemplate(name + "_Projectile", tier.projectile);
    return {name, [tier, mesh, material, projectile](engine::GameObject& root) -> WeaponAI& {
                engine::Scene& scene = root.GetEngine().GetScene();
                root.GetTransform().SetLocalScale(glm::vec3(tier.scale));
                root.AddComponent<engine::MeshRenderer>(PrimitiveShape::Sphere, material).SetMesh(mesh);
                engine::GameObject& point = scene.CreateObject("FirePoint", &root.GetTransform());
                // Just ahead of the gun and level with it: the barrel is centred at z = 0.35 and
                // reaches 0.18 further, to 0.53.
                point.GetTransform().SetLocalPosition({0.0f, -0.12f, 0.55f});
                auto& drone = root.AddComponent<DroneAI>();
                drone.firePoint = &point.GetTransform();
                // These flight values are the same for every drone tier. What differs by tier is
                // the scale, colours, muzzle flash, projectile and the values set by
                // ApplyWeaponTier.
                drone.yPosition = 2.2f;
                drone.followDistance = 3.0f;
                drone.wanderRadius = 2.5f;
                drone.moveSpeed = 6.0f;
                drone.muzzleEffect = MuzzleFlash(scene, point.GetTransform(), tier.muzzle);
                ApplyWeaponTier(drone, tier, projectile);
                return drone;
            }};
}

engine::Prefab<WeaponAI> SawTemplate(const content::WeaponTierConfig& tier, const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    // One radius sizes the disc, the teeth and the trigger, so the drawn saw and its collider
    // change together.
    const float radius = 0.45f;
    mesh->parts.push_back(
        Part(PrimitiveShape::Cylinder, {0, 0, 0}, {radius * 2.0f, 0.03f, radius * 2.0f}, tier.color));
    // Each tooth part is a bar through the centre that sticks out at both ends, so eight bars make
    // sixteen teeth and steps of 22.5 degrees need to cover only half a turn. A bar is 0.45 * 2.3
    // = 1.035 long against a disc 0.9 across, leaving about 0.07 at each end.
    for (int tooth = 0; tooth < 8; ++tooth)
        mesh->parts.push_back(
            Part(PrimitiveShape::Cube, {0, 0, 0}, {radius * 2.3f, 0.025f, 0.1f}, tier.color * 0.85f,
                 engine::Transform::Euler(glm::vec3(0.0f, static_cast<float>(tooth) * 22.5f, 0.0f))));
    mesh->parts.push_back(Part(PrimitiveShape::Cylinder, {0, 0.02f, 0}, {0.2f, 0.04f, 0.2f}, tier.accent));
    auto material = std::make_shared<engine::Material>(name);
    // A saw need not shoot: with a projectile count of zero or less no projectile template is
    // built and an empty one is passed on.
    const engine::Prefab<Projectile> projectile =
        tier.projectileCount > 0 ? ProjectileTemplate(name + "_Projectile", tier.projectile)
                                 : engine::Prefab<Projectile>{};
    return {name, [tier, mesh, material, projectile, radius](engine::GameObject& root) -> WeaponAI& {
                root.SetLayer(SAW_LAYER); // meets enemies only; the wagon's look-ahead ray passes it
                root.GetTransform().SetLocalScale(glm::vec3(tier.scale));
                root.AddComponent<engine::MeshRenderer>(PrimitiveShape::Cylinder, material).SetMesh(mesh);
                root.AddComponent<engine::SphereCollider>(radius).SetTrigger(true);
                auto& saw = root.AddComponent<CircularSaw>();
                // The tier's attack range is used twice: here as the saw's collide range, and as
                // its attackRange through ApplyWeaponTier.
                saw.collideRange = tier.attackRange;
                saw.enemyLayer = engine::LayerMask::Of(ENEMY_LAYER);
                saw.rotationSpeed = 540.0f;
                ApplyWeaponTier(saw, tier, projectile);
                // Must follow ApplyWeaponTier, which writes the tier's raw count. An empty
                // projectile template thus goes with a count of 0, even if the content gave -1.
                saw.projectileCount = projectile ? tier.projectileCount : 0;
                return saw;
            }};
}

} // namespace

// Appends one entry per weapon in content order and does not clear the list first, so a second
// call on the same configs would add every weapon again. Without content or a configuration holder
// it does nothing.
void BuildWeapons(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    if (!gameContent || !ctx.configs) return;
    for (const content::WeaponConfig& weapon : gameContent->weapons.weapons) {
        WeaponConfig config;
        config.title = weapon.title;
        config.icon = weapon.icon;
        config.type = weapon.type;
        config.unlockWorldIndex = weapon.unlockWorldIndex;
        config.initialDamage = weapon.initialDamage;
        config.damagePerLvl = weapon.damagePerLvl;
        // The kind is the same for all tiers of a weapon, so config.tiers either matches the
        // content's tiers index by index or, for a kind that none of the branches handles, stays
        // empty.
        for (size_t tier = 0; tier < weapon.tiers.size(); ++tier) {
            const int index = static_cast<int>(tier);
            if (content::IsTurret(weapon.type))
                config.tiers.push_back(TurretTemplate(weapon, index));
            else if (weapon.type == content::WeaponType::Drone)
                config.tiers.push_back(DroneTemplate(weapon, index));
            else if (weapon.type == content::WeaponType::CircularSaw)
                config.tiers.push_back(SawTemplate(weapon.tiers[tier], fmt::format("CircularSaw_{}", index)));
        }
        // The weapon's kind is passed beside each card, which ties the upgrade to this weapon;
        // tier cards and stats cards are kept in separate lists.
        for (const content::UpgradeCardConfig& card : weapon.tierUpgrades)
            config.tierUpgrades.push_back(WeaponUpgrade::FromConfig(card, weapon.type));
        for (const content::UpgradeCardConfig& card : weapon.statsUpgrades)
            config.statsUpgrades.push_back(WeaponUpgrade::FromConfig(card, weapon.type));
        // Moved to avoid copying the templates and cards; config is not used again, as the next
        // pass starts with a new one.
        ctx.configs->weaponConfigs.push_back(std::move(config));
    }
}

} // namespace game
