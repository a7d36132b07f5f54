/*
 * Qt Test suite that drives the main window through its own widgets, menus, keys and simulated
 * drops, and checks the files, settings and messages that result. Before each test function or
 * data row, init makes a fresh program folder holding the settings path, a folder for user files,
 * and fake dialog services. Those services record every message box and save dialog and answer
 * open and save dialogs from queued names. A test writes its files (and settings, if any) first
 * and only then calls openWindow, because the window reads the settings while it is constructed.
 * The helpers in the anonymous namespace build track and magic data contents and the message texts
 * the window is expected to show.
 */
#include "app/vantor_main.hpp"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include "app/editor/magic_document.hpp"
#include "app/editor/vantor_magic_editor.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/text_conversion.hpp"
#include "app/vantor_about.hpp"
#include "app/vantor_kx7_info.hpp"
#include "app/widgets/filename_edit.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "tests/app/caption_fit.hpp"
#include "tests/app/fake_dialog_services.hpp"
#include "tests/support/recording_messages.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

using namespace vantor::support;
namespace app = vantor::app;
namespace fs = std::filesystem;

namespace {

// A track without custom magic data, and magic data files of two bump entries.
std::vector<std::uint8_t> plainTrack() {
    // The area holds filler rather than a marked block, so the tests treat this track as one
    // without custom data: editing it from the menu reports NoCustomMagicData.
    return trackWithArea(filler(8, 50));
}
std::string magicText(std::int32_t seed) {
    // The seed varies the two entries' values, so each file can be told apart. For example, the
    // editor test compares against blockWithEntries(2, 4) because its file was written with seed
    // 4. The empty Descriptions leave out any description text.
    return vantor::formatMagicFile(blockWithEntries(2, seed), vantor::Descriptions{});
}

std::string textOf(const fs::path& file) {
    // Reads the whole file and copies its bytes into a string, so that written text can be
    // compared directly with formatMagicFile output.
    const auto bytes = readBytes(file);
    return {bytes.begin(), bytes.end()};
}

// The widgets' names, with the message texts as the user reads them.
QString shown(std::string_view text) {
    // Goes through qText so the expected text matches the QString the fake services record.
    return qText(text);
}
// A failure of a file operation as shown, naming the file.
QString shownFailure(int code, const fs::path& file) {
    return qPath(file) + ": " + QString::fromStdString(vantor::IoError::textOf(code)) + '.';
}

// Drags the files from the desktop shell and drops them on the window, over the given control,
// through the window system's own path: the control under the pointer or its nearest parent that
// takes drops gets them.
bool dropFiles(QWidget& window, QWidget& over, const QStringList& names) {
    // Each name becomes a local-file URL, the form a file drag carries.
    QList<QUrl> urls;
    for (const QString& name : names) {
        urls << QUrl::fromLocalFile(name);
    }
    // The mime data is a stack object that both events point to, so it must outlive both sendEvent
    // calls, which are synchronous.
    QMimeData data;
    data.setUrls(urls);
    // Desktop shells offer the names as plain text too, which an edit would take for itself.
    data.setText(names.join('\n'));
    // The centre of the control is mapped into window coordinates. Qt then finds the widget under
    // that point itself, just as it would for a real drag.
    const QPointF at = over.mapTo(&window, over.rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // Sent to the QWindow rather than to the widget, so Qt's own routing picks the receiving
    // widget and its accepting parent.
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    // Succeeds only when the enter was accepted (without it a real drop would never arrive), the
    // drop was accepted, and the window chose a copy rather than a move.
    return enter.isAccepted() && drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// The menu as captions: "Menu[item,-,item]" for a submenu, the caption alone for a bar command.
QStringList menuTree(const QMenuBar& bar) {
    // Flattens the bar into one string per top-level action, so a single comparison checks
    // captions, order, separators and which entries are submenus.
    QStringList tree;
    for (const QAction* action : bar.actions()) {
        // A bar action without a menu is a command run straight from the bar, such as About.
        if (action->menu() == nullptr) {
            tree << action->text();
            continue;
        }
        QStringList items;
        for (const QAction* item : action->menu()->actions()) {
            // Separators have no text, so "-" stands in for them to keep their position visible in
            // the comparison.
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        tree << action->text() + '[' + items.join(',') + ']';
    }
    return tree;
}

} // namespace

// Fixture shared by all test functions. Each function gets fresh folders and services from init,
// and its own window from openWindow.
class VantorMainTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // emplace creates a new temporary folder for each test, so no files or settings carry over
        // between rows.
        program_.emplace();
        files_.emplace();
        services_ = std::make_unique<FakeDialogServices>();
        // The default settings path sits in the program folder.
        // unwritableSettingsAreReportedAndTheWindowCloses replaces it before opening the window.
        settingsFile_ = program_->path() / "vantor2000.ini";
        // Saved because extraction moves the current directory into the output folder, as
        // extractsWithTheDescriptions checks.
        savedCurrent_ = QDir::currentPath();
    }
    void cleanup() {
        // The window goes first, while the services it may still call on exist.
        window_.reset();
        services_.reset();
        // The old current directory is restored before the temporary folders are removed, so the
        // process is no longer sitting inside a folder that is being deleted.
        QDir::setCurrent(savedCurrent_);
        files_.reset();
        program_.reset();
    }

    void startsAsDesigned() {
        openWindow();
        // The window and menu texts are compared exactly, in the order shown.
        QCOMPARE(window_->windowTitle(), QStringLiteral("Vantor - 2000"));
        QCOMPARE(menuTree(*window_->MainMenu1),
                 QStringList({"File[Exit]",
                              "Edit[Create magic file from KX7_2000.EXE,Get magic data from track file,-,"
                              "Set KX7_2000.EXE location,-,Edit magic data...]",
                              "About"}));
        // No action carries a shortcut; F12 clearing the pickers is handled without one (see
        // f12ClearsBothPickers).
        for (const QAction* action : window_->findChildren<QAction*>()) {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        }
        QCOMPARE(window_->LTrackFile->text(), QStringLiteral("KX7 track file : "));
        QCOMPARE(window_->LMagicFile->text(), QStringLiteral("Magic data file : "));
        QCOMPARE(window_->CBBackup->text(), QStringLiteral("Backup original trackfile?"));
        QVERIFY(!window_->CBBackup->isChecked());
        QVERIFY(!window_->BInsert->isEnabled());
        QVERIFY(!window_->BEditKX7info->isEnabled());
        QVERIFY(!window_->Savemagicdatafromtrackfile1->isEnabled());
        QVERIFY(!window_->Editmagicdata1->isEnabled());
        QVERIFY(window_->CreateMagicFilefromKX72000EXE1->isEnabled());
        QVERIFY(window_->StatusBar->currentMessage().isEmpty());
        // Equal minimum and maximum sizes mean the window cannot be resized; the next line checks
        // that it also offers no maximize button.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Focus needs an active window, hence the wait; it must start in the track name's edit.
        QCOMPARE(QApplication::focusWidget(), window_->FETrackFile->edit());
        // Tab order among the focusable controls.
        QList<QWidget*> chain;
        QWidget* widget = window_->FETrackFile->edit();
        // Walks the focus chain once around, back to the starting edit. Only widgets that take Tab
        // focus are kept, so labels and the like drop out.
        do {
            if (widget->focusPolicy() & Qt::TabFocus) {
                chain << widget;
            }
            widget = widget->nextInFocusChain();
        } while (widget != window_->FETrackFile->edit());
        QCOMPARE(chain, QList<QWidget*>({window_->FETrackFile->edit(), window_->FEMagicFile->edit(),
                                         window_->BInsert, window_->CBBackup, window_->BEditKX7info}));
    }

    void captionsFit_data() { addFontSizeRows(); }
    void captionsFit() {
        QFETCH(int, pointSize);
        // The scope sets the application font to the row's point size for this test only, and
        // restores it when the test ends.
        const ApplicationFontScope font(pointSize);
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QWidget* client = window_->centralWidget();
        // Every descendant, mapped into client coordinates, must lie fully inside the client area
        // at this font size.
        for (QWidget* control : client->findChildren<QWidget*>()) {
            const QRect inClient(control->mapTo(client, QPoint(0, 0)), control->size());
            QVERIFY(client->rect().contains(inClient));
        }
        // clippedCaptions lists any caption cut short inside the client; the list is printed if
        // the check fails.
        const QStringList clipped = clippedCaptions(*client);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    }

    void enablesCommandsWhileANameIsTyped() {
        const auto track = files_->write("t.dat", plainTrack());
        const auto magic = files_->write("m.md2", magicText(1));
        openWindow();
        const QString name = qPath(track);
        // Types the path one character at a time, checking the enabled state after every key.
        for (qsizetype typed = 1; typed <= name.size(); ++typed) {
            QTest::keyClick(window_->FETrackFile->edit(), name[typed - 1].toLatin1());
            // Only the complete name names an existing file, so only the last key may enable the
            // track commands.
            const bool complete = typed == name.size();
            QCOMPARE(window_->BEditKX7info->isEnabled(), complete);
            QCOMPARE(window_->Savemagicdatafromtrackfile1->isEnabled(), complete);
            // Insert stays disabled throughout, because the magic data picker is still empty.
            QVERIFY(!window_->BInsert->isEnabled());
        }
        // Naming an existing file stores its folder, with a trailing separator, as LastDir.
        QCOMPARE(qFileName(app::LastDir), QDir::toNativeSeparators(qPath(files_->path()) + '/'));

        // With both names valid, Insert becomes enabled.
        window_->FEMagicFile->setFileName(qPath(magic));
        QVERIFY(window_->BInsert->isEnabled());

        // One more character spoils the track name: every track command turns off and TrackFileOK
        // drops. MagicFileOK stays set, because each picker keeps its own state.
        QTest::keyClick(window_->FETrackFile->edit(), 'x');
        QVERIFY(!window_->BInsert->isEnabled());
        QVERIFY(!window_->BEditKX7info->isEnabled());
        QVERIFY(!window_->Savemagicdatafromtrackfile1->isEnabled());
        QVERIFY(!app::TrackFileOK);
        QVERIFY(app::MagicFileOK);
    }

    // "Edit magic data..." needs either picker to name an existing file, whichever way it was named.
    void editMagicDataFollowsEitherPicker_data() {
        QTest::addColumn<bool>("trackExists");
        QTest::addColumn<bool>("magicExists");
        QTest::newRow("neither") << false << false;
        QTest::newRow("track only") << true << false;
        QTest::newRow("magic data file only") << false << true;
        QTest::newRow("both") << true << true;
    }
    void editMagicDataFollowsEitherPicker() {
        QFETCH(bool, trackExists);
        QFETCH(bool, magicExists);
        // When a row wants a missing file, only its path is built and nothing is written.
        const auto track = trackExists ? files_->write("t.dat", plainTrack()) : *files_ / "t.dat";
        const auto magic = magicExists ? files_->write("m.md2", magicText(1)) : *files_ / "m.md2";
        openWindow();
        // Either existing file is enough to enable the command.
        const bool enabled = trackExists || magicExists;

        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        QCOMPARE(window_->Editmagicdata1->isEnabled(), enabled);

        // The browse dialogs' after-dialog handlers re-test too.
        fs::remove(track);
        // No open answers are queued, so each browse dialog is cancelled. The after-dialog handler
        // still tests the unchanged name again and sees that the file is gone.
        fs::remove(magic);
        QTest::mouseClick(window_->FETrackFile->browseButton(), Qt::LeftButton);
        // The track picker's retest clears only its own state, so the magic file's earlier state
        // still decides.
        QCOMPARE(window_->Editmagicdata1->isEnabled(), magicExists);
        QTest::mouseClick(window_->FEMagicFile->browseButton(), Qt::LeftButton);
        QVERIFY(!window_->Editmagicdata1->isEnabled());

        // Typing names the files again, one picker at a time.
        if (trackExists) {
            // The file is written again, but the picker only notices on the next edit. Typing a
            // key and then Backspace brings back the same name and triggers the test.
            files_->write("t.dat", plainTrack());
            QTest::keyClick(window_->FETrackFile->edit(), 'x');
            QTest::keyClick(window_->FETrackFile->edit(), Qt::Key_Backspace);
            QVERIFY(window_->Editmagicdata1->isEnabled());
        }
        // F12 clears both pickers, so the command is off whatever the row.
        QTest::keyClick(window_->FETrackFile->edit(), Qt::Key_F12);
        QVERIFY(!window_->Editmagicdata1->isEnabled());
    }

    // The editor opens on the track when it holds custom data, else on the magic data file when
    // one is named; else the track's lack of custom data is told.
    void editMagicDataOpensTheTrackElseTheMagicDataFile_data() {
        QTest::addColumn<bool>("trackHasData");
        QTest::addColumn<bool>("magicNamed");
        QTest::addColumn<QString>("title");
        QTest::newRow("track with custom data") << true << true << "Magic data - t.dat";
        QTest::newRow("track without, magic data file") << false << true << "Magic data - m.md2";
        QTest::newRow("track without, nothing else") << false << false << QString();
    }
    void editMagicDataOpensTheTrackElseTheMagicDataFile() {
        QFETCH(bool, trackHasData);
        QFETCH(bool, magicNamed);
        QFETCH(QString, title);
        const auto track = files_->write("t.dat", plainTrack());
        const auto magic = files_->write("m.md2", magicText(4));
        // Inserting the magic file first gives the track custom data. The messages of this setup
        // step go to a recorder that is never checked.
        if (trackHasData) {
            RecordingMessages quiet;
            vantor::InsertMagicFile(magic, track, vantor::BackupChoice::None, quiet);
        }
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        // An empty name for the magic data picker stands for "no magic data file named".
        window_->FEMagicFile->setFileName(magicNamed ? qPath(magic) : QString());

        window_->Editmagicdata1->trigger();

        // The editor is looked up as a child of the main window; a null result means none was
        // opened.
        auto* editor = window_->findChild<TFMagicEditor*>();
        // Only the last row has a null title: no editor opens and a single error is shown instead.
        if (title.isNull()) {
            QVERIFY(editor == nullptr);
            QCOMPARE(services_->messages.size(), 1u);
            QCOMPARE(services_->messages[0].caption, QStringLiteral("Error"));
            QCOMPARE(services_->messages[0].text, shown(vantor::text::NoCustomMagicData));
            return;
        }
        QVERIFY(editor != nullptr);
        QVERIFY(services_->messages.empty());
        QCOMPARE(editor->windowTitle(), title);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowModality(), Qt::ApplicationModal);
        // Both sources were written with seed 4, so the block the editor loaded must match a
        // freshly built two-entry block with that seed, byte for byte.
        QCOMPARE(editor->document().block().bytes(), blockWithEntries(2, 4).bytes());
    }

