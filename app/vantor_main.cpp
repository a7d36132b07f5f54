/*
 * Runs the main window. Two file pickers name a track file and a magic data file, and their change
 * handlers set TrackFileOK and MagicFileOK, which enable Insert, Edit KX7info and the menu
 * commands. Construction builds the controls and the menu, fixes the size, watches keys and calls
 * FormCreate, which reads the settings next to the program. The first real show reports any
 * settings read failure and settles the game executable through FKX72000Location, and closing
 * writes the settings back. Each command runs inside runGuarded, and LastDir, GameExePath and
 * Descriptions are shared between the settings, the pickers and the file writers.
 */
#include "app/vantor_main.hpp"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>

#include "app/editor/vantor_magic_editor.hpp"
#include "app/program_arguments.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/box_messages.hpp"
#include "app/services/dialog_services.hpp"
#include "app/services/guarded.hpp"
#include "app/services/text_conversion.hpp"
#include "app/vantor_about.hpp"
#include "app/vantor_kx7_info.hpp"
#include "app/vantor_set_kx72000_location.hpp"
#include "app/widgets/design_layout.hpp"
#include "app/widgets/file_drop_target.hpp"
#include "app/widgets/filename_edit.hpp"
#include "app/widgets/wait_cursor.hpp"
#include "core/formats/game_executable.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_source.hpp"
#include "core/operations/output_check.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/settings/settings_file.hpp"
#include "core/util/ascii_case.hpp"
#include "core/util/integer_text.hpp"

using namespace vantor::app;
namespace text = vantor::text;

namespace {

// Where the file system ignores case, folder names are kept in lower case.
std::string caseFolded(std::string folder) {
    return vantor::platform::fileNamesIgnoreCase() ? vantor::lowerCase(folder) : folder;
}

std::string withTrailingSeparator(std::string folder) {
    // An empty folder becomes just a separator. A folder "games" gains the preferred separator,
    // while one already ending in any of the platform's separators is kept as it is.
    if (folder.empty() ||
        vantor::platform::folderSeparators().find(folder.back()) == std::string_view::npos) {
        folder += char(std::filesystem::path::preferred_separator);
    }
    return folder;
}

// Tests a name picked, typed or dropped: true when it names an existing file, whose folder then
// becomes the last folder used.
bool pickedExistingFile(const QString& name) {
    if (!vantor::fileExists(toPath(name))) {
        return false;
    }
    // LastDir is a namespace-scope variable, so it is set here without any window and later
    // written to the settings.
    LastDir = vantor::folderPart(localFileName(name));
    return true;
}

// The dialog's file name, or empty when no such file exists.
std::string chosenExecutable(const TFKX72000Location& dialog) {
    std::string name = localFileName(dialog.FEKX72000EXE->fileName());
    // A name that does not exist comes back empty, so GameExePath is either empty or names a file
    // that existed when it was chosen.
    if (!vantor::fileExists(vantor::platform::pathFromUtf8(name))) {
        name.clear();
    }
    return name;
}

} // namespace

ProgramPlace ProgramPlace::ofThisProgram() {
    // The settings file path is derived from the folder the executable runs from.
    const auto folder = toPath(QCoreApplication::applicationDirPath());
    return {folder, vantor::settingsFilePath(folder)};
}

TFVantor::TFVantor(const ProgramPlace& place, QWidget* parent)
    : QMainWindow(parent)
    , SDMagic(qText(text::SaveMagicTitle), qText(text::MagicFileFilter), qText(text::MagicFileExtension))
    , DFT(new FileDropTarget(this))
    , place_(place) {
    // watchKeys installs its filter only on the children that exist when it runs, so it must
    // follow buildControls and buildMenu. FormCreate comes last because it switches menu actions
    // on and off.
    buildControls();
    buildMenu();
    fixSizeAndCentre();
    watchKeys();
    FormCreate();
}

