/*
 * Checks upperExtension and folderPart on a table of paths, each case giving the upper-cased
 * extension and the folder part.
 */
#include "core/platform/file_name.hpp"

#include <gtest/gtest.h>

namespace vantor {
namespace {

struct NameCase {
    const char* name;
    const char* extension;
    const char* folder;
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, SplitsExtensionAndFolder) {
    const NameCase& c = GetParam();
    EXPECT_EQ(upperExtension(c.name), c.extension);
    EXPECT_EQ(folderPart(c.name), c.folder);
}

// The extension comes from the last dot of the last part only. /t.d/readme has none,
// archive.tar.Md gives .MD, and a trailing dot gives just the dot. The folder part keeps its slash
// and is empty for a bare name.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameTest,
    ::testing::Values(NameCase{"/tracks/monza.dat", ".DAT", "/tracks/"}, NameCase{"Monza.DaT", ".DAT", ""},
                      NameCase{"/t/a.md2", ".MD2", "/t/"}, NameCase{"/t.d/readme", "", "/t.d/"},
                      NameCase{"/t/archive.tar.Md", ".MD", "/t/"}, NameCase{"/t/trailing.", ".", "/t/"},
                      NameCase{"/t/.hidden", ".HIDDEN", "/t/"}, NameCase{"/", "", "/"}, NameCase{"", "", ""},
                      // Only a to z are upper-cased: other bytes stay as they are.
                      NameCase{"/t/a.d\xE4t", ".D\xE4T", "/t/"}));

} // namespace
} // namespace vantor
