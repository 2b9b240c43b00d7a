#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace sevenfold {

// A file mapped into memory read-only, for readers that jump about in it (a font: FreeType
// reads it in thousands of small pieces, each a seek and a read through a file). Its pages are
// read from the system's file cache as they are touched.
//
// Implemented: regular files of at least one byte; nothing when the file cannot be opened or
// mapped (the caller then reads it the usual way).
// Missing: files changed in place while mapped (installed fonts are replaced, not rewritten).
class MappedFile {
public:
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    MappedFile(const void* data, std::size_t size) : data_(data), size_(size) {}

    const void* data_;
    std::size_t size_;
};

}  // namespace sevenfold
