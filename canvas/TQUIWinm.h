// The picture level of plot windows: pictures pasted onto the plot and the
// window's picture as an enhanced metafile.
//
// A picture anchored to an item keeps its four edges relative to the item's
// point. Routines that only look at a picture (drawing, hit tests) take its
// world rectangle (WorldRect) and leave the stored edges as read; routines
// that move or edit one convert with PictureToWorld and back with
// PictureToAnchor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/PictureRec.h"
#include "canvas/TQUIWint.h"

inline constexpr int kCmCopyPicture = 311;
inline constexpr int kCmEmf = 370;
inline constexpr int kCmMaxResolution = 371;
inline constexpr int kEmfFilterString = 99;
inline constexpr char kPictureDialogTemplate[] = "METADLG";

class TQUIWinm : public TQUIWint {
  KV_DECLARE_COMMANDS(TQUIWinm, TQUIWint);

 public:
  static constexpr int kMaxResolutionFactor = 9;
  static constexpr int kPointsPerInch = 72;

  TQUIWinm(platform::Window* parent, const std::string& title);
  ~TQUIWinm() override;

  // Runs on the metafile device context before the picture is painted into it.
  virtual void PrepareMetafileDC(platform::Dc& /*dc*/) {}
  // Whether the window can make a metafile of its picture.
  virtual bool CanMakeEmf() { return false; }

  void UpdateMenuChecks(bool redraw) override;

  // ---- pictures on the plot
  // The picture's edges in world units.
  LdRect WorldRect(const PictureRec& p);
  void PictureToWorld(PictureRec& p);
  void PictureToAnchor(PictureRec& p);
  // The right click of the paste mode: edits the picture under (x, y), or
  // pastes the clipboard's picture there.
  void EditPictureAt(std::int32_t x, std::int32_t y);
  // Drags the picture under (x, y); false when there is none.
  bool DragPicture(std::int32_t x, std::int32_t y);
  void DrawPictures(platform::Dc& dc);
  // The index of the picture under p (-1: none); grab = p minus its top-left.
  int FindPictureAt(platform::Point p, platform::Point& grab, platform::Size& size);
  // Removes the first picture numbered `number` or above.
  void DeletePicture(std::int32_t number);
  void FreePictures() { pictures_.clear(); }
  // The clipboard's metafile at pixel (x, y), fitted into the plot area;
  // false (message 5) when there is none.
  bool PastePicture(std::int32_t x, std::int32_t y);

  // ---- the window's picture as a metafile
  // The picture's bytes with the current resolution.
  std::vector<std::uint8_t> RecordPicture();
  // To the clipboard, or to a file the user names.
  void MakeEmf(bool toClipboard);

  // ---- the document piece, on the window's document stream
  bool WritePictures(const PictureList& list);
  bool ReadPictures(int itemCount, PictureList& out);

  PictureList& Pictures() { return pictures_; }
  const PictureList& Pictures() const { return pictures_; }
  // Metafiles at nine times the screen resolution.
  bool MaxResolution() const { return maxResolution_; }
  void SetMaxResolution(bool on) { maxResolution_ = on; }
  // The metafile file dialog's choices, and where the picture dialog was last left.
  platform::FileDialogOptions& EmfFileData() { return emfFileData_; }
  DlgPosition& PictureDialogPosition() { return pictureDialogPosition_; }

 protected:
  void Destroy() override;

  void CmCopy() { MakeEmf(true); }
  void CmEmf() { MakeEmf(false); }
  void CmMaxResolution();
  void CeCanMakeEmf(platform::CommandEnabler& ce);

 private:
  platform::Rect PixelRect(const PictureRec& p);
  void PutOnClipboard(const std::vector<std::uint8_t>& emf, int width, int height);

  PictureList pictures_;
  bool maxResolution_ = false;
  platform::FileDialogOptions emfFileData_;
  DlgPosition pictureDialogPosition_;
};
