#pragma once

#include <string>
#include <string_view>

// The texts only the command-line tool shows, defined once; those both programs show are in
// core/messages/texts.hpp.
namespace vantor::text {

// FileNotFound naming the file, where a command-line run names several.
std::string fileNotFound(const std::string& fileName);

} // namespace vantor::text