    // Started with one existing track or magic data file, the window names it in its picker and
    // opens the editor on it; a track without custom data is told as from the menu, a name that is
    // neither is told too, and the main window stays.
    void oneArgumentOpensTheEditor_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("editedFile");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("told");
        QTest::newRow("magic data file") << QStringList{"m.md2"} << "m.md2"
                                         << "magic" << QString();
        QTest::newRow("old extension, any case") << QStringList{"o.MD"} << "o.MD"
                                                 << "magic" << QString();
        QTest::newRow("track") << QStringList{"t.DAT"} << "t.DAT"
                               << "track" << shown(vantor::text::NoCustomMagicData);
        // The file is not there: the rows expect no editor, empty pickers and no message.
        QTest::newRow("missing file") << QStringList{"gone.md2"} << QString() << QString() << QString();
        QTest::newRow("other extension") << QStringList{"notes.txt"} << QString() << QString()
                                         << shown(vantor::text::NothingToEditAtStart);
        QTest::newRow("folder named like a track")
            << QStringList{"x.dat"} << QString() << QString() << QString();
        QTest::newRow("two arguments")
            << QStringList{"m.md2", "t.DAT"} << QString() << QString() << QString();
        QTest::newRow("none") << QStringList{} << QString() << QString() << QString();
    }
    void oneArgumentOpensTheEditor() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, editedFile);
        QFETCH(QString, picker);
        QFETCH(QString, told);
        // Every kind of start argument exists side by side, including a folder whose name ends in
        // .dat.
        files_->write("m.md2", magicText(1));
        files_->write("o.MD", magicText(2));
        files_->write("t.DAT", plainTrack());
        files_->write("notes.txt", magicText(1));
        fs::create_directory(*files_ / "x.dat");
        std::vector<std::string> given;
        // Arguments are passed as full paths inside the files folder, just as a shell would hand
        // them over.
        for (const QString& argument : arguments) {
            given.push_back((*files_ / argument.toStdString()).string());
        }

        openWindow();
        window_->openAtStart(given);

        auto* editor = window_->findChild<TFMagicEditor*>();
        // An editor exists only when a file was to be edited and nothing had to be told. The track
        // row names its picker but only reports the missing custom data.
        QCOMPARE(editor != nullptr, !editedFile.isNull() && told.isNull());
        if (editor != nullptr) {
            QCOMPARE(editor->windowTitle(), "Magic data - " + editedFile);
        }
        // The expected picker text is the full path of the edited file. When no file was to be
        // edited, both pickers must stay empty.
        const QString named = editedFile.isNull() ? QString() : qPath(*files_ / editedFile.toStdString());
        QCOMPARE(window_->FETrackFile->fileName(), picker == "track" ? named : QString());
        QCOMPARE(window_->FEMagicFile->fileName(), picker == "magic" ? named : QString());
        if (told.isNull()) {
            QVERIFY(services_->messages.empty());
            return;
        }
        QCOMPARE(services_->messages.size(), 1u);
        // A told text containing %1 gets the first argument's path filled in; any other text is
        // compared as it is.
        QCOMPARE(services_->messages[0].text, told.contains("%1") ? told.arg(qPath(given.front())) : told);
    }

    // The editor on a file that is not a track says what an insertion into it says, naming the
    // file, rather than which read of it failed.
    void editorOnANonTrackSaysWhatInsertionSays() {
        // 100 bytes of 'x' with a .dat name: the picker accepts the name, but the content is not a
        // track.
        const auto random = files_->write("random.dat", std::string(100, 'x'));
        const auto magic = files_->write("m.md2", magicText(1));
        openWindow();
        window_->FETrackFile->setFileName(qPath(random));
        window_->FEMagicFile->setFileName(qPath(magic));
        window_->BInsert->click();
        QCOMPARE(services_->messages.size(), 1u);
        QVERIFY(services_->messages[0].text.startsWith(shown(vantor::text::NotATrackFile)));
        QVERIFY(services_->messages[0].text.contains(qPath(random)));

        // Opening the editor on the same file must refuse it with exactly the message and caption
        // the insertion showed.
        window_->openMagicEditor(random);

        QVERIFY(window_->findChild<TFMagicEditor*>() == nullptr);
        QCOMPARE(services_->messages.size(), 2u);
        QCOMPARE(services_->messages[1].text, services_->messages[0].text);
        QCOMPARE(services_->messages[1].caption, services_->messages[0].caption);
    }

    void browseRetestsTheName() {
        const auto track = files_->write("t.dat", plainTrack());
        const auto magic = files_->write("m.md2", magicText(1));
        // A second folder lets the test see LastDir follow a file chosen in the dialog.
        fs::create_directory(files_->path() / "other");
        const auto other = files_->write("other/o.dat", plainTrack());
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        QVERIFY(window_->BInsert->isEnabled());

        // Cancelled: the name is tested again, only by the after-dialog handler.
        fs::remove(track);
        // With no queued answer the dialog is cancelled: the text stays, but the retest disables
        // Insert. The info button stays enabled.
        QTest::mouseClick(window_->FETrackFile->browseButton(), Qt::LeftButton);
        QCOMPARE(window_->FETrackFile->text(), qPath(track));
        QVERIFY(!window_->BInsert->isEnabled());
        QVERIFY(window_->BEditKX7info->isEnabled());

        // The fake open dialog returns this name on the next browse.
        services_->openAnswers.push_back(qPath(other));
        QTest::mouseClick(window_->FETrackFile->browseButton(), Qt::LeftButton);
        QCOMPARE(window_->FETrackFile->text(), qPath(other));
        QVERIFY(window_->BInsert->isEnabled());
        // LastDir takes the chosen file's folder, ending in a separator.
        QCOMPARE(app::LastDir, (files_->path() / "other/").string());
    }

    void dropTakesTheFirstTrackAndTheFirstMagicFile() {
        fs::create_directory(files_->path() / "my tracks");
        // A folder and file name with spaces, and an extension in mixed case, check both how names
        // are matched and how they are shown.
        const auto track = files_->write("my tracks/a b.DaT", plainTrack());
        for (const char* name : {"second.dat", "old.md", "m1.md2", "m2.md2", "notes.txt"}) {
            files_->write(name, std::string("x"));
        }
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Shorthand for a full path inside the files folder.
        const auto file = [this](const char* name) { return qPath(*files_ / name); };

        // Dropped over the magic data edit, yet both pickers are filled. The list order decides
        // that the first .dat and the first .md2 win, while .txt and the old .md extension are
        // passed over.
        QVERIFY(dropFiles(*window_, *window_->FEMagicFile->edit(),
                          {file("notes.txt"), file("old.md"), qPath(track), file("m1.md2"),
                           file("second.dat"), file("m2.md2")}));

        // The track name contains a space, so the picker shows it quoted and with native
        // separators.
        QCOMPARE(window_->FETrackFile->text(), '"' + QDir::toNativeSeparators(qPath(track)) + '"');
        // m1.md2 has no spaces, so it appears bare.
        QCOMPARE(window_->FEMagicFile->text(), file("m1.md2"));
        QVERIFY(window_->BInsert->isEnabled());
        QVERIFY(window_->BEditKX7info->isEnabled());
        QVERIFY(services_->messages.empty());
    }

    void dropWithoutTrackOrMagicFileChangesNothing_data() {
        QTest::addColumn<QStringList>("names");
        // Each row holds names that are neither a track nor a magic data file.
        QTest::newRow("text files") << QStringList({"a.txt", "b.TXT"});
        QTest::newRow("old magic file extension") << QStringList({"old.md"});
        // The .dat here belongs to a folder in the path, not to the file name, so it must not
        // count as a track.
        QTest::newRow("extension-like folder") << QStringList({"x.dat/readme"});
    }
    void dropWithoutTrackOrMagicFileChangesNothing() {
        QFETCH(QStringList, names);
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Earlier names that must survive the drop unchanged.
        window_->FETrackFile->setFileName("/before.dat");
        window_->FEMagicFile->setFileName("/before.md2");
        QStringList full;
        for (const QString& name : names) {
            full << qPath(files_->path()) + '/' + name;
        }
        // Dropped over the check box: the drop itself is still accepted as a copy, but neither
        // picker changes.
        QVERIFY(dropFiles(*window_, *window_->CBBackup, full));
        QCOMPARE(window_->FETrackFile->text(), QStringLiteral("/before.dat"));
        QCOMPARE(window_->FEMagicFile->text(), QStringLiteral("/before.md2"));
    }

    void refusedDroppedNameIsAnError() {
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->FETrackFile->setFileName("/before.dat");
        // A name the picker refuses: its old text must remain and an error is shown.
        QVERIFY(dropFiles(*window_, *window_->FETrackFile->edit(), {"/t/[a].dat"}));
        QCOMPARE(window_->FETrackFile->text(), QStringLiteral("/before.dat"));
        QCOMPARE(services_->messages.size(), 1u);
        // The caption here is the program's name rather than "Error".
        QCOMPARE(services_->messages[0].caption, QStringLiteral("Vantor-2000"));
        QCOMPARE(services_->messages[0].text,
                 "Invalid file name - " + QDir::toNativeSeparators(QStringLiteral("/t/[a].dat")) + '.');
    }

    void f12ClearsBothPickers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("clears");
        // F12 clears the pickers with any combination of modifiers; F11 is the control row that
        // must change nothing.
        QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift+F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Alt+F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("Ctrl+Alt+Shift+F12")
            << int(Qt::Key_F12) << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << true;
        QTest::newRow("F11") << int(Qt::Key_F11) << Qt::KeyboardModifiers() << false;
    }
    void f12ClearsBothPickers() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, clears);
        const auto track = files_->write("t.dat", plainTrack());
        const auto magic = files_->write("m.md2", magicText(1));
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        // Disabled on purpose, so the test can show that clearing does not switch this command
        // back on.
        window_->CreateMagicFilefromKX72000EXE1->setEnabled(false);
        // The key goes to a button rather than to an edit, showing F12 is handled for the whole
        // window.
        window_->BInsert->setFocus();
        // Remembered so the test can check that clearing leaves LastDir alone.
        const std::string lastDir = app::LastDir;

        // Sent to whichever widget really has focus, so the key travels the normal delivery path.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

        QCOMPARE(window_->FETrackFile->text().isEmpty(), clears);
        QCOMPARE(window_->FEMagicFile->text().isEmpty(), clears);
        QCOMPARE(window_->BInsert->isEnabled(), !clears);
        QCOMPARE(window_->BEditKX7info->isEnabled(), !clears);
        QCOMPARE(window_->Savemagicdatafromtrackfile1->isEnabled(), !clears);
        QCOMPARE(app::TrackFileOK, !clears);
        QCOMPARE(app::MagicFileOK, !clears);
        // Clearing does not turn this command back on; it was disabled before the key.
        QVERIFY(!window_->CreateMagicFilefromKX72000EXE1->isEnabled());
        QCOMPARE(app::LastDir, lastDir);
    }

    void insertsAndShowsDone_data() {
        QTest::addColumn<bool>("backup");
        QTest::newRow("without backup") << false;
        QTest::newRow("with backup") << true;
    }
    void insertsAndShowsDone() {
        QFETCH(bool, backup);
        const auto original = plainTrack();
        const auto track = files_->write("t.dat", original);
        const auto magic = files_->write("m.md2", magicText(42));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        // The check box decides whether t.bak is written next to the track.
        window_->CBBackup->setChecked(backup);

        QTest::mouseClick(window_->BInsert, Qt::LeftButton);

        QVERIFY(services_->messages.empty());
        QCOMPARE(window_->StatusBar->currentMessage(), QStringLiteral("Done."));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        const auto inserted = readBytes(track);
        // The track grows by one empty marked block plus two bump entries. For example,
        // magicText(42) holds two entries, so 2 * BumpEntrySize.
        QCOMPARE(inserted.size(), original.size() + vantor::EmptyMarkedBlockSize + 2 * vantor::BumpEntrySize);
        // The backup replaces the extension: t.dat gives t.bak in the same folder.
        QCOMPARE(fs::exists(*files_ / "t.bak"), backup);
        if (backup) {
            QVERIFY(readBytes(*files_ / "t.bak") == original);
        }
        // Menu items hovered later do not clear the text.
        QStatusTipEvent tip(QString{});
        // QMainWindow normally shows a status tip's text, so an empty tip would clear the bar. The
        // window must keep "Done." anyway.
        QCoreApplication::sendEvent(window_.get(), &tip);
        QCOMPARE(window_->StatusBar->currentMessage(), QStringLiteral("Done."));
    }

    // Names outside ASCII and outside any one code page reach the files unchanged, on every
    // system: inserted into, extracted from and edited, all from the window.
    void namesOutsideAsciiReachTheirFiles() {
        // UTF-8 bytes for a folder and file names that lie outside ASCII.
        const std::string folder = "M\xC3\xBCller \xE6\x9D\xB1\xE4\xBA\xAC";
        const std::string trackName = "M\xC3\xBCller Ring \xE6\x9D\xB1\xE4\xBA\xAC.dat";
        fs::create_directory(*files_ / folder);
        const auto track = files_->write(folder + "/" + trackName, plainTrack());
        const auto magic = files_->write(folder + "/Grip \xC3\xA9t\xC3\xA9.md2", magicText(42));
        const auto extracted = *files_ / (folder + "/extrait \xC3\xA9t\xC3\xA9.md2");
        // The fake save dialog answers the extraction with this path.
        services_->saveAnswers.push_back(qPath(extracted));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        QVERIFY(window_->BInsert->isEnabled());

        // Insert, extract and edit all run on the same non-ASCII names.
        QTest::mouseClick(window_->BInsert, Qt::LeftButton);
        window_->Savemagicdatafromtrackfile1->trigger();
        window_->Editmagicdata1->trigger();

        QVERIFY(services_->messages.empty());
        QCOMPARE(window_->StatusBar->currentMessage(), QStringLiteral("Done."));
        // The extracted text equals the inserted source, which proves both operations reached the
        // right files.
        QCOMPARE(textOf(extracted), magicText(42));
        auto* editor = window_->findChild<TFMagicEditor*>();
        QVERIFY(editor != nullptr);
        // The editor title is built from the track's UTF-8 name.
        QCOMPARE(editor->windowTitle(), "Magic data - " + QString::fromUtf8(trackName));
    }

    void insertionReportsProblems_data() {
        QTest::addColumn<bool>("magicExists");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("underWaitCursor");
        QTest::addColumn<QString>("status");
        QTest::newRow("magic data file gone")
            << false << shown(vantor::text::FileNotFound) << false << QString();
        QTest::newRow("not a magic data file")
            << true << shown(vantor::text::NotAMagicFile) << true << QStringLiteral("Done.");
    }
    void insertionReportsProblems() {
        QFETCH(bool, magicExists);
        QFETCH(QString, message);
        QFETCH(bool, underWaitCursor);
        QFETCH(QString, status);
        const auto original = plainTrack();
        const auto track = files_->write("t.dat", original);
        // The file exists but is not magic data. The first row removes it before the click.
        const auto magic = files_->write("m.md2", std::string("[not a magic file]\r\n"));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        // Gone after the name was accepted, so only the insertion itself finds out.
        if (!magicExists) {
            fs::remove(magic);
        }

        QTest::mouseClick(window_->BInsert, Qt::LeftButton);

        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].caption, QStringLiteral("Error"));
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(services_->messages[0].text, message);
        // A missing file is reported without the wait cursor. A bad magic data file is reported
        // while it is still up, and the status still ends as "Done.".
        QCOMPARE(services_->messages[0].underWaitCursor, underWaitCursor);
        // A null status QString compares equal to an empty current message.
        QCOMPARE(window_->StatusBar->currentMessage(), status);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(readBytes(track) == original);
    }

    void ioFailureIsShownAndTheWindowGoesOn() {
        const auto original = plainTrack();
        const auto track = files_->write("t.dat", original);
        const auto magic = files_->write("m.md2", magicText(42));
        openWindow();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->FETrackFile->setFileName(qPath(track));
        window_->FEMagicFile->setFileName(qPath(magic));
        {
            // The track cannot be written only inside this block. Leaving the block releases it,
            // so the second click below can succeed.
            UnwritableFile locked(track);
            QTest::mouseClick(window_->BInsert, Qt::LeftButton);
        }
        // An I/O failure uses the program's name as caption, unlike the "Error" caption of content
        // problems.
        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].caption, QStringLiteral("Vantor-2000"));
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(services_->messages[0].text, shownFailure(vantor::IoError::FileAccessDenied, track));
        // The hourglass is gone before the failure is shown.
        QVERIFY(!services_->messages[0].underWaitCursor);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(window_->StatusBar->currentMessage().isEmpty());
        QVERIFY(readBytes(track) == original);

        // The window stays open after the failure and can insert again.
        QVERIFY(window_->isVisible());
        // The same click now succeeds and changes the track.
        QTest::mouseClick(window_->BInsert, Qt::LeftButton);
        QCOMPARE(window_->StatusBar->currentMessage(), QStringLiteral("Done."));
        QVERIFY(readBytes(track) != original);
    }

    void extractsWithTheDescriptions() {
        // desc1 in the settings fills index 0 of Descriptions, as the expected text built below
        // shows.
        program_->write("vantor2000.ini", std::string("[descriptions]\r\ndesc1=first value\r\n"));
        // The track already carries the marked form of a seed-42 block, so it has custom data to
        // extract.
        const auto track = files_->write("t.dat", trackWithArea(blockWithEntries(2, 42).markedForm()));
        fs::create_directory(files_->path() / "out");
        const auto target = *files_ / "out" / "x.md2";
        // The save dialog answers with a file in a subfolder, so the current directory must change
        // to it.
        services_->saveAnswers.push_back(qPath(target));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));

        window_->Savemagicdatafromtrackfile1->trigger();

        QVERIFY(services_->messages.empty());
        QCOMPARE(services_->saves.size(), 1u);
        QCOMPARE(services_->saves[0].title, QStringLiteral("Save magic data"));
        QCOMPARE(services_->saves[0].filter, QStringLiteral("KX7-2000 magic files (*.md2);;All files (*.*)"));
        QCOMPARE(services_->saves[0].defaultSuffix, QStringLiteral("md2"));
        // The current directory moves to the output folder. canonicalPath makes the two paths
        // comparable where the temporary folder path is a link.
        QCOMPARE(QDir::currentPath(), QDir(qPath(*files_ / "out")).canonicalPath());
        vantor::Descriptions descriptions;
        descriptions[0] = "first value";
        // The expected text is rebuilt from the source: the magic text is compiled, reduced to its
        // bare block and formatted with the settings' descriptions.
        const auto compiled = vantor::compileMagicText(bytesOf(magicText(42)), "m.md2");
        QCOMPARE(textOf(target), vantor::formatMagicFile(vantor::bareBlockOf(*compiled), descriptions));
    }

    void extractionRefusals_data() {
        QTest::addColumn<QString>("trackKind");
        QTest::addColumn<bool>("saveConfirmed");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<QString>("message");
        QTest::newRow("no custom data") << "plain" << true << 0 << shown(vantor::text::NoCustomMagicData);
        QTest::newRow("save cancelled") << "custom" << false << 1 << QString();
        // A track removed after it was named: no dialog and no message.
        QTest::newRow("track file gone") << "gone" << true << 0 << QString();
        // %TRACK is a placeholder replaced by the track's path at check time; the whole text is
        // the read-beyond-end failure for that file.
        QTest::newRow("no end mark")
            << "cut" << true << 1
            << "%TRACK: " + QString::fromStdString(vantor::IoError::textOf(vantor::IoError::ReadBeyondEnd)) +
                   '.';
    }
    void extractionRefusals() {
        QFETCH(QString, trackKind);
        QFETCH(bool, saveConfirmed);
        QFETCH(int, saveDialogs);
        QFETCH(QString, message);
        // Every kind except plain starts with custom data; cut is then shortened below.
        auto contents =
            trackKind == "plain" ? plainTrack() : trackWithArea(blockWithEntries(2, 42).markedForm());
        if (trackKind == "cut") {
            // The marker and the value area, then nothing: the end mark is never found.
            constexpr std::size_t AreaOffset = 132; // where trackWithArea puts the area
            // The file is cut one byte past the marker and value area. The end mark is never
            // reached, so the read fails.
            contents.resize(AreaOffset + vantor::MagicMarker.size() + vantor::ValueAreaSize + 1);
        }
        const auto track = files_->write("t.dat", contents);
        const auto target = *files_ / "x.md2";
        // Without a queued answer the save dialog is cancelled.
        if (saveConfirmed) {
            services_->saveAnswers.push_back(qPath(target));
        }
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        if (trackKind == "gone") {
            fs::remove(track);
        }

        window_->Savemagicdatafromtrackfile1->trigger();

        // The saves count shows whether the save dialog was reached before the refusal.
        QCOMPARE(int(services_->saves.size()), saveDialogs);
        QCOMPARE(services_->messages.size(), message.isEmpty() ? 0u : 1u);
        if (!message.isEmpty()) {
            // replace changes message in place, which is safe because the row's value is not used
            // again.
            QCOMPARE(services_->messages[0].text, message.replace(QStringLiteral("%TRACK"), qPath(track)));
            QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        }
        QVERIFY(!fs::exists(target));
    }

    void extractionOverTheTrackIsRefused_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("link");
        QTest::newRow("the track itself") << "t.dat" << QString();
        QTest::newRow("a link to the track") << "link.md2"
                                             << "symbolic";
        QTest::newRow("a hard link to the track") << "hard.md2"
                                                  << "hard";
    }
    void extractionOverTheTrackIsRefused() {
        QFETCH(QString, output);
        QFETCH(QString, link);
        const auto contents = trackWithArea(blockWithEntries(2, 42).markedForm());
        const auto track = files_->write("t.dat", contents);
        const auto target = *files_ / output.toStdString();
        // The symbolic and hard link rows reach the track under another name; the first row names
        // the track itself.
        if (link == "symbolic") {
            std::error_code refused;
            // The error_code overload reports a refusal instead of throwing, so the test can be
            // skipped.
            fs::create_symlink(track, target, refused);
            if (refused) {
                // Windows keeps symbolic links to a privilege.
                QSKIP("symbolic links cannot be made here");
            }
        } else if (link == "hard") {
            // No skip is offered here: hard links are made without any privilege.
            fs::create_hard_link(track, target);
        }
        services_->saveAnswers.push_back(qPath(target));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));

        window_->Savemagicdatafromtrackfile1->trigger();

        QCOMPARE(services_->messages.size(), 1u);
        // The expected message comes from the same text function, given UTF-8 forms of the output
        // and input paths.
        QCOMPARE(services_->messages[0].text,
                 shown(vantor::text::outputIsAnInput(vantor::platform::utf8FromPath(target),
                                                     vantor::platform::utf8FromPath(track))));
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        // The refusal happens before anything is written, so the track is unchanged.
        QVERIFY(readBytes(track) == contents);
    }

    void settingsRoundTrip() {
        // Skipped where names ignore case, because there LastDir is stored lower-cased and the
        // mixed spelling could not be checked.
        if (vantor::platform::fileNamesIgnoreCase()) {
            QSKIP("folder names are kept lower-cased where names ignore case; this checks the spelling kept "
                  "elsewhere");
        }
        fs::create_directory(files_->path() / "Mixed Case");
        fs::create_directory(files_->path() / "other");
        const auto track = files_->write("other/t.dat", plainTrack());
        const std::string mixed = (files_->path() / "Mixed Case/").string();
        // A comment, a foreign section and descriptions surround the config keys; all must come
        // back word for word.
        program_->write("vantor2000.ini",
                        "; my notes\r\n[config]\r\nkx72000exe=/games/KX7_2000.EXE\r\nlastdir=" + mixed +
                            "\r\n[other]\r\nkey=value\r\n[descriptions]\r\ndesc1=first\r\n");
        openWindow();
        // ProgramDir is the program folder with a trailing separator.
        QCOMPARE(app::ProgramDir, program_->path().string() + '/');
        QCOMPARE(app::GameExePath, std::string("/games/KX7_2000.EXE"));
        QCOMPARE(app::Descriptions[0], std::string("first"));
        QCOMPARE(app::LastDir, mixed);
        // Both pickers' dialogs start in the remembered folder.
        QCOMPARE(window_->FETrackFile->initialDir(), qFileName(mixed));
        QCOMPARE(window_->FEMagicFile->initialDir(), qFileName(mixed));

        window_->show();
        window_->FETrackFile->setFileName(qPath(track));
        // Naming a track in another folder changes LastDir, so Exit must write the settings.
        window_->Exit1->trigger();

        QVERIFY(!window_->isVisible());
        // Only lastdir has changed, now pointing to the track's folder. The comment, the section
        // order and the other keys are kept as they were.
        QCOMPARE(textOf(settingsFile_),
                 "; my notes\r\n[config]\r\nkx72000exe=/games/KX7_2000.EXE\r\nlastdir=" +
                     (files_->path() / "other/").string() +
                     "\r\n[other]\r\nkey=value\r\n[descriptions]\r\ndesc1=first\r\n");
    }

    // Nothing changed in the run: the file is not written, so its own spelling of the keys stays.
    void aRunThatChangesNothingLeavesTheSettingsAlone() {
        if (vantor::platform::fileNamesIgnoreCase()) {
            QSKIP("folder names are kept lower-cased where names ignore case; this checks the spelling kept "
                  "elsewhere");
        }
        // Mixed-case keys and spaces around "=" would not survive a rewrite, so an unchanged file
        // proves none took place.
        const std::string text =
            "[Config]\r\nKX72000EXE = /games/KX7_2000.EXE\r\nLastDir = " + files_->path().string() + "/\r\n";
        program_->write("vantor2000.ini", text);
        openWindow();
        window_->show();
        // Closing without naming any file changes no setting.
        window_->close();
        QVERIFY(!window_->isVisible());
        QCOMPARE(textOf(settingsFile_), text);
    }

    void firstRunStartsInTheProgramFolder() {
        if (vantor::platform::fileNamesIgnoreCase()) {
            QSKIP("folder names are kept lower-cased where names ignore case; this checks the spelling kept "
                  "elsewhere");
        }
        // No settings file exists yet, so both pickers start in the program folder.
        openWindow();
        const QString programDir = qPath(program_->path()) + '/';
        QCOMPARE(window_->FETrackFile->initialDir(), programDir);
        QCOMPARE(window_->FEMagicFile->initialDir(), programDir);
        window_->show();
        window_->close();
        // The first close writes a fresh config: an empty game path, and the program folder as
        // lastdir.
        QCOMPARE(textOf(settingsFile_),
                 "[config]\r\nkx72000exe=\r\nlastdir=" + program_->path().string() + "/\r\n");
    }

    // The descriptions of a settings file that cannot be read would be missing from every magic data
    // file written: the window says so once, naming the file.
    void anUnreadableSettingsFileIsWarnedOfOnce() {
        if (QSysInfo::productType() == QLatin1String("windows")) {
            QSKIP(
                "Windows refuses to open a folder before its kind is known: the text lacks \" (a folder)\"");
        }
        // A folder in place of the settings file cannot be read as one.
        fs::create_directory(settingsFile_);
        openWindow();
        window_->show();
        // Shown twice, but warned only once.
        window_->hide();
        window_->show();
        // A warning, not an error: the window goes on without descriptions.
        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].icon, QMessageBox::Warning);
        QCOMPARE(services_->messages[0].text,
                 qPath(settingsFile_) + ": " +
                     QString::fromStdString(vantor::IoError::textOf(vantor::IoError::FileAccessDenied)) +
                     " (a folder)");
        // Cleared so that only the message checked above counts for this test.
        services_->messages.clear();
        window_->close();
        // The folder is an ordinary directory, so it must be removed here.
        fs::remove(settingsFile_);
    }

    void unwritableSettingsAreReportedAndTheWindowCloses() {
        // A plain file where the settings' folder should be makes the settings path impossible to
        // create.
        files_->write("blocker", std::string("a file where a folder should be"));
        // Set before openWindow, because the window takes the path at construction.
        settingsFile_ = *files_ / "blocker" / "vantor2000.ini";
        openWindow();
        window_->show();
        window_->close();
        QVERIFY(!window_->isVisible());
        QCOMPARE(services_->messages.size(), 1u);
        QCOMPARE(services_->messages[0].caption, QStringLiteral("Vantor-2000"));
        QCOMPARE(services_->messages[0].icon, QMessageBox::Critical);
        // The window still closes after reporting the failure.
        QCOMPARE(services_->messages[0].text, "Unable to write to " + qPath(settingsFile_) + '.');
    }

    void aboutShowsTheAboutBox() {
        openWindow();
        // A local about box, reached through the global FAbout for this test only.
        TFAbout about;
        // FAbout is reset before the local box goes out of scope, so it never points at a
        // destroyed box.
        FAbout = &about;
        QWidget* shownBox = nullptr;
        // A zero-time timer fires inside the modal loop the trigger starts. It records which box
        // is up and presses Return to close it.
        QTimer::singleShot(0, [&shownBox] {
            shownBox = QApplication::activeModalWidget();
            if (shownBox != nullptr) {
                QTest::keyClick(shownBox, Qt::Key_Return);
            }
        });
        // Returns only after the modal box has been closed by the timer.
        window_->About1->trigger();
        FAbout = nullptr;
        QCOMPARE(shownBox, &about);
        QVERIFY(!about.isVisible());
    }

    // The button opens the one info dialog on the track named in the window.
    void editInfoButtonOpensTheInfoDialog() {
        // The info block names Laps as 4, which the dialog must show in its laps field.
        const auto track = files_->write("t.dat", trackWithInfoBlock("#KX7INFO|Name|Alpha|Laps|4|#"));
        openWindow();
        window_->FETrackFile->setFileName(qPath(track));
        // The dialog asks for the track's path through this callback, reading the picker at the
        // time the dialog needs it.
        TFEditKX7info dialog([this] { return toPath(window_->FETrackFile->fileName()); });
        // Reached through the global pointer, reset after the click like FAbout.
        FEditKX7info = &dialog;
        QWidget* shownBox = nullptr;
        // Rejecting from inside the modal loop lets the click return.
        QTimer::singleShot(0, [&shownBox, &dialog] {
            shownBox = QApplication::activeModalWidget();
            dialog.reject();
        });
        QTest::mouseClick(window_->BEditKX7info, Qt::LeftButton);
        FEditKX7info = nullptr;
        QCOMPARE(shownBox, &dialog);
        // The value was read from the track named in the window.
        QCOMPARE(dialog.ELaps->text(), QStringLiteral("4"));
        QVERIFY(services_->messages.empty());
    }

private:
    // Replaces any earlier window. It takes the program folder and the settings path, which may
    // have been changed by then.
    void openWindow() { window_ = std::make_unique<TFVantor>(ProgramPlace{program_->path(), settingsFile_}); }

    // Optional so that init and cleanup can create and remove a folder for each test.
    std::optional<TempFolder> program_;
    std::optional<TempFolder> files_;
    // Recorded messages, save dialogs and the queued open and save answers live here.
    std::unique_ptr<FakeDialogServices> services_;
    std::unique_ptr<TFVantor> window_;
    fs::path settingsFile_;
    // Current directory at the start of each test, restored in cleanup.
    QString savedCurrent_;
};

// Creates the application that the widgets need and runs every slot above in turn.
QTEST_MAIN(VantorMainTest)
#include "vantor_main_test.moc"
