#pragma once

#include <string>
#include <string_view>

// The texts only the command-line tool shows, defined once; those both programs show are in
// core/messages/texts.hpp.
namespace vantor::text {

// FileNotFound naming the file, where a command-line run names several.
std::string fileNotFound(const std::string& fileName);

// Standard output is a file that the command reads: writing to it would change or grow an input.
std::string standardOutputIsAnInput(const std::string& input);

// The command line's usage errors.
std::string unknownCommand(std::string_view name);
inline constexpr std::string_view ExtractUsage = "extract: give TRACK OUTPUT, or TRACK... --output-dir DIR.";
inline constexpr std::string_view StockOutputTwice = "stock: give OUTPUT or --output-dir, not both.";
inline constexpr std::string_view StockAllToOneFile =
    "stock: with all, name a folder with --output-dir instead of OUTPUT.";

} // namespace vantor::text
