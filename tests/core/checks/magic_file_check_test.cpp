/*
 * Tests checkMagicText, which reads the bytes of a magic data file and returns findings wherever
 * the compiler would read something other than what the text shows. Cases start from magicText
 * fixtures. Helpers then drop, double or join a line, each finding lines by counting CRLF pairs.
 * The first parameterized suite expects each finding in order, matching its line, severity and a
 * fragment of its message. The shift suite expects a slipped value line to give exactly one cause,
 * and every finding marked followsFrom to point back to that cause and to lie below it.
 */
#include "core/checks/magic_file_check.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/magic_file.hpp"
#include "tests/support/magic_text_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

using support::bytesOf;
using support::magicText;

// One finding the check must produce, in order; says only has to appear somewhere within the
// message.
struct ExpectedFinding {
    int line;
    Severity severity;
    // A part of the message that says what the compiler would do.
    std::string says;
};

// The name becomes the suffix of the generated test name, so it holds only letters and digits.
struct CheckCase {
    const char* name;
    std::string text;
    std::vector<ExpectedFinding> expected;
};

std::string withoutLine(std::string text, int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = text.find("\r\n", start) + 2;
    }
    return text.erase(start, text.find("\r\n", start) + 2 - start);
}

std::string withLineFeedsOnly(std::string text) {
    // Erases only the CR of each pair and searches again from the start, so "\r\n\r\n" becomes
    // "\n\n".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text;
}

// Every value line carries a distinct comment "setting k", which lets a shifted line be told apart
// from its neighbours. The number k % 90 stays between 0 and 89, so value 95, for example, holds
// 5.
std::string describedText() {
    std::vector<std::pair<int, std::string>> lines;
    for (int k = 1; k <= MagicValueCount; ++k) {
        lines.emplace_back(k, std::to_string(k % 90) + "        ; setting " + std::to_string(k));
    }
    return magicText(lines, {"1200,37", "3,4"});
}

// Inserts a copy of the line, with its CRLF, right behind it, so the line and the line that
// follows hold the same bytes.
std::string doubledLine(std::string text, int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = text.find("\r\n", start) + 2;
    }
    const std::size_t end = text.find("\r\n", start) + 2;
    return text.insert(end, text.substr(start, end - start));
}

// Erases the CRLF that ends the line, so the line and the next become one.
std::string joinedLine(std::string text, int line) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) {
        start = text.find("\r\n", start) + 2;
    }
    return text.erase(text.find("\r\n", start), 2);
}

// Writer-style text whose value 1 holds -1 and whose value 25 holds the 32-bit minimum. The check
// must find nothing in it.
const std::string Clean = magicText({{1, "-1        ; grip"}, {25, "-2147483648; top"}}, {"1200,37", "0,0"});

