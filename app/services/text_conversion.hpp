#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

// The core holds file names and its own texts as UTF-8 strings (on POSIX systems a name's bytes are
// taken as they are); the widgets hold QStrings.

QString qText(std::string_view text);

// A track's texts and the descriptions of settings and magic data files are single-byte text as
// the game's platform writes it: Windows-1252, the five bytes it leaves undefined read as their
// Latin-1 characters, so that every byte shows as one character and converts back to itself.
QString fromSingleByte(std::string_view bytes);
// The first character of text that single-byte text cannot hold; empty when it holds them all.
QString firstCharacterNotSingleByte(const QString& text);
// The bytes of text, which must hold only characters firstCharacterNotSingleByte passes.
std::string toSingleByte(const QString& text);

// A description as shown: single-byte text, unless a Unicode settings file gave it, whose reader
// hands it on as UTF-8.
QString descriptionText(std::string_view bytes);

QString qFileName(const std::string& name);
std::string localFileName(const QString& name);
std::filesystem::path toPath(const QString& name);
QString qPath(const std::filesystem::path& path);
