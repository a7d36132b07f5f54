// The program's entry: a command-line insertion when given two arguments, else the main window.

#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "app/fatal_start_guard.hpp"
#include "app/program_arguments.hpp"
#include "app/program_identity.hpp"
#include "app/program_information.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/box_messages.hpp"
#include "app/services/dialog_services.hpp"
#include "app/services/text_conversion.hpp"
#include "app/vantor_about.hpp"
#include "app/vantor_kx7_info.hpp"
#include "app/vantor_main.hpp"
#include "app/vantor_set_kx72000_location.hpp"
#include "app/widgets/deferred_overflow_icon_style.hpp"
#include "app/widgets/filename_edit.hpp"
#include "core/messages/stream_messages.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/platform.hpp"

namespace {

namespace text = vantor::text;

constexpr int Failed = 1;

// The first of the variables that tell Qt where to show windows, with its value. Without one Qt
// cannot open a display, and creating the application would abort; Windows needs none.
std::optional<std::pair<std::string, std::string>> displaySetting() {
    if (vantor::platform::desktopAlwaysPresent()) {
        return std::pair<std::string, std::string>();
    }
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::pair<std::string, std::string>(name, value);
        }
    }
    return std::nullopt;
}

// Set for scripts and test harnesses: a command-line insertion tells its messages on standard
// error instead of in boxes, as it does without a display.
bool messagesToStandardError() {
    const char* value = std::getenv("VANTOR_MESSAGES_TO_STDERR");
    return value != nullptr && *value != '\0';
}

// A failure that ends a command-line run is shown with the caption "Application Error".
int runCommandLine(const std::vector<std::string>& arguments, vantor::Messages& messages,
                   const std::function<void(const char*)>& showFailure) {
    try {
        vantor::app::RunCommandLine(arguments, messages);
    } catch (const std::exception& failure) {
        showFailure(failure.what());
        return Failed;
    }
    return EXIT_SUCCESS;
}

int runWithoutDisplay(const std::vector<std::string>& arguments) {
    vantor::StreamMessages messages(std::cerr);
    const int code = runCommandLine(arguments, messages, [](const char* failure) {
        std::cerr << text::ApplicationErrorCaption << ": " << failure << '\n';
    });
    if (vantor::app::CommandLineMode) {
        return code;
    }
    std::cerr << text::NoDisplay << '\n';
    return Failed;
}

int runWindows(QApplication& application, const std::vector<std::string>& arguments) {
    TFVantor mainWindow(ProgramPlace::ofThisProgram());
    FVantor = &mainWindow;
    // Made when first used: the main window comes up sooner.
    FAbout.makeWhenUsed([] { return std::make_unique<TFAbout>(); });
    FEditKX7info.makeWhenUsed([&mainWindow] {
        return std::make_unique<TFEditKX7info>(
            [&mainWindow] { return toPath(mainWindow.FETrackFile->fileName()); });
    });
    TFKX72000Location location;
    FKX72000Location = &location;

    // For start-up measurements: the whole start and the whole close, with nobody at the window;
    // a dialog or message of the start is closed as soon as it waits for an answer.
    if (std::getenv("VANTOR_QUIT_WHEN_SHOWN") != nullptr) {
        auto* quit = new QTimer(&mainWindow);
        QObject::connect(quit, &QTimer::timeout, &mainWindow, [&mainWindow] {
            QWidget* modal = QApplication::activeModalWidget();
            (modal != nullptr ? modal : &mainWindow)->close();
        });
        quit->start(0);
    }
    mainWindow.show();
    // Once the start-up has settled, as when the file had been opened from the menu.
    if (arguments.size() == 1) {
        QTimer::singleShot(0, &mainWindow, [&mainWindow, &arguments] { mainWindow.openAtStart(arguments); });
    }
    const int code = application.exec();
    FEditKX7info = nullptr;
    FKX72000Location = nullptr;
    FAbout = nullptr;
    FVantor = nullptr;
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Counted before Qt takes its own options out of argv; from the wide command line on Windows.
    const std::vector<std::string> arguments = vantor::platform::commandLineArguments(argc, argv);
    vantor::platform::useStartingConsole();
    // The same bytes on every system: no CR before each line end on Windows.
    vantor::platform::useBinaryStandardStreams();
    setProgramIdentity();
    if (asksForInformation(arguments)) {
        return printInformation(argc, argv);
    }
    const auto display = displaySetting();
    if (!display || (arguments.size() == 2 && messagesToStandardError())) {
        return runWithoutDisplay(arguments);
    }
    std::optional<FatalStartGuard> guard;
    if (!display->first.empty()) {
        guard.emplace(text::displayUnreachable(display->first, display->second));
    }
    QApplication application(argc, argv);
    guard.reset();
    setProgramIcon();

    BoxMessages messages;
    const int code = runCommandLine(arguments, messages, [](const char* failure) {
        DialogServices::current().showMessage(nullptr, qText(text::ApplicationErrorCaption),
                                              QMessageBox::Critical, QString::fromUtf8(failure));
    });
    if (vantor::app::CommandLineMode) {
        return code;
    }
    // Only the main window has a menu bar whose overflow icon would be read at once.
    QApplication::setStyle(new DeferredOverflowIconStyle);
    return runWindows(application, arguments);
}
