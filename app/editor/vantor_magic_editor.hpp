#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "core/formats/magic_file.hpp"
#include "core/formats/track_file.hpp"
#include "core/messages/messages.hpp"
#include "core/operations/magic_source.hpp"
#include "core/operations/value_change.hpp"

class BumpChart;
class BumpTableModel;
class CheckedItemDelegate;
class DifferenceFilter;
class MagicDocument;
class MagicValuesModel;
class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTableView;

// What the editor takes from the main window.
struct MagicEditorContext {
    vantor::Descriptions descriptions;
    // The game executable, for comparing with its stock data; empty when not set.
    std::string gameExePath;
    // Whether a track is copied to ".bak" before it is saved, asked at each save.
    std::function<vantor::BackupChoice()> backup;
    // Where the editor keeps the positions of its dividers between runs; none when empty.
    std::filesystem::path settingsFile;
};

// "monza.dat", or "KX7_2000.EXE track 5" for stock data.
QString sourceTitle(const vantor::SourceName& name);

// The magic data editor: the 130 values and the bump table of one source, edited with checks as
// they are typed, compared with a second source and saved back to where they came from.
class TFMagicEditor : public QMainWindow {
    Q_OBJECT

public:
    TFMagicEditor(vantor::MagicSource source, MagicEditorContext context, QWidget* parent = nullptr);
    ~TFMagicEditor() override;

    MagicDocument& document() { return *document_; }
    MagicValuesModel& valuesModel() { return *valuesModel_; }
    BumpTableModel& bumpModel() { return *bumpModel_; }

    QLabel* valuesLabel;
    QTableView* valuesView;
    QLabel* bumpLabel;
    QTableView* bumpView;
    QPushButton* addEntryButton;
    QPushButton* removeEntryButton;
    QPushButton* moveUpButton;
    QPushButton* moveDownButton;
    BumpChart* bumpChart;
    QLabel* findingsLabel;
    QListWidget* findingsList;
    // Values beside the bump side; both above the findings; the bump table above its chart.
    QSplitter* sidesSplitter;
    QSplitter* findingsSplitter;
    QSplitter* bumpSplitter;

    QAction* saveAction;
    QAction* saveAsAction;
    QAction* closeAction;
    QAction* undoAction;
    QAction* redoAction;
    QAction* copyFromOtherAction;
    QAction* compareAction;
    QAction* compareStockAction;
    QAction* differencesOnlyAction;
    QAction* stopComparingAction;

    // True when saved; false when the user cancelled or the save failed (and was reported).
    bool save();
    bool saveAsMagicFile();
    void compareWithFile();
    void compareWithStock();
    void stopComparing();
    void copyFromOther();
    void addEntry();
    void removeEntries();
    void moveEntry(int step);
    // Drops the edits and reads the source again.
    void reload();
    // Sizes the window and its panes for a screen of the given size, as at its start.
    void fitToScreen(const QSize& available);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The edits as changes to the values and bump table read from the file.
    struct Edit {
        std::vector<vantor::ValueChange> changes;
        std::optional<std::vector<vantor::BumpEntry>> bumpTable;
    };

    const vantor::Descriptions& shownDescriptions() const;
    void buildViews();
    void buildMenu();
    void showFindings();
    void takePendingEdit();
    void updateTitle();
    void updateCommands();
    void selectFinding(QListWidgetItem* item);
    // The value or bump entry of the opened track that holds the byte at offset.
    void selectTrackOffset(std::uint64_t offset);
    // Value number (1 to 130), else bump entry (from 0); anything else selects nothing.
    void selectValueOrEntry(int number, int entry);
    void selectBumpRow(std::size_t row);
    void selectValue(int number);
    std::optional<std::size_t> currentBumpEntry() const;
    std::vector<std::size_t> selectedBumpEntries() const;
    void showBumpDifferencesOnly();
    void compareWith(const vantor::SourceName& name);
    Edit pendingEdit() const;
    std::vector<std::uint8_t> editedContents() const;
    void readFileContents();
    void fitFindings();
    void offerReload(const QString& refusal);
    void restoreDividers();
    void keepDividers() const;

    vantor::MagicSource source_;
    MagicEditorContext context_;
    // The source file as last read or saved; empty for stock data.
    std::vector<std::uint8_t> fileContents_;
    // The widths that show every column of each table whole.
    int valuesWidth_ = 0;
    int bumpWidth_ = 0;
    // The findings side, and the lines of findings its height was last fitted to.
    QWidget* findingsSide_ = nullptr;
    int fittedFindingLines_ = 0;
    MagicDocument* document_;
    MagicValuesModel* valuesModel_;
    DifferenceFilter* valuesFilter_;
    BumpTableModel* bumpModel_;
    CheckedItemDelegate* valuesDelegate_;
    CheckedItemDelegate* bumpDelegate_;
};
