// The application's widget style: the platform's own, with the overflow
// arrows of menu bars drawn instead of read from image files.
#pragma once

class QStyle;

namespace platform {

// A style over the platform's default one.
QStyle* NewAppStyle();

}  // namespace platform
