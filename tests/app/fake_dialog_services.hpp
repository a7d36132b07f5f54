/*
 * Declares the test double for DialogServices. One record type per dialog kind mirrors that
 * dialog's arguments, queues supply answers in order, and vectors collect the calls. Construction
 * and destruction bracket the object's install(this) and install(nullptr) pair. A test creates one
 * on the stack before driving the program and reads the vectors afterwards.
 */
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "app/services/dialog_services.hpp"

// Answers the program's dialogs and records its message boxes, installed for as long as it lives.
class FakeDialogServices : public DialogServices {
public:
    struct Message {
        QString caption;
        QMessageBox::Icon icon;
        QString text;
        // True only when an override cursor was set and its shape was Qt::WaitCursor at the time
        // of the call.
        bool underWaitCursor;
    };
    struct OpenCall {
        QString title;
        QString folder;
        QString fileName;
        QString filter;
    };
    struct SaveCall {
        QString title;
        QString filter;
        QString defaultSuffix;
    };

    struct Question {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        ButtonTexts buttonTexts;
    };

    struct InputCall {
        QString caption;
        QString prompt;
        QString defaultText;
    };

    FakeDialogServices() { install(this); }
    // Copying is deleted so that no second object repeats the install calls made by the
    // constructor and destructor.
    FakeDialogServices(const FakeDialogServices&) = delete;
    FakeDialogServices& operator=(const FakeDialogServices&) = delete;
    ~FakeDialogServices() override { install(nullptr); }

    void showMessage(QWidget* parent, const QString& caption, QMessageBox::Icon icon,
                     const QString& text) override;
    QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            const ButtonTexts& buttonTexts = {}) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& fileName, const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& defaultText) override;

    // Answers given in turn; a dialog without an answer left is cancelled.
    std::deque<std::optional<QString>> openAnswers;
    // A queued nullopt also cancels, so a test can answer earlier dialogs and cancel a later one.
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    // A question without an answer left is closed, which counts as Cancel.
    std::deque<QMessageBox::StandardButton> questionAnswers;

    // Each vector grows by one entry per call, in call order, and is never cleared here, so its
    // size counts the calls made.
    std::vector<Message> messages;
    std::vector<OpenCall> opens;
    std::vector<SaveCall> saves;
    std::vector<InputCall> inputs;
    std::vector<Question> questions;

private:
    // Shared by the three string dialogs: pops and returns the front answer, or nullopt when none
    // is left.
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers);
};
