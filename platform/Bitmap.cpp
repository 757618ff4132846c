/*
 * Holds an image in one fixed pixel format and moves it to and from BMP files. Loading runs in
 * stages: a size-limited read, a check of the headers against the bytes present, the decoding by
 * Qt, and only then the replacement of the held image. The check works on raw bytes and touches no
 * bitmap, so it can be used alone. Saving goes through a temporary file that replaces the target
 * at the end.
 */
#include "platform/Bitmap.h"

#include <QBuffer>
#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "platform/FileRead.h"
#include "platform/ImageMemory.h"

namespace platform {
namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxHeaderSize = 124;  // the largest header version
constexpr int64_t kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;
// Leaves room for the largest uncompressed image allowed: 64 Mi pixels of 4 bytes are 256 MiB.
constexpr std::size_t kMaxFileBytes = std::size_t{512} * 1024 * 1024;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;

// Does no bounds check of its own, so callers must first know that the bytes exist. The casts to
// uint8_t stop a byte such as 0xFF from being sign-extended where char is signed.
uint32_t U16(const QByteArray& b, qsizetype at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | (U16(b, at + 2) << 16); }

bool ValidBitCount(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

Bitmap::Bitmap(int width, int height) : image_(NewImage(width, height, kFormat)) { image_.fill(Qt::black); }

Bitmap::Bitmap(int width, int height, Undefined) : image_(NewImage(width, height, kFormat)) {}

Bitmap::Bitmap(const QImage& image) : image_(image.convertToFormat(kFormat)) {}

ColorRef Bitmap::GetPixel(int x, int y) const {
  // A null bitmap has no valid position, so it gives kInvalidColor everywhere.
  if (!image_.valid(x, y)) return kInvalidColor;
  const QRgb p = image_.pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

void Bitmap::Fill(ColorRef color) { image_.fill(ToQColor(color)); }

BitmapLoadError Bitmap::CheckBmpBytes(const QByteArray& bytes) {
  const qsizetype size = bytes.size();
  // These 26 bytes cover the signature, the pixel offset and the header size, which are read
  // before the header's real length is known.
  if (size < kFileHeaderSize + static_cast<qsizetype>(kCoreHeaderSize)) return BitmapLoadError::NotABitmap;
  if (bytes[0] != 'B' || bytes[1] != 'M') return BitmapLoadError::NotABitmap;
  const int64_t offBits = U32(bytes, 10);
  const uint32_t headerSize = U32(bytes, kFileHeaderSize);
  if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize)) {
    return BitmapLoadError::NotABitmap;
  }
  // From here on each header field read below lies within the bytes.
  if (kFileHeaderSize + static_cast<int64_t>(headerSize) > size) return BitmapLoadError::NotABitmap;

  const qsizetype h = kFileHeaderSize;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t planes = 0;
  uint32_t bits = 0;
  uint32_t compression = kCompressionRgb;
  uint32_t sizeImage = 0;
  // The short header has unsigned 16-bit sides and no compression field, so the defaults above
  // stand.
  if (headerSize == kCoreHeaderSize) {
    width = U16(bytes, h + 4);
    height = U16(bytes, h + 6);
    planes = U16(bytes, h + 8);
    bits = U16(bytes, h + 10);
  } else {
    width = static_cast<int32_t>(U32(bytes, h + 4));
    height = static_cast<int32_t>(U32(bytes, h + 8));
    planes = U16(bytes, h + 12);
    bits = U16(bytes, h + 14);
    compression = U32(bytes, h + 16);
    sizeImage = U32(bytes, h + 20);
  }
  // A negative height marks rows stored top to bottom. In 64 bits even the lowest 32-bit value can
  // be negated.
  height = height < 0 ? -height : height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return BitmapLoadError::NotABitmap;
  // Needed besides the side limits: 32768 x 32768 passes those but is 16 times the pixel limit,
  // while 8192 x 8192 just meets it.
  if (width * height > kMaxPixels) return BitmapLoadError::NotABitmap;
  if (planes != 1 || !ValidBitCount(bits)) return BitmapLoadError::NotABitmap;
  if (offBits < kFileHeaderSize + static_cast<int64_t>(headerSize) || offBits > size) {
    return BitmapLoadError::NotABitmap;
  }

  int64_t pixelBytes = 0;
  if (compression == kCompressionRgb || compression == kCompressionBitfields) {
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    pixelBytes = stride * height;
  } else if (compression == kCompressionRle8 || compression == kCompressionRle4) {
    // The length of run-length data does not follow from the sides, so the header has to state it.
    if (sizeImage == 0) return BitmapLoadError::NotABitmap;
    pixelBytes = sizeImage;
  } else {
    return BitmapLoadError::NotABitmap;
  }
  if (offBits + pixelBytes > size) return BitmapLoadError::NotABitmap;
  return BitmapLoadError::None;
}

BitmapLoadError Bitmap::LoadBmp(const std::string& path) {
  std::vector<uint8_t> data;
  bool more = false;
  const FileReadStatus status = ReadFileHead(path, kMaxFileBytes, data, more);
  if (status == FileReadStatus::CannotOpen) return BitmapLoadError::CannotOpen;
  if (status != FileReadStatus::Ok || more) return BitmapLoadError::NotABitmap;
  // Wraps the bytes without copying them, so data must outlive this array.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  if (const BitmapLoadError check = CheckBmpBytes(bytes); check != BitmapLoadError::None) return check;
  // Decodes into a local image, so a failure leaves the old one in place.
  QImage decoded;
  if (!decoded.loadFromData(bytes, "BMP") || decoded.isNull()) return BitmapLoadError::NotABitmap;
  image_ = decoded.convertToFormat(kFormat);
  return BitmapLoadError::None;
}

bool Bitmap::SaveBmp(const std::string& path) const {
  // Leaves before a file is opened, so saving a null bitmap creates nothing.
  if (image_.isNull()) return false;
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A failing final flush does not stop QSaveFile's commit from renaming.
  if (!image_.convertToFormat(QImage::Format_RGB888).save(&file, "BMP") || !file.flush()) {
    file.cancelWriting();
    // The temporary goes away when the QSaveFile is destroyed.
    return false;
  }
  return file.commit();
}

}  // namespace platform
