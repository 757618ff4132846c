// A 2D plot window for the renderer tests: the plot core with the 2D
// curve layer on top, drawing through a recording device context so a
// test can read back the lines, discs, polygons and pixels each example
// put down, in pixel coordinates.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <initializer_list>
#include <string>
#include <vector>

#include "../support/recording.h"
#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/KeyPoll.h"
#include "platform/MessageBox.h"
#include "plot/ExmpKind.h"
#include "plot/TPlot1Win.h"
#include "plot2d/InventoryDrawing.h"

namespace kvtest {

class RenderWin : public TPlot1Win {
 public:
  static constexpr int kSize = 201;
  static constexpr int kFirstInk = 4;

  RenderWin() : TPlot1Win(nullptr, "2d") {
    SetDeleteOnClose(false);
    Settings().SetWritesAtClose(false);
    Axes().SetShown(true);
    platform::SetTestMode(true);
    platform::MessageLog::Clear();
    Create();
    SetClientSize(kSize, kSize);
    SetViewCentre(0, 0, 5);
  }
  ~RenderWin() override { platform::ResetTestMode(); }

  Draw2dFlags flags;
  int frames = 0;

  std::uint16_t DrawAll(platform::Dc& dc) override { return plot2d::DrawInventory(*this, dc, flags); }
  std::uint16_t DrawExample(platform::Dc& dc, std::int16_t i) override {
    return plot2d::DrawExampleByKind(*this, dc, i, flags);
  }

  // Appends an example with these texts (empty: the kind's default) over
  // the domain [low, high] and compiles it.
  std::int16_t Add(std::uint16_t kind, std::initializer_list<std::string> texts, long double low = -5,
                   long double high = 5) {
    std::string s[5];
    int k = 0;
    for (const auto& t : texts) s[k++] = t;
    EXPECT_TRUE(AddItem(kind, low, high, s[0], s[1], s[2], s[3], s[4]));
    Example(Inventory().LastUsed()).pen.a = static_cast<std::uint16_t>(kFirstInk + Inventory().LastUsed());  // one colour each
    CompileExample(Inventory().LastUsed());
    return Inventory().LastUsed();
  }

  // The colour example i is drawn in.
  platform::ColorRef Ink(int i) { return ContrastColor(ValidColorIndex(static_cast<std::int16_t>(Example(i).pen.a))); }

  platform::Point Pixel(long double x, long double y) const {
    platform::Point p{};
    WorldToPixelPoint({x, y}, p);
    return p;
  }

  // Draws the whole picture; `code` gets DrawAll's result.
  Recording Draw(std::uint16_t* code = nullptr) {
    Recording rec;
    platform::Dc dc(image);
    dc.SetRecorder(&rec);
    const std::uint16_t c = DrawAll(dc);
    dc.SetRecorder(nullptr);
    if (code != nullptr) *code = c;
    return rec;
  }

  void CountFrames() {
    flags.showFrame = [this](platform::Dc&, int) { ++frames; };
  }

  void PressKey(Qt::Key key, char c) { InjectKey(platform::MakeKeyEvent(key, Qt::NoModifier, c)); }

  QImage image{kSize, kSize, platform::Bitmap::kFormat};
};

}  // namespace kvtest
