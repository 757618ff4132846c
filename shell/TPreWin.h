// The drawing-surface layer of plot windows and of the colour-table window:
// the colour table with its greys, the fifteen colour slots, the background,
// up to three backing bitmaps the picture is drawn into, a bitmap opened from
// a BMP file or pasted from the clipboard to lie under the picture, and the
// clipping polygon of the drawing area.
//
// It also moves the leading area of documents and settings files (fonts,
// colours, placement, print layout) between the window and a LeadingArea, and
// reads and writes a window kind's settings file (SettingsFile.h): a plot
// window calls ReadSettings at setup and WriteSettings when it is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Dc.h"
#include "platform/FileDialog.h"
#include "shell/ColorTable.h"
#include "shell/FileHeader.h"
#include "shell/SettingsFile.h"
#include "shell/TFontWin.h"

inline constexpr int kCmOpenBitmap = 372;
inline constexpr int kCmPasteBitmap = 373;
inline constexpr int kCmCutBitmap = 356;
inline constexpr int kBackingBitmapCount = 3;
// On palette displays a colour index goes to the graphics system as this
// flag plus the index.
inline constexpr platform::ColorRef kPaletteIndexFlag = 0x01000000;

class TPreWin : public TFontWin {
  KV_DECLARE_COMMANDS(TPreWin, TFontWin);

 public:
  TPreWin(platform::Window* parent, const std::string& title);
  ~TPreWin() override;

  // ---- operations the derived levels override
  virtual void EvRepaint(int /*code*/) {}
  virtual void UpdateMenuChecks(bool /*redraw*/) {}
  // Fills the drawing target with the background colour, notes the colour
  // drawn at (5, 5) and lays the held bitmap over it.
  void PaintBackground(platform::Dc& dc);
  virtual void ColorChanged() {}
  // The held bitmap came, changed or went: the next paint draws the picture
  // again over it (a level whose back buffers keep the picture drops them).
  virtual void HeldBitmapChanged();
  // Opens BitmapFileData.fileName as the held bitmap: 0, 2 (no such file) or
  // 11 (not a bitmap); the previous bitmap stays on failure.
  std::int16_t OpenBitmapFile();
  // The document frame's save, then the offer to keep a pasted bitmap beside it.
  bool SaveDocument() override;

  // ---- colours
  platform::ColorRef GetColor(int index) const { return colors_.Get(index); }
  platform::ColorRef GetGrey(int index) const { return colors_.Grey(index); }
  void ResetColors() { colors_.Reset(); }
  void InitGreys() { colors_.InitGreys(); }
  // The colour the graphics system gets for an index (a palette index on
  // palette displays).
  platform::ColorRef DeviceColor(int index) const;
  void FillColorRect(platform::Dc& dc, int left, int top, int right, int bottom, int index, bool outlined) const;

  // ---- drawing target and backing bitmaps
  std::array<platform::Point, 4> MakeClientRegion() const;
  // Recreates backing bitmaps 0..n at the drawing target's size (n in 0..2),
  // paints the background into the last one and rebuilds the clipping region.
  void CreateBackingBitmaps(int n);
  void CopyBitmapToDC(int k, platform::Dc& dc) const;
  void ClearHeldFlag(int k);
  platform::Bitmap* BackingBitmap(int k) const;
  bool BitmapHoldsPicture(int k) const;
  // True once after CreateBackingBitmaps painted the background of bitmap
  // k: a paint that would paint it again can go straight on.
  bool TakeFreshBackground(int k);
  void SetBitmapHoldsPicture(int k, bool on);
  void DropHeldBitmap();
  void UpdateClientSize();
  bool ClientSizeChanged();

  // ---- the leading area and the settings file
  // The window's leading area, written with `kind`.
  LeadingArea CaptureLeadingArea(std::int32_t kind) const;
  // Takes an accepted leading area: placement, print layout, fonts, colour
  // slots and, when the file carried them, the colours; drops a held bitmap.
  void ApplyLeadingArea(const LeadingArea& area);
  // A document's leading area: written with `kind`; read into `area`
  // (filled from the window first) with the codes of
  // ReadDocumentLeadingArea (0, 8 newer than Version, 11). Reading leaves the
  // window alone: the document reader applies `area` once the whole
  // document has been read.
  void WriteDocumentHeader(ByteWriter& out, std::int32_t kind, bool coloursAreDocument) const;
  std::int16_t ReadDocumentHeader(ByteReader& in, std::int32_t kind, bool coloursAreDocument, LeadingArea& area) const;
  // Writes the named settings file with the window's leading area, `block`
  // and LastPath. An empty name writes nothing and succeeds.
  bool WriteSettings(const std::string& fileName, std::int32_t kind, bool coloursAreDocument,
                     const SettingsBlock& block);
  // Reads it: on Complete the leading area, `block` and LastPath are taken;
  // on HeaderOnly the leading area only; otherwise nothing changes.
  SettingsReadStatus ReadSettings(const std::string& fileName, std::int32_t kind, bool& coloursAreDocument,
                                  SettingsBlock& block);

