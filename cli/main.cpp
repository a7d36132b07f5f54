#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/check_command.hpp"
#include "cli/checksum_command.hpp"
#include "cli/cli_texts.hpp"
#include "cli/command_setup.hpp"
#include "cli/command_steps.hpp"
#include "cli/desktop_settings.hpp"
#include "cli/diff_command.hpp"
#include "cli/extract_command.hpp"
#include "cli/info_command.hpp"
#include "cli/insert_command.hpp"
#include "cli/set_command.hpp"
#include "cli/show_command.hpp"
#include "cli/stock_command.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_source.hpp"
#include "core/operations/output_check.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/platform/standard_output.hpp"
#include "core/version.hpp"

namespace {

using vantor::cli::CommandSetup;
using vantor::cli::Presence;

// The commands' setups bound to CLI11. Each command's work is kept until the parse has chosen
// one, so that what it raises is told as the program's error, not as a usage error.
class Cli11Setup : public CommandSetup {
public:
    explicit Cli11Setup(CLI::App& app)
        : app_(app) {}

    CommandSetup& command(std::string_view name, std::string_view description) override {
        commands_.push_back(
            std::make_unique<Cli11Setup>(*app_.add_subcommand(std::string(name), std::string(description))));
        return *commands_.back();
    }

    void text(std::string_view name, std::string& value, std::string_view description, Presence presence,
              std::string_view typeName) override {
        described(app_.add_option(std::string(name), value, std::string(description)), presence, typeName);
    }

    void texts(std::string_view name, std::vector<std::string>& values, std::string_view description,
               Presence presence) override {
        described(app_.add_option(std::string(name), values, std::string(description)), presence, {});
    }

    void givenText(std::string_view name, std::optional<std::string>& value,
                   std::string_view description) override {
        app_.add_option_function<std::string>(
            std::string(name), [&value](const std::string& given) { value = given; },
            std::string(description));
    }

    void flag(std::string_view name, bool& value, std::string_view description) override {
        app_.add_flag(std::string(name), value, std::string(description));
    }

    void run(std::function<int()> work) override { work_ = std::move(work); }

    // The work of the command the command line named, when it named one.
    std::optional<std::function<int()>> chosenWork() const {
        for (const auto& command : commands_) {
            if (command->app_.parsed() && command->work_) {
                return command->work_;
            }
        }
        return std::nullopt;
    }

    bool knows(std::string_view name) const {
        return std::any_of(commands_.begin(), commands_.end(),
                           [&](const auto& command) { return command->app_.get_name() == name; });
    }

private:
    static void described(CLI::Option* option, Presence presence, std::string_view typeName) {
        if (presence == Presence::Required) {
            option->required();
        }
        if (!typeName.empty()) {
            option->type_name(std::string(typeName));
        }
    }

    CLI::App& app_;
    std::vector<std::unique_ptr<Cli11Setup>> commands_;
    std::function<int()> work_;
};

// The first argument that is neither an option nor the value of --settings: the command's name.
std::optional<std::string_view> commandName(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--settings") {
            ++i;
        } else if (!argument.starts_with('-')) {
            return argument;
        }
    }
    return std::nullopt;
}

// Every file the arguments may name, EXE@N as EXE, and the settings file of the commands that read
// one: standard output must be none of them.
std::vector<std::filesystem::path> namedFiles(const std::vector<std::string>& arguments,
                                              std::string_view command, const std::string& settingsFile) {
    std::vector<std::filesystem::path> files;
    for (const std::string& argument : arguments) {
        if (!argument.starts_with('-')) {
            files.push_back(vantor::cli::pathOf(argument));
            if (const vantor::Refusable<vantor::SourceName> name = vantor::nameSource(argument); name) {
                files.push_back(name->file);
            }
        }
    }
    if (command == "show" || command == "diff" || command == "extract" || command == "stock") {
        files.push_back(settingsFile.empty() ? vantor::cli::desktopSettingsFile()
                                             : vantor::cli::pathOf(settingsFile));
    }
    return files;
}

// Runs the command the arguments name and returns its exit code; troubleCode is set to the code the
// command gives for a failure that is none of its findings.
int runCommand(int argc, char** argv, int& troubleCode) {
    using namespace vantor::cli;

    CLI::App app{"Moves KX7 2000 magic data between track files, magic data files and the game executable.",
                 "vantor2000-cli"};
    app.set_version_flag("--version", "vantor2000-cli " + std::string(vantor::Version));
    app.require_subcommand(1);
    // Global options may also follow the command.
    app.fallthrough();

    std::string settingsFile;
    app.add_option("--settings", settingsFile,
                   "Settings file whose value descriptions go into magic data files "
                   "(default: the desktop program's)")
        ->check(CLI::ExistingFile);

    Cli11Setup commands(app);
    setupChecksum(commands);
    setupInsert(commands);
    setupExtract(commands, settingsFile);
    setupStock(commands, settingsFile);
    setupInfo(commands);
    setupShow(commands, settingsFile);
    setupCheck(commands, settingsFile);
    setupDiff(commands, settingsFile);
    setupSet(commands);

    vantor::platform::useBinaryStandardStreams();
    std::vector<std::string> arguments = vantor::platform::commandLineArguments(argc, argv);
    if (const auto name = commandName(arguments); name && !commands.knows(*name)) {
        std::cerr << vantor::text::unknownCommand(*name) << '\n';
        return UsageError;
    }
    const std::vector<std::string> given = arguments;
    // CLI11 takes a list in reverse order.
    std::reverse(arguments.begin(), arguments.end());

    try {
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : UsageError;
    }

    vantor::StreamMessages messages(std::cerr);
    const std::string_view command = commandName(given).value_or("");
    // check and diff give 1 for what they found.
    troubleCode = command == "check" || command == "diff" ? 2 : 1;
    try {
        const auto files = namedFiles(given, command, settingsFile);
        if (const auto input = vantor::inputAtStandardOutput(files)) {
            messages.show(vantor::MessageKind::Error,
                          vantor::text::standardOutputIsAnInput(vantor::platform::utf8FromPath(*input)));
            return troubleCode;
        }
        if (const auto work = commands.chosenWork()) {
            return (*work)();
        }
    } catch (const vantor::IoError& error) {
        messages.show(vantor::MessageKind::Error, error.what());
        return troubleCode;
    } catch (const std::exception& error) {
        std::cerr << vantor::text::ApplicationErrorCaption << ": " << error.what() << '\n';
        return 1;
    }
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    // Everything the commands and the help print goes through here, so that a write that fails (a
    // full disk) is seen: the run then fails, whatever the command made of its work.
    vantor::StandardOutput standardOutput;
    std::streambuf* const console = std::cout.rdbuf(standardOutput.buffer());
    int troubleCode = 1;
    const int code = runCommand(argc, argv, troubleCode);
    const auto failure = standardOutput.finish();
    std::cout.rdbuf(console);
    if (failure) {
        std::cerr << vantor::text::ErrorCaption << ": " << vantor::text::writeError(*failure) << '\n';
        return troubleCode;
    }
    return code;
}
