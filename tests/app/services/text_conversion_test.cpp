#include "app/services/text_conversion.hpp"

#include <QTest>

class TextConversionTest : public QObject {
    Q_OBJECT

private slots:
    // Every byte is one character and converts back to itself, so that a text read and written
    // again keeps its bytes.
    void everyByteGoesBackToItself() {
        std::string bytes;
        for (int byte = 0; byte <= 0xFF; ++byte) {
            bytes += char(byte);
        }
        const QString text = fromSingleByte(bytes);
        QCOMPARE(text.size(), 256);
        QVERIFY(firstCharacterNotSingleByte(text).isEmpty());
        QCOMPARE(toSingleByte(text), bytes);
    }

    // The first character outside the code page is named whole, a pair of UTF-16 units included.
    void namesTheFirstCharacterItCannotHold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        QTest::newRow("all held") << QStringLiteral("Caf\u00E9 \u20AC \u0178") << QString();
        QTest::newRow("check mark") << QStringLiteral("3\u2713 laps\u2713") << QStringLiteral("\u2713");
        QTest::newRow("Polish letter") << QStringLiteral("\u0141\u00F3d\u017A") << QStringLiteral("\u0141");
        QTest::newRow("outside 16 bits") << QStringLiteral("a\U0001F3C1b") << QStringLiteral("\U0001F3C1");
        QTest::newRow("C1 control the code page names otherwise")
            << QStringLiteral("\u0080") << QStringLiteral("\u0080");
    }
    void namesTheFirstCharacterItCannotHold() {
        QFETCH(QString, text);
        QFETCH(QString, refused);
        QCOMPARE(firstCharacterNotSingleByte(text), refused);
    }
};

QTEST_MAIN(TextConversionTest)
#include "text_conversion_test.moc"
