// Command ids of the world window's menu items.
#pragma once

inline constexpr int kCmExportPicTeX = 70;
inline constexpr int kCmPiSymbol = 73;
inline constexpr int kCmExportEps = 85;
inline constexpr int kCmExportSvg = 87;
inline constexpr int kCmMinusSign = 92;
inline constexpr int kCmAxes = 109;
inline constexpr int kCmOpaque = 220;

// Strings of the character dialogs.
inline constexpr int kStrMinusCaption = 3;
inline constexpr int kStrMinusPrompt = 4;
inline constexpr int kStrPiCaption = 320;
inline constexpr int kStrPiPrompt = 321;
