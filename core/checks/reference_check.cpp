/*
 * Compares a magic block against a reference block and turns each difference into a finding at the
 * line or byte offset that DataPlaces records for it. compareWithReference builds a Comparison
 * over both blocks, the places and the finding list, then runs values before bumpTable, so value
 * findings come first. values walks the numbered values once and names shifts by one place, swaps
 * and changed values. bumpTable aligns the two bump tables by their longest common subsequence and
 * names each stretch where they differ as moved, missing, doubled, extra, cut short or changed.
 */
#include "core/checks/reference_check.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace vantor {

namespace {

// A table this large is compared entry by entry instead of aligned.
constexpr std::size_t AlignmentLimit = 4'000'000;

// Renders an entry as its two fields joined by a comma, such as 3,40, the form every bump-table
// message quotes.
std::string entryText(const BumpEntry& entry) {
    return std::to_string(entry.first) + "," + std::to_string(entry.second);
}

// Whether shown is wanted with one decimal digit left out: 125 for 1250, 15 for 125.
bool digitDropped(std::int64_t shown, std::int64_t wanted) {
    // 0 is what a value read from no line at all gives.
    if (shown == 0) {
        return false;
    }
    // Tries removing each position of wanted's decimal text in turn: 1250 without its last digit
    // reads 125, so 125 and 1250 match. The lengths must differ by exactly one, so 12 against 1250
    // is false at once.
    const std::string a = std::to_string(shown);
    const std::string b = std::to_string(wanted);
    if (a.size() + 1 != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b.substr(0, i) + b.substr(i + 1) == a) {
            return true;
        }
    }
    return false;
}

// Holds references to both blocks, the places and the finding list, so all of them must outlive
// it; it keeps no other state between values and bumpTable.
class Comparison {
public:
    Comparison(const MagicBlock& checked, const MagicBlock& reference, const DataPlaces& places,
               FindingList& findings)
        : checked_(checked)
        , reference_(reference)
        , places_(places)
        , findings_(findings) {}

    void values();
    void bumpTable();

private:
    // A place is a line number or a byte offset depending on places_.kind; a line place is
    // narrowed to int for atLine.
    void at(std::uint64_t place, Severity severity, const std::string& message) {
        if (places_.kind == DataPlaces::Kind::Line) {
            findings_.atLine(static_cast<int>(place), severity, message);
        } else {
            findings_.atOffset(place, severity, message);
        }
    }
    // Values are numbered from 1 but places_.values from 0, so value 1 sits at places_.values[0].
    std::uint64_t valuePlace(int k) const { return places_.values[static_cast<std::size_t>(k - 1)]; }
    // An index past the recorded entries, such as an entry missing at the very end, falls back to
    // the end of the table.
    std::uint64_t entryPlace(std::size_t index) const {
        return index < places_.bumpEntries.size() ? places_.bumpEntries[index] : places_.tableEnd;
    }
    // a and r read value k of the checked block and of the reference block.
    std::int32_t a(int k) const { return checked_.value(k); }
    std::int32_t r(int k) const { return reference_.value(k); }

    const MagicBlock& checked_;
    const MagicBlock& reference_;
    const DataPlaces& places_;
    FindingList& findings_;
};

