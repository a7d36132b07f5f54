/*
 * Declares the DialogServices implementation built on Qt's standard dialogs and message boxes.
 * Callers reach it through the DialogServices interface, and the file name and text requests
 * return an optional string rather than a plain one.
 */
#pragma once

#include "app/services/dialog_services.hpp"

// Qt's own dialogs and message boxes, as the program shows them.
class QtDialogServices : public DialogServices {
public:
    void showMessage(QWidget* parent, const QString& caption, QMessageBox::Icon icon,
                     const QString& text) override;
    // A default argument on a virtual function is taken from the static type of the call, so this
    // empty default applies only to calls made through this class; calls through DialogServices
    // use that declaration's default.
    QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            const ButtonTexts& buttonTexts = {}) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& fileName, const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                        const QString& defaultSuffix) override;
    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& defaultText) override;
};
