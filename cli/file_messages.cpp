#include "cli/file_messages.hpp"

namespace vantor::cli {

void FileMessages::show(MessageKind kind, std::string_view text) {
    const std::string prefix = file_ + ": ";
    // A failed file operation names its file already.
    if (text.starts_with(prefix)) {
        messages_.show(kind, text);
        return;
    }
    messages_.show(kind, prefix + std::string(text));
}

} // namespace vantor::cli
