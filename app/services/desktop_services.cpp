/*
 * Holds the DesktopServices in use: a test's installed object when one is set, otherwise one
 * PlatformServices made on first use and kept.
 */
#include "desktop_services.hpp"

#include "platform_services.hpp"

namespace {

DesktopServices* installed = nullptr;

} // namespace

DesktopServices& DesktopServices::current() {
    static PlatformServices platform;
    return installed != nullptr ? *installed : platform;
}

void DesktopServices::install(DesktopServices* services) {
    installed = services;
}
