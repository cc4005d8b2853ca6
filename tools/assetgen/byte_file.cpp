/*
 * Puts a whole buffer on disk in one go; text is copied into bytes and takes the same path, so its
 * newlines stay untranslated.
 */
#include "byte_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vx::assetgen {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well as a failed write, since either leaves the stream
    // false.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace vx::assetgen
