/*
 * Chooses a caption per message kind. Error, warning and information each have their own, and a
 * plain message falls back to the application title.
 */
#include "core/messages/messages.hpp"

#include "core/messages/texts.hpp"

namespace vantor {

std::string_view captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return text::ErrorCaption;
    case MessageKind::Warning:
        return text::WarningCaption;
    case MessageKind::Information:
        return text::InformationCaption;
    case MessageKind::Plain:
        break;
    }
    return text::ApplicationTitle;
}

} // namespace vantor
