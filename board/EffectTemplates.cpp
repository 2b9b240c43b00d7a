/*
 * Registers the coin and explosion effects with Resources, so that the board can load them by
 * path. The animation controllers are loaded once, at registration, and shared by the instances.
 * Each builder returns its Animator as the template's component.
 */
#include "board/EffectTemplates.hpp"

#include "board/AnimatorContent.hpp"
#include "platform/Animator.hpp"
#include "platform/Element.hpp"
#include "platform/Image.hpp"
#include "platform/Resources.hpp"

namespace sevenfold {

void EffectTemplates::Register() {
    std::shared_ptr<const AnimatorController> coinAnimations =
        LoadAnimatorController("Animations/CoinVFX");
    Resources::RegisterTemplate(
        kCoinPath, Template<Animator>(kCoinPath, [coinAnimations](Element& root) -> Animator& {
            // The root has no size and serves as the point the effect is placed at; the visible
            // coin is a child, which can move while the root stays.
            root.Rect().SetSizeDelta({0, 0});
            Element& coin = root.CreateChild("Coin");
            coin.Rect().SetSizeDelta({96, 96});
            Image& picture = coin.AddComponent<Image>();
            picture.SetPicture("Coin");
            picture.SetRaycastTarget(false);
            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(coinAnimations);
            return animator;
        }));

    std::shared_ptr<const AnimatorController> destroyAnimations =
        LoadAnimatorController("Animations/DestroyVFX");
    Resources::RegisterTemplate(
        kDestroyPath,
        Template<Animator>(kDestroyPath, [destroyAnimations](Element& root) -> Animator& {
            root.Rect().SetPivot({0.5f, 0.5f});
            // Here the picture sits on the root itself, so sizing the root sizes the explosion.
            Image& picture = root.AddComponent<Image>();
            picture.SetPicture("Explosion");
            picture.SetRaycastTarget(false);
            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(destroyAnimations);
            return animator;
        }));
}

}  // namespace sevenfold
