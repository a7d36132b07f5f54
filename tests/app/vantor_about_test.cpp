/*
 * Qt Test checks of the TFAbout dialog: its fixed title, version and credit texts, its fixed size
 * without minimize or maximize buttons, that no control is drawn smaller than it asks, and how it
 * may be closed. The keyboard test queues its key presses on a zero-delay timer before calling
 * exec(), so they run inside the dialog's own modal event loop. Each slot builds its own TFAbout,
 * so no state passes between tests.
 */
#include "app/vantor_about.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

class VantorAboutTest : public QObject {
    Q_OBJECT

private slots:
    // The credits must split into exactly six lines: the heading, one empty line, then four lines
    // that are not empty.
    void showsNameVersionAndCredits() {
        TFAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.LProgramVersion->text(), QStringLiteral("Vantor - 2000 version 1.00"));
        QVERIFY(!about.Label1->text().isEmpty());
        const QStringList credits = about.MCredits->toPlainText().split('\n');
        QCOMPARE(credits.size(), 6);
        QCOMPARE(credits[0], QStringLiteral("Thanks to : "));
        QCOMPARE(credits[1], QString());
        for (qsizetype i = 2; i < credits.size(); ++i) {
            QVERIFY(!credits[i].isEmpty());
        }
        // Equal minimum and maximum sizes are what keep the box from being resized.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }

    void nothingIsClipped() {
        TFAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Each control's size hint must fit within its actual size on both axes. A label or button
        // whose text needs more room than its geometry gives it fails here.
        for (QWidget* control : {static_cast<QWidget*>(about.LProgramVersion),
                                 static_cast<QWidget*>(about.Label1), static_cast<QWidget*>(about.BOK)}) {
            QVERIFY(control->sizeHint().width() <= control->width());
            QVERIFY(control->sizeHint().height() <= control->height());
        }
        // The credits' laid-out document must fit the visible viewport height, so every credit
        // line shows without scrolling.
        QVERIFY(about.MCredits->document()->size().height() <= about.MCredits->viewport()->height());
    }

    // Enter and the close box end the box, Escape does not; the credits never take the focus.
    void closesByOkAndTheCloseBoxOnly_data() {
        // how picks the way the box is ended; result is the code exec() must return for it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
        QTest::newRow("OK clicked") << "click" << int(QDialog::Accepted);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    }
    void closesByOkAndTheCloseBoxOnly() {
        QFETCH(QString, how);
        QFETCH(int, result);
        TFAbout about;
        bool stillOpenAfterEscape = false;
        QWidget* focusAtOpen = nullptr;
        QWidget* focusAfterTab = nullptr;
        // The timer fires once exec() has started its loop. If the window never becomes active,
        // done(-1) ends exec() with a value that fails the comparison, instead of hanging.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitForWindowActive(&about)) {
                about.done(-1);
                return;
            }
            focusAtOpen = QApplication::focusWidget();
            // Escape is pressed first, and the box must still be visible afterwards; only then is
            // the chosen closing way tried.
            QTest::keyClick(focusAtOpen, Qt::Key_Escape);
            stillOpenAfterEscape = about.isVisible();
            // Tab is pressed to show that focus stays on the OK button. The credits edit would
            // take it if it accepted focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusAfterTab = QApplication::focusWidget();
            if (how == "enter") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (how == "click") {
                QTest::mouseClick(about.BOK, Qt::LeftButton);
            } else {
                about.close();
            }
        });
        QCOMPARE(about.exec(), result);
        // These checks run after exec() returns, because the lambda only records what it saw while
        // the dialog was open.
        QCOMPARE(focusAtOpen, about.BOK);
        QVERIFY(stillOpenAfterEscape);
        QCOMPARE(focusAfterTab, about.BOK);
    }
};

QTEST_MAIN(VantorAboutTest)
#include "vantor_about_test.moc"
