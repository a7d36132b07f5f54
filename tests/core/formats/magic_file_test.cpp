/*
 * Tests the text form of the magic block in both directions. formatMagicFile writes a header, one
 * padded value line per numbered value with its description, and a bump table section;
 * compileMagicText reads such text back into the marked byte block. Round trips with random bytes
 * and hostile descriptions check that writing then compiling returns the block's marked form. The
 * number rule for reading lines is pinned down case by case, along with the exact header and the
 * CR LF endings a file must have. The file-level wrappers are checked for their messages, their
 * refusals, the IoError they raise and the files they leave behind.
 */
#include "core/formats/magic_file.hpp"

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/messages/texts.hpp"
#include "core/platform/io_error.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::magicText;
using support::readBytes;
using support::RecordingMessages;
using support::TempFolder;

// Compiles the text and strips the marker again, so tests can read values by number. A refusal
// fails the test and its text is printed.
MagicBlock compiledBlock(const std::string& text) {
    const Refusable<std::vector<std::uint8_t>> compiled = compileMagicText(bytesOf(text), "a.md2");
    EXPECT_TRUE(compiled) << compiled.refusal();
    return bareBlockOf(*compiled);
}

// Splits on CR LF only, so a lone CR or LF stays inside a line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end in CR LF";
    return lines;
}

TEST(MagicFileTest, WritesTheLayoutWithPaddedValuesAndDescriptions) {
    std::vector<std::uint8_t> bare(ValueAreaSize, 0);
    bare.insert(bare.end(), {0xB0, 0x04, 0x25, 0x00, 0xFF, 0xFF});
    MagicBlock block(bare);
    block.setValue(1, 0);
    block.setValue(25, INT32_MIN);
    block.setValue(37, 65535);
    Descriptions descriptions;
    descriptions[24] = "grip; in percent";
    descriptions[129] = "last";

    const auto lines = linesOf(formatMagicFile(block, descriptions));
    ASSERT_EQ(lines.size(), 136u);
    EXPECT_EQ(lines[0], "[kx7-2000 magic file]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "0         ; ");
    EXPECT_EQ(lines[3], "-151      ; ");
    EXPECT_EQ(lines[2 + 24], "-2147483648; grip; in percent");
    EXPECT_EQ(lines[2 + 36], "65535     ; ");
    EXPECT_EQ(lines[2 + 129], "0         ; last");
    EXPECT_EQ(lines[132], "");
    EXPECT_EQ(lines[133], "[bumptable]");
    EXPECT_EQ(lines[134], "");
    EXPECT_EQ(lines[135], "1200,37");
}

TEST(MagicFileTest, BlockWithoutBumpEntriesEndsWithTheSectionAndCompilesTo266Bytes) {
    // 262 bytes hold the value area plus two leftover bytes, which are too few for an entry. So
    // the section is empty and the compiled block is only the marker, the 260 value bytes and the
    // end mark.
    const std::string text =
        formatMagicFile(MagicBlock(std::vector<std::uint8_t>(262, 0xFF)), Descriptions{});
    EXPECT_TRUE(text.ends_with("[bumptable]\r\n\r\n"));
    EXPECT_EQ(compileMagicText(bytesOf(text), "a.md2")->size(), 266u);
}

TEST(MagicFileTest, RoundTripKeepsEveryValueInEveryEncodingAndTheEntries) {
    std::mt19937 random(2000);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint8_t> bare(ValueAreaSize + 4 * static_cast<std::size_t>(round));
        for (auto& byte : bare) {
            byte = static_cast<std::uint8_t>(random());
        }
        // Extremes of every encoding in the first rounds, random bytes after.
        if (round < 2) {
            std::fill(bare.begin(), bare.end(), round == 0 ? 0x00 : 0xFF);
        }
        // Every 16-bit word after the value area is checked, because a 65535 word in either half
        // of an entry would read as the end mark.
        for (std::size_t i = ValueAreaSize; i < bare.size(); i += 2) {
            if (bare[i] == 0xFF && bare[i + 1] == 0xFF) {
                bare[i] = 0xFE; // 65535 is the end mark, never an entry
            }
        }
        bare.insert(bare.end(), {0xFF, 0xFF});
        const MagicBlock block(bare);
        Descriptions descriptions;
        descriptions[round] = "description " + std::to_string(round) + "; with ; semicolons";

        const auto compiled = compileMagicText(bytesOf(formatMagicFile(block, descriptions)), "a.md2");
        ASSERT_TRUE(compiled) << compiled.refusal();
        EXPECT_EQ(*compiled, block.markedForm()) << "round " << round;
        // The four marker bytes are the only growth, because bare already ends in the end mark.
        EXPECT_EQ(compiled->size(), bare.size() + 4) << "round " << round;
    }
}

