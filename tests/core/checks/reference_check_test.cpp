/*
 * Tests compareWithReference, which compares a checked MagicBlock against a reference block and
 * adds findings to a FindingList at the places given by DataPlaces. Each parameter applies one
 * slip to a copy of referenceBlock. The test then expects findings, in order, at the lines that
 * linePlaces assigns, with a given severity and message fragment. A last test gives file offsets
 * instead of lines, the way a track file is checked.
 */
#include "core/checks/reference_check.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Values 1 to 130 that fit every encoding and differ from each other, and six bump entries.
MagicBlock referenceBlock() {
    // Starts from a zeroed value area and sets value k to k - 60, giving distinct values from -59
    // to 70. Value 100 is 40 and value 130 is 70, the numbers the expected messages quote.
    MagicBlock block(std::vector<std::uint8_t>(ValueAreaSize, 0));
    for (int k = 1; k <= MagicValueCount; ++k) {
        block.setValue(k, k - 60);
    }
    // Entry j, counting from 1, is j * 10, j, so an entry that goes missing or moves can be
    // recognised.
    const std::vector<BumpEntry> entries = {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}};
    block.setBumpTable(entries);
    return block;
}

// Places as a magic data file has them: value k on line 2 + k, bump entry j on line 136 + j.
DataPlaces linePlaces(const MagicBlock& block) {
    DataPlaces places;
    for (int k = 1; k <= MagicValueCount; ++k) {
        places.values.push_back(static_cast<std::uint64_t>(2 + k));
    }
    for (std::size_t j = 0; j < block.bumpEntryCount(); ++j) {
        places.bumpEntries.push_back(136 + j);
    }
    places.tableEnd = 136 + block.bumpEntryCount();
    return places;
}

// Gives each value k from "from" on the reference's value k + by, or 0 where that falls outside 1
// to 130. With by = 1 this mimics a lost line and with -1 an added one; shiftValues(b, 40, 1)
// makes value 40 equal -19 and value 130 equal 0.
void shiftValues(MagicBlock& block, int from, int by) {
    // Reads from a fresh reference, because with by = -1 reading the block itself would copy
    // values already overwritten.
    const MagicBlock reference = referenceBlock();
    for (int k = from; k <= MagicValueCount; ++k) {
        const int source = k + by;
        block.setValue(k, source >= 1 && source <= MagicValueCount ? reference.value(source) : 0);
    }
}

// Copies the entries out, lets change edit them, and then writes the whole table back, so entries
// can be inserted or erased.
void changeEntries(MagicBlock& block, const std::function<void(std::vector<BumpEntry>&)>& change) {
    std::vector<BumpEntry> entries;
    for (std::size_t j = 0; j < block.bumpEntryCount(); ++j) {
        entries.push_back(block.bumpEntry(j));
    }
    change(entries);
    block.setBumpTable(entries);
}

struct Expected {
    int line;
    Severity severity;
    std::string says;
};

struct ReferenceCase {
    const char* name;
    std::function<void(MagicBlock&)> slip;
    std::vector<Expected> expected;
};

