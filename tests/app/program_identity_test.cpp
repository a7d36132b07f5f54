/*
 * Checks that setProgramIdentity and setProgramIcon set the program's name, version, desktop entry
 * and window icon, reading each value back through Qt's application-wide getters.
 */
#include "app/program_identity.hpp"

#include <QIcon>
#include <QMainWindow>
#include <QTest>

#include "core/version.hpp"

class ProgramIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheDesktopEntryAndVersion() {
        setProgramIdentity();
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Vantor-2000"));
        // Both sides become std::string, so the QString version can be compared with the core's
        // version constant.
        QCOMPARE(QApplication::applicationVersion().toStdString(), std::string(vantor::Version));
        // The installed entry's name without ".desktop".
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("vantor2000"));
    }

    // The drawings are built in, in every size from 16 to 256, and every window shows them.
    void everyWindowCarriesTheIcon() {
        setProgramIcon();
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)),
                     qPrintable(QStringLiteral("no %1 pixel icon").arg(size)));
        }
        QMainWindow window;
        // A window made after setProgramIcon has no icon of its own, so it shows the application
        // icon, and its sizes must match exactly.
        QCOMPARE(window.windowIcon().availableSizes(), sizes);
    }
};

QTEST_MAIN(ProgramIdentityTest)
#include "program_identity_test.moc"
