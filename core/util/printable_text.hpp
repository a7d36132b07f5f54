#pragma once

#include <string>
#include <string_view>

namespace vantor {

// Bytes from a file as a message may show them: control bytes written as \xNN, so that a file can't
// move the cursor, ring the bell or forge a line of its own on the user's terminal, and a long text
// cut to its first 80 bytes with "..." behind.
std::string printableText(std::string_view text);

} // namespace vantor
