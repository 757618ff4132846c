/*
 * Gives the program its access to the system clipboard through Qt, with text converted between
 * Windows-1252 bytes and Qt strings. No state is kept: each call asks for the clipboard again.
 * Where there is none, setters do nothing, getters return nullopt and the tests return false.
 */
#include "platform/Clipboard.h"

#include "platform/Codepage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {
namespace {

QClipboard* Board() { return QGuiApplication::clipboard(); }

// The clipboard owns the result and may drop it when its content changes, so use it at once and
// never store or delete it.
const QMimeData* Data() {
  QClipboard* board = Board();
  return board != nullptr ? board->mimeData() : nullptr;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
  if (QClipboard* board = Board()) board->setText(FromCp1252(text));
}

std::optional<std::string> Clipboard::GetText() {
  const QMimeData* data = Data();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return ToCp1252(data->text());
}

bool Clipboard::HasText() {
  const QMimeData* data = Data();
  return data != nullptr && data->hasText();
}

void Clipboard::SetImage(const QImage& image) {
  if (QClipboard* board = Board()) board->setImage(image);
}

std::optional<QImage> Clipboard::GetImage() {
  const QMimeData* data = Data();
  if (data == nullptr || !data->hasImage()) return std::nullopt;
  // The clipboard can announce an image that does not convert to a QImage, so HasImage may be true
  // while GetImage returns nullopt.
  QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return std::nullopt;
  return image;
}

bool Clipboard::HasImage() {
  const QMimeData* data = Data();
  return data != nullptr && data->hasImage();
}

void Clipboard::SetPicture(const QImage& image, const QString& mimeType, const QByteArray& bytes) {
  QClipboard* board = Board();
  // Tested before the allocation, since without a clipboard nothing would take ownership.
  if (board == nullptr) return;
  auto* data = new QMimeData;  // the clipboard takes it
  data->setImageData(image);
  if (!mimeType.isEmpty() && !bytes.isEmpty()) data->setData(mimeType, bytes);
  // One object carries both formats because setting the clipboard replaces its whole content.
  board->setMimeData(data);
}

std::optional<QByteArray> Clipboard::GetData(const QString& mimeType) {
  const QMimeData* data = Data();
  if (data == nullptr || !data->hasFormat(mimeType)) return std::nullopt;
  return data->data(mimeType);
}

bool Clipboard::HasFormat(const QString& mimeType) {
  const QMimeData* data = Data();
  return data != nullptr && data->hasFormat(mimeType);
}

void Clipboard::Clear() {
  if (QClipboard* board = Board()) board->clear();
}

}  // namespace platform
