#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantor {

// Makes a file writable by its owner for a rewrite, where the game's own tools clear its read-only
// attribute, and gives it back the mode it had unless the rewrite went through: a refusal or a
// failure then changes nothing, the file's metadata included. Failures to change the mode are
// ignored: the write that follows reports them.
class ReadOnlyClearing {
public:
    explicit ReadOnlyClearing(std::filesystem::path path);
    ReadOnlyClearing(const ReadOnlyClearing&) = delete;
    ReadOnlyClearing& operator=(const ReadOnlyClearing&) = delete;
    ~ReadOnlyClearing();

    // The rewrite went through: the file stays writable.
    void keep() noexcept { previous_.reset(); }

private:
    std::filesystem::path path_;
    std::optional<std::uint32_t> previous_;
};

} // namespace vantor
