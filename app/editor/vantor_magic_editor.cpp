/*
 * Builds the magic editor window: a values table and a bump table with its chart side by side, and
 * a list of check findings below. All of these are views of one MagicDocument, whose undo stack
 * records every edit. The window keeps the source it was opened on (source_, whose block is the
 * base as last read or saved) and that file's raw bytes (fileContents_). pendingEdit compares the
 * document with the base block, editedContents turns that difference into the bytes a save would
 * produce, and showFindings checks those bytes after every undo stack step. A save passes the base
 * block to the core as its condition, so a file changed outside the editor comes back Outdated and
 * leads to an offer to reload. A second source may be loaded for comparison; it shows as extra
 * columns, row shading and a chart overlay.
 */
#include "app/editor/vantor_magic_editor.hpp"

#include <algorithm>
#include <set>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/editor/bump_chart.hpp"
#include "app/editor/bump_table_model.hpp"
#include "app/editor/checked_item_delegate.hpp"
#include "app/editor/difference_filter.hpp"
#include "app/editor/magic_document.hpp"
#include "app/editor/magic_values_model.hpp"
#include "app/services/app_texts.hpp"
#include "app/services/box_messages.hpp"
#include "app/services/dialog_services.hpp"
#include "app/services/file_dialog.hpp"
#include "app/services/guarded.hpp"
#include "app/services/text_conversion.hpp"
#include "app/widgets/wait_cursor.hpp"
#include "core/checks/file_check.hpp"
#include "core/formats/game_executable.hpp"
#include "core/formats/magic_file.hpp"
#include "core/formats/track_layout.hpp"
#include "core/messages/texts.hpp"
#include "core/operations/magic_comparison.hpp"
#include "core/operations/magic_file_edit.hpp"
#include "core/operations/track_block_edit.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/file_system.hpp"
#include "core/platform/io_error.hpp"
#include "core/platform/platform.hpp"
#include "core/settings/ini_file.hpp"
#include "core/util/integer_text.hpp"
#include "core/util/little_endian.hpp"

namespace text = vantor::text;
using vantor::BumpEntry;

namespace {

// A track finding's offset, beside the line of a magic data file's in Qt::UserRole.
constexpr int OffsetRole = Qt::UserRole + 1;

// The rows selected in a view, in the model below any filter, ascending.
std::vector<int> selectedSourceRows(const QTableView& view) {
    std::vector<int> rows;
    const auto* filter = qobject_cast<const QAbstractProxyModel*>(view.model());
    // Each selected row is mapped through the proxy, if there is one, so the numbers name rows of
    // the document's model rather than visible positions.
    for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
        rows.push_back(filter != nullptr ? filter->mapToSource(index).row() : index.row());
    }
    // With nothing selected, the current cell's row stands in, so a command still acts on the row
    // the cursor is on.
    if (rows.empty() && view.currentIndex().isValid()) {
        const QModelIndex current = view.currentIndex();
        rows.push_back(filter != nullptr ? filter->mapToSource(current).row() : current.row());
    }
    // The proxy's order need not match the model's, so the rows are sorted for callers that expect
    // them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Sizes the columns once to show their contents whole, rather than measuring every row at each
// change, and returns the width the table needs with its frame and scroll bar. Number columns
// leave room for the widest number they may be given; a column of the compared source, empty until
// a comparison starts, for its own side's numbers under the longest name a source can have.
int fitColumns(QTableView& view, std::initializer_list<int> numberColumns, const QString& widestNumber,
               std::initializer_list<std::pair<int, int>> comparedColumns) {
    const QAbstractItemModel& model = *view.model();
    const QFontMetrics metrics = view.fontMetrics();
    // The cell's side margins come from the style's focus frame margin plus one pixel on each
    // side, plus one more pixel. For example, a frame margin of 2 gives 2 * (2 + 1) + 1 = 7.
    const int cellMargin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
    const auto textWidth = [&](const QString& text) { return metrics.horizontalAdvance(text) + cellMargin; };
    std::vector<int> widths(std::size_t(model.columnCount()));
    for (int column = 0; column < model.columnCount(); ++column) {
        // Each column starts at the header's own width, so a short column still shows its whole
        // title.
        int widest = view.horizontalHeader()->sectionSizeHint(column);
        // Every cell of every column is measured once, here, through its display text.
        for (int row = 0; row < model.rowCount(); ++row) {
            widest = std::max(widest, textWidth(model.index(row, column).data().toString()));
        }
        widths[std::size_t(column)] = widest;
    }
    // Number columns are widened to the widest number passed in. For the values that is INT32_MIN,
    // so any 32-bit value fits later without resizing.
    for (const int column : numberColumns) {
        widths[std::size_t(column)] = std::max(widths[std::size_t(column)], textWidth(widestNumber));
    }
    // The width of the stock source name with ExeTrackCount filled in.
    const int longestName = textWidth(qText(text::StockSourceName).arg(vantor::ExeTrackCount));
    for (const auto& [compared, own] : comparedColumns) {
        // A compared column takes the wider of its own side's column and that name, because its
        // header shows the compared source's name.
        widths[std::size_t(compared)] = std::max(widths[std::size_t(own)], longestName);
    }
    // The total starts with both frame edges and a vertical scroll bar's width, whether or not the
    // bar is shown.
    int width = 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    if (!view.verticalHeader()->isHidden()) {
        // Room for a row number somewhat beyond the row count, plus a second margin.
        width += textWidth(QString::number(model.rowCount() + 10)) + cellMargin;
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        // Sections are sized only here; later edits do not measure the columns again.
        view.horizontalHeader()->resizeSection(column, widths[std::size_t(column)]);
        width += widths[std::size_t(column)];
    }
    return width;
}

void setUpTable(QTableView* view) {
    // Rows as tall as the text needs, so that a screen holds as many of them as it can.
    const int rowHeight = view->fontMetrics().height() + 4;
    view->verticalHeader()->setMinimumSectionSize(rowHeight);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Whole rows are selected, which selectedSourceRows relies on when it reads selectedRows.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing in a cell starts editing it, and Tab leaves the table instead of moving from cell to
    // cell.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
}

// The most lines the findings take before they scroll.
constexpr int MostFindingLinesShown = 6;

// The settings section and keys under which the splitter sizes are stored, as comma-separated
// pixel counts such as "700,300".
constexpr std::string_view DividersSection = "editor";
constexpr std::string_view SidesKey = "values_and_bump_table";
constexpr std::string_view BumpKey = "bump_table_and_chart";

// Keeps the save's messages back, so that the one telling that the file changed meanwhile can be
// asked as a question instead.
class HeldMessages : public vantor::Messages {
public:
    // Nothing is shown while the save runs; each message is kept in order together with its kind.
    void show(vantor::MessageKind kind, std::string_view text) override {
        held_.push_back({kind, std::string(text)});
    }

