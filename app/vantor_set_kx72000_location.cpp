/*
 * Builds the dialog that picks the game executable: a label, a file name edit filtered to
 * executables, and an OK button, all placed by the design layout. Each change of the edit's text
 * has the named file's size checked, with any messages shown in boxes over the dialog. OK is wired
 * straight to accept, and Escape is swallowed, so the dialog ends only through OK or the close
 * box.
 */
#include "app/vantor_set_kx72000_location.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/services/app_texts.hpp"
#include "app/services/box_messages.hpp"
#include "app/services/guarded.hpp"
#include "app/services/text_conversion.hpp"
#include "app/widgets/design_layout.hpp"
#include "app/widgets/filename_edit.hpp"
#include "core/formats/game_executable.hpp"

namespace text = vantor::text;

TFKX72000Location::TFKX72000Location(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(qText(text::ExeLocationCaption));

    LKX72000EXELocation = new QLabel(qText(text::ExeLocationLabel), this);
    FEKX72000EXE = new TFilenameEdit(this);
    FEKX72000EXE->setFilter(qText(text::ExeFileFilter));
    BOK = new QPushButton(qText(text::OkButton), this);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FEKX72000EXE, &TFilenameEdit::changed, this, &TFKX72000Location::FEKX72000EXEChange);

    DesignLayout design;
    design.add(LKX72000EXELocation, {8, 16, 128, 13});
    // Only the edit's height may stretch the design down; its width comes from the horizontal
    // stretch that the label and button set.
    design.add(FEKX72000EXE, {144, 12, 233, 21}, DesignLayout::Fit::Height);
    design.add(BOK, {300, 44, 75, 21});
    setFixedSize(design.apply({382, 75}));
    setTabOrder(FEKX72000EXE, BOK);
}

void TFKX72000Location::FEKX72000EXEChange() {
    runGuarded(this, [this] {
        BoxMessages messages(this);
        // This runs on every text change, typing included, so a half-typed name also reaches the
        // size check. fileName() drops command-line quotes when the text does not name an existing
        // file.
        vantor::CheckExeSize(toPath(FEKX72000EXE->fileName()), messages);
    });
}

void TFKX72000Location::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the inner line edit after the base show, so typing starts in the name rather
    // than on OK.
    FEKX72000EXE->edit()->setFocus();
}

void TFKX72000Location::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key without passing it on keeps QDialog from rejecting on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