std::vector<CheckCase> checkCases() {
    // The header and the empty line take 25 bytes, each empty value line 14: values 1 to 99 stay.
    std::string truncated = magicText({});
    truncated.resize(25 + 14 * 99);
    return {
        {"WriterOutputIsClean", Clean, {}},
        {"SpacesAroundBumpNumbersAreHarmless", magicText({}, {" 12 , 34", "$FFFE,0"}), {}},
        {"HeaderInAnotherCase",
         "[KX7-2000 Magic File]\r\n",
         {{1, Severity::Error,
           "the first line is not \"[kx7-2000 magic file]\": insertion refuses the file"}}},
        {"LineFeedsOnlyGetAHint", withLineFeedsOnly(Clean), {{1, Severity::Error, "lines end in LF alone"}}},
        {"NumberReadOnlyInPart",
         magicText({{5, "12abc     ; x"}}),
         {{7, Severity::Error, "\"12abc\" is read as 12"}}},
        {"SignDroppedWhenStoppedEarly",
         magicText({{5, "-5x; x"}}),
         {{7, Severity::Error,
           "\"-5x\" is read as 5: the compiler stops reading at column 3, \"x\", and drops the minus sign"}}},
        {"ValueLineWithoutSemicolon",
         magicText({{3, "42 grip"}}),
         {{5, Severity::Error, "has no \";\" and is read as 0"}}},
        {"ValueLineWithoutNumber", magicText({{3, "   ; grip"}}), {{5, Severity::Error, "has no number"}}},
        {"BiasedByteOutOfRange",
         magicText({{7, "120       ; x"}}),
         {{9, Severity::Error,
           "value 7 = 120 is outside -151 to 104, the range of a biased byte, and is stored as -136"}}},
        {"Unsigned16OutOfRange",
         magicText({{40, "-1; x"}}),
         {{42, Severity::Error, "the range of an unsigned 16-bit, and is stored as 65535"}}},
        {"NumberBeyond32Bits",
         magicText({{25, "3000000000; x"}}),
         {{27, Severity::Error, "beyond the 32-bit range"}}},
        {"TwoValueLinesAddedBehindValue130",
         magicText({{130, "1; x\r\n2; y\r\n3; z"}}),
         {{133, Severity::Note, "stands behind value 130"},
          {134, Severity::Note, "line 134 should be \"[bumptable]\""},
          {136, Severity::Error, "\"[bumptable]\", is no bump line but is read as the bump entry 0,0"}}},
        {"BumpLineWhereTheWriterLeavesALineEmpty",
         withoutLine(magicText({}, {"1,2"}), 135),
         {{135, Severity::Error, "bump line \"1,2\" is skipped"}}},
        {"BumpLineNumberReadInPart",
         magicText({}, {"1,2", "12x,4"}),
         {{137, Severity::Error, "bump line \"12x,4\": \"12x\" is read as 12"}}},
        {"BumpLineWithoutComma",
         magicText({}, {"7"}),
         {{136, Severity::Error, "has no \",\" and is read as 0,7"}}},
        {"BumpValueIsTheEndMark",
         magicText({}, {"65535,0"}),
         {{136, Severity::Error, "insertion refuses the file"}}},
        {"NegativeBumpValueBecomesTheEndMark", magicText({}, {"3,-1"}), {{136, Severity::Error, "end mark"}}},
        {"BumpValueBeyond16Bits", magicText({}, {"70000,1"}), {{136, Severity::Error, "is stored as 4464"}}},
        {"EndOfFileByteBeforeTheEnd",
         magicText({}, {"1,2", std::string("\x1A") + "3,4"}),
         {{137, Severity::Error, "the byte 1A at column 1"}}},
        {"EndOfFileByteAtTheEndIsHarmless", Clean + "\x1A", {}},
        {"ControlCharactersStayOnTheFindingsLine",
         magicText({{4, "1\x01"
                        "2; x"}}),
         {{6, Severity::Error,
           "value 4 \"1\\x012\" is read as 1: the compiler stops reading at column 2, \"\\x012\""}}},
        {"LoneLineFeedInTheBumpTable",
         magicText({}, {"1,2\n3,4"}),
         {{136, Severity::Error, "a line feed without a carriage return at column 4 does not end the line"}}},
        {"FileEndsWithoutBumpTable",
         magicText({}).substr(0, magicText({}).find("\r\n[bumptable]")),
         {{132, Severity::Warning, "the file ends after value 130 and has no bump table section"}}},
        {"LastBumpLineWithoutLineEnd",
         magicText({}, {"1,2", "3,4"}).substr(0, magicText({}, {"1,2", "3,4"}).size() - 2),
         {{137, Severity::Note, "no line end"}}},
        {"IdenticalNeighbouringBumpLines",
         magicText({}, {"1,2", "1,2"}),
         {{137, Severity::Note, "the same entry as the one above it"}}},
        {"ByteOrderMarkBeforeTheHeader",
         "\xEF\xBB\xBF" + Clean,
         {{1, Severity::Error, "UTF-8 byte order mark (the bytes EF BB BF at column 1)"}}},
        {"FullWidthDigit",
         magicText({{6, "1\xEF\xBC\x92       ; x"}}),
         {{8, Severity::Error,
           "is read as 1: the compiler stops reading at a full-width digit at column 2"}}},
        {"ThousandsSeparator",
         magicText({{40, "1,234     ; x"}}),
         {{42, Severity::Error, "is read as 1: the compiler stops reading at a comma at column 2"}}},
        {"SpaceBetweenSignAndDigits",
         magicText({{1, "- 5       ; x"}}),
         {{3, Severity::Error, "a space stands between the sign and the digits"}}},
        {"SignDroppedBehindASpace",
         magicText({{1, "-72 ?     ; x"}}),
         {{3, Severity::Error, "is read as 72"}}},
        {"DigitsBehindAGap", magicText({{40, "12abc34   ; x"}}), {{42, Severity::Error, "is read as 12"}}},
        {"FileCutShort", truncated, {{102, Severity::Error, "values 100 to 130 are read as 0"}}},
        // Slips the compiler reads as meant: notes only.
        {"CommentBehindANumber",
         magicText({{40, "945 // was 79; x"}}),
         {{42, Severity::Note, "is read as 945, as shown: the compiler stops at a space at column 4"}}},
        {"FullStopBehindANumber",
         magicText({{5, "88.       ; x"}}),
         {{7, Severity::Note, "a full stop at column 3"}}},
        {"NoBreakSpaceBehindANumber",
         magicText({{5, "88\xC2\xA0      ; x"}}),
         {{7, Severity::Note, "a no-break space at column 3"}}},
        {"TabBeforeTheSemicolon", magicText({{5, "88\t; x"}}), {{7, Severity::Note, "a tab at column 3"}}},
        {"MisspelledBumpTableLine",
         magicText({}, {"1,2"}).replace(magicText({}).find("[bumptable]"), 11, "[bumtable]"),
         {{134, Severity::Note, "\"[bumtable]\" should be \"[bumptable]\""}}},
        {"TextOnLine2",
         magicText({}).insert(23, "my monza setup"),
         {{2, Severity::Note, "line 2 should be empty"}}},
        // Every line is like its neighbours, so any could be the doubled one: the one behind
        // value 130 leaves every value as shown.
        {"DoubledLastLineAmongEqualLines",
         doubledLine(magicText({}), 132),
         {{133, Severity::Note, "stands behind value 130"}}},
        {"ExtraLineBehindValue130",
         doubledLine(describedText(), 132),
         {{133, Severity::Note, "stands behind value 130"}}},
    };
}

