/*
 * Gives the running Qt application its name, version and desktop file name, and sets a window icon
 * built from every file found under the ":/icons" resource folder and its subfolders.
 */
#include "app/program_identity.hpp"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "app/services/text_conversion.hpp"
#include "app/widgets/deferred_icon_engine.hpp"
#include "core/messages/texts.hpp"
#include "core/version.hpp"

void setProgramIdentity() {
    QApplication::setApplicationName(qText(vantor::text::ApplicationTitle));
    QApplication::setApplicationVersion(qText(vantor::Version));
    QApplication::setDesktopFileName(QStringLiteral("vantor2000"));
}

void setProgramIcon() {
    // The folder scan is handed to DeferredIconEngine as a function rather than run here; each
    // file found is added to the same icon as one more size or form of it.
    QApplication::setWindowIcon(QIcon(new DeferredIconEngine([] {
        QIcon icon;
        QDirIterator files(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            icon.addFile(files.next());
        }
        return icon;
    })));
}
