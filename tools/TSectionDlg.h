// "sólido de sección conocida": the solid whose sections across x between
// an upper curve f (list 295) and a lower curve g (list 296) are squares,
// triangles, half discs, rectangles or half ellipses; its volume, and the
// solid shown in a dependent 3D window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "tools/T2ComboDlg.h"

class TPlotAWin;

class TSectionDlg : public T2ComboDlg {
 public:
  static constexpr int kHeightEdit = 211;
  static constexpr int kLowEdit = 212;
  static constexpr int kHighEdit = 213;
  static constexpr int kZSecEdit = 214;
  static constexpr int kXSecEdit = 215;
  static constexpr int kCountEdit = 216;
  static constexpr int kFirstShape = 251;  // 251..256
  static constexpr int kDoubleCheck = 271;
  static constexpr int kCmShowSolid = 91;
  static constexpr int kCmVolume = 785;
  static constexpr int kValueText = 231;
  // Most grid points of one face.
  static constexpr std::int64_t kMaxGridPoints = 6000;

  // What the fields say, once they all read.
  struct Fields {
    LdPoint2 bounds{};
    std::array<int, 2> links{};
    std::int32_t xSections = 1;
    std::int32_t zSections = 40;
    std::int32_t count = 1;
    int shape = 1;
    bool twoSided = false;
    std::string height;
  };

  TSectionDlg(TPlotAWin& window, std::string templateName, DlgPosition* remembered, const KindList& kinds);

  // 0, or the code of the first field that fails (nothing is stored then).
  std::uint16_t ReadFields(Fields& out);
  void CmVolume();
  void CmShowSolid();

 protected:
  void SetupWindow() override;
  void Command(int id) override;
  void Notify(int id, platform::ControlEvent event) override;

 private:
  TPlotAWin& Calculus;
};
