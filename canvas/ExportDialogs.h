// The option dialogs of the PicTeX and SVG exports.
#pragma once

#include <cstdint>
#include <string>

#include "shell/TDlg.h"

class TFileMsgWin;

// "PICTEX": style (0..3), box number, width in centimetres and whitespace
// radius. A negative radius shows "0.0" and the field disabled. OK refuses
// with "fuera de límites" a box number outside 0..255 (styles 0 and 1), a
// width below 0.1 or a negative radius; the values are stored either way.
class TTeXDlg : public TDlg {
 public:
  TTeXDlg(TFileMsgWin* owner, std::int32_t& style, std::int32_t& box, long double& widthCm, long double& radius);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TFileMsgWin* owner_;
  std::int32_t& style_;
  std::int32_t& box_;
  long double& width_;
  long double& radius_;
};

// "SVG": the picture's width and height in pixels, both at least 10.
class TSVGDlg : public TDlg {
 public:
  TSVGDlg(TFileMsgWin* owner, std::int32_t& width, std::int32_t& height);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  TFileMsgWin* owner_;
  std::int32_t& width_;
  std::int32_t& height_;
};
