/*
 * Tests the dialog that sets the KX7_2000.EXE location and the main window that uses it. The tests
 * cover the dialog's layout, the prompt at first start, a path read from vantor2000.ini, the menu
 * command that changes the path, and the stock command that writes a magic file. Before each test,
 * init builds fresh temp folders, fake dialog services and a dialog published through the global
 * FKX72000Location. Each test writes the ini with storePath and then builds the window with
 * openWindow. answerDialog answers modal dialogs from a zero-delay timer that runs inside their
 * event loop, and messages and input prompts are checked through the records of
 * FakeDialogServices.
 */
#include "app/vantor_set_kx72000_location.hpp"

#include <functional>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/services/text_conversion.hpp"
#include "app/vantor_main.hpp"
#include "app/widgets/filename_edit.hpp"
#include "core/formats/magic_file.hpp"
#include "tests/app/fake_dialog_services.hpp"
#include "tests/support/stock_executable.hpp"
#include "tests/support/temp_folder.hpp"

using namespace vantor::support;
namespace app = vantor::app;
namespace fs = std::filesystem;

namespace {

// Warning text expected when the first start ends without an executable being taken.
const QString NotSet = QStringLiteral(
    "KX7_2000.EXE location not set!\r\n\r\nPlease use the menu option to set the KX7_2000.EXE location.");
// Information text for a file of the wrong size: the stock executable at its default size raises
// no such message, while the 2000000-byte short.exe raises this one.
const QString WrongSize =
    QStringLiteral("This file doesn't appear to be the right one.\r\n\r\nVantor only works with "
                   "the decrypted KX7_2000.EXE\r\n(9150464 bytes).");

// What the user does in the location dialog: the name typed or chosen (none: the edit is left
// alone) and how the dialog is closed.
enum class Close { CloseBox, Ok };

} // namespace