// Whatever the descriptions hold, a CR that would end a value line early or a 1A that would end the
// whole file among them, the file written reads back as the block it was written from.
TEST(MagicFileTest, AWrittenFileCompilesBackToItsBlockForAnyDescriptions) {
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bare(ValueAreaSize + 4 * static_cast<std::size_t>(round % 40));
        for (auto& byte : bare) {
            byte = static_cast<std::uint8_t>(random());
        }
        for (std::size_t i = ValueAreaSize; i < bare.size(); i += 2) {
            if (bare[i] == 0xFF && bare[i + 1] == 0xFF) {
                bare[i] = 0xFE;
            }
        }
        bare.insert(bare.end(), {0xFF, 0xFF});
        const MagicBlock block(bare);
        Descriptions descriptions;
        // Mostly the bytes that mean something to the reader, so that most rounds hold several.
        constexpr std::string_view Telling = "\r\n\x1a;, \0";
        for (std::string& description : descriptions) {
            description.resize(random() % 12);
            for (char& c : description) {
                // About half the characters come from Telling, so most descriptions hold bytes
                // that the reader treats specially.
                c = random() % 2 == 0 ? Telling[random() % Telling.size()] : static_cast<char>(random());
            }
        }
        const auto compiled = compileMagicText(bytesOf(formatMagicFile(block, descriptions)), "a.md2");
        ASSERT_TRUE(compiled) << "round " << round << ": " << compiled.refusal();
        // A description that ended a value line or the file early would shift or drop values, and
        // so would break this equality.
        ASSERT_EQ(*compiled, block.markedForm()) << "round " << round;
    }
}

TEST(MagicFileTest, ADescriptionLosingBytesIsWarnedOfByNumber) {
    Descriptions descriptions;
    descriptions[2] = "Front\x1agrip";
    descriptions[9] = "Rear\rgrip";
    descriptions[10] = "Top speed; kept\n as it is";
    support::RecordingMessages messages;
    // The warnings use 1-based value numbers. Description 2 holds 1A and is warned of as 3, and
    // description 9 holds a CR and is warned of as 10. Description 10 holds only an LF and a
    // semicolon, which are kept, so it gets no warning.
    warnOfDescriptionsLosingBytes(descriptions, messages);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], std::pair(MessageKind::Warning, text::descriptionBytesDropped(3)));
    EXPECT_EQ(messages.shown[1], std::pair(MessageKind::Warning, text::descriptionBytesDropped(10)));
    const std::string text =
        formatMagicFile(MagicBlock(std::vector<std::uint8_t>(ValueAreaSize)), descriptions);
    // The written text drops only the offending bytes and keeps the rest of each description.
    EXPECT_NE(text.find("; Frontgrip\r\n"), std::string::npos);
    EXPECT_NE(text.find("; Reargrip\r\n"), std::string::npos);
}

TEST(MagicFileTest, ReadsValueLinesByTheNumberRule) {
    struct Case {
        const char* name;
        int value;
        std::string line;
        std::int32_t expected;
    };
    // The text before the semicolon is trimmed of spaces and tabs and then read, and a line with
    // no semicolon reads as 0. Reading stops at the first bad character and then loses the sign,
    // so "-5x" gives 5. "$" marks a hexadecimal number. The result wraps into the slot's encoding:
    // 300 in a plain byte is 300 − 256 = 44, and 4294967297 wraps past 32 bits to 1.
    const Case cases[] = {
        {"SpacesAround", 37, "  42   ;x", 42},
        {"Negative", 25, "-7;", -7},
        {"NoSemicolon", 37, "42", 0},
        {"TabsTrimmed", 37, "\t9\t; tabbed", 9},
        {"StoppedEarlyDropsSign", 25, "-5x ; note", 5},
        {"Hexadecimal", 37, "$ff ;", 255},
        {"BiasedWraps", 1, "200 ;", -56},
        {"Unsigned16MinusOne", 37, "-1;", 65535},
        {"PlainByteWraps", 35, "300;", 44},
        {"WrapsPast32Bits", 25, "4294967297;", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compiledBlock(magicText({{c.value, c.line}})).value(c.value), c.expected) << c.name;
    }
}

TEST(MagicFileTest, BiasedPairsCompileToTheirBytes) {
    // Compiling gives the same bytes that setValue gives for these numbers, so it keeps the biased
    // +151 encoding.
    const MagicBlock block = compiledBlock(magicText({{1, "-1;"}, {2, "0;"}, {3, "-151;"}, {4, "104;"}}));
    EXPECT_EQ(std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + 4),
              (std::vector<std::uint8_t>{0x96, 0x97, 0x00, 0xFF}));
}

