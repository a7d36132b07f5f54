/*
 * Prepares what commands that print magic data need: the description sources and each named magic
 * source. Both functions report their problems through messages, naming the file involved. They
 * return nullopt for any IoError they catch instead of letting it through.
 */
#include "cli/source_steps.hpp"

#include <vector>

#include "cli/desktop_settings.hpp"
#include "cli/file_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/settings/settings_file.hpp"

namespace vantor::cli {

std::optional<DescriptionSources> readDescriptionSources(const DescriptionOptions& options,
                                                         Messages& messages) {
    DescriptionSources sources;
    // A settings file is always read, either the one given or the desktop program's, and a failure
    // to read it ends with nullopt.
    const bool settingsGiven = !options.settingsFile.empty();
    try {
        sources.settings =
            readSettingsStrictly(settingsGiven ? options.settingsFile : desktopSettingsFile()).descriptions;
    } catch (const IoError& error) {
        messages.show(MessageKind::Error, error.what());
        return std::nullopt;
    }
    // asked takes the settings descriptions only when --settings was given; a --descriptions file
    // below replaces it in either case.
    if (settingsGiven) {
        sources.asked = sources.settings;
    }
    if (!options.descriptionsFile.empty()) {
        FileMessages fileMessages(messages, platform::utf8FromPath(options.descriptionsFile));
        try {
            if (!regularFileFound(options.descriptionsFile)) {
                fileMessages.show(MessageKind::Error, text::FileNotFound);
                return std::nullopt;
            }
            const std::vector<std::uint8_t> contents = readTextFile(options.descriptionsFile);
            // The descriptions file must start with the magic data file header, otherwise
            // NotAMagicFile is reported.
            if (!hasMagicFileHeader(contents)) {
                fileMessages.show(MessageKind::Error, text::NotAMagicFile);
                return std::nullopt;
            }
            sources.asked = readDescriptions(contents);
        } catch (const IoError& error) {
            fileMessages.show(MessageKind::Error, error.what());
            return std::nullopt;
        }
    }
    return sources;
}

std::optional<MagicSource> loadNamedSource(std::string_view given, Messages& messages) {
    FileMessages fileMessages(messages, std::string(given));
    const Refusable<SourceName> name = nameSource(given);
    // A name that nameSource refuses is reported against the text as given, without touching any
    // file.
    if (!name) {
        fileMessages.show(MessageKind::Error, name.refusal());
        return std::nullopt;
    }
    try {
        Refusable<MagicSource> load = loadSource(*name);
        if (!load) {
            fileMessages.show(MessageKind::Error, load.refusal());
            return std::nullopt;
        }
        return std::move(*load);
    } catch (const IoError& error) {
        fileMessages.show(MessageKind::Error, error.what());
        return std::nullopt;
    }
}

} // namespace vantor::cli
