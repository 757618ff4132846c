// Images in their own memory: pictures of every size behave as any QImage
// (painted, shared and detached, copied), sizes below 1 too.
#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageMemory.h"

namespace {

struct Case {
  int width, height;
  QImage::Format format;
};

}  // namespace

TEST(ImageMemory, NewImagesHaveTheSizeFormatAndLinesOfAQImage) {
  const Case cases[] = {{1000, 800, QImage::Format_RGB32},      {1001, 1203, QImage::Format_RGB32},
                        {400, 400, QImage::Format_RGB32},       {511, 513, QImage::Format_RGB32},
                        {3, 2, QImage::Format_RGB32},           {0, -5, QImage::Format_RGB32},
                        {2000, 1500, QImage::Format_Indexed8},  {1333, 2000, QImage::Format_RGB888},
                        {4000, 1000, QImage::Format_Mono}};
  for (const Case& c : cases) {
    const QImage ours = platform::NewImage(c.width, c.height, c.format);
    const QImage theirs(std::max(c.width, 1), std::max(c.height, 1), c.format);
    ASSERT_FALSE(ours.isNull()) << c.width << "x" << c.height;
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(ours.format(), c.format);
    EXPECT_EQ(ours.bytesPerLine(), theirs.bytesPerLine()) << c.width << "x" << c.height;
  }
}

TEST(ImageMemory, ImagesOfEverySizeArePaintedSharedAndDetachedAsAnyOther) {
  // Large pages, memory mapped whole, QImage's own.
  for (const auto& [w, h] : {std::pair{1200, 1000}, std::pair{400, 400}, std::pair{40, 30}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    QImage a = platform::NewImage(w, h, platform::Bitmap::kFormat);
    a.fill(Qt::white);
    {
      QPainter p(&a);
      p.fillRect(10, 20, 5, 6, Qt::red);
    }
    EXPECT_EQ(a.pixel(12, 22), qRgb(255, 0, 0));
    EXPECT_EQ(a.pixel(w - 1, h - 1), qRgb(255, 255, 255));
    QImage b = a;  // shares the pixels until one of them writes
    b.setPixel(12, 22, qRgb(0, 0, 255));
    EXPECT_EQ(a.pixel(12, 22), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(12, 22), qRgb(0, 0, 255));
    const QImage c = platform::CopyImage(a);
    EXPECT_EQ(c, a);
    a = QImage();  // the first image's memory goes; the copy keeps its own
    EXPECT_EQ(c.pixel(12, 22), qRgb(255, 0, 0));
    EXPECT_EQ(b.pixel(w - 1, h - 1), qRgb(255, 255, 255));
  }
  EXPECT_TRUE(platform::CopyImage(QImage()).isNull());
}

TEST(ImageMemory, BitmapsOfAnySizeStartBlack) {
  for (const auto& [w, h] : {std::pair{1000, 800}, std::pair{400, 400}, std::pair{5, 5}}) {
    const platform::Bitmap bitmap(w, h);
    EXPECT_EQ(bitmap.GetPixel(0, 0), platform::Rgb(0, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(w - 1, h - 1), platform::Rgb(0, 0, 0));
  }
}

TEST(ImageMemory, ADroppedPicturesMemoryGoesToTheNextThatFitsIt) {
  // Memory mapped whole and large pages alike.
  for (const auto& [w, h] : {std::pair{400, 400}, std::pair{1000, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    QImage kept = platform::NewImage(w, h, platform::Bitmap::kFormat);
    kept.fill(Qt::green);
    QImage dropped = platform::NewImage(w, h, platform::Bitmap::kFormat);
    dropped.fill(Qt::red);
    const uchar* memory = dropped.constBits();
    dropped = QImage();
    QImage next = platform::NewImage(w, h, platform::Bitmap::kFormat);
    // The same pages, not fresh ones at the same address: they still hold
    // the dropped picture.
    EXPECT_EQ(next.constBits(), memory);
    EXPECT_EQ(next.pixel(w - 1, h - 1), qRgb(255, 0, 0));
    next.fill(Qt::blue);
    // The live picture keeps its own pixels.
    EXPECT_EQ(kept.pixel(w - 1, h - 1), qRgb(0, 255, 0));
    EXPECT_EQ(next.pixel(w - 1, h - 1), qRgb(0, 0, 255));
    // A picture of a quarter the size takes fresh memory rather than waste the block.
    next = QImage();
    const QImage small = platform::NewImage(w / 2, h / 2, platform::Bitmap::kFormat);
    EXPECT_NE(small.constBits(), memory);
  }
}

TEST(ImageMemory, PicturesSharingLargePagesKeepTheirOwnPixels) {
  // Pictures of a few hundred kilobytes, several to a large page, made and
  // dropped in turns: none overlaps another, none loses its pixels.
  struct Live {
    QImage image;
    QRgb colour;
  };
  std::vector<Live> live;
  int made = 0;
  const auto make = [&](int w, int h) {
    const QRgb colour = qRgb(made * 37 % 256, made * 91 % 256, made * 13 % 256);
    ++made;
    QImage image = platform::NewImage(w, h, platform::Bitmap::kFormat);
    image.fill(colour);
    live.push_back({std::move(image), colour});
  };
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 7; ++k) make(396 + 20 * k, 377 - 10 * k);
    // Every other one goes, the oldest first.
    for (std::size_t k = 0; k < live.size(); ++k) live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (int k = 0; k < 5; ++k) make(300, 200 + 40 * k);
  for (std::size_t a = 0; a < live.size(); ++a) {
    const QImage& image = live[a].image;
    SCOPED_TRACE(a);
    for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1), QPoint(image.width() / 2, 7)})
      EXPECT_EQ(image.pixel(p), live[a].colour);
    const uchar* begin = image.constBits();
    const uchar* end = begin + image.sizeInBytes();
    for (std::size_t b = a + 1; b < live.size(); ++b) {
      const uchar* other = live[b].image.constBits();
      EXPECT_TRUE(other + live[b].image.sizeInBytes() <= begin || end <= other) << "overlaps " << b;
    }
  }
}