void Comparison::values() {
    int k = 1;
    // Each pass moves k past the stretch it reported, or past value k alone, so every value is
    // named at most once.
    while (k <= MagicValueCount) {
        if (a(k) == r(k)) {
            ++k;
            continue;
        }
        // Counts how many checked values each equal the reference's next one. With four values,
        // reference 10,20,30,40 and checked 20,30,40,0 give early 4, so one error covers values 1
        // to 3, and k resumes at 4, where 0 is compared on its own.
        int early = k;
        while (early < MagicValueCount && a(early) == r(early + 1)) {
            ++early;
        }
        // A single shifted value counts only at the last value; anywhere else it falls through to
        // the late, swap and single-value checks.
        if (early - k >= 2 || (early - k == 1 && early == MagicValueCount)) {
            at(valuePlace(k), Severity::Error,
               "values " + std::to_string(k) + " to " + std::to_string(early - 1) +
                   " are the reference's values " + std::to_string(k + 1) + " to " + std::to_string(early) +
                   ", one place early: the line of value " + std::to_string(k) + " was lost");
            k = early;
            continue;
        }
        int late = k;
        // late must start above 1, so value 1 is never reported as late, since there is no
        // reference value 0 to match.
        while (late > 1 && late <= MagicValueCount && a(late) == r(late - 1)) {
            ++late;
        }
        if (late - k >= 2) {
            at(valuePlace(k), Severity::Error,
               "values " + std::to_string(k) + " to " + std::to_string(late - 1) +
                   " are the reference's values " + std::to_string(k - 1) + " to " +
                   std::to_string(late - 2) + ", one place late: a line came in at value " +
                   std::to_string(k));
            k = late;
            continue;
        }
        // Two neighbouring values exchanged give one warning, and both are then skipped.
        if (k < MagicValueCount && a(k) == r(k + 1) && a(k + 1) == r(k)) {
            at(valuePlace(k), Severity::Warning,
               "values " + std::to_string(k) + " and " + std::to_string(k + 1) +
                   " are swapped: " + std::to_string(a(k)) + " and " + std::to_string(a(k + 1)) + " here, " +
                   std::to_string(r(k)) + " and " + std::to_string(r(k + 1)) + " in the reference");
            k += 2;
            continue;
        }
        const std::string differs = "value " + std::to_string(k) + " is " + std::to_string(a(k)) +
                                    ", the reference's is " + std::to_string(r(k));
        // A value that is the reference's with one digit left out is a warning; any other
        // difference is a note.
        if (digitDropped(a(k), r(k))) {
            at(valuePlace(k), Severity::Warning, differs + ": a digit left out?");
        } else {
            at(valuePlace(k), Severity::Note, differs);
        }
        ++k;
    }
}

// checkedFrom is where the stretch starts in the checked table and added holds its entries found
// only there; referenceFrom and lost are the same for the reference.
struct Hunk {
    // Entries from checked and reference that stand in for each other.
    std::size_t checkedFrom = 0;
    std::vector<BumpEntry> added;
    std::size_t referenceFrom = 0;
    std::vector<BumpEntry> lost;
};

// Copies the bump entries into a vector so they can be indexed and compared by the alignment.
std::vector<BumpEntry> entriesOf(const MagicBlock& block) {
    std::vector<BumpEntry> entries;
    for (std::size_t i = 0; i < block.bumpEntryCount(); ++i) {
        entries.push_back(block.bumpEntry(i));
    }
    return entries;
}

// The stretches where two tables differ, by their longest common subsequence.
std::vector<Hunk> differingStretches(const std::vector<BumpEntry>& a, const std::vector<BumpEntry>& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<Hunk> hunks;
    // Two tables of 2000 entries give 4,000,000 and are still aligned. Above the limit, each index
    // where the tables differ becomes its own hunk, so an entry inserted early shifts every later
    // one, and each later index that then differs gets a hunk.
    if (n * m > AlignmentLimit) {
        for (std::size_t i = 0; i < std::max(n, m); ++i) {
            if (i >= n || i >= m || a[i] != b[i]) {
                Hunk hunk{i, {}, i, {}};
                if (i < n) {
                    hunk.added.push_back(a[i]);
                }
                if (i < m) {
                    hunk.lost.push_back(b[i]);
                }
                hunks.push_back(hunk);
            }
        }
        return hunks;
    }
    // cell(i, j) is the length of the longest common subsequence of a from i and b from j. It is
    // filled from the ends backwards, and row n and column m stay 0.
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    const auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return common[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            cell(i, j) = a[i] == b[j] ? cell(i + 1, j + 1) + 1 : std::max(cell(i + 1, j), cell(i, j + 1));
        }
    }
    std::optional<Hunk> open;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both tables, taking equal heads together and closing any open hunk there; differing
    // heads open a hunk or extend it.
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            if (open) {
                hunks.push_back(*open);
                open.reset();
            }
            ++i;
            ++j;
            continue;
        }
        if (!open) {
            open = Hunk{i, {}, j, {}};
        }
        // Ties drop the reference entry first, so a changed entry is recorded as lost and added
        // within one hunk. Once a is used up, every remaining b entry is lost.
        if (j < m && (i == n || cell(i, j + 1) >= cell(i + 1, j))) {
            open->lost.push_back(b[j++]);
        } else {
            open->added.push_back(a[i++]);
        }
    }
    if (open) {
        hunks.push_back(*open);
    }
    return hunks;
}

