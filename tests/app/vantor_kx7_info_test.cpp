/*
 * Qt Test checks of TFEditKX7info, the dialog that shows and edits the KX7info block of a track
 * file. Each test writes a track with a given block into a temporary folder and shows the dialog
 * modally through Fixture::showAnd, which runs a test action once the window is active. It then
 * compares the bytes written, the texts shown and the messages recorded by FakeDialogServices. The
 * dialog reads the track path from Fixture::track each time it is shown, so one fixture can show
 * two tracks in turn. The file also covers single-byte text, split-point formatting, refusals and
 * failed reads or writes.
 */
#include "app/vantor_kx7_info.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/formats/track_checksum.hpp"
#include "core/messages/texts.hpp"
#include "core/platform/io_error.hpp"
#include "tests/app/fake_dialog_services.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/track_fixture.hpp"
#include "tests/support/unwritable_file.hpp"

using namespace vantor::support;
namespace fs = std::filesystem;

namespace {

// A complete block used as the starting track in most tests. Split2 is stored without "0x" here,
// yet it still shows as 42 and is saved back as 0x002A.
constexpr std::string_view FullBlock =
    "#KX7INFO|Name|Alpha|Country|Nowhere|Author|Kim|Laps|3|Split1|0x0040|Split2|2A|#";

// The dialog on a track path the test can change between showings.
struct Fixture {
    // Member order matters: dialog is built last, so its lambda can already use track and the
    // other members.
    TempFolder folder;
    fs::path track;
    FakeDialogServices desktop;
    // The dialog gets a callable, not a fixed path, so each showing reads whatever track is
    // assigned at that moment.
    TFEditKX7info dialog{[this] { return track; }};

    // Shows the dialog modally, lets act work on it once it is up, and returns how it ended. A
    // dialog act leaves open is closed by its close box.
    int showAnd(const std::function<void(TFEditKX7info&)>& act) {
        // Giving dialog as the context object keeps the timer call from running if the dialog is
        // gone. The window-active wait guards against a hang, as in the about box tests.
        QTimer::singleShot(0, &dialog, [this, act] {
            if (!QTest::qWaitForWindowActive(&dialog)) {
                dialog.done(-1);
                return;
            }
            act(dialog);
            // A dialog still open after act, for example one that refused a save, is closed with
            // its close box. That makes exec() return Rejected, not Accepted.
            if (dialog.isVisible()) {
                dialog.close();
            }
        });
        return dialog.exec();
    }

    // The six edits in a fixed order (name, country, author, laps, split 1, split 2), so one
    // QStringList comparison covers all of them.
    QStringList shownTexts() {
        return {dialog.EName->text(), dialog.ECountry->text(), dialog.EAuthor->text(),
                dialog.ELaps->text(), dialog.ESplit1->text(),  dialog.ESplit2->text()};
    }
};

void typeInto(QLineEdit* edit, const QString& text) {
    // Select all and Backspace clear the edit first. Typing an empty text therefore leaves the
    // edit empty, which is how a cleared key is tested.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void save(TFEditKX7info& dialog) {
    QTest::mouseClick(dialog.BSave, Qt::LeftButton);
}

// A saved track must carry a stored checksum equal to the one computed over its bytes, so a save
// that left the old checksum in place fails.
bool checksumValid(const std::vector<std::uint8_t>& bytes) {
    return vantor::computeTrackChecksum(bytes) == vantor::storedTrackChecksum(bytes);
}

} // namespace

