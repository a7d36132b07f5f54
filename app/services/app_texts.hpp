/*
 * Holds the desktop program's fixed texts as string_view constants, plus two functions that build
 * a text around a value. An ampersand marks the mnemonic letter Qt underlines in a menu, button or
 * label. "%1" leaves the place where a value goes. The filter texts are description|pattern pairs
 * in the form qtFileFilter reads.
 */
#pragma once

#include <string>
#include <string_view>

// The texts only the desktop program shows, defined once; those both programs show are in
// core/messages/texts.hpp.
namespace vantor::text {

// The desktop program's windows.
inline constexpr std::string_view MainWindowCaption = "Vantor - 2000";
// The labels end in " : " with a trailing space, so whatever follows them needs no separator of
// its own.
inline constexpr std::string_view TrackFileLabel = "KX7 track file : ";
inline constexpr std::string_view MagicFileLabel = "Magic data file : ";
inline constexpr std::string_view InsertButton = "Insert data";
inline constexpr std::string_view BackupCheckBox = "Backup original trackfile?";
inline constexpr std::string_view EditInfoButton = "Edit KX7info";
// The main window's menu texts carry no ampersands, unlike the editor's, so these menus get no
// mnemonic letters.
inline constexpr std::string_view FileMenu = "File";
inline constexpr std::string_view ExitItem = "Exit";
inline constexpr std::string_view EditMenu = "Edit";
inline constexpr std::string_view CreateFromExeItem = "Create magic file from KX7_2000.EXE";
inline constexpr std::string_view ExtractItem = "Get magic data from track file";
inline constexpr std::string_view SetExeLocationItem = "Set KX7_2000.EXE location";
inline constexpr std::string_view EditMagicDataItem = "Edit magic data...";

// The magic data editor.
inline constexpr std::string_view MagicEditorTitle = "Magic data - ";
inline constexpr std::string_view MagicEditorCaption = "Magic data";
inline constexpr std::string_view LineFinding = "line %1: ";
inline constexpr std::string_view CompareWithCaption = "Compare with";
// "%1" takes the name of what would be saved.
inline constexpr std::string_view UnsavedChangesText = "Save the changes to %1?";
// "&File" shows as File with F as its mnemonic; the editor keeps texts apart from FileMenu and
// EditMenu, which carry none.
inline constexpr std::string_view EditorFileMenu = "&File";
inline constexpr std::string_view SaveItem = "&Save";
inline constexpr std::string_view SaveAsMagicFileItem = "Save &as magic data file...";
inline constexpr std::string_view CloseItem = "&Close";
inline constexpr std::string_view EditorEditMenu = "&Edit";
inline constexpr std::string_view UndoItem = "&Undo";
inline constexpr std::string_view RedoItem = "&Redo";
inline constexpr std::string_view CopyFromOtherItem = "&Copy value from the other";
inline constexpr std::string_view CompareMenu = "C&ompare";
inline constexpr std::string_view CompareWithItem = "Compare &with...";
inline constexpr std::string_view CompareWithStockItem = "Compare with &stock data...";
inline constexpr std::string_view CompareWithStockCaption = "Compare with stock data";
// Through qtFileFilter the semicolons turn into spaces, so the first pair becomes its description
// followed by "(*.dat *.md2 *.md)"; "All files (*.*)" already ends with its pattern and is kept as
// it is, and the two are joined by ";;".
inline constexpr std::string_view CompareFileFilter =
    "KX7-2000 track and magic files|*.dat;*.md2;*.md|All files (*.*)|*.*";
inline constexpr std::string_view DifferencesOnlyItem = "Show &differences only";
inline constexpr std::string_view StopComparingItem = "S&top comparing";
inline constexpr std::string_view ValuesLabel = "&Values";
inline constexpr std::string_view BumpTableLabel = "&Bump table";
inline constexpr std::string_view AddEntryButton = "&Add entry";
inline constexpr std::string_view RemoveEntryButton = "&Remove entry";
inline constexpr std::string_view MoveUpButton = "Move &up";
inline constexpr std::string_view MoveDownButton = "Move do&wn";
inline constexpr std::string_view FindingsLabel = "F&indings of the check";
inline constexpr std::string_view NoFindings = "Nothing found.";
inline constexpr std::string_view NumberHeader = "No.";
inline constexpr std::string_view DescriptionHeader = "Description";
inline constexpr std::string_view ValueHeader = "Value";
inline constexpr std::string_view EncodingHeader = "Encoding and range";
inline constexpr std::string_view BumpFirstHeader = "First";
inline constexpr std::string_view BumpSecondHeader = "Second";
// "%1" takes the track number, so track 5 gives the executable's name followed by "track 5" as the
// name of the stock source.
inline constexpr std::string_view StockSourceName = "KX7_2000.EXE track %1";
// The names of the undo steps; "%1" takes the number of the value or bump entry changed.
inline constexpr std::string_view ChangeValueStep = "Change value %1";
inline constexpr std::string_view ChangeEntryStep = "Change bump entry %1";
inline constexpr std::string_view AddEntryStep = "Add bump entry";
inline constexpr std::string_view RemoveEntryStep = "Remove bump entry";
inline constexpr std::string_view MoveEntryStep = "Move bump entry";
inline constexpr std::string_view CopyFromOtherStep = "Copy from the other";
inline constexpr std::string_view Saved = "Saved.";
inline constexpr std::string_view NotAWholeNumber =
    "\"%1\" is not a whole number (decimal, or hexadecimal after $ or 0x).";
inline constexpr std::string_view BumpNumberRange =
    "A bump table number runs from 0 to 65534: 65535 would end the table.";
inline constexpr std::string_view ReplaceFileQuestion = "%1 already exists.\nDo you want to replace it?";
// "%1" takes the message shown before the question, kept apart from it by a blank line.
inline constexpr std::string_view ReloadQuestion =
    "%1\n\nReload the file and drop your edits, or keep the edits (\"Save as magic data file...\" still "
    "saves them)?";
inline constexpr std::string_view ReloadButton = "&Reload";
inline constexpr std::string_view KeepEditsButton = "&Keep the edits";
// "%1" takes the argument as given, the one fileNotToEditAtStart returns.
inline constexpr std::string_view NothingToEditAtStart =
    "%1 is neither a track file (.dat) nor a magic data file (.md2, .md), so no editor was opened.";
inline constexpr std::string_view AboutItem = "About";
inline constexpr std::string_view TrackFileFilter = "KX7-2000 track files|*.dat|All files (*.*)|*.*";
// Lists only .md2, while CompareFileFilter and the start-up checks also take .md.
inline constexpr std::string_view MagicFileFilter = "KX7-2000 magic files|*.md2|All files (*.*)|*.*";
// Written without a leading dot, the form a default suffix takes in Qt's file dialog, which is
// where FileSaveDialog passes its default extension.
inline constexpr std::string_view MagicFileExtension = "md2";
inline constexpr std::string_view SaveMagicTitle = "Save magic data";
inline constexpr std::string_view BrowseTitle = "Browse";
inline constexpr std::string_view Done = "Done.";

inline constexpr std::string_view AboutCaption = "About";
inline constexpr std::string_view ProgramVersion = "Vantor - 2000 version 1.00";
inline constexpr std::string_view AuthorAndDate = "The Vantor-2000 developers, 2000";
inline constexpr std::string_view Credits =
    "Thanks to : \n\nAda Lindqvist\nBruno Okafor\nCarla Mendes\nDmitri Volkov";
inline constexpr std::string_view OkButton = "OK";

inline constexpr std::string_view EditInfoCaption = "Edit KX7info";
inline constexpr std::string_view InfoNameLabel = "Name";
inline constexpr std::string_view InfoCountryLabel = "Country";
inline constexpr std::string_view InfoAuthorLabel = "Author";
inline constexpr std::string_view InfoLapsLabel = "Laps";
inline constexpr std::string_view InfoSplit1Label = "Split 1";
inline constexpr std::string_view InfoSplit2Label = "Split 2";
inline constexpr std::string_view SaveToTrackButton = "Save to track";
inline constexpr std::string_view CancelButton = "Cancel";
// "%1" takes the entry that the track cannot hold.
inline constexpr std::string_view NotInTrackText =
    "\"%1\" cannot be stored in the track: its texts hold only the characters of Windows-1252.";
inline constexpr std::string_view ExeLocationCaption = "Set KX7-2000 Location";
inline constexpr std::string_view ExeLocationLabel = "KX7_2000.EXE Location : ";
inline constexpr std::string_view ExeFileFilter = "KX7_2000.EXE|KX7_2000.EXE|All files (*.*)|*.*";
// Its two carriage-return and line-feed pairs leave one blank line between the two sentences.
inline constexpr std::string_view ExeLocationNotSet =
    "KX7_2000.EXE location not set!\r\n\r\nPlease use the menu option to set the KX7_2000.EXE location.";
inline constexpr std::string_view StockTrackCaption = "Create Magic file from KX7_2000.EXE";
inline constexpr std::string_view StockTrackPrompt = "Track number (1-17) : ";
// The default lies within the 1 to 17 that the prompt names.
inline constexpr std::string_view StockTrackDefault = "1";

// The window needs a desktop session; a run without one can still insert from the command line.
inline constexpr std::string_view NoDisplay =
    "vantor2000: no display: the window needs a desktop session (DISPLAY or WAYLAND_DISPLAY).\n"
    "Without one, insert from the command line: vantor2000 TRACK.dat MAGIC.md2";

// The display named by an environment variable could not be opened (no server there, or no
// permission).
std::string displayUnreachable(std::string_view variable, std::string_view display);

// "Invalid file name - %s": a file-name edit refuses the name.
std::string invalidFileName(std::string_view name);

} // namespace vantor::text
