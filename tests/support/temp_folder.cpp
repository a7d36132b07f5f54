/*
 * Gives each test a private folder under the system's temporary folder, with helpers to write
 * files into it and read them back. The constructor tries random names until create_directory
 * makes a new one. The destructor gives the owner full permissions again and deletes the whole
 * tree. operator/ joins UTF-8 names onto the folder through the platform conversion, and both
 * write overloads build their paths through it. bytesOf and readBytes turn text and files into
 * byte vectors that tests can compare.
 */
#include "tests/support/temp_folder.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "core/platform/platform.hpp"

namespace vantor::support {

TempFolder::TempFolder() {
    // A name nobody holds yet: create_directory reports a folder that was there already.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // random() % 1000000000000 gives up to twelve decimal digits, so a name is rarely taken;
        // if all 100 tries hit existing folders, the constructor throws.
        auto candidate = base / ("vantor-test-" + std::to_string(random() % 1000000000000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Adding owner_all first lets remove_all delete files and folders that a test made read-only.
    // Errors go to ignored so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::operator/(std::string_view name) const {
    return path_ / platform::pathFromUtf8(name);
}

std::filesystem::path TempFolder::write(std::string_view name, std::string_view contents) const {
    const auto file = *this / name;
    // trunc replaces an existing file of that name, and binary keeps bytes such as \r\n unchanged.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // The stream is checked once, after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::filesystem::path TempFolder::write(std::string_view name,
                                        const std::vector<std::uint8_t>& contents) const {
    // The string_view only views the vector's bytes as chars, so the text overload writes them
    // unchanged.
    return write(name, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
}

std::vector<std::string> TempFolder::fileNames() const {
    std::vector<std::string> names;
    // Subfolders are listed too, not just files.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(platform::utf8FromPath(entry.path().filename()));
    }
    // directory_iterator gives no set order, so the names are sorted to make the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // istreambuf_iterator reads every byte unformatted up to end of file, so an empty file gives
    // an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vantor::support
