/*
 * Runs event-handler work and turns any std::exception it throws into a critical box, shown
 * through the current DialogServices and captioned with the application title.
 */
#include "app/services/guarded.hpp"

#include <exception>

#include "app/services/dialog_services.hpp"
#include "core/messages/texts.hpp"

namespace {

// The failure's text, with a full stop when its last character sorts after ".".
QString shownText(const char* what) {
    QString text = QString::fromUtf8(what);
    // "Cannot read" gains a full stop. "Done." keeps its text, and so does "Failed!", since '!'
    // sorts before '.'.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        text += QLatin1Char('.');
    }
    return text;
}

} // namespace

void runGuarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        // The title is read as Latin-1, the failure's text as UTF-8.
        DialogServices::current().showMessage(
            parent,
            QString::fromLatin1(vantor::text::ApplicationTitle.data(),
                                qsizetype(vantor::text::ApplicationTitle.size())),
            QMessageBox::Critical, shownText(error.what()));
    }
}
