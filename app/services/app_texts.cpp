/*
 * Builds the two desktop texts that take a value: each joins fixed words around the given strings
 * and returns a new std::string.
 */
#include "app/services/app_texts.hpp"

namespace vantor::text {

std::string displayUnreachable(std::string_view variable, std::string_view display) {
    return "vantor2000: cannot open the display \"" + std::string(display) + "\" (" + std::string(variable) +
           "): no desktop session answers there.";
}

std::string invalidFileName(std::string_view name) {
    return "Invalid file name - " + std::string(name);
}

} // namespace vantor::text
