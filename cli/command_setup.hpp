#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

// The exit code of a run whose command line is wrong: an unknown command, an argument missing or in
// conflict with another, a value the command cannot take. Nothing is read or written then.
inline constexpr int UsageError = 2;

enum class Presence { Optional, Required };

// What each command's setup binds its arguments and its work through, so that a command's file
// owns its options while the parser behind this, slow to compile, is included by main alone.
// A NAME in capitals is an argument by position, a --name an option.
class CommandSetup {
public:
    virtual ~CommandSetup() = default;

    // A command under this one, named and described for the help.
    virtual CommandSetup& command(std::string_view name, std::string_view description) = 0;

    // typeName, when not empty, names the option's value in the help.
    virtual void text(std::string_view name, std::string& value, std::string_view description,
                      Presence presence = Presence::Optional, std::string_view typeName = {}) = 0;
    virtual void texts(std::string_view name, std::vector<std::string>& values, std::string_view description,
                       Presence presence = Presence::Optional) = 0;
    // An option that is set only when given, to an empty text too.
    virtual void givenText(std::string_view name, std::optional<std::string>& value,
                           std::string_view description) = 0;
    virtual void flag(std::string_view name, bool& value, std::string_view description) = 0;

    // The command's work, run when the command line names it; returns the exit code.
    virtual void run(std::function<int()> work) = 0;
};

} // namespace vantor::cli
