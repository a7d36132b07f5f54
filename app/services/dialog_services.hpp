#pragma once

#include <map>
#include <optional>

#include <QMessageBox>
#include <QString>

class QWidget;

// The file dialogs, message boxes and input box, reached through one seam so that tests can
// answer them without a display. The program uses Qt's own dialogs (QtDialogServices).
class DialogServices {
public:
    using ButtonTexts = std::map<QMessageBox::StandardButton, QString>;

    virtual ~DialogServices() = default;

    virtual void showMessage(QWidget* parent, const QString& caption, QMessageBox::Icon icon,
                             const QString& text) = 0;

    // A question box with the given buttons, labelled as Qt labels them unless
    // buttonTexts names them otherwise; the button chosen, or Cancel when the box is closed
    // otherwise.
    virtual QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& caption,
                                                    const QString& text, QMessageBox::StandardButtons buttons,
                                                    const ButtonTexts& buttonTexts = {}) = 0;

    // The chosen file's full name, or empty when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& folder,
                                                const QString& fileName, const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                                const QString& defaultSuffix) = 0;

    // The text entered, or empty when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                             const QString& defaultText) = 0;

    // The services in use: Qt's own unless a test installed others.
    static DialogServices& current();
    // Installs services (nullptr restores Qt's own); the caller keeps ownership.
    static void install(DialogServices* services);
};
