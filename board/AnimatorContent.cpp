#include "board/AnimatorContent.hpp"

#include "platform/Resources.hpp"

namespace sevenfold {

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path) {
    const std::optional<json::Json> data = Resources::LoadData(path);
    if (!data) {
        return nullptr;
    }
    std::optional<AnimatorController> controller = AnimatorController::FromJson(*data, path);
    if (!controller) {
        return nullptr;
    }
    return std::make_shared<const AnimatorController>(std::move(*controller));
}

}  // namespace sevenfold
