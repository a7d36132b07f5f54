/*
 * Turns a core message into a modal box. The message kind picks both the caption, through
 * captionOf, and the Qt icon. The box goes through whichever DialogServices are current, so a test
 * can answer it.
 */
#include "app/services/box_messages.hpp"

#include "app/services/dialog_services.hpp"
#include "app/services/text_conversion.hpp"

namespace {

QMessageBox::Icon iconOf(vantor::MessageKind kind) {
    switch (kind) {
    case vantor::MessageKind::Error:
        return QMessageBox::Critical;
    case vantor::MessageKind::Warning:
        return QMessageBox::Warning;
    case vantor::MessageKind::Information:
        return QMessageBox::Information;
    // Plain leaves the switch and gets the box with no icon, as does any value outside the four
    // kinds.
    case vantor::MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void BoxMessages::show(vantor::MessageKind kind, std::string_view text) {
    const auto caption = vantor::captionOf(kind);
    DialogServices::current().showMessage(parent_, qText(caption), iconOf(kind), qText(text));
}
