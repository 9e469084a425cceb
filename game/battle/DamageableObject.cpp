#include "game/battle/DamageableObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/hud/ProgressBar.h"

#include <algorithm>

namespace game {

glm::vec3 DamageableObject::OriginPoint() const {
    // Weapons may aim before Init has run; an object without a collider is aimed at where it stands.
    const engine::Collider* collider = _collider ? _collider : GetComponent<engine::Collider>();
    return collider ? collider->Bounds().center : GetTransform().Position();
}

void DamageableObject::SetHp(float value) {
    _hp = std::max(value, 0.0f);
    if (healthBar) healthBar->SetProgress(_hp, startHp, HEALTH_BAR_DURATION);
    onHpChanged.Invoke(_hp, startHp);
    if (healthBar) healthBar->Object().SetActive(_enableHealthBar && _hp < startHp);
}

void DamageableObject::Init() {
    _enableHealthBar = true;
    SetHp(startHp);
    _collider = GetComponent<engine::Collider>();
    if (_collider) _collider->SetEnabled(true);
    _isDead = false;
}

void DamageableObject::TakeDamage(float damage) {
    if (_isDead) return;
    SetHp(_hp - damage);
    if (_hp <= 0.0f)
        ApplyLethalDamage();
    else
        ApplyNonLethalDamage();
}

void DamageableObject::ApplyLethalDamage() {
    _hp = 0.0f;
    if (_collider) _collider->SetEnabled(false); // physics queries and contacts no longer find it
    _isDead = true;
    onDeathEvent.Invoke(*this);
}

} // namespace game