void Comparison::bumpTable() {
    const std::vector<BumpEntry> here = entriesOf(checked_);
    const std::vector<BumpEntry> there = entriesOf(reference_);
    std::vector<Hunk> hunks = differingStretches(here, there);
    // An entry lost in one place and added in another was moved.
    for (Hunk& lost : hunks) {
        // A hunk that only lost one entry is paired with the first hunk that only added that same
        // entry. Both are emptied so the second loop skips them.
        if (lost.lost.size() != 1 || !lost.added.empty()) {
            continue;
        }
        for (Hunk& added : hunks) {
            if (added.added.size() == 1 && added.lost.empty() && added.added.front() == lost.lost.front()) {
                at(entryPlace(added.checkedFrom), Severity::Warning,
                   "bump entry " + std::to_string(added.checkedFrom + 1) + ", " +
                       entryText(added.added.front()) + ", is the reference's entry " +
                       std::to_string(lost.referenceFrom + 1) + ", moved");
                lost.lost.clear();
                added.added.clear();
                break;
            }
        }
    }
    for (const Hunk& hunk : hunks) {
        const std::size_t lost = hunk.lost.size();
        const std::size_t added = hunk.added.size();
        if (lost == 0 && added == 0) {
            continue;
        }
        const std::string lostText =
            lost == 1 ? "the reference's bump entry " + std::to_string(hunk.referenceFrom + 1) + ", " +
                            entryText(hunk.lost.front()) + ","
                      : "the reference's bump entries " + std::to_string(hunk.referenceFrom + 1) + " to " +
                            std::to_string(hunk.referenceFrom + lost) + " are";
        // Entries lost after the last checked entry mean the table stops early; this is given as a
        // note at the table's end.
        if (added == 0 && hunk.checkedFrom == here.size()) {
            at(places_.tableEnd, Severity::Note,
               "the bump table ends after entry " + std::to_string(here.size()) + ", the reference's holds " +
                   std::to_string(lost) + " more: cut short?");
        } else if (added == 0) {
            at(entryPlace(hunk.checkedFrom), Severity::Error,
               lostText + (lost == 1 ? " is" : "") + " missing here, in front of bump entry " +
                   std::to_string(hunk.checkedFrom + 1));
        } else if (lost == 0) {
            const std::size_t i = hunk.checkedFrom;
            // One added entry equal to a neighbour is called doubled; a run of extra entries is
            // only a note.
            const bool doubled = added == 1 && ((i > 0 && here[i - 1] == here[i]) ||
                                                (i + 1 < here.size() && here[i + 1] == here[i]));
            if (doubled) {
                at(entryPlace(i), Severity::Error,
                   "bump entry " + std::to_string(i + 1) + ", " + entryText(here[i]) +
                       ", is doubled: the reference has it once");
            } else {
                at(entryPlace(i), Severity::Note,
                   (added == 1 ? "bump entry " + std::to_string(i + 1) + ", " + entryText(here[i]) + ", is"
                               : "bump entries " + std::to_string(i + 1) + " to " +
                                     std::to_string(i + added) + " are") +
                       " not in the reference");
            }
        } else {
            // Lost and added entries of a mixed hunk are paired in order. Where more were lost
            // than added, the extras are reported at the place of the last added entry, with none
            // on the checked side.
            for (std::size_t d = 0; d < std::max(lost, added); ++d) {
                const std::size_t i = hunk.checkedFrom + std::min(d, added - 1);
                const std::string mine = d < added ? entryText(hunk.added[d]) : "none";
                const std::string theirs = d < lost ? entryText(hunk.lost[d]) : "none";
                // A pair counts as a likely slip when one field agrees and the other lost one
                // digit, such as 3,125 against 3,1250.
                const bool dropped = d < added && d < lost &&
                                     ((hunk.added[d].first == hunk.lost[d].first &&
                                       digitDropped(hunk.added[d].second, hunk.lost[d].second)) ||
                                      (hunk.added[d].second == hunk.lost[d].second &&
                                       digitDropped(hunk.added[d].first, hunk.lost[d].first)));
                at(entryPlace(i), dropped ? Severity::Warning : Severity::Note,
                   "bump entry " + std::to_string(i + 1) + " is " + mine + ", the reference's is " + theirs +
                       (dropped ? ": a digit left out?" : ""));
            }
        }
    }
}

} // namespace

void compareWithReference(const MagicBlock& checked, const MagicBlock& reference, const DataPlaces& places,
                          FindingList& findings) {
    Comparison comparison(checked, reference, places, findings);
    comparison.values();
    comparison.bumpTable();
}

} // namespace vantor
