#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// The base of screen-wide managers of which one instance is wanted: derive T from
// SingleReference<T>. Instance() returns the known live instance, else finds the first active T
// on the screen or the kept roots and keeps it; with none it logs "An instance of T is needed in
// the scene, but there is none." as an error and returns nothing. A destroyed instance counts
// as absent, so the next call looks again.
//
// At creation (Awake, replaceable) a second instance logs "<element> Has been destroyed.
// Another instance of T already exists" as a warning and destroys its own element at once.
template <typename T>
class SingleReference : public Component {
public:
    static T* Instance() {
        if (T* known = Known().Get()) {
            return known;
        }
        if (Engine::Exists()) {
            Known() = Engine::Current().FindComponent<T>();
        }
        if (T* found = Known().Get()) {
            return found;
        }
        Log::Error("An instance of " + TypeName() + " is needed in the scene, but there is none.");
        return nullptr;
    }

    // The class name of T, without its namespace.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        if (const auto colon = name.rfind("::"); colon != std::string::npos) {
            name.erase(0, colon + 2);
        }
        return name;
    }

protected:
    void Awake() override {
        T* instance = Instance();
        if (instance != nullptr && instance != static_cast<Component*>(this)) {
            Log::Warning(GetElement().Name() + " Has been destroyed. Another instance of " +
                         TypeName() + " already exists");
            GetElement().Destroy();
        }
    }

private:
    static WeakRef<T>& Known() {
        static WeakRef<T> known;
        return known;
    }
};

}  // namespace sevenfold