  // ---- state
  ColorTable& Colors() { return colors_; }
  const ColorTable& Colors() const { return colors_; }
  // The colour index of each slot (slot 0 the background), and per slot the
  // repaint code (A) and title string (B) its colour window gets.
  using ColorSlotIds = std::array<std::int32_t, kColorSlotCount>;
  ColorSlots& ColorSlot() { return colorSlot_; }
  const ColorSlots& ColorSlot() const { return colorSlot_; }
  ColorSlotIds& ColorSlotIdA() { return colorSlotIdA_; }
  const ColorSlotIds& ColorSlotIdA() const { return colorSlotIdA_; }
  ColorSlotIds& ColorSlotIdB() { return colorSlotIdB_; }
  const ColorSlotIds& ColorSlotIdB() const { return colorSlotIdB_; }
  bool PaletteDevice() const { return paletteDevice_; }
  // The colour PaintBackground found at its probe point.
  platform::ColorRef DrawnBackground() const { return drawnBackground_; }

  // The drawing target: the client area, or the printed picture's place on the page.
  std::int32_t TargetWidth() const { return targetWidth_; }
  std::int32_t TargetHeight() const { return targetHeight_; }
  std::int16_t TargetLeft() const { return targetLeft_; }
  std::int16_t TargetTop() const { return targetTop_; }
  void SetTargetWidth(std::int32_t width) { targetWidth_ = width; }
  void SetTargetHeight(std::int32_t height) { targetHeight_ = height; }
  void SetTargetLeft(std::int16_t left) { targetLeft_ = left; }
  void SetTargetTop(std::int16_t top) { targetTop_ = top; }
  std::int16_t CurrentBitmap() const { return currentBitmap_; }
  const std::array<platform::Point, 4>& ClientRegion() const { return clientRegion_; }
  void UpdateClientRegion() { clientRegion_ = MakeClientRegion(); }

  // The bitmap under the picture, its size, and whether it came from a file
  // (a pasted one is offered for saving beside the document).
  platform::Bitmap* HeldBitmap() const { return heldBitmap_.get(); }
  bool HeldFromFile() const { return heldFromFile_; }
  int HeldWidth() const { return heldBitmap_ ? heldBitmap_->Width() : 0; }
  int HeldHeight() const { return heldBitmap_ ? heldBitmap_->Height() : 0; }
  // Lays a bitmap under the picture; one larger than the screen is kept,
  // with a warning.
  void HoldBitmap(std::unique_ptr<platform::Bitmap> bitmap, bool fromFile);
  platform::FileDialogOptions& BitmapFileData() { return bitmapFileData_; }
  const platform::FileDialogOptions& BitmapFileData() const { return bitmapFileData_; }
  // Whether a new client size marks the document changed.
  bool SizeMarksModified() const { return sizeMarksModified_; }
  void SetSizeMarksModified(bool marks) { sizeMarksModified_ = marks; }

  // "plot.kv2" -> "plot1.bmp": the last component's extension replaced by
  // "1.bmp"; false (and dest unchanged) when that component has no '.'.
  static bool NumberedFileName(std::string& dest, const std::string& source);

 protected:
  void SetupWindow() override;
  void SizeChanged(int clientWidth, int clientHeight) override;

  void CmOpenBitmap();
  void CmPasteBitmap();
  void CmCutBitmap();
  void CePasteBitmap(platform::CommandEnabler& ce);
  void CeCutBitmap(platform::CommandEnabler& ce);

 private:
  void OfferHeldBitmap();
  static int BitmapSlot(int k);

  ColorTable colors_;
  ColorSlots colorSlot_ = DefaultColorSlots();
  ColorSlotIds colorSlotIdA_{};
  ColorSlotIds colorSlotIdB_{};
  bool paletteDevice_ = false;  // Qt displays are true-colour
  platform::ColorRef drawnBackground_ = 0;
  std::int32_t targetWidth_ = 11;
  std::int32_t targetHeight_ = 11;
  std::int16_t targetLeft_ = 0;
  std::int16_t targetTop_ = 0;
  std::int16_t currentBitmap_ = 0;
  std::unique_ptr<platform::Bitmap> heldBitmap_;
  bool heldFromFile_ = false;
  std::array<platform::Point, 4> clientRegion_{};
  platform::FileDialogOptions bitmapFileData_;
  bool firstSize_ = true;
  bool sizeMarksModified_ = false;

  std::array<std::unique_ptr<platform::Bitmap>, kBackingBitmapCount> backing_;
  std::array<bool, kBackingBitmapCount> holdsPicture_{};
  std::array<bool, kBackingBitmapCount> freshBackground_{};
};
