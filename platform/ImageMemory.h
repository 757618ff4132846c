// Images for pictures and screens. A picture is touched whole at once
// (filled, then painted), and on first touch each 4 KB page of fresh memory
// costs a page fault of its own, which in a virtual machine can take over
// ten microseconds. Images of a few hundred kilobytes or more therefore get
// memory that the kernel may back with 2 MB pages instead: those of a
// megabyte or more whole pages of their own, smaller ones cut one after
// another from shared pages (a window's picture and its two back buffers
// fit in one). The memory of such an image, once dropped, goes to the next
// one that fits it (a window drops and makes a picture of its size at
// every repaint). The pixels are the same; only their memory differs.
#pragma once

#include <QImage>

namespace platform {

// An image of that size and format, pixels undefined; sizes below 1 become 1.
QImage NewImage(int width, int height, QImage::Format format);
// A deep copy of the image, in memory as NewImage gives.
QImage CopyImage(const QImage& image);

}  // namespace platform