TEST(MagicFileTest, ReadsBumpLinesByTheNumberRule) {
    // Seven lines give six entries: one of the two blank-looking lines yields nothing and the
    // other yields an entry of zeros. A lone number fills the second field, -2 wraps to 65534, and
    // "x" reads as 0.
    const MagicBlock block =
        compiledBlock(magicText({}, {" 12 , 34", "7", "   ", "", "$FFFE,0", "1200,37", "-2,x"}));
    const std::vector<std::pair<int, int>> expected = {{12, 34},    {0, 7},     {0, 0},
                                                       {0xFFFE, 0}, {1200, 37}, {65534, 0}};
    ASSERT_EQ(block.bumpEntryCount(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(block.bumpEntry(j).first, expected[j].first) << "entry " << j;
        EXPECT_EQ(block.bumpEntry(j).second, expected[j].second) << "entry " << j;
    }
}

TEST(MagicFileTest, ShortFileGivesZeroValuesAndNoEntries) {
    // Value lines missing from the end read as zero, so value 2's byte is 0x97, the biased form of
    // 0.
    const MagicBlock block = compiledBlock("[kx7-2000 magic file]\r\n\r\n5;\r\n");
    EXPECT_EQ(block.value(1), 5);
    EXPECT_EQ(block.bytes()[1], 0x97);
    EXPECT_EQ(block.value(130), 0);
    EXPECT_EQ(block.bumpEntryCount(), 0u);
}

TEST(MagicFileTest, RefusesAFileWithoutTheExactHeader) {
    // body is the text after the header line. The headers tried differ from the exact one only in
    // letter case, a leading or trailing space, or by being empty.
    const std::string body = magicText({}).substr(std::string("[kx7-2000 magic file]").size());
    const std::string headers[] = {"[KX7-2000 magic file]", "[kx7-2000 magic file] ",
                                   " [kx7-2000 magic file]", ""};
    for (const std::string& header : headers) {
        EXPECT_EQ(compileMagicText(bytesOf(header + body), "a.md2").refusal(), text::NotAMagicFile) << header;
    }
    std::string lfOnly = magicText({});
    // Endings of LF alone are refused the same way as a wrong header.
    std::erase(lfOnly, '\r');
    EXPECT_EQ(compileMagicText(bytesOf(lfOnly), "a.md2").refusal(), text::NotAMagicFile);
}

TEST(MagicFileTest, CompileFileGivesTheMarkedBlockAndWritesNothing) {
    TempFolder folder;
    const auto source = folder.write("a.md2", magicText({{130, "513;"}}, {"1,2"}));
    RecordingMessages messages;
    const auto compiled = CompileMagicFile(source, messages);
    ASSERT_TRUE(compiled);
    const auto& marked = *compiled;
    // Compiling only returns bytes; the folder still holds just the source.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"a.md2"});
    // The 270 bytes are four marker bytes, the 260 value bytes, one four-byte entry and the end
    // mark. Value 130 at offset 258 holds 513 = 0x0201, stored little-endian.
    EXPECT_EQ(marked.size(), 270u);
    EXPECT_TRUE(startsWithMagicMarker(marked));
    EXPECT_EQ(marked[4 + 258], 0x01);
    EXPECT_EQ(marked[4 + 259], 0x02);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(MagicFileTest, CompileFileRefusalsAreTold) {
    struct Case {
        const char* name;
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"WrongHeader", "[kx7-2000 MAGIC file]\r\n", std::string(text::NotAMagicFile)},
        {"EndMarkInBumpTable", magicText({}, {"1,2", "3,65535", "5,6"}), ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto source = folder.write("a.md2", c.source);
        RecordingMessages messages;
        EXPECT_FALSE(CompileMagicFile(source, messages)) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
        if (!c.message.empty()) {
            EXPECT_EQ(messages.shown[0].second, c.message);
        } else {
            EXPECT_NE(messages.shown[0].second.find("Line 137 of " + source.string()), std::string::npos)
                << messages.shown[0].second;
        }
    }
}

TEST(MagicFileTest, CompileFileRaisesForAMissingSource) {
    TempFolder folder;
    RecordingMessages messages;
    try {
        // A missing source is raised as an IoError rather than shown as a message.
        CompileMagicFile(folder / "missing.md2", messages);
        FAIL() << "no error raised";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::FileNotFound);
    }
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST(MagicFileTest, WriteFileReplacesAnExistingFile) {
    TempFolder folder;
    const auto path = folder.write("out.md2", std::string(20000, 'x'));
    const MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize, 0x97));
    WriteMagicFile(block, Descriptions{}, path);
    // All of the old 20000-byte contents are replaced, and no other file is left in the folder.
    EXPECT_EQ(readBytes(path), bytesOf(formatMagicFile(block, Descriptions{})));
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"out.md2"});
}

} // namespace
} // namespace vantor
