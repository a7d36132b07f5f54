// Feeds arbitrary bytes to the magic data file compiler and checks what must hold for any input:
// a compiled block is well formed, and writing it out and compiling again gives the same bytes.
#include <cstdlib>

#include "core/formats/magic_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    const Refusable<std::vector<std::uint8_t>> compiled = compileMagicText(std::span(data, size), "fuzz.md2");
    if (!compiled) {
        return 0;
    }
    const std::vector<std::uint8_t>& marked = *compiled;
    if (marked.size() < EmptyMarkedBlockSize || (marked.size() - EmptyMarkedBlockSize) % BumpEntrySize != 0 ||
        !startsWithMagicMarker(marked) || marked[marked.size() - 2] != 0xFF ||
        marked[marked.size() - 1] != 0xFF) {
        std::abort();
    }

    const MagicBlock block(std::vector<std::uint8_t>(marked.begin() + 4, marked.end()));
    const std::string text = formatMagicFile(block, Descriptions{});
    const Refusable<std::vector<std::uint8_t>> again = compileMagicText(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "fuzz.md2");
    if (!again || *again != marked) {
        std::abort();
    }
    return 0;
}
