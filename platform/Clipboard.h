// The system clipboard: text (the system's Windows-1252 bytes), images, and
// data of any MIME type (pictures as "image/x-emf" beside their bitmap).
// Offscreen (tests) Qt keeps the clipboard inside the process, which is
// all the tests need.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace platform {

class Clipboard {
 public:
  static void SetText(const std::string& text);  // Windows-1252
  static std::optional<std::string> GetText();   // nullopt when there is no text
  static bool HasText();

  static void SetImage(const QImage& image);
  static std::optional<QImage> GetImage();
  static bool HasImage();

  // A picture: its bitmap and, when not empty, data of another format
  // (e.g. an enhanced metafile under kEmfMimeType), set together.
  static void SetPicture(const QImage& image, const QString& mimeType, const QByteArray& data);
  static std::optional<QByteArray> GetData(const QString& mimeType);
  static bool HasFormat(const QString& mimeType);

  static void Clear();
};

inline const QString kEmfMimeType = QStringLiteral("image/x-emf");

}  // namespace platform
