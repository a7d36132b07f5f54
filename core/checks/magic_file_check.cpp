/*
 * Checks a magic data file's text against how the compiler reads it, and says where and why the
 * two readings part. MagicTextCheck::run drives the work and stops early when the header is wrong.
 * Otherwise it decides whether the file's lines mostly end in CR LF, finds the value and bump
 * sections the eye sees, and looks for a shift: the one line from which the compiler reads values
 * a line early or late. The shift's finding comes first, and later findings behind its start carry
 * followsFrom so they read as its consequences. Then line ends, each value line and the bump area
 * are checked.
 */
#include "core/checks/magic_file_check.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "core/formats/value_encoding.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/value_change.hpp"
#include "core/util/integer_text.hpp"
#include "core/util/text_lines.hpp"

// The compiler reads line 1 (the header), skips line 2, reads value k from line 2 + k, skips
// lines 133 to 135 and reads every non-empty line from 136 on as a bump entry; see magic_file.cpp.
// The eye reads the same file by its sections: the value lines up to the "[bumptable]" line and
// the bump lines behind it. Where the two readings part, the check says where and why.

namespace vantor {

namespace {

constexpr int LastValueLine = ValueLineOffset + MagicValueCount;
constexpr int BumpHeaderLine = LastValueLine + 2;
// The compiler reads nothing behind this byte, as the finding in checkEndOfFileByte says.
constexpr std::uint8_t EndOfFileByte = 0x1A;
// Longer texts are cut to this many bytes in a finding, followed by "...".
constexpr std::size_t QuotedLength = 40;
// A description that names the value a line belongs to outweighs a value that merely fits another
// value's range; the reference's value lies in between.
constexpr int DescriptionWeight = 8;
// With weights 8, 3 and 1, one description mismatch outweighs a reference mismatch and a range
// miss together (3 + 1 = 4).
constexpr int ReferenceWeight = 3;
constexpr int RangeWeight = 1;
// Descriptions tell lines apart only when there are enough different ones and the file has them.
constexpr std::size_t DistinctDescriptionsNeeded = 20;

// A lone LF never ends a line here; it stays inside the line's text, where later checks look for
// it. None marks a last line with no end.
enum class LineEnd { CrLf, Cr, None };

struct SourceLine {
    std::string text;
    LineEnd end;
};

// The byte right behind a line's text is the one that ended it. When the byte after that is LF the
// end is CrLf, otherwise Cr; a line that runs to the end of the text has None.
std::vector<SourceLine> readLines(std::span<const std::uint8_t> source) {
    TextLines lines(source);
    std::vector<SourceLine> all;
    while (!lines.atEnd()) {
        std::string text = lines.next();
        const std::size_t after = lines.lineStart() + text.size();
        LineEnd end = LineEnd::None;
        if (after < lines.textSize()) {
            end = after + 1 < lines.textSize() && source[after + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
        }
        all.push_back({std::move(text), end});
    }
    return all;
}

// A text from the file, quoted, with control characters written as \xNN so that a finding stays
// on one line.
std::string inQuotes(std::string_view text) {
    // Escapes are made per byte: the text a, tab, b becomes "a\x09b". Only the first QuotedLength
    // bytes are shown, and "..." marks a longer text.
    std::string quoted = "\"";
    for (const char c : text.substr(0, QuotedLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + (text.size() > QuotedLength ? "...\"" : "\"");
}

std::string plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// Columns count bytes from 1, so index 0 is "column 1".
std::string column(std::size_t index) {
    return "column " + std::to_string(index + 1);
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters the eye takes for a space or a digit but the compiler does not, by their bytes in
// UTF-8 (and a no-break space in Latin-1 too).
std::size_t noBreakSpaceLength(std::string_view text) {
    // Returns the byte length so callers can step over the space: 2 for the UTF-8 form, 1 for the
    // single Latin-1 byte, 0 otherwise.
    if (text.starts_with("\xC2\xA0")) {
        return 2;
    }
    return text.starts_with('\xA0') ? 1 : 0;
}

bool startsWithFullWidthDigit(std::string_view text) {
    // Matches only the ten full-width digit forms, by their three UTF-8 bytes.
    return text.size() >= 3 && text.substr(0, 2) == "\xEF\xBC" &&
           static_cast<unsigned char>(text[2]) >= 0x90 && static_cast<unsigned char>(text[2]) <= 0x99;
}

// What stands at the start of text when it is a character the eye may not tell from another.
std::optional<std::string> characterName(std::string_view text) {
    // Names the character the compiler stopped at for the finding's text. There is none for a
    // letter, which the quoted rest already shows.
    if (text.starts_with('\t')) {
        return "a tab";
    }
    if (text.starts_with(' ')) {
        return "a space";
    }
    if (noBreakSpaceLength(text) > 0) {
        return "a no-break space";
    }
    if (startsWithFullWidthDigit(text)) {
        return "a full-width digit";
    }
    if (text.starts_with(',')) {
        return "a comma";
    }
    if (text.starts_with('.')) {
        return "a full stop";
    }
    return std::nullopt;
}

std::size_t blankLength(std::string_view text) {
    // Counts leading spaces, tabs and no-break spaces in bytes: a space followed by the two-byte
    // no-break space gives 3.
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
        } else if (const std::size_t length = noBreakSpaceLength(text.substr(at))) {
            at += length;
        } else {
            break;
        }
    }
    return at;
}

// Whether what the compiler leaves unread behind a number is plainly no part of it: a comment
// behind a space, a full stop or comma with no digit behind it. Digits behind a space, a comma or
// a full stop ("1 000", "1,5") and letters glued to the digits ("12abc", "1O") are not.
bool restIsNoPartOfTheNumber(std::string_view rest) {
    // Examples: the rest " ; comment" has one blank with no digit behind it, so it is true. ",5"
    // steps over the comma and finds the digit 5, so it is false. "abc" starts with neither a
    // blank nor a stop, so it is false.
    std::size_t at = blankLength(rest);
    if (at == 0 && (rest.starts_with('.') || rest.starts_with(','))) {
        at = 1;
    } else if (at == 0) {
        return false;
    }
    const std::string_view behind = rest.substr(at);
    return behind.empty() || !(isAsciiDigit(behind[0]) || startsWithFullWidthDigit(behind));
}

struct NumberProblem {
    Severity severity;
    std::string text;
};

// The number text as the compiler reads it; empty when it reads all of it as shown. column0 is
// where the text starts in its line.
std::optional<NumberProblem> numberProblem(std::string_view text, std::size_t column0) {
    const MagicNumberReading reading = readMagicNumber(text);
    if (reading.digitCount == 0) {
        // The spaced-sign hint is added when a blank follows the first non-space sign, as in "-
        // 5".
        const auto sign = text.find_first_not_of(' ');
        const bool spacedSign = sign != std::string_view::npos && (text[sign] == '-' || text[sign] == '+') &&
                                sign + 1 < text.size() && blankLength(text.substr(sign + 1)) > 0;
        return NumberProblem{Severity::Error,
                             inQuotes(text) + " holds no number the compiler reads and is read as 0" +
                                 (spacedSign ? ": a space stands between the sign and the digits" : "")};
    }
    if (reading.end < text.size()) {
        const std::string_view rest = text.substr(reading.end);
        const auto sign = text.find_first_not_of(' ');
        // A leading minus with a nonzero reading always makes the stop an error, however harmless
        // the rest looks.
        const bool dropsMinus = text[sign] == '-' && reading.value != 0;
        const std::optional<std::string> named = characterName(rest);
        // For "12 x" starting at column0 0 the reading ends at 2, so stop is "a space at column
        // 3".
        const std::string stop = (named ? *named + " at " : std::string()) + column(column0 + reading.end);
        if (!dropsMinus && restIsNoPartOfTheNumber(rest)) {
            return NumberProblem{Severity::Note,
                                 inQuotes(text) + " is read as " + std::to_string(reading.value) +
                                     ", as shown: the compiler stops at " + stop + " and ignores the rest"};
        }
        return NumberProblem{Severity::Error,
                             inQuotes(text) + " is read as " + std::to_string(reading.value) +
                                 ": the compiler stops reading at " + stop + ", " + inQuotes(rest) +
                                 (dropsMinus ? ", and drops the minus sign" : "")};
    }
    // Reached only when the whole text was read; the message gives the value the reading produced.
    if (reading.beyond32Bits) {
        return NumberProblem{Severity::Error,
                             inQuotes(text) +
                                 " is beyond the 32-bit range -2147483648 to 2147483647 and is "
                                 "read as " +
                                 std::to_string(reading.value)};
    }
    return std::nullopt;
}

// Where a second value line starts inside a line: behind a line feed that does not end the line,
// or as a "number ;" glued onto the description, as two value lines with their line end lost
// look.
std::optional<std::size_t> joinedAt(std::string_view line) {
    // Example of the glued form: "0         ; speed" followed by "5         ; grip" with no line
    // end. Going back from the second ';' over the spaces and the digit lands on the '5', ten
    // bytes before the ';', so the second entry starts there. In the line-feed form the second
    // entry counts only when a ';' follows the LF.
    const auto first = line.find(';');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    if (const auto feed = line.find('\n'); feed != std::string_view::npos) {
        return line.find(';', feed) != std::string_view::npos ? std::optional(feed + 1) : std::nullopt;
    }
    const auto second = line.find(';', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t at = second;
    while (at > first + 1 && line[at - 1] == ' ') {
        --at;
    }
    const std::size_t digitsEnd = at;
    while (at > first + 1 && isAsciiDigit(line[at - 1])) {
        --at;
    }
    // With no digit right before the second ';' the line is not a join; its description merely
    // holds a ';'.
    if (at == digitsEnd) {
        return std::nullopt;
    }
    // Backing up over a leading '-' counts a negative number's sign toward the ten padded
    // characters.
    if (at > first + 1 && line[at - 1] == '-') {
        --at;
    }
    // The writer pads a number to 10 characters, so a value line's number and padding fill as many.
    return second - at >= 10 ? std::optional(at) : std::nullopt;
}

// One value line as the eye reads it: a line, or the second of two joined into one.
struct ValueEntry {
    int line;
    // start is the byte index where this entry begins in its line, 0 for a line's first entry.
    // text views the storage in lines_, so entries must not outlive a change to lines_.
    std::size_t start;
    std::string_view text;
};

std::string descriptionOf(std::string_view text) {
    // With no ';' there is no description, so the empty string is compared.
    const auto semicolon = text.find(';');
    if (semicolon == std::string_view::npos) {
        return {};
    }
    std::string_view description = text.substr(semicolon + 1);
    if (description.starts_with(' ')) {
        description.remove_prefix(1);
    }
    // One space behind the ';' is dropped, and the text stops at a line feed and at
    // MaximumDescriptionLength bytes.
    return std::string(description.substr(0, std::min(description.find('\n'), MaximumDescriptionLength)));
}

std::int32_t numberOf(std::string_view text) {
    const auto number = valueNumberText(text.substr(0, text.find('\n')));
    // Text with no number is counted as 0.
    return number ? readMagicNumber(*number).value : 0;
}

class Evidence {
public:
    Evidence(const ShiftEvidence& given, const std::vector<ValueEntry>& entries)
        : reference_(given.reference) {
        // The descriptions are trusted only with at least 20 distinct ones, and only when at least
        // four fifths of the entries carry one of them.
        if (given.descriptions == nullptr) {
            return;
        }
        const std::set<std::string> distinct(given.descriptions->begin(), given.descriptions->end());
        if (distinct.size() < DistinctDescriptionsNeeded) {
            return;
        }
        const auto known = std::count_if(entries.begin(), entries.end(), [&](const ValueEntry& entry) {
            return distinct.contains(descriptionOf(entry.text));
        });
        // The file's own descriptions are those given, but for a few edited ones.
        if (static_cast<std::size_t>(known) * 5 >= entries.size() * 4) {
            descriptions_ = given.descriptions;
        }
    }

    // How much speaks against the entry holding value k.
    int cost(const ValueEntry& entry, int k) const {
        // Example: an entry that carries another value's description, differs from the reference
        // and still fits k's range costs 8 + 3 = 11. k runs from 1 to the number of descriptions.
        int cost = 0;
        const std::int32_t number = numberOf(entry.text);
        if (descriptions_ != nullptr &&
            descriptionOf(entry.text) != (*descriptions_)[static_cast<std::size_t>(k - 1)]) {
            cost += DescriptionWeight;
        }
        if (reference_ != nullptr && reference_->value(k) != number) {
            cost += ReferenceWeight;
        }
        if (!rangeOf(valueSlot(k).encoding).contains(number)) {
            cost += RangeWeight;
        }
        return cost;
    }

    bool hasDescriptions() const { return descriptions_ != nullptr; }

private:
    const Descriptions* descriptions_ = nullptr;
    // May be null, and then the reference weighs nothing.
    const MagicBlock* reference_;
};

// Where the value lines the compiler reads part from those the file shows.
struct Shift {
    // The line named as the start, 0 when the values are read as shown.
    int start = 0;
    std::string message;
};

class MagicTextCheck {
public:
    MagicTextCheck(std::span<const std::uint8_t> source, const std::string& file,
                   const ShiftEvidence& evidence)
        : source_(source)
        , findings_(file)
        , given_(evidence)
        , lines_(readLines(source)) {}

    std::vector<Finding> run();

private:
    // Numbers outside 1 to lineCount() give an empty view, so checks may ask for lines past the
    // end.
    std::string_view line(int number) const {
        return number >= 1 && number <= static_cast<int>(lines_.size())
                   ? std::string_view(lines_[static_cast<std::size_t>(number - 1)].text)
                   : std::string_view{};
    }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    bool crLfFile() const { return crLfFile_; }
    std::optional<int> consequence(int lineNumber) const {
        return shift_.start > 0 && lineNumber > shift_.start ? std::optional(shift_.start) : std::nullopt;
    }

    void checkEndOfFileByte();
    bool checkHeader();
    void findSections();
    void findShift();
    void findMissingLine(const std::vector<ValueEntry>& entries, const Evidence& evidence);
    void findExtraLine(const std::vector<ValueEntry>& entries, const Evidence& evidence);
    void findSeveralLines(const std::vector<ValueEntry>& entries, const Evidence& evidence);
    void checkLineEnds();
    void checkValueLine(int k);
    void checkBumpArea();
    void checkBumpLine(int lineNumber, std::string_view text);

    std::span<const std::uint8_t> source_;
    FindingList findings_;
    ShiftEvidence given_;
    std::vector<SourceLine> lines_;
    // Set in run from the line-end counts before any section or shift step reads it.
    bool crLfFile_ = false;
    // The "[bumptable]" line as the eye finds it (0 for none) and the last value line above it.
    int bumpHeader_ = 0;
    // Stays 2 when the eye sees no value lines at all.
    int lastValueLine_ = 0;
    Shift shift_;
    // Lines whose own finding is the shift's.
    std::set<int> namedByShift_;
};

// Only the first such byte counts, and one that is the file's very last byte passes as a plain
// end.
void MagicTextCheck::checkEndOfFileByte() {
    const auto eof = std::find(source_.begin(), source_.end(), EndOfFileByte);
    if (eof == source_.end() || eof + 1 == source_.end()) {
        return;
    }
    const auto offset = static_cast<std::size_t>(eof - source_.begin());
    // Behind a line end the byte starts a line of its own.
    const bool ownLine = lines_.empty() || lines_.back().end != LineEnd::None;
    // Behind a line end the byte gets a line of its own and column 1. Otherwise the column is
    // counted from the start of the last line, which is taken to end at the byte.
    const int lineNumber = ownLine ? lineCount() + 1 : lineCount();
    const std::size_t lineStart = ownLine ? offset : offset - line(lineNumber).size();
    findings_.atLine(lineNumber, Severity::Error,
                     "the byte 1A at " + column(offset - lineStart) + " (offset " + std::to_string(offset) +
                         ") ends the text: the compiler ignores the " +
                         plural(source_.size() - offset - 1, "byte") + " behind it");
}

bool MagicTextCheck::checkHeader() {
    const std::string_view header = line(1);
    // Any difference fails, a byte order mark or one trailing character included, and run then
    // stops, since no other finding means anything for a refused file.
    if (header == text::MagicFileHeader) {
        return true;
    }
    std::string message = "the first line is not " + inQuotes(text::MagicFileHeader) +
                          ": insertion refuses the file (\"" + std::string(text::NotAMagicFile) + "\")";
    if (header.starts_with("\xEF\xBB\xBF")) {
        message += "; it starts with a UTF-8 byte order mark (the bytes EF BB BF at column 1), which the "
                   "compiler does not skip";
    }
    // The LF hint is given only when the file has LF bytes and no CR at all, which makes the whole
    // file one line for the compiler.
    const bool lineFeedsOnly =
        std::find(source_.begin(), source_.end(), std::uint8_t{'\r'}) == source_.end() &&
        std::find(source_.begin(), source_.end(), std::uint8_t{'\n'}) != source_.end();
    if (lineFeedsOnly) {
        message += "; the file's lines end in LF alone, and the compiler ends a line only at CR "
                   "(save it with CR LF line ends)";
    }
    findings_.atLine(1, Severity::Error, message);
    return false;
}

bool looksLikeBumpLine(std::string_view text) {
    // "12,34" looks like a bump line; "12 ; speed" does not, because of its ';'.
    return !text.empty() && isAsciiDigit(text.front()) && text.find(',') != std::string_view::npos &&
           text.find(';') == std::string_view::npos;
}

void MagicTextCheck::findSections() {
    // An exact "[bumptable]" line is searched for first; only when there is none does any line
    // starting with '[' and holding no ';' count as the header.
    for (int n = 3; n <= lineCount() && bumpHeader_ == 0; ++n) {
        if (line(n) == text::BumpTableHeader) {
            bumpHeader_ = n;
        }
    }
    for (int n = 3; n <= lineCount() && bumpHeader_ == 0; ++n) {
        const std::string_view text = line(n);
        const auto first = text.find_first_not_of(" \t");
        if (first != std::string_view::npos && text[first] == '[' &&
            text.find(';') == std::string_view::npos) {
            bumpHeader_ = n;
        }
    }
    if (bumpHeader_ > 0) {
        // Blank lines directly above the header are no value lines; the walk back stops at 2 at
        // the latest.
        lastValueLine_ = bumpHeader_ - 1;
        while (lastValueLine_ >= 3 &&
               line(lastValueLine_).find_first_not_of(" \t") == std::string_view::npos) {
            --lastValueLine_;
        }
        return;
    }
    lastValueLine_ = 2;
    while (lastValueLine_ < lineCount() && !line(lastValueLine_ + 1).empty() &&
           !looksLikeBumpLine(line(lastValueLine_ + 1))) {
        ++lastValueLine_;
    }
}

void MagicTextCheck::findShift() {
    std::vector<ValueEntry> entries;
    std::vector<int> joined;
    for (int n = 3; n <= lastValueLine_; ++n) {
        const std::string_view text = line(n);
        const std::optional<std::size_t> second = joinedAt(text);
        // A join line gives two entries, so the entries count the value lines as the eye sees
        // them.
        entries.push_back({n, 0, second ? text.substr(0, *second) : text});
        if (second) {
            entries.push_back({n, *second, text.substr(*second)});
            joined.push_back(n);
        }
    }
    const Evidence evidence(given_, entries);
    const auto count = static_cast<int>(entries.size());
    const int lineTotal = lastValueLine_ - 2;
    if (count == MagicValueCount && joined.size() == 1 && lineTotal == MagicValueCount - 1) {
        const int at = joined.front();
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const ValueEntry& e) { return e.line == at && e.start > 0; });
        const int k = at - ValueLineOffset;
        const std::string_view text = line(at);
        // The entry with start > 0 is the line's second one, and the byte before it is LF only in
        // the line-feed kind of join.
        const bool byLineFeed = text[entry->start - 1] == '\n';
        shift_.start = at;
        shift_.message =
            (byLineFeed
                 ? "a line feed without a carriage return at " + column(entry->start - 1) +
                       " does not end the line, so line " + std::to_string(at) + " holds two value lines"
                 : "line " + std::to_string(at) + " holds two value lines joined into one, the second from " +
                       column(entry->start) + ", " + inQuotes(entry->text)) +
            ": the compiler reads only value " + std::to_string(k) + " here, so from value " +
            std::to_string(k + 1) + " on every value is read one line early" +
            (k < MagicValueCount ? " and value 130 from line 132" : "");
        return;
    }
    // A file that ends inside its values was cut short, which its own finding tells.
    const bool cutShort = bumpHeader_ == 0 && lastValueLine_ == lineCount();
    // Any other join, a full count of entries or a cut-short file gets no shift finding here.
    if (!joined.empty() || count == MagicValueCount || cutShort) {
        return;
    }
    // Exactly one entry too few or too many gets a search for the likeliest place; larger counts
    // get the rougher search.
    if (count == MagicValueCount - 1) {
        findMissingLine(entries, evidence);
    } else if (count == MagicValueCount + 1) {
        findExtraLine(entries, evidence);
    } else {
        findSeveralLines(entries, evidence);
    }
}

// Several lines gone or come in: the first value line that fits its place no longer is as near to
// the start as the evidence can tell.
void MagicTextCheck::findSeveralLines(const std::vector<ValueEntry>& entries, const Evidence& evidence) {
    const int off = static_cast<int>(entries.size()) - MagicValueCount;
    if (entries.empty()) {
        return;
    }
    // Lines come in behind value 130 cost nothing when every value above fits its own line.
    int costAbove = 0;
    // Only with extra entries are the first 130 summed at their own places; a sum of 0 means every
    // value is read as shown.
    for (std::size_t i = 0; off > 0 && i < MagicValueCount; ++i) {
        costAbove += evidence.cost(entries[i], static_cast<int>(i) + 1);
    }
    if (off > 0 && costAbove == 0) {
        return;
    }
    std::size_t first = 0;
    // first stops at the first entry the evidence places elsewhere, and never beyond the 130th.
    // Without any evidence against the entries it stops at the last entry it may reach, so the
    // start falls at the end of the values.
    while (first + 1 < entries.size() && first + 1 < MagicValueCount &&
           evidence.cost(entries[first], static_cast<int>(first) + 1) == 0) {
        ++first;
    }
    shift_.start = entries[first].line;
    shift_.message = "values from line " + std::to_string(shift_.start) + " on are read " +
                     plural(static_cast<std::size_t>(std::abs(off)), "line") +
                     " off: the value lines end at line " + std::to_string(lastValueLine_) + ", " +
                     plural(static_cast<std::size_t>(std::abs(off)), "line") +
                     (off > 0 ? " too many" : " too few") +
                     ", and the first of them that holds a value of another "
                     "line is this one or one above it";
}

// Value k's line is gone: the entries in front hold values 1 to k - 1, those from it on k + 1 on.
void MagicTextCheck::findMissingLine(const std::vector<ValueEntry>& entries, const Evidence& evidence) {
    const auto n = entries.size();
    // own[i] is the cost of the first i entries at their own values; next[i] is the cost of
    // entries from i on, each read as the value after its own place.
    std::vector<int> own(n + 1, 0), next(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        own[i + 1] = own[i] + evidence.cost(entries[i], static_cast<int>(i) + 1);
    }
    for (std::size_t i = n; i-- > 0;) {
        next[i] = next[i + 1] + evidence.cost(entries[i], static_cast<int>(i) + 2);
    }
    int best = std::numeric_limits<int>::max();
    std::vector<int> missing;
    for (int k = 1; k <= MagicValueCount; ++k) {
        const auto split = static_cast<std::size_t>(k - 1);
        // A split at k puts the missing line at value k. Example: k = 40 counts entries 0 to 38 as
        // values 1 to 39 and the rest as values 41 on.
        const int cost = own[split] + next[split];
        if (cost < best) {
            best = cost;
            missing.clear();
        }
        if (cost == best) {
            missing.push_back(k);
        }
    }
    // Among equal costs the earliest place is the start, and the message runs up to the latest.
    const int k = missing.front();
    shift_.start = ValueLineOffset + k;
    const std::string rest =
        k < MagicValueCount ? "so from here on every value is read one line early and value 130 from line 132"
                            : "so value 130 is read from line 132, which holds no value line";
    if (missing.size() == 1) {
        std::string what = "the line of value " + std::to_string(k) + " is missing";
        // The description is quoted only when descriptions are trusted; entry k - 1 is the line
        // that now holds value k + 1.
        if (k < MagicValueCount && evidence.hasDescriptions()) {
            what += ": line " + std::to_string(shift_.start) + " holds value " + std::to_string(k + 1) +
                    " by its description " +
                    inQuotes(descriptionOf(entries[static_cast<std::size_t>(k - 1)].text));
        }
        shift_.message = what + ", " + rest;
        return;
    }
    shift_.message = "values from line " + std::to_string(shift_.start) +
                     " on are read one line off: a value line is missing at this line or below, up to line " +
                     std::to_string(ValueLineOffset + missing.back()) + ", " + rest;
}

// One entry too many at index p: those in front hold values 1 to p, those behind p + 1 on.
void MagicTextCheck::findExtraLine(const std::vector<ValueEntry>& entries, const Evidence& evidence) {
    const auto n = entries.size();
    // own[p] counts the first p entries as values 1 to p, skipping any past value 130. late[i]
    // counts entries from i on as value i, one place late; late[0] stays unused.
    std::vector<int> own(n + 1, 0), late(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        own[i + 1] = own[i] + (i < MagicValueCount ? evidence.cost(entries[i], static_cast<int>(i) + 1) : 0);
    }
    for (std::size_t i = n; i-- > 1;) {
        late[i] = late[i + 1] + evidence.cost(entries[i], static_cast<int>(i));
    }
    // An extra line is split off when the line above it ended in a lone CR inside a mostly CR LF
    // file, since that line's rest then stands on a line of its own.
    const auto splitBehind = [&](std::size_t p) {
        const int lineNumber = entries[p].line;
        return lineNumber > 1 && lines_[static_cast<std::size_t>(lineNumber - 2)].end == LineEnd::Cr &&
               crLfFile();
    };
    const auto doubled = [&](std::size_t p) { return p > 0 && entries[p].text == entries[p - 1].text; };
    int best = std::numeric_limits<int>::max();
    std::size_t extra = 0;
    int bestRank = 0;
    for (std::size_t p = 0; p < n; ++p) {
        const int cost = own[p] + late[p + 1];
        // Among equally likely places a split line or a doubled one is the likeliest, and of two
        // doubled ones the one behind value 130, which leaves every value as shown.
        const bool behind130 = p == MagicValueCount;
        // Ranks: 4 for a split line, 3 for a doubled line behind value 130, 2 for a doubled line
        // elsewhere, 1 for a line behind value 130, 0 otherwise. Only a lower cost, or a higher
        // rank at equal cost, replaces the choice, so the earliest place wins among equal ones.
        const int rank = splitBehind(p) ? 4 : doubled(p) ? (behind130 ? 3 : 2) : behind130 ? 1 : 0;
        if (cost < best || (cost == best && rank > bestRank)) {
            best = cost;
            extra = p;
            bestRank = rank;
        }
    }
    const int at = entries[extra].line;
    if (extra == MagicValueCount) {
        // Behind value 130: the values are read as shown; the bump area says what it costs.
        return;
    }
    shift_.start = at;
    const std::string rest = ": it is read as value " + std::to_string(extra + 1) +
                             ", so from here on every value is read one line late and the line of value 130 "
                             "is never read";
    // For a split line the finding moves up to the line with the CR, and the rest's line is marked
    // so that its line-end and value findings are not named again.
    if (splitBehind(extra)) {
        shift_.message = "a carriage return without a line feed at " + column(line(at - 1).size()) +
                         " of line " + std::to_string(at - 1) + " splits it in two, and its rest, " +
                         inQuotes(entries[extra].text) + ", is line " + std::to_string(at) + rest;
        namedByShift_.insert(at);
        shift_.start = at - 1;
    } else if (doubled(extra)) {
        shift_.message = "line " + std::to_string(at) + " repeats the line above it" + rest;
    } else {
        shift_.message = "line " + std::to_string(at) + " is one line too many among the value lines" + rest;
    }
}

void MagicTextCheck::checkLineEnds() {
    for (int n = 1; n <= lineCount(); ++n) {
        const std::string_view text = line(n);
        // The lines with the shift's finding are skipped so that one cause is not named twice.
        if (namedByShift_.contains(n) || n == shift_.start) {
            continue;
        }
        if (const auto feed = text.find('\n'); feed != std::string_view::npos) {
            findings_.atLine(n, Severity::Error,
                             "a line feed without a carriage return at " + column(feed) +
                                 " does not end the line: the compiler reads two lines here as one",
                             consequence(n));
        }
        const bool split = crLfFile() && lines_[static_cast<std::size_t>(n - 1)].end == LineEnd::Cr;
        if (split && !namedByShift_.contains(n)) {
            findings_.atLine(n, n >= 3 && n <= LastValueLine ? Severity::Error : Severity::Warning,
                             "a carriage return without a line feed at " + column(text.size()) +
                                 " ends this line, and the compiler reads the text behind it as line " +
                                 std::to_string(n + 1),
                             consequence(n));
        }
    }
}

void MagicTextCheck::checkValueLine(int k) {
    const int lineNumber = ValueLineOffset + k;
    if (lineNumber == shift_.start || namedByShift_.contains(lineNumber)) {
        return;
    }
    const std::string_view text = line(lineNumber);
    // A slip on a line of its own stands alone; a value out of its range behind the start of a
    // shift, or a line that is no value line read as one, follows from the shift.
    const std::optional<int> follows = consequence(lineNumber);
    const std::optional<int> structural = lineNumber > lastValueLine_ ? follows : std::nullopt;
    const std::string value = "value " + std::to_string(k);
    // A line feed inside the line already has its finding.
    const std::string_view shown = text.substr(0, text.find('\n'));
    const std::optional<std::string_view> number = valueNumberText(shown);
    if (!number) {
        findings_.atLine(lineNumber, Severity::Error, value + " has no \";\" and is read as 0", structural);
        return;
    }
    // The number text views shown, so the pointer difference is its column in the line.
    const auto numberColumn = static_cast<std::size_t>(number->data() - shown.data());
    if (number->empty()) {
        findings_.atLine(lineNumber, Severity::Error, value + " has no number before \";\" and is read as 0",
                         structural);
        return;
    }
    const std::string_view beforeSemicolon = shown.substr(0, shown.find(';'));
    // The tab note is given only when the tab lies outside the number text; a tab inside it gets
    // numberProblem's finding instead.
    if (const auto tab = beforeSemicolon.find('\t');
        tab != std::string_view::npos && number->find('\t') == std::string_view::npos) {
        findings_.atLine(lineNumber, Severity::Note,
                         value + " has a tab at " + column(tab) + ", which the compiler trims");
    }
    if (const std::optional<NumberProblem> problem = numberProblem(*number, numberColumn)) {
        findings_.atLine(lineNumber, problem->severity, value + " " + problem->text, structural);
        // A note lets the range check go on; an error ends this line's checks, since the read
        // value is already explained.
        if (problem->severity != Severity::Note) {
            return;
        }
    }
    const MagicNumberReading reading = readMagicNumber(*number);
    const ValueEncoding encoding = valueSlot(k).encoding;
    // A note about ignored trailing text can come with a reading beyond 32 bits, and the guard
    // leaves that reading without a range finding.
    if (!reading.beyond32Bits && !rangeOf(encoding).contains(reading.value)) {
        findings_.atLine(lineNumber, Severity::Error,
                         outOfRangeText(k, reading.value) + ", and is stored as " +
                             std::to_string(storedValue(encoding, reading.value)),
                         follows);
    }
}

void MagicTextCheck::checkBumpLine(int lineNumber, std::string_view text) {
    const std::optional<int> follows = consequence(lineNumber);
    const std::string_view shown = text.substr(0, text.find('\n'));
    const auto comma = shown.find(',');
    // Without a comma the finding shows the first number as 0 and the whole line scanned as the
    // second, each side as 16 bits.
    if (comma == std::string_view::npos) {
        findings_.atLine(lineNumber, Severity::Error,
                         "bump line " + inQuotes(shown) + " has no \",\" and is read as 0," +
                             std::to_string(static_cast<std::uint16_t>(scanMagicNumber(shown))),
                         follows);
        return;
    }
    const std::string_view sides[] = {shown.substr(0, comma), shown.substr(comma + 1)};
    for (const std::string_view side : sides) {
        // The compiler doesn't trim a bump number, but spaces behind it end it harmlessly.
        const auto end = side.find_last_not_of(' ');
        const std::string_view trimmed =
            end == std::string_view::npos ? side.substr(0, 0) : side.substr(0, end + 1);
        const std::size_t sideColumn = side.data() - shown.data();
        const MagicNumberReading reading = readMagicNumber(side);
        if (const auto problem = numberProblem(trimmed, sideColumn)) {
            findings_.atLine(lineNumber, problem->severity,
                             "bump line " + inQuotes(shown) + ": " + problem->text, follows);
            if (problem->severity != Severity::Note) {
                return;
            }
        }
        const auto stored = static_cast<std::uint16_t>(reading.value);
        // The end-mark check comes before the range check, so "-1" is named as the end mark: its
        // reading is read whole, and its 16-bit cast is 65535.
        if (stored == EndMark) {
            findings_.atLine(
                lineNumber, Severity::Error,
                "bump value " + std::to_string(reading.value) +
                    " is stored as 65535, the end mark of the bump table: insertion refuses the file",
                follows);
            return;
        }
        if (reading.value < 0 || reading.value > 65535) {
            findings_.atLine(lineNumber, Severity::Error,
                             "bump value " + std::to_string(reading.value) +
                                 " is outside 0 to 65535 and is stored as " + std::to_string(stored),
                             follows);
            return;
        }
    }
}

void MagicTextCheck::checkBumpArea() {
    // Bump lines as the eye sees them start behind the header, or behind the last value line when
    // there is none.
    const int firstShown = bumpHeader_ > 0 ? bumpHeader_ + 1 : lastValueLine_ + 1;
    const bool headerInPlace = bumpHeader_ == BumpHeaderLine;
    if (headerInPlace && line(BumpHeaderLine) != text::BumpTableHeader) {
        findings_.atLine(
            BumpHeaderLine, Severity::Note,
            inQuotes(line(BumpHeaderLine)) +
                " should be \"[bumptable]\"; the compiler skips the line unread, so it does no harm");
    }
    if (bumpHeader_ == 0 && lineCount() <= BumpHeaderLine - 1 && lastValueLine_ == LastValueLine) {
        findings_.atLine(
            lineCount(), Severity::Warning,
            "the file ends after value 130 and has no bump table section: the block gets no bump "
            "entries");
    } else if (bumpHeader_ == 0 && lineCount() > LastValueLine) {
        findings_.atLine(
            lastValueLine_ + 1, Severity::Warning,
            "there is no \"[bumptable]\" line: the compiler reads every non-empty line from line 136 on "
            "as a bump entry",
            consequence(lastValueLine_ + 1));
    }
    // Lines 133 to 135, which the compiler skips, and the bump lines the file shows from its
    // "[bumptable]" on.
    for (int n = LastValueLine + 1; n < FirstBumpLine && n <= lineCount(); ++n) {
        const std::string_view text = line(n);
        if (text.empty() || n == bumpHeader_ || (n <= lastValueLine_ && shift_.start > 0)) {
            continue;
        }
        const bool shownAsBump = n >= firstShown && text.find_first_not_of(" \t") != std::string_view::npos;
        if (shownAsBump) {
            findings_.atLine(n, Severity::Error,
                             "bump line " + inQuotes(text) +
                                 " is skipped: the compiler reads bump lines from line " +
                                 std::to_string(FirstBumpLine) + " on",
                             consequence(n));
        } else if (n <= lastValueLine_ && n == LastValueLine + 1) {
            findings_.atLine(
                n, Severity::Note,
                "line 133, " + inQuotes(text) +
                    ", stands behind value 130 where an empty line belongs; the compiler skips it unread");
        } else {
            findings_.atLine(
                n, Severity::Note,
                "line " + std::to_string(n) + " should be " +
                    (n == BumpHeaderLine ? std::string("\"[bumptable]\"") : std::string("empty")) +
                    "; the compiler skips " + inQuotes(text) + " unread");
        }
    }
    std::string_view above;
    int lastBumpLine = 0;
    for (int n = FirstBumpLine; n <= lineCount(); ++n) {
        const std::string_view text = line(n);
        if (text.empty()) {
            continue;
        }
        lastBumpLine = n;
        if (n < firstShown || (n <= lastValueLine_ && n >= 3)) {
            const auto comma = text.find(',');
            const std::int32_t first =
                comma == std::string_view::npos ? 0 : scanMagicNumber(text.substr(0, comma));
            const std::int32_t second =
                scanMagicNumber(comma == std::string_view::npos ? text : text.substr(comma + 1));
            findings_.atLine(n, Severity::Error,
                             "line " + std::to_string(n) + ", " + inQuotes(text) +
                                 ", is no bump line but is read as "
                                 "the bump entry " +
                                 std::to_string(static_cast<std::uint16_t>(first)) + "," +
                                 std::to_string(static_cast<std::uint16_t>(second)),
                             consequence(n));
            above = {};
            continue;
        }
        checkBumpLine(n, text);
        if (above == text) {
            findings_.atLine(n, Severity::Note,
                             "bump line " + std::to_string(n) +
                                 " holds the same entry as the one above it: a line doubled?");
        }
        above = text;
    }
    // The note is given only when the last line is a bump line and has no line end.
    if (lastBumpLine > 0 && lastBumpLine == lineCount() && lines_.back().end == LineEnd::None) {
        findings_.atLine(lastBumpLine, Severity::Note,
                         "the last line has no line end: the file may have been cut short here");
    }
}

std::vector<Finding> MagicTextCheck::run() {
    checkEndOfFileByte();
    if (!checkHeader()) {
        return findings_.take();
    }
    const auto crLf = std::count_if(lines_.begin(), lines_.end(),
                                    [](const SourceLine& l) { return l.end == LineEnd::CrLf; });
    const auto cr =
        std::count_if(lines_.begin(), lines_.end(), [](const SourceLine& l) { return l.end == LineEnd::Cr; });
    // More CR LF ends than lone CR ends make a lone CR a slip rather than the file's own style.
    crLfFile_ = crLf > cr;
    // findSections must run first, since findShift reads lastValueLine_; the shift must be known
    // before the checks that call consequence.
    findSections();
    findShift();
    if (shift_.start > 0) {
        findings_.atLine(shift_.start, Severity::Error, shift_.message);
    }
    checkLineEnds();
    if (!line(2).empty()) {
        findings_.atLine(2, Severity::Note,
                         "line 2 should be empty; the compiler skips it unread, so " + inQuotes(line(2)) +
                             " does no harm");
    }
    for (int k = 1; k <= MagicValueCount; ++k) {
        const int lineNumber = ValueLineOffset + k;
        // A cut-short file stops here without a bump area check, since the message already says
        // the table is empty.
        if (lineNumber > lineCount()) {
            findings_.atLine(lineNumber, Severity::Error,
                             "the file ends before the line of value " + std::to_string(k) + ": values " +
                                 std::to_string(k) + " to 130 are read as 0 and the bump table is empty",
                             consequence(lineNumber));
            return findings_.take();
        }
        checkValueLine(k);
    }
    checkBumpArea();
    return findings_.take();
}

} // namespace

std::vector<Finding> checkMagicText(std::span<const std::uint8_t> source, const std::string& file,
                                    const ShiftEvidence& evidence) {
    // Each call builds a fresh check, so a MagicTextCheck's findings are taken once.
    return MagicTextCheck(source, file, evidence).run();
}

} // namespace vantor