class VantorKX7InfoTest : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        Fixture fixture;
        TFEditKX7info& dialog = fixture.dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit KX7info"));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(dialog.BSave->text(), QStringLiteral("Save to track"));
        QCOMPARE(dialog.BCancel->text(), QStringLiteral("Cancel"));
        // Neither button is a default button, so Enter in an edit does not press Save.
        // leavingWithoutSaveWritesNothing relies on this.
        QVERIFY(!dialog.BSave->isDefault() && !dialog.BSave->autoDefault());
        QVERIFY(!dialog.BCancel->isDefault() && !dialog.BCancel->autoDefault());
        for (QLineEdit* edit : {dialog.EName, dialog.ECountry, dialog.EAuthor}) {
            QCOMPARE(edit->parentWidget(), dialog.PTop);
            QVERIFY(edit->geometry().right() <= dialog.PTop->rect().right());
            QVERIFY(edit->geometry().bottom() <= dialog.PTop->rect().bottom());
            QVERIFY(edit->sizeHint().height() <= edit->height());
        }
        for (QWidget* control :
             std::initializer_list<QWidget*>{dialog.LName, dialog.LCountry, dialog.LAuthor, dialog.LLaps,
                                             dialog.LSplit1, dialog.LSplit2, dialog.BSave, dialog.BCancel}) {
            QVERIFY(control->sizeHint().width() <= control->width());
            QVERIFY(control->sizeHint().height() <= control->height());
        }
        // The top panel holding name, country and author is disabled, which is why typing into
        // those edits changes nothing.
        QVERIFY(!dialog.PTop->isEnabled());
    }

    // The split points show in signed decimal and go back as "0x" and at least four uppercase
    // digits; a text that is no integer stores both as "0". A second showing reads the saved block.
    void splitPointsShowAndSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("split1");
        QTest::addColumn<QString>("split2");
        QTest::addColumn<QString>("shownAfter");
        // A null typed means nothing is typed. Save then writes 0x0040 for the shown 64, and 42
        // becomes 0x002A.
        QTest::newRow("unchanged") << QString() << "0x0040"
                                   << "0x002A"
                                   << "64";
        // -1 is saved as its 32-bit two's complement, 0xFFFFFFFF, and shown as -1 again on the
        // next showing.
        QTest::newRow("minus one") << "-1"
                                   << "0xFFFFFFFF"
                                   << "0x002A"
                                   << "-1";
        // 70000 is 0x11170, which needs five digits. The four-digit width is a minimum, not a
        // limit.
        QTest::newRow("five digits") << "70000"
                                     << "0x11170"
                                     << "0x002A"
                                     << "70000";
        // "$40" is accepted as hexadecimal: 0x40 is 64, so it is saved as 0x0040 and shown as 64.
        QTest::newRow("dollar hex") << "$40"
                                    << "0x0040"
                                    << "0x002A"
                                    << "64";
        // A trailing blank makes the text no integer. Then both split points are stored as "0",
        // and Split2 loses its 0x002A too.
        QTest::newRow("trailing blank") << "40 "
                                        << "0"
                                        << "0"
                                        << "0";
        // An empty string is not null, so typeInto clears the edit. An empty split text is no
        // integer, and both become "0" as well.
        QTest::newRow("empty") << ""
                               << "0"
                               << "0"
                               << "0";
    }
    void splitPointsShowAndSave() {
        QFETCH(QString, typed);
        QFETCH(QString, split1);
        QFETCH(QString, split2);
        QFETCH(QString, shownAfter);
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        QStringList shown;
        const int result = fixture.showAnd([&](TFEditKX7info& dialog) {
            shown = fixture.shownTexts();
            // isNull, not isEmpty, separates the "unchanged" row from the "empty" one.
            if (!typed.isNull()) {
                typeInto(dialog.ESplit1, typed);
            }
            save(dialog);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, (QStringList{"Alpha", "Nowhere", "Kim", "3", "64", "42"}));
        const std::string block = "#KX7INFO|Name|Alpha|Country|Nowhere|Author|Kim|Laps|3|Split1|" +
                                  split1.toStdString() + "|Split2|" + split2.toStdString() + "|#";
        const auto saved = readBytes(fixture.track);
        QCOMPARE(saved, trackWithInfoBlock(block));
        // Beyond the bytes of the block, the save must also have rewritten the track's checksum.
        QVERIFY(checksumValid(saved));
        QVERIFY(fixture.desktop.messages.empty());

        // A second showing with an empty action rereads the saved track, so shownAfter checks how
        // the stored value is read back.
        fixture.showAnd([](TFEditKX7info&) {});
        QCOMPARE(fixture.dialog.ESplit1->text(), shownAfter);
    }

    // A track's texts are single-byte text: every byte from 20 to FF but the block's separators
    // shows as its Windows-1252 character (its Latin-1 one where that code page has none) and
    // goes back byte for byte when only the laps are changed.
    void keepsEveryByteOfTheTexts_data() {
        QTest::addColumn<int>("byte");
        // '|' and '#' are left out because they delimit the block's pairs and ends. Every other
        // byte from 0x20 to 0xFF is one test row.
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            if (byte != '|' && byte != '#') {
                QTest::addRow("byte %02X", byte) << byte;
            }
        }
    }
    void keepsEveryByteOfTheTexts() {
        QFETCH(int, byte);
        // The text has the byte once, then "t", then the byte twice, so the byte appears both
        // alone and repeated next to ASCII letters.
        const std::string text = "d'" + std::string(1, char(byte)) + "t" + std::string(2, char(byte));
        const auto block = [&text](std::string_view laps) {
            return "#KX7INFO|Name|Circuit " + text + "|Country|" + text + "|Author|" + text + "|Laps|" +
                   std::string(laps) + "|Split1|0x0040|Split2|0x002A|#";
        };
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(block("3")));
        QString shownName;
        fixture.showAnd([&](TFEditKX7info& dialog) {
            shownName = dialog.EName->text();
            typeInto(dialog.ELaps, "4");
            save(dialog);
        });
        // Only the length is compared: "Circuit d'xtxx" has 14 characters, so each byte must have
        // become exactly one character, whatever it maps to.
        QCOMPARE(shownName.size(), QStringLiteral("Circuit d'xtxx").size());
        // Only the laps change from 3 to 4. Equal bytes prove that name, country and author were
        // written back byte for byte.
        QCOMPARE(readBytes(fixture.track), trackWithInfoBlock(block("4")));
        QVERIFY(fixture.desktop.messages.empty());
    }

    // The characters shown for bytes the local encoding would have replaced.
    void showsTheTextsAsWindowsWritesThem_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("shown");
        QTest::newRow("e acute") << 0xE9 << QStringLiteral("\u00E9");
        QTest::newRow("euro") << 0x80 << QStringLiteral("\u20AC");
        QTest::newRow("y diaeresis") << 0x9F << QStringLiteral("\u0178");
        // 0x81 has no character in Windows-1252, so it shows as U+0081, its Latin-1 value.
        QTest::newRow("undefined in the code page") << 0x81 << QStringLiteral("\u0081");
        QTest::newRow("no-break space") << 0xA0 << QStringLiteral("\u00A0");
    }
    void showsTheTextsAsWindowsWritesThem() {
        QFETCH(int, byte);
        QFETCH(QString, shown);
        Fixture fixture;
        fixture.track = fixture.folder.write(
            "track.dat", trackWithInfoBlock("#KX7INFO|Name|" + std::string(1, char(byte)) + "|Laps|3|#"));
        fixture.showAnd([](TFEditKX7info&) {});
        QCOMPARE(fixture.dialog.EName->text(), shown);
    }

    // A typed character that a track's text cannot hold is refused, named, before anything is
    // written; the dialog stays for it to be mended. One it can hold is stored as its byte.
    void refusesACharacterTheTrackCannotHold() {
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        const auto before = readBytes(fixture.track);
        bool stillOpen = false;
        fixture.showAnd([&](TFEditKX7info& dialog) {
            // Typed as an input method would, beyond what key clicks can carry.
            dialog.ELaps->selectAll();
            // insert() puts the check mark straight into the edit, as an input method would,
            // bypassing any key filtering.
            dialog.ELaps->insert(QStringLiteral("3\u2713"));
            save(dialog);
            stillOpen = dialog.isVisible();
        });
        QVERIFY(stillOpen);
        QCOMPARE(readBytes(fixture.track), before);
        // Exactly one message names the refused character, and the file is unchanged because the
        // refusal comes before any write.
        QCOMPARE(fixture.desktop.messages.size(), 1u);
        QVERIFY(fixture.desktop.messages[0].text.contains(QStringLiteral("\u2713")));

        fixture.showAnd([&](TFEditKX7info& dialog) {
            dialog.ELaps->selectAll();
            // The euro sign is in the code page, so it is stored as byte 0x80 right after the
            // digit 3.
            dialog.ELaps->insert(QStringLiteral("3\u20AC"));
            save(dialog);
        });
        QCOMPARE(readBytes(fixture.track),
                 trackWithInfoBlock("#KX7INFO|Name|Alpha|Country|Nowhere|Author|Kim|Laps|3\x80|Split1|0x0040|"
                                    "Split2|0x002A|#"));
    }

    // Missing keys show their defaults; Save adds the laps and split points at the end, in this
    // order, but no empty name; a cleared edit removes its pair.
    void missingAndClearedKeys_data() {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("clearLaps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("saved");
        // Name and Author stay absent. Laps, Split1 and Split2 are appended after Country in that
        // order with values 0, 0x0000 and 0x0000, even though the user changed nothing.
        QTest::newRow("no laps, no split points, no name")
            << "#KX7INFO|Country|Here|#" << false << QStringList{"", "Here", "", "0", "0", "0"}
            << "#KX7INFO|Country|Here|Laps|0|Split1|0x0000|Split2|0x0000|#";
        // Clearing the laps drops the whole Laps pair, while Split1 and Split2 keep their places.
        QTest::newRow("laps cleared")
            << QString::fromLatin1(FullBlock.data(), qsizetype(FullBlock.size())) << true
            << QStringList{"Alpha", "Nowhere", "Kim", "3", "64", "42"}
            << "#KX7INFO|Name|Alpha|Country|Nowhere|Author|Kim|Split1|0x0040|Split2|0x002A|#";
    }
    void missingAndClearedKeys() {
        QFETCH(QString, block);
        QFETCH(bool, clearLaps);
        QFETCH(QStringList, shown);
        QFETCH(QString, saved);
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(block.toStdString()));
        QStringList texts;
        fixture.showAnd([&](TFEditKX7info& dialog) {
            texts = fixture.shownTexts();
            if (clearLaps) {
                typeInto(dialog.ELaps, "");
            }
            save(dialog);
        });
        QCOMPARE(texts, shown);
        QCOMPARE(readBytes(fixture.track), trackWithInfoBlock(saved.toStdString()));
    }

    // Tab moves through the buttons and the three editable fields only.
    void lockedFieldsNeverTakeTheFocus() {
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        std::vector<QWidget*> visited;
        QString nameAfterTyping;
        fixture.showAnd([&](TFEditKX7info& dialog) {
            dialog.ELaps->setFocus();
            // Starting from ELaps, five Tab presses record five focus owners. The expected list
            // shows that focus wraps over only these five widgets and never reaches the locked
            // edits.
            for (int i = 0; i < 5; ++i) {
                visited.push_back(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            dialog.EName->setFocus();
            // Even with focus set on EName, the typed "zz" must not appear, because its panel is
            // disabled.
            QTest::keyClicks(QApplication::focusWidget(), "zz");
            nameAfterTyping = dialog.EName->text();
        });
        const std::vector<QWidget*> expected{fixture.dialog.ELaps, fixture.dialog.ESplit1,
                                             fixture.dialog.ESplit2, fixture.dialog.BSave,
                                             fixture.dialog.BCancel};
        QCOMPARE(visited, expected);
        QCOMPARE(nameAfterTyping, QStringLiteral("Alpha"));
    }

    // Cancel, the close box and Enter write nothing, whatever was typed.
    void leavingWithoutSaveWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Enter") << "enter";
    }
    void leavingWithoutSaveWritesNothing() {
        QFETCH(QString, how);
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        const auto before = readBytes(fixture.track);
        bool openAfterEnter = false;
        const int result = fixture.showAnd([&](TFEditKX7info& dialog) {
            typeInto(dialog.ELaps, "9");
            typeInto(dialog.ESplit1, "-1");
            if (how == "cancel") {
                QTest::mouseClick(dialog.BCancel, Qt::LeftButton);
            } else if (how == "enter") {
                // Enter in an edit leaves the dialog open, because no button is default. showAnd
                // then closes it with the close box, hence Rejected.
                QTest::keyClick(dialog.ESplit1, Qt::Key_Return);
                openAfterEnter = dialog.isVisible();
            }
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(openAfterEnter, how == "enter");
        QCOMPARE(readBytes(fixture.track), before);
        // The folder must still hold only track.dat, so no backup or scratch file was left behind.
        QCOMPARE(fixture.folder.fileNames(), std::vector<std::string>{"track.dat"});
    }

    // A track that cannot be read as one with a block keeps the last track's texts on show and
    // leaves nothing to save.
    void failedReadKeepsTheOldTextsAndDisablesSave_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        // The length argument is given so the embedded zero byte is kept in the array, not taken
        // as its end.
        QTest::newRow("no block") << QByteArray("TRK\x01head....tail\0trailing bytes", 31)
                                  << int(QMessageBox::NoIcon) << "Vantor-2000"
                                  << "Track doesn't contain KX7info data";
        QTest::newRow("block without its zero byte")
            << QByteArray("#Name|A|#\x01\x02\x03\x04", 13) << int(QMessageBox::Critical) << "Vantor-2000"
            << "%TRACK: " + QString::fromStdString(vantor::IoError::textOf(100)) + '.';
    }
    void failedReadKeepsTheOldTextsAndDisablesSave() {
        QFETCH(QByteArray, contents);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        Fixture fixture;
        fixture.track = fixture.folder.write("first.dat", trackWithInfoBlock(FullBlock));
        // A first showing of a good track fills the edits. The failed second read must leave these
        // texts in place.
        fixture.showAnd([](TFEditKX7info&) {});
        const QStringList first = fixture.shownTexts();

        fixture.track = fixture.folder.write("second.dat", contents.toStdString());
        bool saveEnabled = true;
        const int result =
            fixture.showAnd([&](TFEditKX7info& dialog) { saveEnabled = dialog.BSave->isEnabled(); });
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!saveEnabled);
        QCOMPARE(fixture.shownTexts(), first);
        QCOMPARE(fixture.desktop.messages.size(), std::size_t(1));
        QCOMPARE(int(fixture.desktop.messages[0].icon), icon);
        QCOMPARE(fixture.desktop.messages[0].caption, caption);
        QCOMPARE(fixture.desktop.messages[0].text,
                 message.replace(QStringLiteral("%TRACK"), QString::fromStdString(fixture.track.string())));
        // A failed read must not write back to the file, so the bytes are compared with the
        // written contents.
        QCOMPARE(readBytes(fixture.track), bytesOf(contents.toStdString()));
    }

    // A failed write is reported under the normal cursor, leaves the track as it was, and the
    // dialog closes all the same. A typed '|' would split the block apart, so it is refused too: an
    // expected problem, told while the save runs, as the insertion tells its refusals.
    void failedWriteLeavesTheTrackAndCloses_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("laps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("underWaitCursor");
        // The locked row lets the write itself fail. The separator row refuses before writing, and
        // its message is recorded while the wait cursor is still shown.
        QTest::newRow("unwritable track")
            << true << "9"
            << "Vantor-2000"
            << "%TRACK: " + QString::fromStdString(vantor::IoError::textOf(5)) + '.' << false;
        QTest::newRow("separator typed")
            << false << "9|Laps"
            << "Error" << QString::fromStdString(vantor::text::infoTextBreaksBlock("9|Laps")) << true;
    }
    void failedWriteLeavesTheTrackAndCloses() {
        QFETCH(bool, locked);
        QFETCH(QString, laps);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(bool, underWaitCursor);
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        const auto before = readBytes(fixture.track);
        int result = 0;
        {
            // The optional lock lives only in this block, so the track is writable again before it
            // is read back for comparison.
            std::optional<UnwritableFile> lock;
            if (locked) {
                lock.emplace(fixture.track);
            }
            result = fixture.showAnd([&](TFEditKX7info& dialog) {
                typeInto(dialog.ELaps, laps);
                save(dialog);
            });
        }
        // Both failures still return Accepted: the dialog closes after trying Save, unlike the
        // refusal of a character the code page cannot hold.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(readBytes(fixture.track), before);
        QCOMPARE(fixture.folder.fileNames(), std::vector<std::string>{"track.dat"});
        QCOMPARE(fixture.desktop.messages.size(), std::size_t(1));
        QCOMPARE(fixture.desktop.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(fixture.desktop.messages[0].caption, caption);
        QCOMPARE(fixture.desktop.messages[0].text,
                 message.replace(QStringLiteral("%TRACK"), QString::fromStdString(fixture.track.string())));
        QCOMPARE(fixture.desktop.messages[0].underWaitCursor, underWaitCursor);
        // No override cursor may remain once the dialog is gone, whichever way the save ended.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Another program saved the block while the dialog was open: saving what the dialog read
    // would undo that save, so nothing is written.
    void aBlockChangedWhileTheDialogWasOpenIsKept() {
        Fixture fixture;
        fixture.track = fixture.folder.write("track.dat", trackWithInfoBlock(FullBlock));
        const auto changed = trackWithInfoBlock("#KX7INFO|Name|Alpha|Laps|8|#");
        fixture.showAnd([&](TFEditKX7info& dialog) {
            // The track is rewritten after the dialog has read it but before Save. The dialog must
            // notice that the stored block differs from what it read.
            fixture.folder.write("track.dat", changed);
            typeInto(dialog.ELaps, "9");
            save(dialog);
        });
        // The other program's block is kept byte for byte, and one error message names the change.
        QCOMPARE(readBytes(fixture.track), changed);
        QCOMPARE(fixture.desktop.messages.size(), std::size_t(1));
        QCOMPARE(fixture.desktop.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(fixture.desktop.messages[0].text,
                 QString::fromStdString(std::string(vantor::text::InfoBlockChanged)));
    }
};

QTEST_MAIN(VantorKX7InfoTest)
#include "vantor_kx7_info_test.moc"
