/*
 * Keeps one temporary folder per process and fills or clears folders for the fuzzers. The first
 * scratchFolder call creates it, and a function-local static owns it from then on. Failing to
 * create the folder or write a file throws.
 */
#include "fuzz/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzzing {

namespace {

std::string makeScratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/quarrix-fuzz-XXXXXX";
    // mkdtemp replaces the X's inside the string, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    return pattern;
}

struct Scratch {
    std::string path = makeScratch();
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& scratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void writeWholeFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) throw std::runtime_error("cannot write " + path);
}

void emptyFolder(const std::string& folder) {
    std::error_code ignored;
    // A folder that does not exist yet gives an empty range, so nothing needs creating first.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace fuzzing
