/*
 * Runs texts through parseBumpTableText and compares the Refusable result with a list of entries,
 * or with nullopt where a refusal is expected. Every non-blank line must hold two whole numbers
 * separated by one comma. The numbers may have surrounding spaces and a $ or 0x hexadecimal
 * prefix, and must lie from 0 to 65534. The parameterised test also checks that the refusal text
 * is empty exactly when entries are expected.
 */
#include "core/formats/bump_table_text.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace vantor {
namespace {

struct BumpTextCase {
    const char* name;
    std::string text;
    std::optional<std::vector<BumpEntry>> entries;
};

class BumpTableTextTest : public ::testing::TestWithParam<BumpTextCase> {};

TEST_P(BumpTableTextTest, ReadsFirstSecondLinesStrictly) {
    const Refusable<std::vector<BumpEntry>> parsed = parseBumpTableText(support::bytesOf(GetParam().text));
    // A refused parse becomes nullopt, so one comparison covers both outcomes.
    EXPECT_EQ(parsed ? std::optional(*parsed) : std::nullopt, GetParam().entries);
    EXPECT_EQ(parsed.refusal().empty(), GetParam().entries.has_value()) << parsed.refusal();
}

using Entries = std::vector<BumpEntry>;

// 65535 is refused as an entry value, matching the range of 0 to 65534 named in the refusal text
// below.
INSTANTIATE_TEST_SUITE_P(
    Texts, BumpTableTextTest,
    ::testing::Values(BumpTextCase{"LineFeeds", "1200,37\n0,0\n", Entries{{1200, 37}, {0, 0}}},
                      BumpTextCase{"CarriageReturnLineFeeds", "1,2\r\n3,4", Entries{{1, 2}, {3, 4}}},
                      BumpTextCase{"BlankLinesSkipped", "\n1,2\n   \n\n", Entries{{1, 2}}},
                      BumpTextCase{"SpacesAroundNumbers", " 12 , 34 \n", Entries{{12, 34}}},
                      BumpTextCase{"Hexadecimal", "$FF,0x10\n", Entries{{255, 16}}},
                      BumpTextCase{"Empty", "", Entries{}},
                      BumpTextCase{"EndMarkValue", "65535,0\n", std::nullopt},
                      BumpTextCase{"Negative", "1,-1\n", std::nullopt},
                      BumpTextCase{"NoComma", "12\n", std::nullopt},
                      BumpTextCase{"ThreeNumbers", "1,2,3\n", std::nullopt},
                      BumpTextCase{"Letters", "1,2x\n", std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(BumpTableTextTest, RefusalNamesTheLine) {
    EXPECT_EQ(parseBumpTableText(support::bytesOf("1,2\n\n3;4\n")).refusal(),
              "line 3 \"3;4\" is not FIRST,SECOND with two whole numbers from 0 to 65534");
}

} // namespace
} // namespace vantor
