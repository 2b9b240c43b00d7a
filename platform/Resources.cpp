#include "platform/Resources.hpp"

#include <fstream>
#include <sstream>

namespace sevenfold {
namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

std::map<std::string, json::Json, std::less<>>& Data() {
    static std::map<std::string, json::Json, std::less<>> data;
    return data;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
    return Root();
}

void Resources::RegisterData(std::string path, json::Json data) {
    Data()[std::move(path)] = std::move(data);
}

std::optional<json::Json> Resources::LoadData(std::string_view path) {
    auto& data = Data();
    if (auto it = data.find(path); it != data.end()) {
        return it->second;
    }
    std::filesystem::path file = Root() / (std::string(path) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: no data asset at \"" + std::string(path) + "\" (" + file.string() +
                     ")");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return json::Parse(text.str(), file.string());
}

std::map<std::string, Resources::Entry, std::less<>>& Resources::Templates() {
    static std::map<std::string, Entry, std::less<>> templates;
    return templates;
}

void Resources::Clear() {
    Data().clear();
    Templates().clear();
}

}  // namespace sevenfold
