// The application's widget style: the platform's own, with the icons that
// most windows never show made when they are first drawn.
#pragma once

class QStyle;

namespace platform {

// A style over the platform's default one.
QStyle* NewAppStyle();

}  // namespace platform