void TFVantor::buildControls() {
    setWindowTitle(qText(text::MainWindowCaption));
    // These flags leave out the maximise button, which fits the fixed size set later.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    LTrackFile = new QLabel(qText(text::TrackFileLabel), client);
    FETrackFile = new TFilenameEdit(client);
    FETrackFile->setFilter(qText(text::TrackFileFilter));
    LMagicFile = new QLabel(qText(text::MagicFileLabel), client);
    FEMagicFile = new TFilenameEdit(client);
    FEMagicFile->setFilter(qText(text::MagicFileFilter));
    BInsert = new QPushButton(qText(text::InsertButton), client);
    // Insert stays disabled until a track and a magic data file both exist.
    BInsert->setEnabled(false);
    CBBackup = new QCheckBox(qText(text::BackupCheckBox), client);
    BEditKX7info = new QPushButton(qText(text::EditInfoButton), client);
    BEditKX7info->setEnabled(false);

    DesignLayout design;
    design.add(LTrackFile, {8, 12, 73, 13});
    design.add(FETrackFile, {96, 8, 357, 21}, DesignLayout::Fit::Height);
    design.add(LMagicFile, {8, 44, 78, 13});
    design.add(FEMagicFile, {96, 40, 357, 21}, DesignLayout::Fit::Height);
    design.add(BInsert, {352, 76, 100, 21});
    design.add(CBBackup, {8, 80, 145, 17});
    design.add(BEditKX7info, {244, 76, 100, 21});
    // The client area takes the laid-out design size, and fixSizeAndCentre then fixes the whole
    // window around it.
    client->setFixedSize(design.apply({458, 105}));
    setCentralWidget(client);

    setTabOrder(FETrackFile, FEMagicFile);
    setTabOrder(FEMagicFile, BInsert);
    setTabOrder(BInsert, CBBackup);
    setTabOrder(CBBackup, BEditKX7info);
    FETrackFile->setFocus();

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    setStatusBar(StatusBar);

    connect(FETrackFile, &TFilenameEdit::changed, this, &TFVantor::FETrackFileChange);
    connect(FEMagicFile, &TFilenameEdit::changed, this, &TFVantor::FEMagicFileChange);
    connect(FETrackFile, &TFilenameEdit::afterDialog, this, &TFVantor::FETrackFileAfterDialog);
    connect(FEMagicFile, &TFilenameEdit::afterDialog, this, &TFVantor::FEMagicFileAfterDialog);
    connect(BInsert, &QPushButton::clicked, this, &TFVantor::BInsertClick);
    connect(DFT, &FileDropTarget::dropped, this, &TFVantor::DFTDrop);
    connect(BEditKX7info, &QPushButton::clicked, this, &TFVantor::BEditKX7infoClick);
}

void TFVantor::buildMenu() {
    MainMenu1 = menuBar();
    File1 = MainMenu1->addMenu(qText(text::FileMenu));
    Exit1 = File1->addAction(qText(text::ExitItem));
    Edit1 = MainMenu1->addMenu(qText(text::EditMenu));
    CreateMagicFilefromKX72000EXE1 = Edit1->addAction(qText(text::CreateFromExeItem));
    Savemagicdatafromtrackfile1 = Edit1->addAction(qText(text::ExtractItem));
    N1 = Edit1->addSeparator();
    SetKX72000EXElocation1 = Edit1->addAction(qText(text::SetExeLocationItem));
    N2 = Edit1->addSeparator();
    Editmagicdata1 = Edit1->addAction(qText(text::EditMagicDataItem));
    // A command on the menu bar itself, without a submenu.
    About1 = MainMenu1->addAction(qText(text::AboutItem));

    connect(Exit1, &QAction::triggered, this, &TFVantor::Exit1Click);
    connect(Savemagicdatafromtrackfile1, &QAction::triggered, this,
            &TFVantor::Savemagicdatafromtrackfile1Click);
    connect(About1, &QAction::triggered, this, &TFVantor::About1Click);
    connect(CreateMagicFilefromKX72000EXE1, &QAction::triggered, this,
            &TFVantor::CreateMagicFilefromKX72000EXE1Click);
    connect(SetKX72000EXElocation1, &QAction::triggered, this, &TFVantor::SetKX72000EXElocation1Click);
    connect(Editmagicdata1, &QAction::triggered, this, &TFVantor::Editmagicdata1Click);
}

