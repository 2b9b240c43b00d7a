/*
 * Builds a shared, read-only animator controller from the JSON at a resource path, leaving the
 * loading and sharing to Resources.
 */
#include "board/AnimatorContent.hpp"

#include "platform/Resources.hpp"

namespace sevenfold {

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path) {
    // The builder borrows this string, so it may run only before this function returns.
    const std::string what(path);
    return Resources::LoadBuilt<AnimatorController>(
        path, [&what](const json::Json& data) -> std::shared_ptr<const AnimatorController> {
            std::optional<AnimatorController> controller = AnimatorController::FromJson(data, what);
            if (!controller) {
                return nullptr;
            }
            return std::make_shared<const AnimatorController>(std::move(*controller));
        });
}

}  // namespace sevenfold
