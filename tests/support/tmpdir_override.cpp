/*
 * Points the temporary-folder variables at a chosen folder, either as a map for a child process or
 * in place for this process. The constructor records each variable's old value, or its absence, in
 * saved_ before setting it. The destructor writes those saved values back.
 */
#include "tests/support/tmpdir_override.hpp"

#include <cstdlib>

#include "core/platform/platform.hpp"

namespace vantor::support {

std::map<std::string, std::string> temporaryFolderEnvironment(const std::filesystem::path& folder) {
    std::map<std::string, std::string> environment;
    for (const std::string& name : temporaryFolderVariables()) {
        environment[name] = platform::utf8FromPath(folder);
    }
    return environment;
}

TmpDirOverride::TmpDirOverride(const std::filesystem::path& folder) {
    for (const auto& [name, value] : temporaryFolderEnvironment(folder)) {
        const char* old = std::getenv(name.c_str());
        // nullopt records a variable that was unset, so the destructor removes it again instead of
        // leaving it set.
        saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setEnvironmentVariable(name, value);
    }
}

TmpDirOverride::~TmpDirOverride() {
    for (const auto& [name, value] : saved_) {
        setEnvironmentVariable(name, value);
    }
}

} // namespace vantor::support