void TFVantor::fixSizeAndCentre() {
    adjustSize();
    setFixedSize(size());
    // The window is centred in the area its screen has free, so it stays clear of taskbars.
    move(screen()->availableGeometry().center() - rect().center());
}

void TFVantor::watchKeys() {
    installEventFilter(this);
    // findChildren searches recursively by default, so widgets inside the file pickers are watched
    // as well.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void TFVantor::FormCreate() {
    DFT->registerTarget(this);
    TrackFileOK = false;
    MagicFileOK = false;
    // ProgramDir ends in a separator and is case folded where the file system ignores case.
    ProgramDir = caseFolded(withTrailingSeparator(vantor::platform::utf8FromPath(place_.folder)));
    ReadSettings();
    if (LastDir.empty()) {
        LastDir = ProgramDir;
    }
    // The pickers get LastDir with its case as stored; it is folded only afterwards.
    FETrackFile->setInitialDir(qFileName(LastDir));
    FEMagicFile->setInitialDir(qFileName(LastDir));
    LastDir = caseFolded(LastDir);
    Savemagicdatafromtrackfile1->setEnabled(false);
    Editmagicdata1->setEnabled(false);
}

void TFVantor::ReadSettings() {
    SettingsFileName = place_.settingsFile;
    // A file that is there but cannot be read gives empty settings, as a missing one does, and a
    // warning when the window is first shown: the descriptions it holds would be missing from every
    // magic data file written without a word.
    vantor::Settings settings;
    try {
        // readSettingsStrictly throws IoError on a file it cannot read. settings then stays
        // default-constructed, so the assignments below give empty values.
        settings = vantor::readSettingsStrictly(SettingsFileName);
    } catch (const vantor::IoError& error) {
        settingsReadFailure_ = error.what();
    }
    GameExePath = std::move(settings.gameExePath);
    LastDir = std::move(settings.lastDir);
    Descriptions = std::move(settings.descriptions);
}

void TFVantor::WriteSettings() {
    // Only the executable path and the last folder are written; Descriptions are read but never
    // written here.
    vantor::writeSettings(SettingsFileName, GameExePath, LastDir);
}

void TFVantor::FormShow() {
    if (settingsReadFailure_) {
        BoxMessages(this).show(vantor::MessageKind::Warning, *settingsReadFailure_);
        // The failure is reset once reported, so the warning appears at most once.
        settingsReadFailure_.reset();
    }
    // A window built without the location dialog has no executable to settle.
    if (FKX72000Location == nullptr) {
        return;
    }
    runGuarded(this, [this] {
        TFKX72000Location& dialog = *FKX72000Location;
        if (GameExePath.empty()) {
            // However the dialog was closed, a name of an existing file is taken.
            dialog.exec();
            GameExePath = chosenExecutable(dialog);
        } else {
            dialog.FEKX72000EXE->setInitialDir(qFileName(vantor::folderPart(GameExePath)));
            // The size check runs here rather than from the change event, so that its failure
            // ends this start-up step: the warning and the menu item are then left alone.
            {
                const QSignalBlocker quiet(dialog.FEKX72000EXE);
                dialog.FEKX72000EXE->setFileName(qFileName(GameExePath));
            }
            // The size check reports through the location dialog, so its messages appear over that
            // dialog.
            BoxMessages messages(&dialog);
            vantor::CheckExeSize(toPath(dialog.FEKX72000EXE->fileName()), messages);
        }
        // The warning appears only when no executable was settled, whichever branch ran.
        if (GameExePath.empty()) {
            BoxMessages(this).show(vantor::MessageKind::Warning, text::ExeLocationNotSet);
        }
        // The stock command is updated every time, including when GameExePath stayed empty.
        updateStockCommand();
    });
}