std::vector<ReferenceCase> referenceCases() {
    return {
        {"SameBlock", [](MagicBlock&) {}, {}},
        {"ValueLineLost",
         [](MagicBlock& b) { shiftValues(b, 40, 1); },
         {{42, Severity::Error, "values 40 to 129 are the reference's values 41 to 130, one place early"},
          {132, Severity::Note, "value 130 is 0"}}},
        {"LastValueLineLost",
         [](MagicBlock& b) { shiftValues(b, 130, 1); },
         {{132, Severity::Note, "value 130 is 0, the reference's is 70"}}},
        {"ValueLineAdded",
         [](MagicBlock& b) { shiftValues(b, 40, -1); },
         {{42, Severity::Error, "values 40 to 130 are the reference's values 39 to 129, one place late"}}},
        {"ValuesSwapped",
         [](MagicBlock& b) {
             // The reference has -50 at value 10 and -49 at 11, so this swaps the two.
             b.setValue(10, -49);
             b.setValue(11, -50);
         },
         {{12, Severity::Warning, "values 10 and 11 are swapped"}}},
        {"DigitLeftOut",
         [](MagicBlock& b) { b.setValue(100, 4); },
         {{102, Severity::Warning, "value 100 is 4, the reference's is 40: a digit left out?"}}},
        {"ValueEdited", [](MagicBlock& b) { b.setValue(100, 7); }, {{102, Severity::Note, "value 100 is 7"}}},
        {"BumpEntryLost",
         [](MagicBlock& b) { changeEntries(b, [](auto& e) { e.erase(e.begin() + 2); }); },
         {{138, Severity::Error,
           "the reference's bump entry 3, 30,3, is missing here, in front of bump entry 3"}}},
        {"BumpEntryDoubled",
         [](MagicBlock& b) { changeEntries(b, [](auto& e) { e.insert(e.begin() + 2, e[2]); }); },
         {{139, Severity::Error, "bump entry 4, 30,3, is doubled"}}},
        {"BumpEntryMoved",
         [](MagicBlock& b) {
             changeEntries(b, [](auto& e) {
                 const BumpEntry moved = e[1];
                 e.erase(e.begin() + 1);
                 e.insert(e.begin() + 4, moved);
             });
         },
         {{140, Severity::Warning, "bump entry 5, 20,2, is the reference's entry 2, moved"}}},
        {"BumpTableCutShort",
         [](MagicBlock& b) { changeEntries(b, [](auto& e) { e.resize(4); }); },
         {{140, Severity::Note, "the bump table ends after entry 4, the reference's holds 2 more"}}},
        {"BumpEntryAdded",
         [](MagicBlock& b) { changeEntries(b, [](auto& e) {
                                 e.push_back({70, 7});
                             }); },
         {{142, Severity::Note, "bump entry 7, 70,7, is not in the reference"}}},
        {"BumpEntryEdited",
         [](MagicBlock& b) { changeEntries(b, [](auto& e) {
                                 // Entry 4 goes from 40,4 to 4,4, which reads as a dropped digit.
                                 e[3] = {4, 4};
                             }); },
         {{139, Severity::Warning, "bump entry 4 is 4,4, the reference's is 40,4: a digit left out?"}}},
    };
}

class ReferenceCheckTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceCheckTest, OneFindingPerSlip) {
    const ReferenceCase& c = GetParam();
    MagicBlock checked = referenceBlock();
    c.slip(checked);
    FindingList list("car.md2");
    compareWithReference(checked, referenceBlock(), linePlaces(checked), list);
    const std::vector<Finding> findings = list.take();
    std::string found;
    for (const Finding& finding : findings) {
        found += std::to_string(*finding.line) + ": " + finding.message + "\n";
    }
    ASSERT_EQ(findings.size(), c.expected.size()) << found;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].line, c.expected[i].line) << found;
        EXPECT_EQ(findings[i].severity, c.expected[i].severity) << found;
        EXPECT_NE(findings[i].message.find(c.expected[i].says), std::string::npos) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(Slips, ReferenceCheckTest, ::testing::ValuesIn(referenceCases()),
                         [](const auto& info) { return info.param.name; });

// Places are file offsets: value k sits at 1000 plus its slot's offset, and the table ends at 1000
// plus the value area size.
TEST(ReferenceCheckTest, TrackFindingsNameTheOffsetOfTheValue) {
    MagicBlock checked = referenceBlock();
    // 1234567 fits value 25's slot, since that slot also takes the 32-bit minimum in the magic
    // file tests.
    checked.setValue(25, 1234567);
    DataPlaces places;
    places.kind = DataPlaces::Kind::Offset;
    for (int k = 1; k <= MagicValueCount; ++k) {
        places.values.push_back(1000 + valueSlot(k).offset);
    }
    places.tableEnd = 1000 + ValueAreaSize;
    FindingList list("monza.dat");
    compareWithReference(checked, referenceBlock(), places, list);
    const std::vector<Finding> findings = list.take();
    ASSERT_EQ(findings.size(), 1u);
    // The expected 1024 puts value 25's slot 24 bytes into the value area. An offset finding
    // carries no line.
    EXPECT_EQ(findings[0].offset, 1024u);
    EXPECT_EQ(findings[0].line, std::nullopt);
}

} // namespace
} // namespace vantor