// Gives each CheckCase a test of its own; the fixture holds no state.
class MagicFileCheckTest : public ::testing::TestWithParam<CheckCase> {};

// The findings must match the expected ones in count and order. Text findings always carry a line
// and never an offset.
TEST_P(MagicFileCheckTest, FindsWhatTheCompilerReadsDifferently) {
    const CheckCase& c = GetParam();
    const std::vector<Finding> findings = checkMagicText(bytesOf(c.text), "car.md2");
    std::string found;
    for (const Finding& finding : findings) {
        // Lists every finding as "line: message", so that a wrong count shows everything that was
        // found.
        found += std::to_string(*finding.line) + ": " + finding.message + "\n";
    }
    ASSERT_EQ(findings.size(), c.expected.size()) << found;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].file, "car.md2");
        EXPECT_EQ(findings[i].line, c.expected[i].line);
        EXPECT_EQ(findings[i].offset, std::nullopt);
        EXPECT_EQ(findings[i].severity, c.expected[i].severity);
        EXPECT_NE(findings[i].message.find(c.expected[i].says), std::string::npos) << findings[i].message;
    }
}

// Each test is named after its case, as in
// Files/MagicFileCheckTest.FindsWhatTheCompilerReadsDifferently/WriterOutputIsClean.
INSTANTIATE_TEST_SUITE_P(Files, MagicFileCheckTest, ::testing::ValuesIn(checkCases()),
                         [](const auto& info) { return info.param.name; });

