/*
 * Checks bitmaps as sources and targets of block copies and as BMP files, along with the device
 * capabilities a context reports. The file tests save a picture, load it back, and then feed the
 * loader damaged variants of a good file. They rely on one rule: a load or save that fails leaves
 * the earlier picture as it was.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../support/file_size_limit.h"
#include "../support/special_files.h"
#include "dc_test_support.h"

using namespace platform;
using namespace dctest;

namespace {

// The bytes are read before the temporary directory is removed on return. EXPECT is used because
// ASSERT cannot return from a function with a result.
QByteArray BmpBytes(int w, int h) {
  Bitmap bitmap(w, h);
  bitmap.Fill(Rgb(1, 2, 3));
  QTemporaryDir dir;
  const std::string path = dir.filePath("b.bmp").toStdString();
  EXPECT_TRUE(bitmap.SaveBmp(path));
  QFile f(QString::fromStdString(path));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path.toStdString();
}

TEST(DcBitmap, BitBltCopiesABlockBetweenDcs) {
  Bitmap source(20, 20);
  source.Fill(kWhite);
  {
    Dc dc(source);
    dc.SetPixel(5, 6, kRed);
    dc.SetPixel(9, 9, kBlack);
  }
  QImage target = WhiteCanvas(30, 30);
  Dc dst(target);
  Dc src(source);
  // The block starts at (5, 5) in the source and (10, 10) in the target, so red moves from (5, 6)
  // to (10, 11) and black from (9, 9) to (14, 14).
  EXPECT_TRUE(dst.BitBlt(10, 10, 5, 5, src, 5, 5));
  EXPECT_EQ(PixelAt(target, 10, 11), kRed);
  EXPECT_EQ(PixelAt(target, 14, 14), kBlack);
  EXPECT_EQ(InkCount(target), 2);

  // Two by two pixels grow to four by four, so the red one covers (0, 0) to (1, 1).
  EXPECT_TRUE(dst.StretchBlt(Rect{0, 0, 4, 4}, src, Rect{5, 6, 7, 8}));
  EXPECT_EQ(PixelAt(target, 0, 0), kRed);
  EXPECT_EQ(PixelAt(target, 1, 1), kRed);

  DcRecorder sink;
  Dc recordOnly(sink, DeviceCaps{});
  EXPECT_FALSE(dst.BitBlt(0, 0, 5, 5, recordOnly, 0, 0)) << "a recorder has no pixels";
}

TEST(DcBitmap, BltWithinOneDcCopiesFromTheUnchangedSource) {
  QImage image = WhiteCanvas(20, 4);
  Dc dc(image);
  dc.MoveTo(0, 0);
  dc.LineTo(6, 0);
  // The line inks columns 0 to 5, and the copy puts them at 3 to 8, giving nine inked columns.
  // Copying in place from left to right would read columns already written and smear the ink
  // further.
  EXPECT_TRUE(dc.BitBlt(3, 0, 10, 1, dc, 0, 0));
  EXPECT_EQ(Row(image, 0, 0, 14), "#########......");
}

TEST(DcBitmap, CompatibleBitmapsStartBlack) {
  // Sizes below 1 are raised to 1.
  Bitmap b(0, -5);
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.Height(), 1);
  EXPECT_EQ(Bitmap(3, 3).GetPixel(2, 2), kBlack);
  EXPECT_EQ(Bitmap(3, 3).GetPixel(3, 0), kInvalidColor);
}

TEST(DcBitmap, SavedBmpLoadsBackPixelForPixel) {
  QTemporaryDir dir;
  Bitmap b(7, 5);
  b.Fill(kWhite);
  {
    Dc dc(b);
    dc.SetPixel(0, 0, kRed);
    dc.SetPixel(6, 4, Rgb(1, 2, 3));
  }
  const std::string path = dir.filePath("pic.bmp").toStdString();
  ASSERT_TRUE(b.SaveBmp(path));
  Bitmap back;
  ASSERT_EQ(back.LoadBmp(path), BitmapLoadError::None);
  EXPECT_EQ(back.GetSize(), (Size{7, 5}));
  EXPECT_EQ(back.GetPixel(0, 0), kRed);
  EXPECT_EQ(back.GetPixel(6, 4), Rgb(1, 2, 3));
  EXPECT_EQ(back.GetPixel(3, 3), kWhite);
  EXPECT_FALSE(b.SaveBmp(dir.filePath("missing/dir/pic.bmp").toStdString()));
  {
    // A full disk fails the save and leaves the earlier picture in place.
    kvtest::FileSizeLimit full(64);
    EXPECT_FALSE(b.SaveBmp(path));
  }
  Bitmap kept;
  ASSERT_EQ(kept.LoadBmp(path), BitmapLoadError::None);
  EXPECT_EQ(kept.GetPixel(0, 0), kRed);
}

TEST(DcBitmap, BrokenFilesFailCleanlyAndKeepThePicture) {
  QTemporaryDir dir;
  const QByteArray good = BmpBytes(16, 16);
  ASSERT_GT(good.size(), 54);
  QByteArray hugeWidth = good;
  // A BMP file keeps its width in bytes 18 to 21, lowest byte first, so these make 0x7FFFFFFF.
  hugeWidth[18] = '\xFF';
  hugeWidth[19] = '\xFF';
  hugeWidth[20] = '\xFF';
  hugeWidth[21] = '\x7F';
  QByteArray badOffset = good;
  // Byte 13 is the highest byte of the pixel data offset, which now points far beyond the file.
  badOffset[13] = '\x7F';
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"header only", good.left(30)},
      {"pixel data cut", good.left(good.size() - 10)},
      {"not a bitmap", QByteArray("GIF89a this is something else entirely, long enough to pass size checks")},
      {"huge width", hugeWidth},
      {"pixel offset past the end", badOffset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile(dir, "bad.bmp", c.bytes);
    // A size of 2 by 2 differs from the 16 by 16 of the good file, so a partly applied load would
    // show.
    Bitmap kept(2, 2);
    EXPECT_EQ(kept.LoadBmp(path), BitmapLoadError::NotABitmap);
    EXPECT_EQ(kept.GetSize(), (Size{2, 2}));
  }
  Bitmap kept(2, 2);
  EXPECT_EQ(kept.LoadBmp(dir.filePath("nothing.bmp").toStdString()), BitmapLoadError::CannotOpen);
  for (const std::string& path : kvtest::MakeSpecialFiles(dir.path().toStdString(), "bmp")) {
    EXPECT_EQ(kept.LoadBmp(path), BitmapLoadError::NotABitmap) << path;
    EXPECT_EQ(kept.GetSize(), (Size{2, 2}));
  }
}

TEST(DcCaps, DeviceCapabilitiesComeFromTheDcsCaps) {
  QImage image = WhiteCanvas(10, 10);
  const DeviceCaps caps{1024, 768, 270, 203, 96, 120};
  Dc dc(image, caps);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::HorzRes), 1024);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::VertRes), 768);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::HorzSize), 270);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::VertSize), 203);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCap::LogPixelsY), 120);
  // The pinned screen caps are global and must be released for later tests.
  PinScreenCaps(caps);
  EXPECT_EQ(ScreenCaps(), caps);
  UnpinScreenCaps();
  EXPECT_GT(ScreenCaps().horzRes, 0);
}

}  // namespace
