/*
 * Tests jsonString escaping and the comma placement of JsonWriter. Both are compared byte for byte
 * against expected JSON text.
 */
#include "cli/json_writer.hpp"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

TEST(JsonWriterTest, EscapesEveryStringSoThatItParses) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"quote \" backslash \\", "\"quote \\\" backslash \\\\\""},
        {"line\r\nend\ttab", "\"line\\r\\nend\\ttab\""},
        {std::string("nul\0bell\x07 del\x7F", 14), "\"nul\\u0000bell\\u0007 del\\u007F\""},
        {"utf-8 caf\xC3\xA9", "\"utf-8 caf\xC3\xA9\""},
        // A single-byte text is taken as Latin-1.
        {"caf\xE9 \xA3", "\"caf\xC3\xA9 \xC2\xA3\""},
        {"cut \xC3", "\"cut \xC3\x83\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(jsonString(text), expected);
    }
}

// Commas go only between siblings: empty nested arrays and objects get none, null and an optional
// holding 7 count as elements, and finish ends the text with a newline.
TEST(JsonWriterTest, PutsCommasBetweenMembersAndElementsOnly) {
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("a");
    json.beginArray();
    json.value(1);
    json.null();
    json.beginArray();
    json.endArray();
    json.value(std::optional<int>(7));
    json.endArray();
    json.key("b");
    json.value("x");
    json.key("c");
    json.beginObject();
    json.endObject();
    json.endObject();
    json.finish();
    EXPECT_EQ(out.str(), "{\"a\":[1,null,[],7],\"b\":\"x\",\"c\":{}}\n");
}

} // namespace
} // namespace vantor::cli