void TFVantor::SetKX72000EXElocation1Click() {
    if (FKX72000Location == nullptr) {
        return;
    }
    runGuarded(this, [this] {
        // Only an accepted dialog replaces the path. Cancelling keeps the earlier one, and the
        // command state is refreshed either way.
        if (FKX72000Location->exec() == QDialog::Accepted) {
            GameExePath = chosenExecutable(*FKX72000Location);
        }
        updateStockCommand();
    });
}

void TFVantor::updateStockCommand() {
    // The stock command is enabled only while the configured executable exists on disk.
    CreateMagicFilefromKX72000EXE1->setEnabled(
        vantor::fileExists(vantor::platform::pathFromUtf8(GameExePath)));
}

void TFVantor::CreateMagicFilefromKX72000EXE1Click() {
    runGuarded(this, [this] {
        // Cancel does nothing: taking it for track 1 would overwrite that file unasked.
        const auto reply = DialogServices::current().inputText(this, qText(text::StockTrackCaption),
                                                               qText(text::StockTrackPrompt),
                                                               qText(text::StockTrackDefault));
        if (!reply) {
            return;
        }
        // A reply that is not a number, or not a stock track number, ends the command without a
        // message.
        const auto track = vantor::parseInteger(localFileName(*reply));
        if (!track || !vantor::isStockTrack(*track)) {
            return;
        }
        const auto exe = vantor::platform::pathFromUtf8(GameExePath);
        const vantor::MagicBlock block = vantor::ReadStockBlock(exe, *track);
        const std::filesystem::path output = vantor::stockFileName(*track);
        BoxMessages messages(this);
        // The output may be neither the executable nor the settings file; outputIsInput reports
        // the clash through messages.
        if (vantor::outputIsInput(output, exe, messages) ||
            vantor::outputIsInput(output, SettingsFileName, messages)) {
            return;
        }
        // The warning about descriptions comes before the write, which uses the same Descriptions.
        vantor::warnOfDescriptionsLosingBytes(Descriptions, messages);
        vantor::WriteMagicFile(block, Descriptions, output);
    });
}

void TFVantor::FormClose() {
    // A settings file that cannot be written is reported, and the window closes all the same.
    runGuarded(this, [this] { WriteSettings(); });
}

void TFVantor::Exit1Click() {
    close();
}

void TFVantor::About1Click() {
    // DialogInstance is tested against nullptr before use; without an About box the command does
    // nothing.
    if (FAbout != nullptr) {
        FAbout->exec();
    }
}

// The dialog saves by itself; how it ended says nothing here.
void TFVantor::BEditKX7infoClick() {
    if (FEditKX7info != nullptr) {
        FEditKX7info->exec();
    }
}

// The track when it holds custom data, else the magic data file when one is named.
void TFVantor::Editmagicdata1Click() {
    runGuarded(this, [this] {
        const auto track = toPath(FETrackFile->fileName());
        const auto magic = toPath(FEMagicFile->fileName());
        // The track wins when it exists and holds custom data, so a magic data file named
        // alongside it is then ignored.
        if (vantor::fileExists(track) && vantor::holdsCustomMagicData(track)) {
            openMagicEditor(track);
        } else if (vantor::fileExists(magic)) {
            openMagicEditor(magic);
        } else {
            BoxMessages(this).show(vantor::MessageKind::Error, text::NoCustomMagicData);
        }
    });
}

