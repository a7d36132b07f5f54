#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messages/messages.hpp"

namespace vantor::support {

// Keeps every message told, in order.
class RecordingMessages : public Messages {
public:
    void show(MessageKind kind, std::string_view text) override {
        shown.emplace_back(kind, std::string(text));
    }
    std::vector<std::pair<MessageKind, std::string>> shown;
};

} // namespace vantor::support
