#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "app/services/dialog_instance.hpp"
#include "core/formats/info_block.hpp"
#include "core/formats/track_info_fields.hpp"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The block read at the last showing, kept for its save; InfoRead stays as read, so that the save
// can tell whether the track's block changed in between.
inline vantor::InfoList InfoList;
inline vantor::InfoList InfoRead;
inline std::uint64_t InfoStart = 0;

// The track info dialog: shows the info block of the main window's track file; the laps and the
// two split points can be changed and saved back.
class TFEditKX7info : public QDialog {
    Q_OBJECT

public:
    // trackFile names the track to read and write, asked each time it is needed.
    explicit TFEditKX7info(std::function<std::filesystem::path()> trackFile, QWidget* parent = nullptr);

    QLabel* LName;
    QLabel* LCountry;
    QLabel* LAuthor;
    QLabel* LLaps;
    QLabel* LSplit1;
    QLabel* LSplit2;
    QPushButton* BSave;
    QPushButton* BCancel;
    QFrame* PTop;
    QLineEdit* EName;
    QLineEdit* ECountry;
    QLineEdit* EAuthor;
    QLineEdit* ELaps;
    QLineEdit* ESplit1;
    QLineEdit* ESplit2;

    void FormShow();
    void BSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The field's bytes: as read when its text is as shown, else the text typed; empty, with the
    // refusal told, when it holds a character a track's text cannot hold.
    std::optional<std::string> fieldBytes(const QLineEdit* edit, const std::string& read);

    std::function<std::filesystem::path()> trackFile_;
    // The fields as read at the last showing, byte for byte.
    vantor::TrackInfoFields fieldsRead_;
};

inline DialogInstance<TFEditKX7info> FEditKX7info;
