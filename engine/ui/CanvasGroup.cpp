/*
 * Sums up the canvas groups that apply at an object: each query starts from a neutral value and
 * folds in the groups found on the way to the root, afresh on every call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Checks all components of an object, so several groups on one object all count.
template <class F> void ForEachGroupUp(const Transform& transform, F&& f) {
    for (const Transform* t = &transform; t; t = t->Parent())
        for (const auto& c : t->Object().Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->IsActiveAndEnabled())
                f(*group);
}

} // namespace

float CanvasGroup::AlphaAt(const Transform& transform) {
    float alpha = 1.0f;
    // Nested alphas of 0.5 and 0.5 give 0.25.
    ForEachGroupUp(transform, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& transform) {
    bool interactable = true;
    ForEachGroupUp(transform, [&](const CanvasGroup& g) { interactable = interactable && g.Interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& transform) {
    bool blocks = true;
    ForEachGroupUp(transform, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

} // namespace engine
