// Writes the files the screenshots show: a game executable whose 17 stock blocks hold plausible
// numbers, a track whose custom block is track 5's stock block with a few values and bump entries
// changed, and a settings file that names the executable and describes the values.
//   write_demo_files FOLDER

#include <cmath>
#include <fstream>
#include <iostream>

#include "core/formats/game_executable.hpp"
#include "core/formats/track_file.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/util/little_endian.hpp"
#include "tests/support/track_fixture.hpp"

namespace fs = std::filesystem;
using namespace vantor;

namespace {

// The track whose stock block the demo track's custom block starts from.
constexpr int DemoTrack = 5;

std::int32_t plausibleValue(int k, int track) {
    // wobble falls in 0..40, so BiasedByte gives -20..20, PlainByte 60..100, Unsigned16 400..1400
    // and Signed32 5000..19000. For k = 1 and track 5, wobble is 92 % 41 = 10.
    const int wobble = (k * 37 + track * 11) % 41;
    switch (valueSlot(k).encoding) {
    case ValueEncoding::BiasedByte:
        return wobble - 20;
    case ValueEncoding::PlainByte:
        return 60 + wobble;
    case ValueEncoding::Unsigned16:
        return 400 + 25 * wobble;
    case ValueEncoding::Signed32:
        return 12000 + 350 * wobble - 7000;
    }
    // Reached only for an encoding outside the four cases.
    return 0;
}

// The stock block of a track in the size of its range: a rolling bump table, then the end mark.
std::vector<std::uint8_t> stockBlock(int track) {
    // Track numbers start at 1 and table indices at 0.
    const ExeTrackEntry& range = ExeTrackTable[std::size_t(track - 1)];
    std::vector<std::uint8_t> bytes(std::size_t(range.Size), 0xFF);
    MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize, 0));
    for (int k = 1; k <= MagicValueCount; ++k) {
        block.setValue(k, plausibleValue(k, track));
    }
    std::copy(block.bytes().begin(), block.bytes().end(), bytes.begin());
    // Subtracting 2 before dividing always leaves at least two trailing bytes at 0xFF after the
    // last entry.
    const std::size_t entries = (bytes.size() - ValueAreaSize - 2) / BumpEntrySize;
    for (std::size_t j = 0; j < entries; ++j) {
        const auto first = std::uint16_t(300 + j * 520 + (j * 97) % 180);
        // The second word rises by 3 per entry and swings by up to 28 on a sine shifted by the
        // track, so neighbouring tracks differ.
        const auto second = std::uint16_t(40 + 28 * std::sin(double(j) * 0.9 + track) + double(j) * 3);
        writeU16(bytes, ValueAreaSize + j * BumpEntrySize, first);
        writeU16(bytes, ValueAreaSize + j * BumpEntrySize + 2, second);
    }
    return bytes;
}

void writeExecutable(const fs::path& path) {
    // Bytes outside the stock ranges stay zero, and each block is copied to its table offset.
    std::vector<char> zeros(ExpectedExeSize, 0);
    for (int track = 1; track <= ExeTrackCount; ++track) {
        const std::vector<std::uint8_t> block = stockBlock(track);
        std::copy(block.begin(), block.end(), zeros.begin() + ExeTrackTable[std::size_t(track - 1)].Offset);
    }
    std::ofstream(path, std::ios::binary).write(zeros.data(), std::streamsize(zeros.size()));
}

void writeTrack(const fs::path& path, const fs::path& exe) {
    // An 8-byte filler area with a 2000-byte tail gives a plain track to insert into.
    const std::vector<std::uint8_t> plain = support::trackWithArea(support::filler(8, 50), 2000);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    // Reads the block back from the executable written before, so writeExecutable must run first.
    MagicBlock block = ReadStockBlock(exe, DemoTrack);
    // Each pair is a value number and the amount added to its stock value.
    for (const auto& [k, change] : {std::pair{3, 9}, {26, -12}, {40, 150}, {75, 2500}, {101, -80}}) {
        block.setValue(k, block.value(k) + change);
    }
    std::vector<std::uint8_t> marked = block.markedForm();
    for (std::size_t j : {std::size_t(4), std::size_t(5)}) {
        // In the marked form the entries follow the marker and the value area, so this is the
        // second word of entry j; entries 4 and 5 each get 22 added.
        const std::size_t second = MagicMarker.size() + ValueAreaSize + j * BumpEntrySize + 2;
        writeU16(marked, second, std::uint16_t(readU16(marked, second) + 22));
    }
    StreamMessages messages(std::cerr);
    // Inserts into the track at path without a backup and reports to standard error.
    InsertMagicBlock(marked, path, BackupChoice::None, messages);
}

void writeSettings(const fs::path& path, const fs::path& exe) {
    static const char* const Parts[] = {"Grip", "Kerb height", "Camber", "Wind", "Dust", "Echo", "Shade"};
    std::ofstream settings(path, std::ios::binary);
    // Lines end in CRLF, and the kx72000exe key holds the executable's path.
    settings << "[config]\r\nkx72000exe=" << exe.string() << "\r\n[descriptions]\r\n";
    for (int k = 1; k <= MagicValueCount; ++k) {
        // Parts[k % 7] cycles through seven names and (k + 6) / 7 counts groups of seven. For
        // example, k = 8 gives "Kerb height, section 2".
        settings << "desc" << k << '=' << Parts[k % 7] << ", section " << (k + 6) / 7 << "\r\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder, is accepted; otherwise the tool exits with status
    // 2.
    if (argc != 2) {
        std::cerr << "usage: write_demo_files FOLDER\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path exe = folder / "KX7_2000.EXE";
    // The folder is not created here, so it must already exist. The executable is written first
    // because writeTrack reads it.
    writeExecutable(exe);
    writeTrack(folder / "monza.dat", exe);
    writeSettings(folder / "vantor2000.ini", exe);
    return 0;
}
