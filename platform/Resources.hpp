#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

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
//
// A data file is read and parsed once and kept: later loads of the path share the parsed
// value for as long as the file's size and modification time stay the same (an edited file is
// read again). Objects built from data (LoadBuilt) are kept the same way.
class Resources {
public:
    // Where data files are read from; "content" (relative to the working directory) unless set.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    static void RegisterData(std::string path, json::Json data);
    // A copy of the data; LoadShared gives the kept value itself, without copying it.
    static std::optional<json::Json> LoadData(std::string_view path);
    static std::shared_ptr<const json::Json> LoadShared(std::string_view path);

    // The object `build` makes from the data at the path, made once and shared by every later
    // load of the same path and type until the data changes (nullptr when the data is missing
    // or build gives nothing; that is not kept).
    template <typename T>
    static std::shared_ptr<const T> LoadBuilt(
        std::string_view path,
        const std::function<std::shared_ptr<const T>(const json::Json&)>& build) {
        const std::shared_ptr<const json::Json> data = LoadShared(path);
        if (!data) {
            return nullptr;
        }
        auto& built = Built()[{std::string(path), std::type_index(typeid(T))}];
        if (built.source != data || !built.object) {
            built.source = data;
            built.object = build(*data);
        }
        return std::static_pointer_cast<const T>(built.object);
    }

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
    struct BuiltEntry {
        std::shared_ptr<const json::Json> source;
        std::shared_ptr<const void> object;
    };
    static std::map<std::string, Entry, std::less<>>& Templates();
    static std::map<std::pair<std::string, std::type_index>, BuiltEntry>& Built();
};

}  // namespace sevenfold
