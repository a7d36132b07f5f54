#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/checks/finding.hpp"
#include "core/formats/magic_block.hpp"
#include "core/formats/magic_file.hpp"

namespace vantor {

// What a check may hold a magic data file against to tell where a value line went missing or
// came in: the descriptions the file was written with (the settings' or a reference's) and the
// block it was made from. Either may be absent.
struct ShiftEvidence {
    const Descriptions* descriptions = nullptr;
    const MagicBlock* reference = nullptr;
};

// What the lenient compiler would silently read differently from what the magic data file's text
// shows, in line order. A value line missing, doubled, split or joined is named once, as an error
// at the line where the shift starts; what follows from it is marked so. Slips the compiler reads
// as meant are notes: a comment behind a number, a misspelled "[bumptable]", text on line 2.
// Every finding names file and has a line.
std::vector<Finding> checkMagicText(std::span<const std::uint8_t> source, const std::string& file,
                                    const ShiftEvidence& evidence = {});

} // namespace vantor
