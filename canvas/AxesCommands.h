// Command ids and strings of the axes and grid layers.
#pragma once

inline constexpr int kCmAxesScreenWidth = 100;
inline constexpr int kCmAxesPrinterWidth = 101;
inline constexpr int kCmAxisLabels = 102;
inline constexpr int kCmSolidArrows = 110;
inline constexpr int kCmGridScreenWidth = 150;
inline constexpr int kCmGridPrinterWidth = 151;

inline constexpr int kStrPenWidthCaption = 5;  // "input"
inline constexpr int kStrPrintWidthPrompt = 15;
inline constexpr int kStrScreenWidthPrompt = 16;
inline constexpr int kMsgPositiveValue = 14;
inline constexpr int kMsgUnreadableNumber = 1;  // "no entiendo"

inline constexpr char kAxisNamesTemplate[] = "AXVBLS";
