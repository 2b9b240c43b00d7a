#include "platform/Resources.hpp"

#include <fstream>
#include <optional>
#include <sstream>

#if __has_include(<sys/stat.h>)
#include <sys/stat.h>
#else
#include <filesystem>
#include <system_error>
#endif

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

// What a file looked like: an edited file has another size or modification time.
struct FileStamp {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::uint64_t size = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // One question to the file system (a load of a kept file asks nothing else); nothing when
    // the file cannot be seen.
    static std::optional<FileStamp> Of(const std::string& file) {
#if __has_include(<sys/stat.h>)
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) {
            return std::nullopt;
        }
        return FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                         static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                         static_cast<std::uint64_t>(info.st_size)};
#else
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(file, error);
        const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
        if (error) {
            return std::nullopt;
        }
        return FileStamp{modified.time_since_epoch().count(), 0, size};
#endif
    }
};

// A parsed file, with what its file looked like when it was read, and the file's path as
// made for the content root it was read under.
struct ParsedFile {
    std::string file;
    std::uint64_t rootGeneration = 0;
    FileStamp stamp;
    std::shared_ptr<const json::Json> value;
};

// Keyed by the resource path: a load of a kept file builds no file path and asks the file
// system once.
std::map<std::string, ParsedFile, std::less<>>& Files() {
    static std::map<std::string, ParsedFile, std::less<>> files;
    return files;
}

// Bumped when the content root changes, so that paths made for the old root are made again.
std::uint64_t& RootGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}

std::string FilePath(std::string_view path) {
    return (Root() / (std::string(path) + ".json")).string();
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    ++RootGeneration();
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
    auto& files = Files();
    auto kept = files.find(path);
    if (kept != files.end() && kept->second.rootGeneration != RootGeneration()) {
        files.erase(kept);
        kept = files.end();
    }
    std::string made;
    const std::string& file = kept != files.end() ? kept->second.file : (made = FilePath(path));
    const std::optional<FileStamp> stamp = FileStamp::Of(file);
    if (kept != files.end() && stamp && kept->second.stamp == *stamp) {
        return kept->second.value;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: no data asset at \"" + std::string(path) + "\" (" + file + ")");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<json::Json> parsed = json::Parse(text.str(), file);
    if (!parsed) {
        if (kept != files.end()) {
            files.erase(kept);
        }
        return nullptr;
    }
    auto value = std::make_shared<const json::Json>(std::move(*parsed));
    if (stamp) {
        files.insert_or_assign(std::string(path),
                               ParsedFile{file, RootGeneration(), *stamp, value});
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