    void showNow(vantor::Messages& messages) const {
        for (const auto& [kind, text] : held_) {
            messages.show(kind, text);
        }
    }
    // The last message held, or an empty string when there is none. save passes it to offerReload
    // as the reason.
    std::string last() const { return held_.empty() ? std::string() : held_.back().second; }

private:
    std::vector<std::pair<vantor::MessageKind, std::string>> held_;
};

// Joins the splitter's sizes with commas, in the form setSizesFromText reads.
QString sizesText(const QSplitter& splitter) {
    QStringList sizes;
    for (const int size : splitter.sizes()) {
        sizes << QString::number(size);
    }
    return sizes.join(QLatin1Char(','));
}

// Stored sizes are applied only when every part is a positive integer and the count matches the
// splitter's widgets; otherwise the sizes already set stay. For two widgets, "700,0" and "700" are
// both ignored.
void setSizesFromText(QSplitter& splitter, const std::string& text) {
    QList<int> sizes;
    for (const QString& size : QString::fromStdString(text).split(QLatin1Char(','))) {
        bool number = false;
        const int value = size.trimmed().toInt(&number);
        if (!number || value <= 0) {
            return;
        }
        sizes << value;
    }
    if (sizes.size() == splitter.count()) {
        splitter.setSizes(sizes);
    }
}

} // namespace

// Stock data is named by its track number through the StockSourceName text, and a file by its file
// name alone.
QString sourceTitle(const vantor::SourceName& name) {
    if (name.kind == vantor::SourceKind::StockData) {
        return qText(text::StockSourceName).arg(name.track);
    }
    return qPath(name.file.filename());
}