class VantorSetKX72000LocationTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog is created and assigned to FKX72000Location before any window exists, because
    // later checks read location_ after the window has run. The current folder is moved into a
    // temp folder so that magic files written by the stock command can be listed there.
    void init() {
        program_.emplace();
        files_.emplace();
        current_.emplace();
        services_ = std::make_unique<FakeDialogServices>();
        location_ = std::make_unique<TFKX72000Location>();
        FKX72000Location = location_.get();
        savedCurrent_ = QDir::currentPath();
        QDir::setCurrent(qPath(current_->path()));
        exe_ = *files_ / "KX7_2000.EXE";
        writeStockExecutable(exe_);
        other_ = *files_ / "other.exe";
        writeStockExecutable(other_);
    }
    // Teardown runs in reverse. The window goes first and the global is cleared before the dialog
    // is freed, so nothing is left pointing at a deleted dialog. The current folder is restored
    // before its temp folder is removed.
    void cleanup() {
        window_.reset();
        FKX72000Location = nullptr;
        location_.reset();
        services_.reset();
        QDir::setCurrent(savedCurrent_);
        current_.reset();
        files_.reset();
        program_.reset();
    }

    void buildsAsDesigned() {
        QCOMPARE(location_->windowTitle(), QStringLiteral("Set KX7-2000 Location"));
        QCOMPARE(location_->LKX72000EXELocation->text(), QStringLiteral("KX7_2000.EXE Location : "));
        QCOMPARE(location_->FEKX72000EXE->filter(),
                 QStringLiteral("KX7_2000.EXE|KX7_2000.EXE|All files (*.*)|*.*"));
        QCOMPARE(location_->BOK->text(), QStringLiteral("OK"));
        QVERIFY(location_->BOK->isDefault());
        // The count of 1 shows that OK is the only push button, so no Cancel exists.
        QCOMPARE(location_->findChildren<QPushButton*>().size(), 1);
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(location_->minimumSize(), location_->maximumSize());
        QVERIFY(!location_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!location_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

        // The edit has the focus, Escape leaves the dialog open, Enter presses OK.
        QWidget* focus = nullptr;
        bool openAfterEscape = false;
        // A zero timer fires inside exec's modal loop. Return is sent to OK even if the wait for
        // activation fails, so exec can never block the test.
        QTimer::singleShot(0, [&] {
            if (QTest::qWaitForWindowActive(location_.get())) {
                focus = QApplication::focusWidget();
                QTest::keyClick(location_.get(), Qt::Key_Escape);
                openAfterEscape = location_->isVisible();
            }
            QTest::keyClick(location_->BOK, Qt::Key_Return);
        });
        // Accepted can come only from the Return key, because the Escape key before it must leave
        // the dialog open.
        QCOMPARE(location_->exec(), int(QDialog::Accepted));
        QCOMPARE(focus, location_->FEKX72000EXE->edit());
        QVERIFY(openAfterEscape);
    }

    void nothingIsClipped() {
        location_->show();
        QVERIFY(QTest::qWaitForWindowExposed(location_.get()));
        for (QWidget* control :
             {static_cast<QWidget*>(location_->LKX72000EXELocation), static_cast<QWidget*>(location_->BOK)}) {
            QVERIFY(control->sizeHint().width() <= control->width());
            QVERIFY(control->sizeHint().height() <= control->height());
        }
        // The edit's right edge and the button's bottom edge must lie inside the dialog, not just
        // within their own size hints.
        QVERIFY(location_->FEKX72000EXE->geometry().right() < location_->width());
        QVERIFY(location_->BOK->geometry().bottom() < location_->height());
    }

    // At the first start the dialog comes before the window; the way it is closed is ignored.
    void firstStartAsksForTheExecutable_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("close");
        QTest::addColumn<bool>("taken");
        // In chosen, "exe" stands for KX7_2000.EXE and "missing" for none.exe, which is never
        // written. An empty value leaves the edit untouched.
        QTest::newRow("close box, nothing chosen") << QString() << int(Close::CloseBox) << false;
        QTest::newRow("close box after choosing") << "exe" << int(Close::CloseBox) << true;
        QTest::newRow("OK after choosing") << "exe" << int(Close::Ok) << true;
        QTest::newRow("OK on a missing file") << "missing" << int(Close::Ok) << false;
    }
    void firstStartAsksForTheExecutable() {
        QFETCH(QString, chosen);
        QFETCH(int, close);
        QFETCH(bool, taken);
        openWindow();
        bool windowHiddenDuringDialog = false;
        const bool shown =
            answerDialog([&] { window_->show(); },
                         [&](TFKX72000Location& dialog) {
                             // A window with no native handle yet, or an invisible one, shows that
                             // the dialog is raised before the window appears.
                             windowHiddenDuringDialog =
                                 window_->windowHandle() == nullptr || !window_->windowHandle()->isVisible();
                             if (!chosen.isEmpty()) {
                                 dialog.FEKX72000EXE->setFileName(
                                     qPath(*files_ / (chosen == "exe" ? "KX7_2000.EXE" : "none.exe")));
                             }
                             finish(dialog, Close(close));
                         });
        QVERIFY(shown);
        QVERIFY(windowHiddenDuringDialog);
        // GameExePath is either the full path of exe_ or empty; no partial value is expected.
        QCOMPARE(app::GameExePath, taken ? exe_.string() : std::string());
        QCOMPARE(window_->CreateMagicFilefromKX72000EXE1->isEnabled(), taken);
        if (taken) {
            QVERIFY(services_->messages.empty());
        } else {
            // Any failure leads to exactly one NotSet warning, whichever way the dialog was
            // closed.
            QCOMPARE(services_->messages.size(), 1u);
            QCOMPARE(services_->messages[0].caption, QStringLiteral("Warning"));
            QCOMPARE(services_->messages[0].icon, QMessageBox::Warning);
            QCOMPARE(services_->messages[0].text, NotSet);
        }
    }

    // A stored path is taken untested, the dialog only preset with it.
    void storedPathIsTakenWithoutTheDialog_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("message");
        QTest::newRow("existing") << "KX7_2000.EXE" << true << QString();
        QTest::newRow("removed since") << "gone.exe" << false << QString();
        QTest::newRow("wrong size") << "short.exe" << true << WrongSize;
    }
    void storedPathIsTakenWithoutTheDialog() {
        QFETCH(QString, file);
        QFETCH(bool, enabled);
        QFETCH(QString, message);
        // short.exe is 2000000 bytes, which is below the size stated in WrongSize.
        writeStockExecutable(*files_ / "short.exe", 2000000);
        const fs::path stored = *files_ / file.toStdString();
        storePath(stored);
        openWindow();
        // answerDialog returns false here, which shows that a stored path keeps the dialog from
        // opening at start.
        QVERIFY(!answerDialog([&] { window_->show(); }, [](TFKX72000Location& dialog) { dialog.reject(); }));
        // The path is taken even when the file has been removed since it was stored.
        QCOMPARE(app::GameExePath, stored.string());
        // The wrong-size file still enables the command, since it exists. Only the removed one
        // leaves the command disabled.
        QCOMPARE(window_->CreateMagicFilefromKX72000EXE1->isEnabled(), enabled);
        QCOMPARE(location_->FEKX72000EXE->text(), qPath(stored));
        // The initial folder is the stored file's folder, in native separators and with a trailing
        // separator.
        QCOMPARE(location_->FEKX72000EXE->initialDir(),
                 QDir::toNativeSeparators(qPath(files_->path()) + '/'));
        if (message.isEmpty()) {
            QVERIFY(services_->messages.empty());
        } else {
            QCOMPARE(services_->messages.size(), 1u);
            QCOMPARE(services_->messages[0].caption, QStringLiteral("Information"));
            QCOMPARE(services_->messages[0].icon, QMessageBox::Information);
            QCOMPARE(services_->messages[0].text, message);
        }
    }

    // A stored path the edit refuses ends the start-up step: no warning, the item as it was.
    void refusedStoredPathSkipsTheRestOfTheStart() {
        // The '<' makes the edit refuse the name. This row expects a Critical message, a
        // still-enabled command, and GameExePath holding the raw string.
        storePath("/games/a<b.exe");
        openWindow();
        QVERIFY(!answerDialog([&] { window_->show(); }, [](TFKX72000Location& dialog) { dialog.reject(); }));
        // The window must still show after the error, so the start-up goes on to display it.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(services_->messages[0].text, QStringLiteral("Invalid file name - /games/a<b.exe."));
        QVERIFY(window_->CreateMagicFilefromKX72000EXE1->isEnabled());
        QCOMPARE(app::GameExePath, std::string("/games/a<b.exe"));
    }

    // From the menu only OK takes the edit's name; no message but the size check's.
    void menuCommandTakesTheNameOnOkOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        // Typed names are relative to files_. An empty expected value means GameExePath is
        // cleared, so "missing file, OK" gives an empty path and a disabled command.
        QTest::newRow("other file, close box")
            << "other.exe" << int(Close::CloseBox) << "KX7_2000.EXE" << QString();
        QTest::newRow("other file, OK") << "other.exe" << int(Close::Ok) << "other.exe" << QString();
        QTest::newRow("cleared, OK") << "" << int(Close::Ok) << "" << QString();
        QTest::newRow("missing file, OK") << "none.exe" << int(Close::Ok) << "" << QString();
        QTest::newRow("wrong size, OK") << "short.exe" << int(Close::Ok) << "short.exe" << WrongSize;
    }
    void menuCommandTakesTheNameOnOkOnly() {
        QFETCH(QString, typed);
        QFETCH(int, close);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        writeStockExecutable(*files_ / "short.exe", 2000000);
        storePath(exe_);
        openWindow();
        // The stored exe_ has the right size, so start-up leaves no message that could be confused
        // with the one under test.
        window_->show();
        QVERIFY(services_->messages.empty());
        QVERIFY(answerDialog([&] { window_->SetKX72000EXElocation1->trigger(); },
                             [&](TFKX72000Location& dialog) {
                                 if (typed.isEmpty()) {
                                     // An empty entry is made with clear() rather than setText.
                                     dialog.FEKX72000EXE->clear();
                                 } else {
                                     // The text is set on the inner line edit directly, as typing
                                     // would, rather than through setFileName.
                                     dialog.FEKX72000EXE->edit()->setText(
                                         qPath(*files_ / typed.toStdString()));
                                 }
                                 finish(dialog, Close(close));
                             }));
        const std::string path =
            expected.isEmpty() ? std::string() : (*files_ / expected.toStdString()).string();
        QCOMPARE(app::GameExePath, path);
        QCOMPARE(window_->CreateMagicFilefromKX72000EXE1->isEnabled(), !expected.isEmpty());
        QCOMPARE(services_->messages.size(), message.isEmpty() ? 0u : 1u);
        if (!message.isEmpty()) {
            QCOMPARE(services_->messages[0].text, message);
        }
    }

    // The stock command writes magic2k_NN.md2 in the current folder; anything but a track number
    // of 1 to 17, Cancel included, does nothing.
    void stockCommandWritesTheTrack_data() {
        // A reply of nullopt stands for Cancel. Leading blanks and the "$" and "0x" hex prefixes
        // are accepted, while a trailing blank is rejected, so "$A" gives 10 and "0x11" gives 17.
        QTest::addColumn<std::optional<QString>>("reply");
        QTest::addColumn<int>("track");
        QTest::newRow("7") << std::optional<QString>("7") << 7;
        QTest::newRow("17") << std::optional<QString>("17") << 17;
        QTest::newRow("blank, 5") << std::optional<QString>(" 5") << 5;
        QTest::newRow("$A") << std::optional<QString>("$A") << 10;
        QTest::newRow("0x11") << std::optional<QString>("0x11") << 17;
        QTest::newRow("Cancel") << std::optional<QString>() << 0;
        QTest::newRow("0") << std::optional<QString>("0") << 0;
        QTest::newRow("18") << std::optional<QString>("18") << 0;
        QTest::newRow("-1") << std::optional<QString>("-1") << 0;
        QTest::newRow("abc") << std::optional<QString>("abc") << 0;
        QTest::newRow("empty") << std::optional<QString>("") << 0;
        QTest::newRow("5, blank") << std::optional<QString>("5 ") << 0;
    }
    void stockCommandWritesTheTrack() {
        QFETCH(std::optional<QString>, reply);
        QFETCH(int, track);
        // The extra text begins with CRLF to end the kx72000exe line, then adds a descriptions
        // section. Its desc1 value must appear in the written file.
        storePath(exe_, "\r\n[descriptions]\r\ndesc1=the first value\r\n");
        openWindow();
        window_->show();
        QVERIFY(window_->CreateMagicFilefromKX72000EXE1->isEnabled());
        // The queued reply is used by the next input box the command opens.
        services_->inputAnswers.push_back(reply);
        window_->CreateMagicFilefromKX72000EXE1->trigger();

        // Even rejected numbers must not raise a message; they only write nothing.
        QVERIFY(services_->messages.empty());
        if (track == 0) {
            QVERIFY(current_->fileNames().empty());
            return;
        }
        // The track number is padded to two digits, so track 7 gives magic2k_07.md2 and track 17
        // gives magic2k_17.md2.
        const std::string name = track < 10 ? "magic2k_0" + std::to_string(track) + ".md2"
                                            : "magic2k_" + std::to_string(track) + ".md2";
        QCOMPARE(current_->fileNames(), std::vector<std::string>{name});
        // StockRanges is indexed from zero, so track 1 reads entry 0.
        const auto& range = StockRanges[static_cast<std::size_t>(track - 1)];
        // The expected bytes are the stock bytes of that range, formatted with the descriptions
        // loaded from the ini.
        const std::string expected =
            vantor::formatMagicFile(vantor::MagicBlock(stockBytes(range)), app::Descriptions);
        QVERIFY(expected.find("the first value") != std::string::npos);
        QCOMPARE(readBytes(*current_ / name), bytesOf(expected));
    }

    void stockCommandAsksForTheTrack() {
        storePath(exe_);
        openWindow();
        window_->show();
        window_->CreateMagicFilefromKX72000EXE1->trigger();
        QCOMPARE(services_->inputs.size(), 1u);
        QCOMPARE(services_->inputs[0].caption, QStringLiteral("Create Magic file from KX7_2000.EXE"));
        QCOMPARE(services_->inputs[0].prompt, QStringLiteral("Track number (1-17) : "));
        // The default answer is "1", a valid track.
        QCOMPARE(services_->inputs[0].defaultText, QStringLiteral("1"));
    }

    void shortExecutableGivesTheReadError() {
        const auto shortExe = *files_ / "short.exe";
        // The file ends 100 bytes past the start of the first range, so reading track 1 runs off
        // its end.
        writeStockExecutable(shortExe, StockRanges[0].offset + 100);
        storePath(shortExe);
        openWindow();
        window_->show();
        // Start-up already reported this file's wrong size; clearing the record leaves only the
        // read error to check.
        services_->messages.clear();
        services_->inputAnswers.push_back(QStringLiteral("1"));
        window_->CreateMagicFilefromKX72000EXE1->trigger();
        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        // The error names the file, and the check on the current folder shows that no partial
        // magic file is left.
        QCOMPARE(services_->messages[0].text, qPath(shortExe) + QStringLiteral(": Read beyond end of file."));
        QVERIFY(current_->fileNames().empty());
    }

