/*
 * Names the severities and gathers one file's findings, which take hands back sorted by place,
 * findings without a line first and the rest by line, then offset.
 */
#include "core/checks/finding.hpp"

#include <algorithm>
#include <tuple>

namespace vantor {

std::string_view severityName(Severity severity) {
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    // Reached only for a value outside the enum, for which the name is empty.
    return {};
}

void FindingList::atLine(int line, Severity severity, std::string message, std::optional<int> followsFrom) {
    findings_.push_back({file_, line, std::nullopt, severity, std::move(message), followsFrom});
}

void FindingList::atOffset(std::uint64_t offset, Severity severity, std::string message) {
    findings_.push_back({file_, std::nullopt, offset, severity, std::move(message), std::nullopt});
}

std::vector<Finding> FindingList::take() {
    // The sort is stable, so findings at one place keep the order in which they were added.
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.line, a.offset) < std::tie(b.line, b.offset);
    });
    return std::move(findings_);
}

} // namespace vantor