TFMagicEditor::TFMagicEditor(vantor::MagicSource source, MagicEditorContext context, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , source_(std::move(source))
    , context_(std::move(context))
    , document_(new MagicDocument(source_.block, this))
    , valuesModel_(new MagicValuesModel(*document_, shownDescriptions(), this))
    , valuesFilter_(new DifferenceFilter(this))
    , bumpModel_(new BumpTableModel(*document_, this))
    , valuesDelegate_(new CheckedItemDelegate(this))
    , bumpDelegate_(new CheckedItemDelegate(this)) {
    // The window deletes itself once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Edits in the main window while the editor is open would go unseen by it.
    setWindowModality(Qt::ApplicationModal);
    // The values view sees the model through the difference filter, so its rows are mapped back
    // wherever the document is addressed.
    valuesFilter_->setSourceModel(valuesModel_);
    buildViews();
    buildMenu();
    statusBar()->setSizeGripEnabled(true);

    QUndoStack& stack = document_->undoStack();
    // The title's star follows whether the stack is at its clean index.
    connect(&stack, &QUndoStack::cleanChanged, this, &TFMagicEditor::updateTitle);
    // The check takes milliseconds: its findings follow every edit, undo and redo.
    connect(&stack, &QUndoStack::indexChanged, this, &TFMagicEditor::showFindings);
    // When an undo or redo step is applied, the value or bump row it touched is selected so the
    // change is in sight.
    connect(document_, &MagicDocument::valueStepShown, this, &TFMagicEditor::selectValue);
    connect(document_, &MagicDocument::bumpStepShown, this, &TFMagicEditor::selectBumpRow);
    // Rows of the bump table that stop or start differing are hidden or shown as they change.
    const auto showBumpRows = [this] { showBumpDifferencesOnly(); };
    connect(bumpModel_, &QAbstractItemModel::rowsInserted, this, showBumpRows);
    connect(bumpModel_, &QAbstractItemModel::rowsRemoved, this, showBumpRows);
    connect(bumpModel_, &QAbstractItemModel::rowsMoved, this, showBumpRows);
    connect(bumpModel_, &QAbstractItemModel::dataChanged, this, showBumpRows);
    connect(bumpModel_, &QAbstractItemModel::modelReset, this, showBumpRows);
    connect(document_, &MagicDocument::bumpTableChanged, this,
            [this] { bumpChart->setEntries(document_->bumpTable()); });
    connect(document_, &MagicDocument::comparisonChanged, this, [this] {
        // The chart overlays the compared table, or drops the overlay when comparing stops.
        bumpChart->setOtherEntries(document_->other() ? std::optional(document_->otherBumpTable())
                                                      : std::nullopt);
        updateCommands();
        // The compared column comes in behind the value: the table starts again from its left.
        valuesView->horizontalScrollBar()->setValue(0);
    });
    // A view takes its own delegate: a shared one would hand each view the other's editors.
    for (CheckedItemDelegate* delegate : {valuesDelegate_, bumpDelegate_}) {
        // Each delegate's refusal reason goes to the status bar.
        connect(delegate, &CheckedItemDelegate::refusalChanged, this,
                [this](const QString& reason) { statusBar()->showMessage(reason); });
    }
    bumpChart->setEntries(document_->bumpTable());
    // The file bytes are read before showFindings checks them. fitToScreen uses the widths
    // buildViews measured, and restoreDividers then overrides its splitter sizes with any saved
    // ones.
    readFileContents();
    updateTitle();
    updateCommands();
    showFindings();
    // The window is sized to the screen it starts on.
    fitToScreen(screen()->availableGeometry().size());
    restoreDividers();
    valuesView->setFocus();
    // The cursor starts on the first row's editable column, mapped through the filter.
    valuesView->setCurrentIndex(valuesFilter_->index(0, MagicValuesModel::Value));
}

TFMagicEditor::~TFMagicEditor() {
    // A cell still being edited is taken as its view goes; the document must outlive the views,
    // and the window, half gone, must not follow.
    disconnect(document_, nullptr, this, nullptr);
    disconnect(&document_->undoStack(), nullptr, this, nullptr);
    delete centralWidget();
}

void TFMagicEditor::takePendingEdit() {
    // Leaving the cell takes a value still being typed, when it can be taken.
    QWidget* focus = QApplication::focusWidget();
    // Focus goes back to the table that owns the focused editor, so the editor closes before a
    // save or close reads the document.
    for (QTableView* view : {valuesView, bumpView}) {
        if (focus != nullptr && view->isAncestorOf(focus)) {
            view->setFocus();
        }
    }
}

const vantor::Descriptions& TFMagicEditor::shownDescriptions() const {
    return vantor::descriptionsFor(source_, std::nullopt, context_.descriptions);
}

void TFMagicEditor::buildViews() {
    valuesView = new QTableView;
    valuesView->setModel(valuesFilter_);
    setUpTable(valuesView);
    // Only the Value column gets the checking delegate. Row numbers are hidden because the Number
    // column already shows them.
    valuesView->setItemDelegateForColumn(MagicValuesModel::Value, valuesDelegate_);
    valuesView->verticalHeader()->hide();

    bumpLabel = new QLabel(qText(text::BumpTableLabel));
    bumpView = new QTableView;
    bumpView->setModel(bumpModel_);
    setUpTable(bumpView);
    // In the bump table, every column goes through the delegate.
    bumpView->setItemDelegate(bumpDelegate_);
    bumpLabel->setBuddy(bumpView);

    addEntryButton = new QPushButton(qText(text::AddEntryButton));
    removeEntryButton = new QPushButton(qText(text::RemoveEntryButton));
    moveUpButton = new QPushButton(qText(text::MoveUpButton));
    moveDownButton = new QPushButton(qText(text::MoveDownButton));
    for (QPushButton* button : {addEntryButton, removeEntryButton, moveUpButton, moveDownButton}) {
        // None of the buttons becomes a default button when it takes focus.
        button->setAutoDefault(false);
    }
    connect(addEntryButton, &QPushButton::clicked, this, &TFMagicEditor::addEntry);
    connect(removeEntryButton, &QPushButton::clicked, this, &TFMagicEditor::removeEntries);
    connect(moveUpButton, &QPushButton::clicked, this, [this] { moveEntry(-1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { moveEntry(1); });
    bumpChart = new BumpChart;
    // The chart marks the current bump row, and the entry buttons' states follow that row.
    connect(bumpView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                bumpChart->setCurrentEntry(current.isValid() ? std::optional(std::size_t(current.row()))
                                                             : std::nullopt);
                updateCommands();
            });

    findingsLabel = new QLabel(qText(text::FindingsLabel));
    findingsList = new QListWidget;
    findingsLabel->setBuddy(findingsList);
    // At least one text line tall, with room for the frame.
    findingsList->setMinimumHeight(findingsList->fontMetrics().height() + 4 * findingsList->frameWidth());
    connect(findingsList, &QListWidget::itemActivated, this, &TFMagicEditor::selectFinding);

    // Two by two, so that on a small screen the bump side leaves the values their room.
    auto* buttons = new QGridLayout;
    buttons->addWidget(addEntryButton, 0, 0);
    buttons->addWidget(removeEntryButton, 0, 1);
    buttons->addWidget(moveUpButton, 1, 0);
    buttons->addWidget(moveDownButton, 1, 1);
    // An empty third column takes the stretch, which keeps the buttons at their own width on the
    // left.
    buttons->setColumnStretch(2, 1);
    auto* bumpSide = new QWidget;
    auto* bumpLayout = new QVBoxLayout(bumpSide);
    bumpLayout->setContentsMargins(0, 0, 0, 0);
    bumpLayout->addWidget(bumpLabel);
    bumpLayout->addWidget(bumpView, 1);
    bumpLayout->addLayout(buttons);
    bumpSplitter = new QSplitter(Qt::Vertical);
    bumpSplitter->addWidget(bumpSide);
    bumpSplitter->addWidget(bumpChart);
    bumpSplitter->setChildrenCollapsible(false);

    valuesLabel = new QLabel(qText(text::ValuesLabel));
    valuesLabel->setBuddy(valuesView);
    auto* valuesSide = new QWidget;
    auto* valuesLayout = new QVBoxLayout(valuesSide);
    valuesLayout->setContentsMargins(0, 0, 0, 0);
    valuesLayout->addWidget(valuesLabel);
    valuesLayout->addWidget(valuesView);

    sidesSplitter = new QSplitter(Qt::Horizontal);
    sidesSplitter->addWidget(valuesSide);
    sidesSplitter->addWidget(bumpSplitter);
    // Every column of the values shows whole, the compared one included; the description takes
    // what width is left, and gives it back first when there is too little.
    valuesWidth_ = fitColumns(*valuesView, {MagicValuesModel::Value}, QString::number(INT32_MIN),
                              {{MagicValuesModel::OtherValue, MagicValuesModel::Value}});
    // The bump table's First and Second columns fit numbers up to one below EndMark, and each
    // compared column matches its own side.
    bumpWidth_ = fitColumns(*bumpView, {BumpTableModel::First, BumpTableModel::Second},
                            QString::number(vantor::EndMark - 1),
                            {{BumpTableModel::OtherFirst, BumpTableModel::First},
                             {BumpTableModel::OtherSecond, BumpTableModel::Second}});
    // Note that the least section size applies to every column of the header, not to the
    // description alone.
    valuesView->horizontalHeader()->setSectionResizeMode(MagicValuesModel::Description, QHeaderView::Stretch);
    valuesView->horizontalHeader()->setMinimumSectionSize(fontMetrics().averageCharWidth() * 6);
    // Extra width goes to the values side; the bump side keeps its size.
    sidesSplitter->setStretchFactor(0, 1);
    sidesSplitter->setStretchFactor(1, 0);
    sidesSplitter->setChildrenCollapsible(false);

    findingsSide_ = new QWidget;
    auto* findingsSide = findingsSide_;
    auto* findingsLayout = new QVBoxLayout(findingsSide);
    findingsLayout->setContentsMargins(0, 0, 0, 0);
    findingsLayout->addWidget(findingsLabel);
    findingsLayout->addWidget(findingsList);

    findingsSplitter = new QSplitter(Qt::Vertical);
    findingsSplitter->addWidget(sidesSplitter);
    findingsSplitter->addWidget(findingsSide);
    // Height gained or lost on resize goes to the tables; fitFindings sets the findings' share.
    findingsSplitter->setStretchFactor(0, 1);
    findingsSplitter->setStretchFactor(1, 0);
    findingsSplitter->setChildrenCollapsible(false);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(findingsSplitter);
    setCentralWidget(client);

    // Tab runs from the values to the bump table, through the four buttons, and on to the
    // findings.
    setTabOrder(valuesView, bumpView);
    setTabOrder(bumpView, addEntryButton);
    setTabOrder(addEntryButton, removeEntryButton);
    setTabOrder(removeEntryButton, moveUpButton);
    setTabOrder(moveUpButton, moveDownButton);
    setTabOrder(moveDownButton, findingsList);
}

void TFMagicEditor::fitToScreen(const QSize& available) {
    // Room for both tables whole and a chart as wide as the bump table, within the screen.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + sidesSplitter->handleWidth();
    // Wide enough for both tables whole and 56 text lines tall, but never more than 90% of the
    // available screen in either direction.
    const QSize size =
        QSize(valuesWidth_ + bumpWidth_ + margins, fontMetrics().height() * 56).boundedTo(available * 9 / 10);
    resize(size);
    // The values take all the width they need, the bump side what is left up to its own; on a
    // narrow screen the bump side shrinks to its least and the values keep at least their
    // number, description and value in sight.
    const QHeaderView& header = *valuesView->horizontalHeader();
    // The least width of the values side: the scroll bar, the frame, the Number and Value columns
    // whole, and three least-size sections for the other columns.
    const int valuesNeed = valuesView->verticalScrollBar()->sizeHint().width() +
                           2 * valuesView->frameWidth() + header.sectionSize(MagicValuesModel::Number) +
                           header.minimumSectionSize() * 3 + header.sectionSize(MagicValuesModel::Value);
    const int across = size.width() - margins;
    const int leastBump = bumpSplitter->minimumSizeHint().width();
    // The bump side gets its full width if the values still fit whole, and otherwise what is left
    // after them. It never goes below its own least width unless that would squeeze the values
    // under their need. For example, with across 1000, valuesWidth_ 700, bumpWidth_ 400, leastBump
    // 250 and valuesNeed 500: max(min(400, 300), min(250, 500)) = 300.
    const int bump =
        std::max(std::min(bumpWidth_, across - valuesWidth_), std::min(leastBump, across - valuesNeed));
    sidesSplitter->setSizes({across - bump, bump});
    // The chart gets a third of the height, or its least height if that is more.
    const int chart = std::max(bumpChart->minimumSizeHint().height(), size.height() / 3);
    bumpSplitter->setSizes({size.height() - chart, chart});
    valuesView->horizontalScrollBar()->setValue(0);
    // The line count is reset so that fitFindings lays the findings out again even when their
    // count has not changed.
    fittedFindingLines_ = 0;
    fitFindings();
}

void TFMagicEditor::fitFindings() {
    // The findings take the height of their lines, up to a few; the tables keep the rest. Before
    // the window is laid out, the splitter's height is what the window leaves it.
    const int lines = std::clamp(findingsList->count(), 1, MostFindingLinesShown);
    // An unchanged line count leaves the divider wherever the user dragged it.
    if (lines == fittedFindingLines_) {
        return;
    }
    fittedFindingLines_ = lines;
    // Every row is taken to be as tall as the first.
    const int wanted = findingsLabel->sizeHint().height() + findingsList->sizeHintForRow(0) * lines +
                       2 * findingsList->frameWidth() + findingsSide_->layout()->spacing();
    const int total = isVisible()
                          ? findingsSplitter->height()
                          : height() - menuBar()->sizeHint().height() - statusBar()->sizeHint().height() -
                                2 * style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    // The tables' share is clamped at zero when the findings would need more than the whole
    // height.
    findingsSplitter->setSizes({std::max(total - wanted, 0), wanted});
}

void TFMagicEditor::buildMenu() {
    QUndoStack& stack = document_->undoStack();
    QMenu* file = menuBar()->addMenu(qText(text::EditorFileMenu));
    saveAction =
        file->addAction(qText(text::SaveItem), QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] { save(); });
    saveAsAction =
        file->addAction(qText(text::SaveAsMagicFileItem), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                        this, [this] { saveAsMagicFile(); });
    file->addSeparator();
    closeAction =
        file->addAction(qText(text::CloseItem), QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(qText(text::EditorEditMenu));
    // Both actions come from the stack, so their text and enabled state follow it.
    undoAction = stack.createUndoAction(this, qText(text::UndoItem));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = stack.createRedoAction(this, qText(text::RedoItem));
    // The platform's keys for redo (Ctrl+Y on Windows), and Ctrl+Shift+Z everywhere.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))) {
        redoKeys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    }
    redoAction->setShortcuts(redoKeys);
    edit->addAction(undoAction);
    edit->addAction(redoAction);
    edit->addSeparator();
    copyFromOtherAction =
        edit->addAction(qText(text::CopyFromOtherItem), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this,
                        &TFMagicEditor::copyFromOther);

    QMenu* compare = menuBar()->addMenu(qText(text::CompareMenu));
    compareAction = compare->addAction(qText(text::CompareWithItem), QKeySequence(Qt::CTRL | Qt::Key_K), this,
                                       &TFMagicEditor::compareWithFile);
    compareStockAction =
        compare->addAction(qText(text::CompareWithStockItem), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
                           this, &TFMagicEditor::compareWithStock);
    // Differences only filters both tables: the values through the proxy, and the bump rows by
    // hiding them.
    differencesOnlyAction = compare->addAction(qText(text::DifferencesOnlyItem));
    differencesOnlyAction->setCheckable(true);
    differencesOnlyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(differencesOnlyAction, &QAction::toggled, valuesFilter_, &DifferenceFilter::setDifferencesOnly);
    connect(differencesOnlyAction, &QAction::toggled, this, &TFMagicEditor::showBumpDifferencesOnly);
    compare->addSeparator();
    stopComparingAction =
        compare->addAction(qText(text::StopComparingItem), this, &TFMagicEditor::stopComparing);
}

void TFMagicEditor::updateTitle() {
    QString title = qText(text::MagicEditorTitle) + sourceTitle(source_.name);
    // A star marks edits made since the last clean point.
    if (!document_->undoStack().isClean()) {
        title += QStringLiteral(" *");
    }
    setWindowTitle(title);
}

void TFMagicEditor::updateCommands() {
    const bool comparing = document_->other().has_value();
    copyFromOtherAction->setEnabled(comparing);
    differencesOnlyAction->setEnabled(comparing);
    stopComparingAction->setEnabled(comparing);
    // Comparing with stock data needs the game executable; whether it exists is checked again at
    // each update.
    compareStockAction->setEnabled(vantor::fileExists(vantor::platform::pathFromUtf8(context_.gameExePath)));
    valuesView->setColumnHidden(MagicValuesModel::OtherValue, !comparing);
    bumpView->setColumnHidden(BumpTableModel::OtherFirst, !comparing);
    bumpView->setColumnHidden(BumpTableModel::OtherSecond, !comparing);
    // The entry buttons follow the current row: remove needs one, up needs a row above it, and
    // down needs a row below it.
    const auto row = currentBumpEntry();
    removeEntryButton->setEnabled(row.has_value());
    moveUpButton->setEnabled(row && *row > 0);
    moveDownButton->setEnabled(row && *row + 1 < document_->bumpTable().size());
}

// A current index past the table's end counts as none.
std::optional<std::size_t> TFMagicEditor::currentBumpEntry() const {
    const QModelIndex current = bumpView->currentIndex();
    if (!current.isValid() || std::size_t(current.row()) >= document_->bumpTable().size()) {
        return std::nullopt;
    }
    return std::size_t(current.row());
}

std::vector<std::size_t> TFMagicEditor::selectedBumpEntries() const {
    std::vector<std::size_t> rows;
    for (const int row : selectedSourceRows(*bumpView)) {
        rows.push_back(std::size_t(row));
    }
    return rows;
}

void TFMagicEditor::selectBumpRow(std::size_t row) {
    // A row the model does not have is ignored.
    if (int(row) >= bumpModel_->rowCount()) {
        return;
    }
    // The cell being edited stays current: only another row moves the current cell.
    const QModelIndex current = bumpView->currentIndex();
    const QModelIndex index =
        bumpModel_->index(int(row), current.isValid() ? current.column() : int(BumpTableModel::First));
    if (current != index) {
        bumpView->setCurrentIndex(index);
    }
    // The row alone is selected, so removing and copying act on it.
    bumpView->selectionModel()->select(index,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    bumpView->scrollTo(index);
    updateCommands();
}

void TFMagicEditor::selectValue(int number) {
    const QModelIndex index = valuesFilter_->mapFromSource(
        valuesModel_->index(MagicValuesModel::rowOf(number), MagicValuesModel::Value));
    // The index is invalid when the difference filter hides the row, and then nothing moves.
    if (!index.isValid()) {
        return;
    }
    // Only a different row moves the cursor, so the column being edited stays put.
    if (valuesView->currentIndex().row() != index.row()) {
        valuesView->setCurrentIndex(index);
    }
    valuesView->scrollTo(index);
}

void TFMagicEditor::addEntry() {
    document_->addBumpEntry(currentBumpEntry());
}

void TFMagicEditor::removeEntries() {
    document_->removeBumpEntries(selectedBumpEntries());
}

void TFMagicEditor::moveEntry(int step) {
    if (const auto row = currentBumpEntry()) {
        document_->moveBumpEntry(*row, step);
    }
}

void TFMagicEditor::copyFromOther() {
    // The bump table is used when it has focus; otherwise the selected values are copied.
    if (bumpView->hasFocus()) {
        document_->copyBumpEntriesFromOther(selectedBumpEntries());
        return;
    }
    std::vector<int> numbers;
    for (const int row : selectedSourceRows(*valuesView)) {
        // Model rows are value numbers less one.
        numbers.push_back(MagicValuesModel::numberOf(row));
    }
    document_->copyValuesFromOther(numbers);
}

std::vector<std::uint8_t> TFMagicEditor::editedContents() const {
    const Edit edit = pendingEdit();
    // Unedited, the file stays as it is: a track rewritten by a save would also have its header
    // mended, which the check must not hide.
    if (edit.changes.empty() && !edit.bumpTable) {
        return fileContents_;
    }
    // A track file has its whole block rewritten in marked form and spliced in. Without a splice
    // plan, the unedited bytes are returned.
    if (source_.name.kind == vantor::SourceKind::TrackFile) {
        const auto marked = document_->block().markedForm();
        const vantor::SplicePlan plan = vantor::planSplice(fileContents_, marked.size());
        return plan ? vantor::spliced(fileContents_, marked, *plan) : fileContents_;
    }
    // Any other file has the changed values and table edited into its text. A refused edit also
    // leaves the bytes unedited.
    const vantor::Refusable<std::vector<std::uint8_t>> text =
        vantor::editMagicText(fileContents_, source_.name.given, edit.changes, edit.bumpTable);
    return text ? *text : fileContents_;
}

TFMagicEditor::Edit TFMagicEditor::pendingEdit() const {
    const vantor::MagicBlock block = document_->block();
    Edit edit;
    // Each value that differs from the base block is recorded with the document's own value, the a
    // side of the comparison.
    for (const vantor::ValueDifference& difference : vantor::compareBlocks(block, source_.block).values) {
        edit.changes.push_back({difference.number, difference.a});
    }
    // The bump table is sent only when it differs from the base block's table.
    if (source_.block.bumpTable() != document_->bumpTable()) {
        edit.bumpTable = document_->bumpTable();
    }
    return edit;
}

void TFMagicEditor::showFindings() {
    findingsList->clear();
    // Stock data has no file to check, so the findings area is hidden.
    if (source_.name.kind == vantor::SourceKind::StockData) {
        findingsLabel->hide();
        findingsList->hide();
        return;
    }
    // What the check says of the file as it would be saved, so that an edit that mends or makes a
    // problem shows at once.
    std::vector<vantor::Finding> findings;
    runGuarded(this, [this, &findings] {
        findings = vantor::checkFileContents(editedContents(), source_.name.given,
                                             {&context_.descriptions, nullptr});
    });
    // A shift's start comes first, so that Enter goes to where it starts; what follows from it is
    // greyed and indented.
    std::set<int> starts;
    // The lines that other findings follow from.
    for (const vantor::Finding& finding : findings) {
        if (finding.followsFrom) {
            starts.insert(*finding.followsFrom);
        }
    }
    // Findings on one of those lines, that do not themselves follow from another, move to the
    // front. stable_partition keeps the order within both groups.
    std::stable_partition(findings.begin(), findings.end(), [&](const vantor::Finding& finding) {
        return finding.line && !finding.followsFrom && starts.contains(*finding.line);
    });
    for (const vantor::Finding& finding : findings) {
        QString shown =
            qText(vantor::severityName(finding.severity)) + QStringLiteral(": ") + qText(finding.message);
        // The line text goes before the severity, and a finding that follows from another is
        // indented by four spaces.
        if (finding.line) {
            shown = qText(text::LineFinding).arg(*finding.line) + shown;
        }
        if (finding.followsFrom) {
            shown = QStringLiteral("    ") + shown;
        }
        auto* item = new QListWidgetItem(shown, findingsList);
        item->setToolTip(shown);
        if (finding.followsFrom) {
            item->setForeground(findingsList->palette().brush(QPalette::Disabled, QPalette::Text));
        }
        if (finding.line) {
            // The line is stored in Qt::UserRole and the file offset in OffsetRole; selectFinding
            // reads them back.
            item->setData(Qt::UserRole, *finding.line);
        }
        if (finding.offset) {
            item->setData(OffsetRole, QVariant::fromValue<qulonglong>(*finding.offset));
        }
    }
    if (findings.empty()) {
        new QListWidgetItem(qText(text::NoFindings), findingsList);
    } else {
        // The first finding becomes current, so that Enter on the list acts on it.
        findingsList->setCurrentRow(0);
    }
    fitFindings();
}

void TFMagicEditor::selectFinding(QListWidgetItem* item) {
    // An offset takes precedence over a line.
    if (const QVariant offset = item->data(OffsetRole); offset.isValid()) {
        selectTrackOffset(offset.toULongLong());
        return;
    }
    const QVariant line = item->data(Qt::UserRole);
    if (!line.isValid()) {
        return;
    }
    // The same line is tried both as a value line and as a bump line, and selectValueOrEntry takes
    // whichever falls in range. For example, line ValueLineOffset + 5 means value 5.
    selectValueOrEntry(line.toInt() - vantor::ValueLineOffset, line.toInt() - vantor::FirstBumpLine);
}

void TFMagicEditor::selectTrackOffset(std::uint64_t offset) {
    std::uint64_t values = 0;
    // The start of the values is found from the 32-bit word read at AreaStartOffset, plus AreaBias
    // and the length of MagicMarker.
    runGuarded(this, [&] {
        values = vantor::readU32(vantor::readFileRange(source_.name.file, vantor::AreaStartOffset, 4), 0) +
                 vantor::AreaBias + vantor::MagicMarker.size();
    });
    // Offsets before the start of the values select nothing.
    if (offset < values) {
        return;
    }
    const std::uint64_t inBlock = offset - values;
    // Past the value area, the offset lies in the bump table, and its entry is the distance past
    // the area divided by the entry size. For example, were entries 8 bytes long, 20 bytes past
    // the area would be entry 2.
    if (inBlock >= vantor::ValueAreaSize) {
        const auto entry = static_cast<int>((inBlock - vantor::ValueAreaSize) / vantor::BumpEntrySize);
        // Value number 0 is out of range, so only the entry is tried.
        selectValueOrEntry(0, entry);
        return;
    }
    // The value whose slot holds the offset: the last one starting at or before it.
    int number = 1;
    for (int k = 1; k <= vantor::MagicValueCount; ++k) {
        if (vantor::valueSlot(k).offset <= inBlock) {
            number = k;
        }
    }
    selectValueOrEntry(number, -1);
}

void TFMagicEditor::selectValueOrEntry(int number, int entry) {
    const bool value = number >= 1 && number <= vantor::MagicValueCount;
    if (value || (entry >= 0 && entry < bumpModel_->rowCount())) {
        // A filtered table may hide the row.
        differencesOnlyAction->setChecked(false);
    }
    if (value) {
        const QModelIndex index = valuesFilter_->mapFromSource(
            valuesModel_->index(MagicValuesModel::rowOf(number), MagicValuesModel::Value));
        valuesView->setCurrentIndex(index);
        valuesView->scrollTo(index);
        valuesView->setFocus();
        return;
    }
    if (entry >= 0 && entry < bumpModel_->rowCount()) {
        selectBumpRow(std::size_t(entry));
        bumpView->setFocus();
    }
}

bool TFMagicEditor::save() {
    // A value still being typed is committed first, so the save includes it.
    takePendingEdit();
    // Stock data has no file of its own, so Save becomes Save As.
    if (source_.name.kind == vantor::SourceKind::StockData) {
        return saveAsMagicFile();
    }
    auto result = vantor::EditResult::Refused;
    HeldMessages messages;
    runGuarded(this, [this, &result, &messages] {
        const WaitCursor wait;
        const Edit edit = pendingEdit();
        // A change made by another program since the file was read is never undone by the save.
        const vantor::EditConditions conditions{
            source_.block, source_.name.kind == vantor::SourceKind::TrackFile ? context_.backup()
                                                                              : vantor::BackupChoice::None};
        // Track files go through SetTrackValues with the context's backup choice; magic files go
        // through SetMagicFileValues with none.
        result = source_.name.kind == vantor::SourceKind::TrackFile
                     ? vantor::SetTrackValues(source_.name.file, edit.changes, edit.bumpTable, messages,
                                              conditions)
                     : vantor::SetMagicFileValues(source_.name.file, edit.changes, edit.bumpTable, messages,
                                                  conditions);
    });
    // On Outdated, the held messages are not shown; the last one becomes the reason in the reload
    // question.
    if (result == vantor::EditResult::Outdated) {
        offerReload(qText(messages.last()));
        return false;
    }
    BoxMessages boxes(this);
    messages.showNow(boxes);
    if (result != vantor::EditResult::Changed) {
        return false;
    }
    // The saved block becomes the new base for pendingEdit, the bytes are read again for the
    // check, and the stack marks this point clean.
    source_.block = document_->block();
    readFileContents();
    document_->undoStack().setClean();
    statusBar()->showMessage(qText(text::Saved));
    showFindings();
    return true;
}

bool TFMagicEditor::saveAsMagicFile() {
    takePendingEdit();
    const auto target = DialogServices::current().saveFileName(this, qText(text::SaveMagicTitle),
                                                               qtFileFilter(qText(text::MagicFileFilter)),
                                                               qText(text::MagicFileExtension));
    if (!target) {
        return false;
    }
    // An existing file is replaced only when the answer is Yes.
    if (vantor::fileExists(toPath(*target)) &&
        DialogServices::current().askQuestion(this, qText(text::SaveMagicTitle),
                                              qText(text::ReplaceFileQuestion).arg(*target),
                                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return false;
    }
    bool saved = false;
    runGuarded(this, [this, &target, &saved] {
        const WaitCursor wait;
        const vantor::MagicBlock block = document_->block();
        vantor::WriteMagicFile(block, shownDescriptions(), toPath(*target));
        // From now on the editor works on the file written.
        source_ = vantor::MagicSource{
            {vantor::SourceKind::MagicFile, toPath(*target), 0, localFileName(*target)}, block, std::nullopt};
        saved = true;
    });
    // The follow-up runs only after a successful write.
    if (saved) {
        readFileContents();
        document_->undoStack().setClean();
        updateTitle();
        statusBar()->showMessage(qText(text::Saved));
        showFindings();
    }
    return saved;
}

void TFMagicEditor::compareWith(const vantor::SourceName& name) {
    runGuarded(this, [this, &name] {
        // A refusal is told under the normal cursor.
        const vantor::Refusable<vantor::MagicSource> load = [&name] {
            const WaitCursor wait;
            return vantor::loadSource(name);
        }();
        if (!load) {
            BoxMessages(this).show(vantor::MessageKind::Error, load.refusal());
            return;
        }
        // The document keeps the compared block, with its title for the column header.
        document_->compareWith(load->block, sourceTitle(name));
    });
}

void TFMagicEditor::compareWithFile() {
    const auto chosen = DialogServices::current().openFileName(
        this, qText(text::CompareWithCaption), qFileName(vantor::folderPart(source_.name.given)), QString(),
        qtFileFilter(qText(text::CompareFileFilter)));
    if (!chosen) {
        return;
    }
    const std::filesystem::path file = toPath(*chosen);
    // The chosen file is read as a magic file if its name says so, and as a track file otherwise.
    compareWith(
        {vantor::isMagicFileName(file) ? vantor::SourceKind::MagicFile : vantor::SourceKind::TrackFile, file,
         0, localFileName(*chosen)});
}

void TFMagicEditor::compareWithStock() {
    // The executable is checked again here, apart from the check that enables the command.
    if (!vantor::fileExists(vantor::platform::pathFromUtf8(context_.gameExePath))) {
        return;
    }
    const auto reply =
        DialogServices::current().inputText(this, qText(text::CompareWithStockCaption),
                                            qText(text::StockTrackPrompt), qText(text::StockTrackDefault));
    if (!reply) {
        return;
    }
    const auto track = vantor::parseInteger(localFileName(*reply));
    // As in the stock data command, a number that names no track does nothing.
    if (!track || !vantor::isStockTrack(*track)) {
        return;
    }
    // The given name is the executable's path, then @ and the track number.
    compareWith({vantor::SourceKind::StockData, vantor::platform::pathFromUtf8(context_.gameExePath), *track,
                 context_.gameExePath + '@' + std::to_string(*track)});
}

void TFMagicEditor::stopComparing() {
    // Differences only is turned off along with the comparison, as updateCommands disables it
    // while nothing is compared.
    differencesOnlyAction->setChecked(false);
    document_->compareWith(std::nullopt, QString());
}

void TFMagicEditor::closeEvent(QCloseEvent* event) {
    takePendingEdit();
    if (!document_->undoStack().isClean()) {
        const auto answer = DialogServices::current().askQuestion(
            this, qText(text::MagicEditorCaption),
            qText(text::UnsavedChangesText).arg(sourceTitle(source_.name)),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Cancel, or a save that fails, keeps the window open.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
            event->ignore();
            return;
        }
    }
    // Divider sizes are kept only when the window really closes.
    keepDividers();
    event->accept();
}

void TFMagicEditor::showBumpDifferencesOnly() {
    const bool filtered = differencesOnlyAction->isChecked();
    for (int row = 0; row < bumpModel_->rowCount(); ++row) {
        // Rows are hidden in the view, because the bump table has no proxy. When the filter is
        // off, every row is shown.
        bumpView->setRowHidden(row, filtered && !document_->bumpEntryDiffers(std::size_t(row)));
    }
}

void TFMagicEditor::readFileContents() {
    // The bytes are cleared first, so a failed read leaves nothing stale, and stock data has none.
    fileContents_.clear();
    if (source_.name.kind != vantor::SourceKind::StockData) {
        runGuarded(this, [this] { fileContents_ = vantor::readFile(source_.name.file); });
    }
}

void TFMagicEditor::offerReload(const QString& refusal) {
    const auto answer = DialogServices::current().askQuestion(
        this, qText(text::MagicEditorCaption), qText(text::ReloadQuestion).arg(refusal),
        QMessageBox::Reset | QMessageBox::Cancel,
        {{QMessageBox::Reset, qText(text::ReloadButton)},
         {QMessageBox::Cancel, qText(text::KeepEditsButton)}});
    // Reset reloads the file; Cancel keeps the edits.
    if (answer == QMessageBox::Reset) {
        reload();
    }
}

void TFMagicEditor::reload() {
    runGuarded(this, [this] {
        vantor::Refusable<vantor::MagicSource> load = [this] {
            const WaitCursor wait;
            return vantor::loadSource(source_.name);
        }();
        if (!load) {
            BoxMessages(this).show(vantor::MessageKind::Error, load.refusal());
            return;
        }
        source_ = std::move(*load);
        readFileContents();
        // The document starts over from the reloaded block, so the reload becomes the new base.
        document_->startOver(source_.block);
        showFindings();
    });
}

void TFMagicEditor::restoreDividers() {
    // Without a settings file, the sizes fitToScreen chose stay.
    if (context_.settingsFile.empty()) {
        return;
    }
    const vantor::IniFile settings = vantor::IniFile::load(context_.settingsFile);
    setSizesFromText(*sidesSplitter, settings.read(DividersSection, SidesKey));
    setSizesFromText(*bumpSplitter, settings.read(DividersSection, BumpKey));
}

void TFMagicEditor::keepDividers() const {
    if (context_.settingsFile.empty()) {
        return;
    }
    // Best effort: a settings file that cannot be written costs the positions, nothing more.
    try {
        vantor::IniFile settings = vantor::IniFile::load(context_.settingsFile);
        const std::string sides = sizesText(*sidesSplitter).toStdString();
        const std::string bump = sizesText(*bumpSplitter).toStdString();
        // Sizes that have not changed leave the file untouched.
        if (settings.read(DividersSection, SidesKey) == sides &&
            settings.read(DividersSection, BumpKey) == bump) {
            return;
        }
        settings.write(DividersSection, SidesKey, sides);
        settings.write(DividersSection, BumpKey, bump);
        // The whole settings file is replaced with the updated bytes.
        vantor::replaceFile(context_.settingsFile, settings.toBytes());
    } catch (const vantor::IoError&) {
    }
}
