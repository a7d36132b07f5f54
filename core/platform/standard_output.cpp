/*
 * Collects output in a 64 KiB buffer and hands it to platform::writeStdout when the buffer fills,
 * on sync and on finish; overflow, xsputn and sync all drain through writeBuffered. The first
 * SystemError's text stays in failure_. After that, each drain discards the buffered bytes and
 * reports failure, and finish() returns that text.
 */
#include "core/platform/standard_output.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/platform/platform.hpp"

namespace vantor {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

} // namespace

StandardOutput::StandardOutput()
    : buffer_(BufferSize)
    , stream_(this) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool StandardOutput::writeBuffered() {
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    // The put area is reset before the write, so once a write has failed the bytes are dropped
    // rather than retried.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (count == 0 || failure_) {
        return !failure_;
    }
    try {
        platform::writeStdout(std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), count));
    } catch (const platform::SystemError& error) {
        failure_ = error.what();
    }
    return !failure_;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (!writeBuffered()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        // A full buffer is drained before copying; a failed drain returns the short count, which
        // std::ostream treats as an error and sets badbit.
        if (pptr() == epptr() && !writeBuffered()) {
            return done;
        }
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), count - done);
        traits_type::copy(pptr(), text + done, static_cast<std::size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
    }
    return done;
}

int StandardOutput::sync() {
    return writeBuffered() ? 0 : -1;
}

std::optional<std::string> StandardOutput::finish() {
    writeBuffered();
    return failure_;
}

} // namespace vantor
