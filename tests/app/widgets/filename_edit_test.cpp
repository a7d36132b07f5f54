/*
 * Tests TFilenameEdit, a file name field with a browse button. A name with a blank is written
 * quoted, and typed text is read as a command line whose first item is the name. Six characters
 * are refused by throwing, with no change to the text. The change signal is raised only when the
 * text really changes. Browsing goes through FakeDialogServices: afterDialog comes before the
 * change, its receiver may replace the name or withdraw the action, the initial and current
 * folders follow the chosen file, and a refused name is shown in a message box. Files live in one
 * temporary folder, and the current directory is restored after each test.
 */
#include "app/widgets/filename_edit.hpp"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/services/text_conversion.hpp"
#include "tests/app/fake_dialog_services.hpp"
#include "tests/support/temp_folder.hpp"

using vantor::support::TempFolder;

namespace {

// What the after-dialog and change events saw, in the order they came.
struct EventRecorder {
    // Records each afterDialog with its name, its action and the edit's text at that moment, so a
    // test sees the order of the two signals and that the text is still the old one when
    // afterDialog comes.
    explicit EventRecorder(TFilenameEdit& edit) {
        QObject::connect(&edit, &TFilenameEdit::afterDialog, [this, &edit](QString& name, bool& action) {
            events << QStringLiteral("afterDialog(%1, %2) text=%3")
                          .arg(name, action ? QStringLiteral("true") : QStringLiteral("false"), edit.text());
            // The slot gets name and action by reference; setting replaceName or replaceAction
            // lets a test act as a receiver that overrides the chosen name or withdraws the
            // action.
            if (replaceName) {
                name = *replaceName;
            }
            if (replaceAction) {
                action = *replaceAction;
            }
        });
        QObject::connect(&edit, &TFilenameEdit::changed,
                         [this, &edit] { events << "changed text=" + edit.text(); });
    }
    QStringList events;
    std::optional<QString> replaceName;
    std::optional<bool> replaceAction;
};

} // namespace

class FilenameEditTest : public QObject {
    Q_OBJECT

private slots:
    // The _data functions run before init: the files are made once for all tests.
    void initTestCase() {
        // One folder for the whole run, with a blank in a folder name so that names need quoting;
        // it is made here because the data functions read its path before any init.
        folder_.emplace();
        std::filesystem::create_directories(*folder_ / "My Tracks");
        folder_->write("My Tracks/a b.dat", std::string("track"));
        folder_->write("plain.dat", std::string("track"));
        // Saved because a confirmed browse moves the current directory; cleanup puts it back after
        // each test.
        savedCurrent_ = QDir::currentPath();
    }
    void cleanupTestCase() { folder_.reset(); }
    void cleanup() { QDir::setCurrent(savedCurrent_); }

