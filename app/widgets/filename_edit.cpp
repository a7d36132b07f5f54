/*
 * Implements the file name edit as a line edit and a browse button in a row with no margins.
 * setFileName refuses names with certain characters and quotes a name that holds a blank. fileName
 * reads the text back, keeping it whole when it names an existing file and otherwise stripping
 * quotes and anything after the first item. Browsing starts in the folder of the current name when
 * that folder exists, remembers the chosen folder, and lets afterDialog receivers adjust the
 * result before it is written.
 */
#include "app/widgets/filename_edit.hpp"

#include <algorithm>
#include <stdexcept>

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "app/services/app_texts.hpp"
#include "app/services/dialog_services.hpp"
#include "app/services/file_dialog.hpp"
#include "app/services/guarded.hpp"
#include "app/services/text_conversion.hpp"
#include "core/platform/file_name.hpp"
#include "core/platform/file_system.hpp"

namespace {

const QString RefusedCharacters = QStringLiteral("<>\"[]|");

bool isValidName(const QString& name) {
    return std::none_of(name.begin(), name.end(), [](QChar c) { return RefusedCharacters.contains(c); });
}

// The first item of a command line: blanks in front are skipped, double quotes group blanks
// into the item and are themselves dropped.
QString firstCommandLineItem(const QString& text) {
    qsizetype i = 0;
    // Any character at or below the blank, control characters included, counts as a blank.
    while (i < text.size() && text[i] <= QLatin1Char(' ')) {
        ++i;
    }
    QString item;
    bool quoted = false;
    // For the text "C:\My Tracks\a.dat" -x, quoted toggles on and off across the two quotes and
    // the loop stops at the blank before -x, giving C:\My Tracks\a.dat. An unclosed quote runs to
    // the end of the text.
    for (; i < text.size() && (quoted || text[i] > QLatin1Char(' ')); ++i) {
        if (text[i] == QLatin1Char('"')) {
            quoted = !quoted;
        } else {
            item += text[i];
        }
    }
    return item;
}

} // namespace

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent)
    , edit_(new QLineEdit(this))
    , button_(new QToolButton(this)) {
    // Files dropped on the edit belong to the window that holds it.
    edit_->setAcceptDrops(false);
    button_->setText(QStringLiteral("..."));
    // The button takes no focus, so Tab moves from the edit straight to the next control.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    setFocusProxy(edit_);

    // QLineEdit reports a change only when the new text differs from the old.
    connect(edit_, &QLineEdit::textChanged, this, &TFilenameEdit::changed);
    connect(button_, &QToolButton::clicked, this, [this] { runGuarded(window(), [this] { browse(); }); });
}

QString TFilenameEdit::text() const {
    return edit_->text();
}

QString TFilenameEdit::fileName() const {
    const QString text = edit_->text();
    // An existing file is taken as typed, so an unquoted name with blanks still works. Otherwise
    // the quoted form that setFileName writes is read back without its quotes.
    return vantor::fileExists(toPath(text)) ? text : firstCommandLineItem(text);
}

void TFilenameEdit::setFileName(const QString& name) {
    if (!isValidName(name)) {
        throw std::runtime_error(vantor::text::invalidFileName(localFileName(name)));
    }
    // A name already starting with a quote is left alone so it is not quoted twice. A name without
    // blanks needs no quotes for firstCommandLineItem to read it back whole.
    const bool quote = name.contains(QLatin1Char(' ')) && !name.startsWith(QLatin1Char('"'));
    edit_->setText(quote ? QLatin1Char('"') + name + QLatin1Char('"') : name);
}

void TFilenameEdit::clear() {
    edit_->clear();
}

void TFilenameEdit::browse() {
    const QString current = fileName();
    // The folder is taken only from a name without refused characters. An empty or missing folder
    // keeps the previous initialDir_.
    if (isValidName(current)) {
        const QString folder = qFileName(vantor::folderPart(localFileName(current)));
        if (!folder.isEmpty() && QDir(folder).exists()) {
            initialDir_ = folder;
        }
    }
    const auto chosen = DialogServices::current().openFileName(this, qText(vantor::text::BrowseTitle),
                                                               initialDir_, current, qtFileFilter(filter_));
    if (chosen) {
        enterFolderOf(*chosen);
        initialDir_ = qFileName(vantor::folderPart(localFileName(*chosen)));
    }
    // On cancel, receivers get the current name with action false. A receiver may set action to
    // true to have that name written anyway. A refused name throws from setFileName, out through
    // the guarded click handler.
    QString name = chosen.value_or(current);
    bool action = chosen.has_value();
    emit afterDialog(name, action);
    if (action) {
        setFileName(name);
    }
}
