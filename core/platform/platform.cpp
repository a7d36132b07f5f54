/*
 * Holds the parts of the platform layer that every system shares: move-only ownership of a handle,
 * the UTF-8 path conversions and the fault-injection counter.
 */
#include "core/platform/platform.hpp"

#include <atomic>
#include <utility>

namespace vantor::platform {

namespace {

// An unused plan costs one relaxed increment and one comparison a call; the count is atomic because
// tests rewrite files from several threads at once.
FaultPlan activePlan;
// Counts calls from setFaultPlan on.
std::atomic<std::uint64_t> callCount = 0;

} // namespace

OpenFile::OpenFile(OpenFile&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle)) {}

// The handle already held is closed before the other's is taken, or it would leak. The self-move
// check keeps the object from closing the very handle it would keep.
OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != InvalidHandle) {
            closeQuietly(handle_);
        }
        handle_ = std::exchange(other.handle_, InvalidHandle);
    }
    return *this;
}

OpenFile::~OpenFile() {
    if (handle_ != InvalidHandle) {
        closeQuietly(handle_);
    }
}

SystemError::SystemError(std::errc condition, const std::string& systemText)
    : std::runtime_error(systemText)
    , condition_(condition) {}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void setFaultPlan(const FaultPlan& plan) {
    activePlan = plan;
    // Resetting the count makes failingCall count from this plan.
    callCount.store(0, std::memory_order_relaxed);
}

std::uint64_t platformCallCount() {
    return callCount.load(std::memory_order_relaxed);
}

void faultPoint() {
    // The +1 numbers calls from 1, so failingCall 3 throws on the third call after the plan is
    // set, and the default 0 matches no call.
    const std::uint64_t call = callCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (call == activePlan.failingCall) {
        throw SystemError(activePlan.condition, std::make_error_code(activePlan.condition).message());
    }
}

} // namespace vantor::platform
