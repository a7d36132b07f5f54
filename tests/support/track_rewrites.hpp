#pragma once

#include "core/formats/track_file.hpp"
#include "core/messages/messages.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor::support {

// The rewrites of the track "t.dat" in a folder that the file safety tests drive, each true when it
// changed the track.

// Inserts the folder's "m.md2".
bool insertMagicData(const TempFolder& folder, Messages& messages, BackupChoice backup);

// Saves the track's info block with 7 laps.
bool saveSevenLaps(const TempFolder& folder, Messages& messages);

} // namespace vantor::support
