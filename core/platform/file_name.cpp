/*
 * Splits a file name at the platform's folder separators to give its upper-cased extension or its
 * folder part.
 */
#include "core/platform/file_name.hpp"

#include "core/platform/platform.hpp"

namespace vantor {

namespace {

std::size_t nameStart(std::string_view name) {
    const auto separator = name.find_last_of(platform::folderSeparators());
    return separator == std::string_view::npos ? 0 : separator + 1;
}

} // namespace

std::string upperExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // A dot before the last separator belongs to a folder, so "dir.d/file" has an empty extension
    // rather than ".D/FILE".
    if (dot == std::string_view::npos || dot < nameStart(name)) {
        return {};
    }
    std::string extension(name.substr(dot));
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return extension;
}

std::string folderPart(std::string_view name) {
    return std::string(name.substr(0, nameStart(name)));
}

} // namespace vantor
