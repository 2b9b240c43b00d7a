#include "platform/Resources.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace sevenfold {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

std::map<std::string, std::shared_ptr<const json::Json>, std::less<>>& Data() {
    static std::map<std::string, std::shared_ptr<const json::Json>, std::less<>> data;
    return data;
}

// A parsed file, with what its file looked like when it was read.
struct ParsedFile {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<const json::Json> value;
};

// Keyed by the file's path as text: comparing paths part by part costs more than the load.
std::map<std::string, ParsedFile, std::less<>>& Files() {
    static std::map<std::string, ParsedFile, std::less<>> files;
    return files;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
    return Root();
}

void Resources::RegisterData(std::string path, json::Json data) {
    Data()[std::move(path)] = std::make_shared<const json::Json>(std::move(data));
}

std::optional<json::Json> Resources::LoadData(std::string_view path) {
    if (std::shared_ptr<const json::Json> data = LoadShared(path)) {
        return *data;
    }
    return std::nullopt;
}

std::shared_ptr<const json::Json> Resources::LoadShared(std::string_view path) {
    auto& data = Data();
    if (auto it = data.find(path); it != data.end()) {
        return it->second;
    }
    std::filesystem::path file = Root() / (std::string(path) + ".json");
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
    auto& files = Files();
    if (!error) {
        if (auto it = files.find(file.native());
            it != files.end() && it->second.modified == modified && it->second.size == size) {
            return it->second.value;
        }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: no data asset at \"" + std::string(path) + "\" (" + file.string() +
                     ")");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<json::Json> parsed = json::Parse(text.str(), file.string());
    if (!parsed) {
        files.erase(file.native());
        return nullptr;
    }
    auto value = std::make_shared<const json::Json>(std::move(*parsed));
    if (!error) {
        files[file.native()] = {modified, size, value};
    }
    return value;
}

std::map<std::string, Resources::Entry, std::less<>>& Resources::Templates() {
    static std::map<std::string, Entry, std::less<>> templates;
    return templates;
}

std::map<std::pair<std::string, std::type_index>, Resources::BuiltEntry>& Resources::Built() {
    static std::map<std::pair<std::string, std::type_index>, BuiltEntry> built;
    return built;
}

void Resources::Clear() {
    Data().clear();
    Templates().clear();
    Files().clear();
    Built().clear();
}

}  // namespace sevenfold