private:
    // The window reads the ini in the program folder, so storePath must run before this, as each
    // test arranges.
    void openWindow() {
        window_ =
            std::make_unique<TFVantor>(ProgramPlace{program_->path(), program_->path() / "vantor2000.ini"});
    }
    // This writes a [config] section with the kx72000exe key and CRLF line ends. The text in more
    // is placed between the path and the final CRLF.
    void storePath(const fs::path& exe, const std::string& more = {}) {
        program_->write("vantor2000.ini", "[config]\r\nkx72000exe=" + exe.string() + more + "\r\n");
    }
    // close() passes through the close event just as the title-bar box does, so the dialog is
    // rejected rather than accepted.
    static void finish(TFKX72000Location& dialog, Close close) {
        if (close == Close::Ok) {
            dialog.BOK->click();
        } else {
            dialog.close();
        }
    }
    // Runs the action, answering the location dialog if it comes up; true when it did.
    bool answerDialog(const std::function<void()>& action,
                      const std::function<void(TFKX72000Location&)>& answer) {
        bool shown = false;
        // If the action opens a modal dialog, the timer fires in that dialog's loop and finds it
        // as the active modal widget. Otherwise it fires in processEvents below, finds nothing,
        // and shown stays false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFKX72000Location*>(QApplication::activeModalWidget());
            if (dialog != nullptr) {
                shown = true;
                answer(*dialog);
            }
        });
        action();
        // Lets the answer run even when no dialog held the action up.
        QCoreApplication::processEvents();
        return shown;
    }

    // program_ holds the ini, files_ holds the executables, and current_ becomes the working
    // folder for written magic files. Wrapping them in optional lets init and cleanup recreate
    // them for each test.
    std::optional<TempFolder> program_;
    std::optional<TempFolder> files_;
    std::optional<TempFolder> current_;
    std::unique_ptr<FakeDialogServices> services_;
    std::unique_ptr<TFKX72000Location> location_;
    std::unique_ptr<TFVantor> window_;
    fs::path exe_;
    fs::path other_;
    QString savedCurrent_;
};

// QTEST_MAIN creates the QApplication that the widgets and modal loops require.
QTEST_MAIN(VantorSetKX72000LocationTest)
#include "vantor_set_kx72000_location_test.moc"
