#include "plot/TPlot1Win.h"

TPlot1Win::TPlot1Win(platform::Window* parent, const std::string& title) : TPlot0Win(parent, title) {}

TPlot1Win::~TPlot1Win() = default;
