#include "core/checks/file_check.hpp"

#include "core/checks/magic_file_check.hpp"
#include "core/checks/track_file_check.hpp"
#include "core/formats/magic_file.hpp"
#include "core/operations/magic_source.hpp"

namespace vantor {

std::vector<Finding> checkFileContents(std::span<const std::uint8_t> contents, const std::string& file) {
    return isMagicFileName(file) ? checkMagicText(contents, file) : checkTrackContents(contents, file);
}

} // namespace vantor
