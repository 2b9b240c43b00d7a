#pragma once

#include <any>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/Template.hpp"

namespace sevenfold {

// Loading by resource path ("Themes/ThemesCollectionClassic", "DestroyVFX"):
// - data assets: JSON registered by code under a path, else read from the file
//   <content root>/<path>.json;
// - templates: registered by code (pictures and views are made by code, not files).
// A missing or invalid asset, or a template asked for as the wrong type, gives nothing with a
// warning naming the path. The registry lives for the run; tests Clear it. Main thread only.
class Resources {
public:
    // Where data files are read from; "content" (relative to the working directory) unless set.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    static void RegisterData(std::string path, json::Json data);
    static std::optional<json::Json> LoadData(std::string_view path);

    // Registers a template under a path; it can be loaded as Template<T> or as
    // Template<Component>.
    template <typename T>
    static void RegisterTemplate(std::string path, Template<T> factory) {
        Entry entry;
        entry.typed = factory;
        entry.asComponent = static_cast<Template<Component>>(factory);
        Templates()[std::move(path)] = std::move(entry);
    }

    template <typename T>
    static Template<T> LoadTemplate(std::string_view path) {
        auto& templates = Templates();
        auto it = templates.find(path);
        if (it == templates.end()) {
            Log::Warning("Resources: no template at \"" + std::string(path) + "\"");
            return {};
        }
        if constexpr (std::is_same_v<T, Component>) {
            return it->second.asComponent;
        } else {
            if (const auto* typed = std::any_cast<Template<T>>(&it->second.typed)) {
                return *typed;
            }
            Log::Warning("Resources: the template at \"" + std::string(path) +
                         "\" is of another type");
            return {};
        }
    }

    static void Clear();

private:
    struct Entry {
        std::any typed;
        Template<Component> asComponent;
    };
    static std::map<std::string, Entry, std::less<>>& Templates();
};

}  // namespace sevenfold
