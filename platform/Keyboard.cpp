#include "platform/Keyboard.hpp"

#include "platform/Engine.hpp"

namespace sevenfold {

bool Keyboard::GetKeyDown(Key key) {
    return Engine::Current().Keys().IsDown(key);
}

std::string_view Keyboard::TypedText() {
    return Engine::Current().Keys().Text();
}

}  // namespace sevenfold
