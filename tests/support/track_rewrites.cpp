/*
 * Runs the two track rewrites on the fixed names t.dat and m.md2 in a test folder and reduces each
 * result to whether the track changed.
 */
#include "tests/support/track_rewrites.hpp"

#include <cstdint>

#include "core/formats/info_block.hpp"

namespace vantor::support {

bool insertMagicData(const TempFolder& folder, Messages& messages, BackupChoice backup) {
    return InsertMagicFile(folder / "m.md2", folder / "t.dat", backup, messages) == InsertResult::Inserted;
}

bool saveSevenLaps(const TempFolder& folder, Messages& messages) {
    InfoList list;
    std::uint64_t start = 0;
    if (!ReadKX7Info(folder / "t.dat", list, start)) {
        // A track whose info cannot be read counts as unchanged.
        return false;
    }
    // The list as read is kept, because WriteKX7Info takes both the old and the new list.
    const InfoList read = list;
    list.setValue("Laps", "7");
    return WriteKX7Info(folder / "t.dat", read, list, messages);
}

} // namespace vantor::support
