// Text and pictures through the clipboard (in-process when offscreen).
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

using platform::Clipboard;

// In Windows-1252, \xB2 is the superscript two and \x80 the euro sign; both must come back as the
// same single bytes, and the CR LF pair must not be shortened.
TEST(Clipboard, TextRoundTripsAsCp1252) {
  Clipboard::SetText("x\xB2 + 1\r\n\x80");
  ASSERT_TRUE(Clipboard::HasText());
  EXPECT_EQ(Clipboard::GetText(), "x\xB2 + 1\r\n\x80");
}

TEST(Clipboard, ImageAndPictureData) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  // One call offers the picture and raw bytes under a second format. The explicit length 4 counts
  // the final 0x01 byte.
  Clipboard::SetPicture(image, platform::kEmfMimeType, QByteArray("EMF\x01", 4));
  ASSERT_TRUE(Clipboard::HasImage());
  const auto back = Clipboard::GetImage();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->size(), image.size());
  EXPECT_EQ(back->pixelColor(1, 1), QColor(Qt::red));
  EXPECT_TRUE(Clipboard::HasFormat(platform::kEmfMimeType));
  EXPECT_EQ(Clipboard::GetData(platform::kEmfMimeType), QByteArray("EMF\x01", 4));
}

TEST(Clipboard, ClearedClipboardHasNothing) {
  // Setting text first makes sure there is something to clear.
  Clipboard::SetText("a");
  Clipboard::Clear();
  EXPECT_FALSE(Clipboard::HasText());
  EXPECT_EQ(Clipboard::GetText(), std::nullopt);
  EXPECT_EQ(Clipboard::GetImage(), std::nullopt);
  EXPECT_EQ(Clipboard::GetData(platform::kEmfMimeType), std::nullopt);
}

}  // namespace
