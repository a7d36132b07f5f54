// Feeds arbitrary bytes to the checks of both file kinds and to the in-place edit, and checks what
// must hold for any input: no check fails, a magic data file without errors or warnings is one the
// compiler accepts, and an edit that is made reads back as asked.
#include <algorithm>
#include <cstdlib>

#include "core/checks/magic_file_check.hpp"
#include "core/checks/track_file_check.hpp"
#include "core/formats/magic_file.hpp"
#include "core/operations/magic_file_edit.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const Finding& finding : checkTrackContents(bytes, "fuzz.dat")) {
        if (finding.line || !finding.offset) {
            std::abort();
        }
    }
    const std::vector<Finding> findings = checkMagicText(bytes, "fuzz.md2");
    const bool clean = std::none_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.severity != Severity::Note;
    });
    const Refusable<std::vector<std::uint8_t>> compiled = compileMagicText(bytes, "fuzz.md2");
    if (clean && !compiled) {
        std::abort();
    }
    if (!compiled) {
        return 0;
    }
    const ValueChange change{static_cast<int>(1 + size % MagicValueCount), 7};
    const Refusable<std::vector<std::uint8_t>> edit =
        editMagicText(bytes, "fuzz.md2", {&change, 1}, std::nullopt);
    if (edit && bareBlockOf(*compileMagicText(*edit, "fuzz.md2")).value(change.number) != 7) {
        std::abort();
    }
    return 0;
}
