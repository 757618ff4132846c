#include "plot2d/TPlotBWin.h"

#include "tools/TExtrDlg.h"
#include "tools/TInterCCDlg.h"
#include "tools/TShadeDlg.h"
#include "tools/TTraceDlg.h"
#include "tools/TZeroDlg.h"

TPlotBWin::TPlotBWin(platform::Window* parent, const std::string& documentPath) : TPlotAWin(parent, documentPath) {}

TPlotBWin::~TPlotBWin() = default;
