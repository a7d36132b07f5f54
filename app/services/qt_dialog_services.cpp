/*
 * Implements the dialog seam with Qt's boxes and file dialogs, and keeps the pointer that decides
 * which services current() returns. Message and input boxes are wrapped in PlacedBox, so
 * fitAndPlace runs once Qt has sized them. On the windows platform a system message box is tried
 * first, and Qt's box serves when that call reports failure. File dialogs pass through
 * adaptFileDialog and return paths with native separators.
 */
#include "app/services/qt_dialog_services.hpp"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QShowEvent>

#include "app/services/box_placement.hpp"
#include "app/services/file_dialog.hpp"
#include "core/platform/platform.hpp"

namespace {

// A box that, once Qt has sized it, fits its caption and is placed where the user looks.
template <class Box> class PlacedBox : public Box {
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent* event) override {
        Box::showEvent(event);
        // Running after the base showEvent means Qt has already laid out and sized the box, so the
        // width and centre that fitAndPlace works out hold.
        fitAndPlace(*this, this->parentWidget());
    }
};

// Question, NoIcon and any other icon land in the default branch and give the system box no icon.
vantor::platform::BoxIcon boxIconOf(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Information:
        return vantor::platform::BoxIcon::Information;
    case QMessageBox::Warning:
        return vantor::platform::BoxIcon::Warning;
    case QMessageBox::Critical:
        return vantor::platform::BoxIcon::Error;
    default:
        return vantor::platform::BoxIcon::None;
    }
}

} // namespace

void QtDialogServices::showMessage(QWidget* parent, const QString& caption, QMessageBox::Icon icon,
                                   const QString& text) {
    // On its own desktop Windows shows its own box; the offscreen platform of the tests has none.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        // The handle of the parent's top-level window owns the system box; zero stands for no
        // owner.
        const std::uintptr_t owner = parent != nullptr ? std::uintptr_t(parent->window()->winId()) : 0;
        if (vantor::platform::showSystemMessageBox(owner, caption.toStdString(), text.toStdString(),
                                                   boxIconOf(icon))) {
            return;
        }
    }
    // Reached on other platforms, and whenever the system box reports that it was not shown.
    PlacedBox<QMessageBox> box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton QtDialogServices::askQuestion(QWidget* parent, const QString& caption,
                                                          const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          const ButtonTexts& buttonTexts) {
    // A plain QMessageBox rather than a PlacedBox, so question boxes keep Qt's own size and
    // placement.
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    for (const auto& [button, label] : buttonTexts) {
        // A button named in buttonTexts but not among the offered buttons has no widget and is
        // skipped.
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(label);
        }
    }
    const int chosen = box.exec();
    // Any result that is not one of the offered buttons is reported as Cancel.
    return buttons.testFlag(QMessageBox::StandardButton(chosen)) ? QMessageBox::StandardButton(chosen)
                                                                 : QMessageBox::Cancel;
}

std::optional<QString> QtDialogServices::openFileName(QWidget* parent, const QString& title,
                                                      const QString& folder, const QString& fileName,
                                                      const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without a given name, the dialog opens on folder with no file selected.
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);
    }
    adaptFileDialog(dialog);
    // An accepted dialog with no selection is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected file is used; ExistingFile lets the user pick just one in any case.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtDialogServices::saveFileName(QWidget* parent, const QString& title,
                                                      const QString& filter, const QString& defaultSuffix) {
    // An empty folder lets the dialog open in the process's current folder, which enterFolderOf
    // moves to the folder of the file last chosen.
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the suffix added: "track1" with "md2" becomes
    // track1.md2.
    dialog.setDefaultSuffix(defaultSuffix);
    // Saving onto an existing file replaces it without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    adaptFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtDialogServices::inputText(QWidget* parent, const QString& caption,
                                                   const QString& prompt, const QString& defaultText) {
    // A text-mode QInputDialog wrapped in PlacedBox, so it is widened to fit its caption and
    // centred when shown.
    PlacedBox<QInputDialog> box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return box.textValue();
}

namespace {

// The services a test installed in place of these.
DialogServices* installed = nullptr;

} // namespace

// Made on the first call and kept for the run; install only swaps the pointer, so an installed
// object must outlive its use here.
DialogServices& DialogServices::current() {
    static QtDialogServices platform;
    return installed != nullptr ? *installed : platform;
}

void DialogServices::install(DialogServices* services) {
    installed = services;
}