void TFVantor::openMagicEditor(const std::filesystem::path& file) {
    runGuarded(this, [this, &file] {
        // The file's name alone decides its kind: a magic data file name is read as one, and
        // anything else as a track.
        const vantor::SourceName name{vantor::isMagicFileName(file) ? vantor::SourceKind::MagicFile
                                                                    : vantor::SourceKind::TrackFile,
                                      file, 0, vantor::platform::utf8FromPath(file)};
        if (name.kind == vantor::SourceKind::TrackFile) {
            // Told as the insertion tells it, rather than as whatever read of it fails first.
            const vantor::SplicePlan plan = vantor::planSplice(vantor::readFile(file), 0);
            if (!plan) {
                BoxMessages(this).show(
                    vantor::MessageKind::Error,
                    text::invalidTrackFile(vantor::platform::utf8FromPath(file), plan.refusal()));
                return;
            }
        }
        vantor::Refusable<vantor::MagicSource> load = vantor::loadSource(name);
        if (!load) {
            BoxMessages(this).show(vantor::MessageKind::Error, load.refusal());
            return;
        }
        // The backup choice is a function, so the editor reads the check box each time it asks
        // rather than once when it opens.
        MagicEditorContext context{Descriptions, GameExePath,
                                   [this] {
                                       return CBBackup->isChecked() ? vantor::BackupChoice::CopyToBak
                                                                    : vantor::BackupChoice::None;
                                   },
                                   SettingsFileName};
        // The editor is a child of this window and shown without a modal loop, so several can be
        // open at once.
        auto* editor = new TFMagicEditor(std::move(*load), std::move(context), this);
        editor->show();
    });
}

void TFVantor::openAtStart(const std::vector<std::string>& arguments) {
    // When a start argument must be ignored, the user is told its name and nothing is opened.
    if (const auto ignored = vantor::app::fileNotToEditAtStart(arguments)) {
        DialogServices::current().showMessage(this, qText(text::InformationCaption), QMessageBox::Information,
                                              qText(text::NothingToEditAtStart).arg(qFileName(*ignored)));
        return;
    }
    const auto file = vantor::app::fileToEditAtStart(arguments);
    if (!file) {
        return;
    }
    const auto path = vantor::platform::pathFromUtf8(*file);
    // Named in its picker, so that "Insert data" and "Edit KX7info" act on it as well.
    (vantor::isMagicFileName(path) ? FEMagicFile : FETrackFile)->setFileName(qFileName(*file));
    openMagicEditor(path);
}

void TFVantor::updateInsertCommand() {
    // Insert needs both files, while editing magic data needs either one.
    BInsert->setEnabled(TrackFileOK && MagicFileOK);
}

void TFVantor::updateEditMagicCommand() {
    Editmagicdata1->setEnabled(TrackFileOK || MagicFileOK);
}

void TFVantor::FETrackFileChange() {
    runGuarded(this, [this] {
        // Only a change of the track picker also enables Edit KX7info and extracting magic data.
        TrackFileOK = pickedExistingFile(FETrackFile->fileName());
        updateInsertCommand();
        updateEditMagicCommand();
        BEditKX7info->setEnabled(TrackFileOK);
        Savemagicdatafromtrackfile1->setEnabled(TrackFileOK);
    });
}

void TFVantor::FEMagicFileChange() {
    runGuarded(this, [this] {
        MagicFileOK = pickedExistingFile(FEMagicFile->fileName());
        updateInsertCommand();
        updateEditMagicCommand();
    });
}

void TFVantor::FETrackFileAfterDialog(QString& name, bool& /*action*/) {
    runGuarded(this, [this, &name] {
        // The name is the one the picker's dialog returned, checked the same way as a typed name.
        TrackFileOK = pickedExistingFile(name);
        updateInsertCommand();
        updateEditMagicCommand();
    });
}

void TFVantor::FEMagicFileAfterDialog(QString& name, bool& /*action*/) {
    runGuarded(this, [this, &name] {
        MagicFileOK = pickedExistingFile(name);
        updateInsertCommand();
        updateEditMagicCommand();
    });
}

