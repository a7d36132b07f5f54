/*
 * Builds the About box: a white panel at the left, lines for the version and the author, and a
 * disabled frame holding the centred credits. DesignLayout places them all on a 284 by 193 design
 * area, and the result becomes the box's fixed size. OK is the default button and accepts the box,
 * and keyPressEvent swallows Escape.
 */
#include "app/vantor_about.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/services/app_texts.hpp"
#include "app/services/text_conversion.hpp"
#include "app/widgets/design_layout.hpp"

namespace text = vantor::text;

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(qText(text::AboutCaption));

    // The panel fills its own background, so it shows the white set in its palette rather than the
    // dialog's colour.
    Panel1 = new QFrame(this);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    BOK = new QPushButton(qText(text::OkButton), this);
    BOK->setDefault(true);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);

    LProgramVersion = new QLabel(qText(text::ProgramVersion), this);
    LProgramVersion->setAlignment(Qt::AlignCenter);

    // Disabled, so that nothing inside takes the focus or any input.
    PAbout = new QFrame(this);
    PAbout->setEnabled(false);
    MCredits = new QTextEdit(PAbout);
    MCredits->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    MCredits->setPlainText(qText(text::Credits));
    MCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The credits read as normal text on the button face, though their panel is disabled.
    QPalette face = MCredits->palette();
    // Each colour group copies the Active colours, because Qt draws a disabled widget with its
    // Disabled group.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        face.setColor(group, QPalette::Base, face.color(QPalette::Active, QPalette::Button));
        face.setColor(group, QPalette::Text, face.color(QPalette::Active, QPalette::Text));
    }
    MCredits->setPalette(face);

    Label1 = new QLabel(qText(text::AuthorAndDate), this);
    Label1->setAlignment(Qt::AlignCenter);

    DesignLayout design;
    design.add(Panel1, {0, 0, 105, 193}, DesignLayout::Fit::None);
    design.add(LProgramVersion, {112, 12, 170, 13});
    design.add(Label1, {112, 32, 170, 13});
    design.add(PAbout, {112, 60, 170, 101}, DesignLayout::Fit::None);
    design.add(BOK, {160, 168, 75, 21});
    setFixedSize(design.apply({284, 193}));
    // The frame has its final size only after apply, so the credits can be fitted to it only at
    // this point.
    MCredits->setGeometry(PAbout->rect());
    // OK takes the focus, so Enter activates it straight away.
    BOK->setFocus();
}

void TFAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event and returning keeps QDialog::keyPressEvent from seeing Escape, which
        // would otherwise reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