// A value line deleted, doubled or two joined, at the first, a middle and the last value line:
// one error names the line where the shift starts, and what follows from it says so.
struct ShiftCase {
    const char* name;
    std::string text;
    // The line where the shift begins, which must hold the only finding without followsFrom. A
    // doubled line starts the shift at its copy, one line lower, while a deleted or joined line
    // starts it on the same line.
    int startLine;
    std::string says;
};

// Distinct descriptions, as a settings file gives them, tell the lines apart.
const Descriptions& settingsDescriptions() {
    // Built once, on first call. Description k sits at index k - 1 and matches the "; setting k"
    // comment that describedText writes.
    static const Descriptions descriptions = [] {
        Descriptions made;
        for (int k = 1; k <= MagicValueCount; ++k) {
            made[static_cast<std::size_t>(k - 1)] = "setting " + std::to_string(k);
        }
        return made;
    }();
    return descriptions;
}

std::vector<ShiftCase> shiftCases() {
    const std::string text = describedText();
    return {
        {"DeletedFirst", withoutLine(text, 3), 3, "the line of value 1 is missing: line 3 holds value 2"},
        {"DeletedMiddle", withoutLine(text, 60), 60,
         "the line of value 58 is missing: line 60 holds value 59"},
        {"DeletedLast", withoutLine(text, 132), 132, "the line of value 130 is missing"},
        {"DoubledFirst", doubledLine(text, 3), 4, "line 4 repeats the line above it"},
        {"DoubledMiddle", doubledLine(text, 60), 61, "line 61 repeats the line above it"},
        {"JoinedFirst", joinedLine(text, 3), 3, "line 3 holds two value lines joined into one"},
        {"JoinedMiddle", joinedLine(text, 60), 60, "line 60 holds two value lines joined into one"},
        {"JoinedLast", joinedLine(text, 131), 131, "line 131 holds two value lines joined into one"},
        {"CarriageReturnSplitsALine", std::string(text).insert(text.find("; setting 40\r") + 5, "\r"), 42,
         "a carriage return without a line feed at column 16 of line 42 splits it in two"},
    };
}

class MagicFileShiftTest : public ::testing::TestWithParam<ShiftCase> {};

// Findings without followsFrom are the causes. Every other finding must name the start line and
// lie below it.
TEST_P(MagicFileShiftTest, NamesTheLineWhereTheShiftStarts) {
    const ShiftCase& c = GetParam();
    const std::vector<Finding> findings =
        checkMagicText(bytesOf(c.text), "car.md2", {&settingsDescriptions(), nullptr});
    std::vector<Finding> causes;
    for (const Finding& finding : findings) {
        if (!finding.followsFrom) {
            causes.push_back(finding);
        } else {
            EXPECT_EQ(*finding.followsFrom, c.startLine) << finding.message;
            EXPECT_GT(*finding.line, c.startLine) << finding.message;
        }
    }
    // A slip of a single line must give exactly one cause: an error on the start line.
    ASSERT_EQ(causes.size(), 1u) << causes.front().message;
    EXPECT_EQ(causes.front().line, c.startLine);
    EXPECT_EQ(causes.front().severity, Severity::Error);
    EXPECT_NE(causes.front().message.find(c.says), std::string::npos) << causes.front().message;
}

INSTANTIATE_TEST_SUITE_P(Slips, MagicFileShiftTest, ::testing::ValuesIn(shiftCases()),
                         [](const auto& info) { return info.param.name; });

// Without descriptions to go by, the ranges bound where a deleted line can have been.
TEST(MagicFileCheckTest, ShiftWithoutDescriptionsNamesTheEarliestLineTheRangesAllow) {
    // Value 40 (unsigned 16-bit) deleted: value 26's biased range is the first that a later line breaks.
    const std::string text = withoutLine(magicText({{25, "-70000; x"}, {26, "100; x"}, {27, "-100; x"}}), 28);
    const std::vector<Finding> findings = checkMagicText(bytesOf(text), "car.md2");
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().severity, Severity::Error);
    EXPECT_NE(findings.front().message.find("on are read one line off"), std::string::npos)
        << findings.front().message;
}

} // namespace
} // namespace vantor
