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

// View commands.
inline constexpr int kCmReset = 103;
inline constexpr int kCmView = 104;
inline constexpr int kCmZoomOut = 106;
inline constexpr int kCmZoomIn = 107;
inline constexpr int kCmZoomFactor = 108;
inline constexpr int kCmLastWindow = 111;
inline constexpr int kCmSquare = 117;
inline constexpr int kCmGrid = 320;
inline constexpr int kCmScrollPercent = 321;
inline constexpr int kCmScrollLeft = 322;
inline constexpr int kCmScrollRight = 323;
inline constexpr int kCmScrollDown = 324;
inline constexpr int kCmScrollUp = 325;

// Strings and messages of the view commands.
inline constexpr int kStrInputCaption = 5;
inline constexpr int kStrZoomFactorPrompt = 17;
inline constexpr int kStrScrollStepPrompt = 18;
inline constexpr int kMsgNotUnderstood = 1;
inline constexpr int kMsgInconsistent = 6;
inline constexpr int kMsgNotPositive = 14;

// The keys of the view commands.
inline constexpr char kGridMenu[] = "GRIDMENU";
