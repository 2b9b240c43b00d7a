/*
 * Maps a whole file read-only and hands the mapping to an object whose destructor unmaps it, so
 * pointers into Data() end with that object.
 */
#include "app/backends/MappedFile.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sevenfold {

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    void* data = MAP_FAILED;
    // mmap fails on a length of zero, so an empty file stops here, as do directories and devices.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        data = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd,
                      0);
    }
    // The mapping stays valid without the descriptor.
    ::close(fd);
    if (data == MAP_FAILED) {
        return nullptr;
    }
    return std::unique_ptr<MappedFile>(
        new MappedFile(data, static_cast<std::size_t>(status.st_size)));
}

MappedFile::~MappedFile() {
    ::munmap(const_cast<void*>(data_), size_);
}

}  // namespace sevenfold
