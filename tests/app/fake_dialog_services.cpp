/*
 * Stands in for the program's dialogs in tests. Each call appends its arguments to a public
 * vector, and dialogs that answer pop the next queued answer. Once a queue runs dry, questions
 * fall back to Cancel and the file and text dialogs to no value. A test therefore queues just the
 * answers it expects to be asked for, then inspects the vectors.
 */
#include "tests/app/fake_dialog_services.hpp"

#include <QApplication>

void FakeDialogServices::showMessage(QWidget* /*parent*/, const QString& caption, QMessageBox::Icon icon,
                                     const QString& text) {
    // Records whether a wait cursor was overriding the pointer when the message came; with no
    // override cursor at all the flag is false.
    const QCursor* cursor = QApplication::overrideCursor();
    messages.push_back({caption, icon, text, cursor != nullptr && cursor->shape() == Qt::WaitCursor});
}

QMessageBox::StandardButton FakeDialogServices::askQuestion(QWidget* /*parent*/, const QString& caption,
                                                            const QString& text,
                                                            QMessageBox::StandardButtons buttons,
                                                            const ButtonTexts& buttonTexts) {
    questions.push_back({caption, text, buttons, buttonTexts});
    // An exhausted queue answers Cancel, the same as a box closed without pressing a button.
    if (questionAnswers.empty()) {
        return QMessageBox::Cancel;
    }
    const QMessageBox::StandardButton answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

std::optional<QString> FakeDialogServices::openFileName(QWidget* /*parent*/, const QString& title,
                                                        const QString& folder, const QString& fileName,
                                                        const QString& filter) {
    opens.push_back({title, folder, fileName, filter});
    return next(openAnswers);
}

std::optional<QString> FakeDialogServices::saveFileName(QWidget* /*parent*/, const QString& title,
                                                        const QString& filter, const QString& defaultSuffix) {
    saves.push_back({title, filter, defaultSuffix});
    return next(saveAnswers);
}

std::optional<QString> FakeDialogServices::inputText(QWidget* /*parent*/, const QString& caption,
                                                     const QString& prompt, const QString& defaultText) {
    inputs.push_back({caption, prompt, defaultText});
    return next(inputAnswers);
}

std::optional<QString> FakeDialogServices::next(std::deque<std::optional<QString>>& answers) {
    if (answers.empty()) {
        return std::nullopt;
    }
    // Swapping moves the queued value out before pop_front destroys its slot. A queued nullopt
    // comes back as a cancelled dialog, just like an empty queue.
    std::optional<QString> answer;
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}
