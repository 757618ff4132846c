// The open and save file dialogs.
//
// Filters come in the classic form: pairs of description and patterns,
// all separated by '|' ("Archivos de Texto (*.TXT)|*.txt|Todos (*.*)|*.*";
// several patterns of one pair are separated by ';'). Texts (title, filter)
// are the system's Windows-1252 bytes; paths are native (UTF-8).
// While a DialogScript is active the script answers instead.
#pragma once

#include <QStringList>

#include <optional>
#include <string>

class QWidget;

namespace platform {

struct FileDialogOptions {
  std::string title;              // Windows-1252
  std::string filter;             // Windows-1252, classic form
  std::string defaultExtension;   // without the dot ("txt"); empty: none
  std::string fileName;           // proposed name (native)
  std::string directory;          // starting directory (native); empty: the current one
  bool confirmOverwrite = false;  // save: ask before replacing a file
};

// The chosen path, or nullopt when the user cancelled.
std::optional<std::string> GetOpenFileName(QWidget* owner, const FileDialogOptions& options);
std::optional<std::string> GetSaveFileName(QWidget* owner, const FileDialogOptions& options);

// "Desc (*.TXT)|*.txt|..." -> {"Desc (*.txt *.TXT)", ...}. A trailing odd
// description without patterns is dropped.
QStringList ToNameFilters(const std::string& classicFilter);
// Appends "." + extension when the file name (not the directories) has none.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace platform
