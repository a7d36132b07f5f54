/*
 * Shows the track info dialog. Each time it is shown it reads the info block of the file that
 * trackFile_ names and fills six edits with the fields, decoded as single-byte text. On save it
 * encodes them again and writes them back. Showing resets the shared InfoList, reads into it and
 * InfoStart, and copies the result into InfoRead and fieldsRead_. BSaveClick then applies the
 * edited fields to InfoList and passes both lists to WriteKX7Info. Name, country and author sit in
 * a disabled frame, so only the laps and splits can be edited, and a failed read leaves Save
 * disabled.
 */
#include "app/vantor_kx7_info.hpp"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/services/app_texts.hpp"
#include "app/services/box_messages.hpp"
#include "app/services/dialog_services.hpp"
#include "app/services/guarded.hpp"
#include "app/services/text_conversion.hpp"
#include "app/widgets/design_layout.hpp"
#include "app/widgets/wait_cursor.hpp"
#include "core/formats/track_info_fields.hpp"
#include "core/messages/texts.hpp"

namespace text = vantor::text;

namespace {

void setText(QLineEdit* edit, const std::string& value) {
    // Every byte decodes to a single character, so an unchanged field encodes back to exactly the
    // bytes that were read.
    edit->setText(fromSingleByte(value));
}

} // namespace