    void writesAndReadsNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        const QString spaced = qPath(*folder_ / "My Tracks/a b.dat");
        const QString plain = qPath(*folder_ / "plain.dat");
        QTest::newRow("plain") << plain << plain << plain;
        // A name with a blank is shown in double quotes and read back without them.
        QTest::newRow("blank quoted") << spaced << '"' + spaced + '"' << spaced;
        // Quoting depends on the blank, not on whether the file exists.
        QTest::newRow("missing file with blank") << "/no where/x.dat"
                                                 << "\"/no where/x.dat\""
                                                 << "/no where/x.dat";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void writesAndReadsNames() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        TFilenameEdit edit;
        edit.setFileName(name);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.fileName(), fileName);
    }

    void readsTypedTextAsCommandLine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fileName");
        const QString spaced = qPath(*folder_ / "My Tracks/a b.dat");
        // An existing file's name is taken whole even unquoted, though it holds a blank.
        QTest::newRow("existing name with blank, unquoted") << spaced << spaced;
        QTest::newRow("quoted, then more") << '"' + spaced + "\" second" << spaced;
        // Leading blanks are skipped and the name ends at the next blank, so the rest is ignored.
        QTest::newRow("blanks in front") << "   /x/a.dat  /y"
                                         << "/x/a.dat";
        // Quotes inside an item keep its blank in the name and are themselves dropped.
        QTest::newRow("quotes inside an item") << "/x/\"my track\".dat rest"
                                               << "/x/my track.dat";
    }
    void readsTypedTextAsCommandLine() {
        QFETCH(QString, typed);
        QFETCH(QString, fileName);
        TFilenameEdit edit;
        QTest::keyClicks(edit.edit(), typed);
        QCOMPARE(edit.text(), typed);
        QCOMPARE(edit.fileName(), fileName);
    }

    void refusesSixCharacters_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"/t/a<b.dat", "/t/a>b.dat", "/t/a\"b.dat", "/t/[a].dat", "/t/a]b.dat", "/t/a|b.dat"}) {
            // Each row is named by its file name and holds one of the characters <, >, ", [, ] or
            // |.
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void refusesSixCharacters() {
        QFETCH(QString, name);
        TFilenameEdit edit;
        edit.setFileName("/t/before.dat");
        QSignalSpy changes(&edit, &TFilenameEdit::changed);
        // setFileName must throw std::runtime_error naming the file; the edit then keeps its
        // earlier text and raises no change.
        try {
            edit.setFileName(name);
            QFAIL("the name was taken");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromLocal8Bit(error.what()), "Invalid file name - " + name);
        }
        QCOMPARE(edit.text(), QStringLiteral("/t/before.dat"));
        QCOMPARE(changes.count(), 0);
    }

    void raisesChangeOnlyWhenTheTextChanges() {
        TFilenameEdit edit;
        QSignalSpy changes(&edit, &TFilenameEdit::changed);
        // Traced counts: clearing an empty edit gives 0, the first name 1, the same name again
        // still 1, two typed keys 3, the first clear 4, and the second clear, on empty text, adds
        // none.
        edit.clear();
        QCOMPARE(changes.count(), 0);
        edit.setFileName("/t/a.dat");
        edit.setFileName("/t/a.dat");
        QCOMPARE(changes.count(), 1);
        QTest::keyClicks(edit.edit(), "xy");
        QCOMPARE(changes.count(), 3);
        edit.clear();
        edit.clear();
        QCOMPARE(changes.count(), 4);
    }

    void confirmedBrowseRaisesAfterDialogBeforeTheChange() {
        FakeDialogServices services;
        const QString chosen = qPath(*folder_ / "My Tracks/a b.dat");
        services.openAnswers.push_back(chosen);
        TFilenameEdit edit;
        // The filter is given as description|pattern pairs; as the expected value below shows, the
        // dialog gets Qt's form, and a description that already shows its pattern in brackets is
        // kept as it stands.
        edit.setFilter("KX7-2000 track files|*.dat|All files (*.*)|*.*");
        edit.setInitialDir("/start/");
        edit.setFileName("/gone/old.dat");
        EventRecorder recorder(edit);

        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);

        // afterDialog comes first, with the chosen name and action true while the text is still
        // the old name; then the change follows, with the chosen name quoted for its blank.
        QCOMPARE(recorder.events, QStringList({"afterDialog(" + chosen + ", true) text=/gone/old.dat",
                                               "changed text=\"" + chosen + '"'}));
        QCOMPARE(services.opens.size(), 1u);
        QCOMPARE(services.opens[0].title, QStringLiteral("Browse"));
        QCOMPARE(services.opens[0].filter, QStringLiteral("KX7-2000 track files (*.dat);;All files (*.*)"));
        // The old name's folder does not exist, so the dialog opens in the initial folder.
        QCOMPARE(services.opens[0].folder, QStringLiteral("/start/"));
        QCOMPARE(services.opens[0].fileName, QStringLiteral("/gone/old.dat"));
        // After the dialog, the initial folder becomes the chosen file's folder with a trailing
        // separator, and the current directory moves there; canonicalPath evens out linked folders
        // in the temporary path.
        QCOMPARE(edit.initialDir(), qPath(*folder_ / "My Tracks/"));
        QCOMPARE(QDir::currentPath(), QDir(qPath(*folder_ / "My Tracks")).canonicalPath());
    }

    void browseStartsInTheFolderOfTheCurrentName() {
        FakeDialogServices services;
        TFilenameEdit edit;
        edit.setInitialDir("/start/");
        edit.setFileName(qPath(*folder_ / "plain.dat"));
        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
        // The folder as the system writes it: with its own separator at the end.
        const QString folder = QDir::toNativeSeparators(qPath(folder_->path()) + '/');
        QCOMPARE(services.opens.at(0).folder, folder);
        QCOMPARE(edit.initialDir(), folder);
    }

    void cancelledBrowseKeepsTheText() {
        FakeDialogServices services;
        TFilenameEdit edit;
        edit.setFileName("/t/my track.dat");
        EventRecorder recorder(edit);
        const QString current = QDir::currentPath();

        // No answer is queued, so the browse ends as cancelled.
        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);

        // Only afterDialog comes, with action false; the text keeps its quotes and the current
        // directory is unchanged.
        QCOMPARE(recorder.events,
                 QStringList({"afterDialog(/t/my track.dat, false) text=\"/t/my track.dat\""}));
        QCOMPARE(edit.text(), QStringLiteral("\"/t/my track.dat\""));
        QCOMPARE(QDir::currentPath(), current);
    }

    void afterDialogReceiverDecides_data() {
        QTest::addColumn<std::optional<QString>>("replaceName");
        QTest::addColumn<std::optional<bool>>("replaceAction");
        QTest::addColumn<QString>("text");
        QTest::newRow("name taken as chosen")
            << std::optional<QString>() << std::optional<bool>() << "/t/chosen.dat";
        QTest::newRow("name replaced")
            << std::optional<QString>("/t/other.dat") << std::optional<bool>() << "/t/other.dat";
        // With the action withdrawn, the chosen name is not taken and the old text stays.
        QTest::newRow("action withdrawn")
            << std::optional<QString>() << std::optional<bool>(false) << "/t/old.dat";
    }
    void afterDialogReceiverDecides() {
        QFETCH(std::optional<QString>, replaceName);
        QFETCH(std::optional<bool>, replaceAction);
        QFETCH(QString, text);
        FakeDialogServices services;
        services.openAnswers.push_back("/t/chosen.dat");
        TFilenameEdit edit;
        edit.setFileName("/t/old.dat");
        EventRecorder recorder(edit);
        recorder.replaceName = replaceName;
        recorder.replaceAction = replaceAction;
        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
        QCOMPARE(edit.text(), text);
    }

    void refusedBrowsedNameIsShownAsAnError() {
        FakeDialogServices services;
        // The dialog answers with a name holding |, which setFileName refuses.
        services.openAnswers.push_back("/t/a|b.dat");
        TFilenameEdit edit;
        edit.setFileName("/t/old.dat");
        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
        // The refusal is caught: the text stays, and one critical message box with the program's
        // caption shows the exception text followed by a period.
        QCOMPARE(edit.text(), QStringLiteral("/t/old.dat"));
        QCOMPARE(services.messages.size(), 1u);
        QCOMPARE(services.messages[0].caption, QStringLiteral("Vantor-2000"));
        QCOMPARE(services.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(services.messages[0].text, QStringLiteral("Invalid file name - /t/a|b.dat."));
    }

private:
    // Optional so that the folder is made in initTestCase and removed in cleanupTestCase, after
    // all tests.
    std::optional<TempFolder> folder_;
    QString savedCurrent_;
};

QTEST_MAIN(FilenameEditTest)
#include "filename_edit_test.moc"