void TFVantor::BInsertClick() {
    runGuarded(this, [this] {
        const auto track = toPath(FETrackFile->fileName());
        const auto magic = toPath(FEMagicFile->fileName());
        BoxMessages messages(this);
        // "File not found!" is shown under the normal cursor.
        std::optional<WaitCursor> wait;
        if (vantor::fileExists(magic) && vantor::fileExists(track)) {
            wait.emplace();
        }
        const auto backup =
            CBBackup->isChecked() ? vantor::BackupChoice::CopyToBak : vantor::BackupChoice::None;
        // A failed backup is a failed insertion: "Done." would tell the user a copy exists.
        const vantor::InsertResult result = vantor::InsertMagicFile(magic, track, backup, messages);
        // The other outcomes show "Done." in the status bar. FileNotFound and BackupFailed leave
        // it unchanged.
        if (result != vantor::InsertResult::FileNotFound && result != vantor::InsertResult::BackupFailed) {
            StatusBar->showMessage(qText(text::Done));
        }
    });
}

void TFVantor::Savemagicdatafromtrackfile1Click() {
    runGuarded(this, [this] {
        const auto track = toPath(FETrackFile->fileName());
        if (!vantor::fileExists(track)) {
            return;
        }
        if (!vantor::holdsCustomMagicData(track)) {
            BoxMessages(this).show(vantor::MessageKind::Error, text::NoCustomMagicData);
            return;
        }
        // An empty result means no file name was chosen, and the command stops there.
        const auto target = SDMagic.execute(this);
        if (!target) {
            return;
        }
        BoxMessages messages(this);
        // A target that is the track itself or the settings file is refused before anything is
        // written.
        if (vantor::outputIsInput(toPath(*target), track, messages) ||
            vantor::outputIsInput(toPath(*target), SettingsFileName, messages)) {
            return;
        }
        vantor::warnOfDescriptionsLosingBytes(Descriptions, messages);
        vantor::WriteMagicFile(vantor::readCustomMagicBlock(track), Descriptions, toPath(*target));
    });
}

void TFVantor::DFTDrop(const QStringList& fileNames) {
    runGuarded(this, [this, &fileNames] {
        bool trackTaken = false;
        bool magicTaken = false;
        for (const QString& name : fileNames) {
            // Extensions are compared in upper case, and only the first of each kind is taken.
            // Dropping a.dat, b.DAT and c.md2 fills the pickers with a.dat and c.md2.
            const std::string extension = vantor::upperExtension(localFileName(name));
            if (!trackTaken && extension == ".DAT") {
                FETrackFile->setFileName(name);
                trackTaken = true;
            }
            if (!magicTaken && extension == ".MD2") {
                FEMagicFile->setFileName(name);
                magicTaken = true;
            }
        }
    });
}

void TFVantor::FormKeyDown(int key, Qt::KeyboardModifiers /*modifiers*/) {
    runGuarded(this, [this, key] {
        // F12 clears both pickers whatever modifiers are held.
        if (key == Qt::Key_F12) {
            FETrackFile->clear();
            FEMagicFile->clear();
        }
    });
}

bool TFVantor::event(QEvent* event) {
    // The status bar holds one text, set by the program alone: menu items hovered must not
    // replace it with their (empty) status tips.
    if (event->type() == QEvent::StatusTip) {
        // Returning true marks the StatusTip event as handled, so QMainWindow never shows the tip.
        return true;
    }
    return QMainWindow::event(event);
}

bool TFVantor::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key press before the control with the focus; a key the control passes
    // on to its parents is seen only once.
    if (event->type() == QEvent::KeyPress) {
        QWidget* focus = QApplication::focusWidget();
        // A key is counted only where it first arrives. With the focus in a picker, the press
        // counts on the picker, and a copy passed on to the client or the window is skipped
        // because the focus lies inside it. The window itself counts only when no widget, or a
        // widget outside it, has the focus.
        const bool firstReceiver =
            watched == focus || (watched == this && (focus == nullptr || !isAncestorOf(focus)));
        if (firstReceiver) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            FormKeyDown(key.key(), key.modifiers());
        }
    }
    // The filter only watches: every event still goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}

void TFVantor::showEvent(QShowEvent* event) {
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous()) {
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TFVantor::closeEvent(QCloseEvent* event) {
    // The settings are written before the close is accepted, and the close itself is never
    // refused.
    FormClose();
    event->accept();
}