TFEditKX7info::TFEditKX7info(std::function<std::filesystem::path()> trackFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , trackFile_(std::move(trackFile)) {
    setWindowTitle(qText(text::EditInfoCaption));

    LName = new QLabel(qText(text::InfoNameLabel), this);
    LCountry = new QLabel(qText(text::InfoCountryLabel), this);
    LAuthor = new QLabel(qText(text::InfoAuthorLabel), this);
    LLaps = new QLabel(qText(text::InfoLapsLabel), this);
    LSplit1 = new QLabel(qText(text::InfoSplit1Label), this);
    LSplit2 = new QLabel(qText(text::InfoSplit2Label), this);

    // Neither button answers Enter: a save must be a deliberate click.
    BSave = new QPushButton(qText(text::SaveToTrackButton), this);
    BSave->setAutoDefault(false);
    BCancel = new QPushButton(qText(text::CancelButton), this);
    BCancel->setAutoDefault(false);
    connect(BSave, &QPushButton::clicked, this, &TFEditKX7info::BSaveClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Disabled, so that the name, country and author can neither take the focus nor change.
    PTop = new QFrame(this);
    PTop->setEnabled(false);
    EName = new QLineEdit(PTop);
    ECountry = new QLineEdit(PTop);
    EAuthor = new QLineEdit(PTop);
    for (QLineEdit* edit : {EName, ECountry, EAuthor}) {
        QPalette face = edit->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // The read-only edits take the button colour as their background in every group, so
            // the disabled frame does not grey them.
            face.setColor(group, QPalette::Base, face.color(QPalette::Active, QPalette::Button));
        }
        edit->setPalette(face);
    }
    ELaps = new QLineEdit(this);
    ESplit1 = new QLineEdit(this);
    ESplit2 = new QLineEdit(this);

    DesignLayout design;
    design.add(LName, {8, 12, 28, 13});
    design.add(LCountry, {8, 40, 36, 13});
    design.add(LAuthor, {8, 68, 31, 13});
    design.add(LLaps, {8, 96, 23, 13});
    design.add(LSplit1, {8, 124, 29, 13});
    design.add(LSplit2, {8, 152, 29, 13});
    design.add(BSave, {244, 148, 100, 21});
    design.add(BCancel, {244, 120, 100, 21});
    design.add(PTop, {56, 4, 289, 81}, DesignLayout::Fit::None);
    design.add(ELaps, {60, 92, 121, 21}, DesignLayout::Fit::Height);
    design.add(ESplit1, {60, 120, 121, 21}, DesignLayout::Fit::Height);
    design.add(ESplit2, {60, 148, 121, 21}, DesignLayout::Fit::Height);
    // The layout is applied before the edits are placed, because their placement depends on the
    // frame's final size.
    const QSize area = design.apply({353, 180});
    // The panel's edits sit at their design places inside it, stretched like it; drawn one pixel
    // wider than the panel, they end at its edge instead.
    const double across = double(PTop->width()) / 289;
    const double down = double(PTop->height()) / 81;
    const auto place = [&](QLineEdit* edit, int top) {
        const int left = int(4 * across);
        edit->setGeometry(left, int(top * down), PTop->width() - left, int(21 * down));
    };
    place(EName, 4);
    place(ECountry, 32);
    place(EAuthor, 60);
    // The dialog is fixed at the size of the laid-out area, so it cannot be resized.
    setFixedSize(area);

    // The tab order runs from the buttons into the read-only edits and then to laps, split 1 and
    // split 2.
    setTabOrder(BSave, BCancel);
    setTabOrder(BCancel, EName);
    setTabOrder(EName, ECountry);
    setTabOrder(ECountry, EAuthor);
    setTabOrder(EAuthor, ELaps);
    setTabOrder(ELaps, ESplit1);
    setTabOrder(ESplit1, ESplit2);
}

void TFEditKX7info::showEvent(QShowEvent* event) {
    // Only shows caused by the program reload the block; restoring a minimised dialog is not a new
    // showing.
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFEditKX7info::FormShow() {
    BSave->setEnabled(true);
    // InfoList is cleared before the read, so an earlier showing's block cannot be written back.
    InfoList = vantor::InfoList();
    bool read = false;
    // read becomes true only when ReadKX7Info reports success; otherwise the edits keep whatever
    // they held before.
    runGuarded(this, [this, &read] {
        // A failed read must leave nothing to save.
        BSave->setEnabled(false);
        read = vantor::ReadKX7Info(trackFile_(), InfoList, InfoStart);
        if (!read) {
            BoxMessages(this).show(vantor::MessageKind::Plain, text::NoInfoBlock);
            return;
        }
        // InfoRead keeps the block as read, for WriteKX7Info to compare against, while InfoList
        // receives the edits.
        InfoRead = InfoList;
        BSave->setEnabled(true);
    });
    if (!read) {
        return;
    }
    const vantor::TrackInfoFields fields = vantor::fieldsFromInfo(InfoList);
    // fieldsRead_ keeps the raw bytes, so a field left unchanged is saved exactly as read.
    fieldsRead_ = fields;
    setText(EName, fields.name);
    setText(ECountry, fields.country);
    setText(EAuthor, fields.author);
    setText(ELaps, fields.laps);
    setText(ESplit1, fields.split1);
    setText(ESplit2, fields.split2);
}

std::optional<std::string> TFEditKX7info::fieldBytes(const QLineEdit* edit, const std::string& read) {
    // Comparing the decoded text means a field left unchanged skips the character check and
    // returns its bytes untouched.
    if (edit->text() == fromSingleByte(read)) {
        return read;
    }
    // The refused character is placed into the message with arg, so a surrogate pair shows as one
    // character.
    const QString refused = firstCharacterNotSingleByte(edit->text());
    if (!refused.isEmpty()) {
        DialogServices::current().showMessage(this, qText(text::ErrorCaption), QMessageBox::Critical,
                                              qText(text::NotInTrackText).arg(refused));
        return std::nullopt;
    }
    // This point is reached only once every character of the text has passed the single-byte
    // check.
    return toSingleByte(edit->text());
}

void TFEditKX7info::BSaveClick() {
    // A character the track cannot hold is refused before anything is written, and the dialog
    // stays for it to be mended.
    vantor::TrackInfoFields typed;
    // Each edit is paired with its output field and its bytes as read. The loop below follows this
    // order and stops at the first field refused.
    const std::pair<QLineEdit*, std::pair<std::string*, const std::string*>> fields[] = {
        {EName, {&typed.name, &fieldsRead_.name}},       {ECountry, {&typed.country, &fieldsRead_.country}},
        {EAuthor, {&typed.author, &fieldsRead_.author}}, {ELaps, {&typed.laps, &fieldsRead_.laps}},
        {ESplit1, {&typed.split1, &fieldsRead_.split1}}, {ESplit2, {&typed.split2, &fieldsRead_.split2}},
    };
    for (const auto& [edit, target] : fields) {
        const auto bytes = fieldBytes(edit, *target.second);
        if (!bytes) {
            // The focus moves to the refused field, and nothing has been written yet.
            edit->setFocus();
            return;
        }
        *target.first = *bytes;
    }
    runGuarded(this, [this, &typed] {
        const WaitCursor wait;
        // The edits go into InfoList, while InfoRead stays as read for the write to compare
        // against.
        vantor::applyFields(InfoList, typed);
        BoxMessages messages(this);
        vantor::WriteKX7Info(trackFile_(), InfoRead, InfoList, messages);
    });
    // accept runs after the guarded write in every path that gets this far.
    accept();
}
