// Images for pictures and screens. A picture of a few megabytes is touched
// whole at once (filled, then painted), and on first touch each 4 KB page
// of fresh memory costs a page fault; such images live in memory that the
// kernel may back with 2 MB pages instead, where it offers them. The
// pixels are the same; only their memory differs.
#pragma once

#include <QImage>

namespace platform {

// An image of that size and format, pixels undefined; sizes below 1 become 1.
QImage NewImage(int width, int height, QImage::Format format);
// A deep copy of the image, in memory as NewImage gives.
QImage CopyImage(const QImage& image);

}  // namespace platform
