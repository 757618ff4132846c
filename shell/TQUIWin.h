// The base of every plot window. On top of the colour layer it adds the
// window kind's settings file and the documents' leading area, the colour
// slots and font slots with their commands, the help texts, the notebook
// and the output text window, the picture size and bitmap-copy commands,
// printing, the key poll of long computations and fourteen operations the
// plot subsystems override.
//
// Child windows (output text window, help window, notebook, colour window)
// are made hidden at setup and live as long as the window; they are only
// shown and hidden. The settings file is read at setup (after the colour
// layer's setup) and written when the window is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "shell/HelpTopics.h"
#include "shell/KindSettings.h"
#include "shell/MouseMode.h"
#include "shell/OutputDevice.h"
#include "shell/PrintBatch.h"
#include "shell/SettingsFile.h"
#include "shell/TPreWin.h"

class QPrinter;
class TColWin;
class TNoteWin;
class TTextWin;

// Commands of the base plot window.
inline constexpr int kCmFontSlotFirst = 60;
inline constexpr int kCmFontSlotLast = 69;
inline constexpr int kCmColorSlotFirst = 200;
inline constexpr int kCmColorSlotLast = 214;
inline constexpr int kCmHelpFirst = 330;
inline constexpr int kCmHelpLast = 342;
inline constexpr int kCmHelp = 354;
inline constexpr int kCmNotebook = 75;
inline constexpr int kCmNew = 78;
inline constexpr int kCmColoursAreDocument = 56;
inline constexpr int kCmWithBackground = 221;
inline constexpr int kCmAnimationDelay = 112;
inline constexpr int kCmPictureSize = 90;
inline constexpr int kCmCopyBitmap = 310;
inline constexpr int kCmPrint = 303;
inline constexpr int kCmSimultaneousPrint = 307;
inline constexpr int kCmPlotPrinterSetup = 93;

inline constexpr int kHelpNameLimit = 20;
inline constexpr int kHelpTextLimit = 64000;
inline constexpr char kHelpCutMark[] = "???";

class TQUIWin : public TPreWin {
  KV_DECLARE_COMMANDS(TQUIWin, TPreWin);

 public:
  static constexpr int kPictureFieldSize = 22;  // 20 characters per field
  static constexpr int kMinPicturePixels = 50;
  static constexpr int kPictureScreenSpare = 8;
  static constexpr long double kMinPictureCm = 0.5L;
  static constexpr long double kMaxPictureCm = 27.0L;
  static constexpr int kPictureCorner = 10;  // the window moves here after a size change
  static constexpr int kOpenSpreadX = 80;
  static constexpr int kOpenSpreadY = 30;
  static constexpr int kMaxBatch = static_cast<int>(PrintBatch::kMaxDocuments);

  TQUIWin(platform::Window* parent, const std::string& title);
  ~TQUIWin() override;

  // ---- the fourteen operations of the plot subsystems
  // Frees the document's records. The document reader calls it once a
  // document has been read completely, right before adopting it, so a
  // failed open keeps the window's document.
  virtual void ClearDocument() {}
  // Prints one sheet (the picture at the PrintSpec's place and size).
  void PrintPicture();
  // The notebook's edits count; then the document frame's save question.
  bool CanClose() override;
  // Rebuilds the grey tables.
  virtual void SettingsChanged();
  // Drawing target := the client area; text scale := 1.
  virtual void ResetClientFrame();
  virtual bool PrepareForPrinter(platform::Dc& /*dc*/) { return true; }
  virtual bool PrepareForBitmap(platform::Dc& /*dc*/) { return true; }
  // Reads the document at `path` for a print batch: window moved hidden to
  // its placement, unmodified.
  void ReloadDocument(const std::string& path);
  // Width of the printed picture in inches.
  virtual long double ViewWidth() { return 3.0L; }
  virtual void NewFile() {}
  // Stores a differing mode and updates the menu checks.
  virtual void SetMode(MouseMode mode);
  // Opens the colour window on colour slot i.
  virtual void ChooseColor(int slot);
  // Draws the picture; the base draws the frame when PrintFrame is on.
  virtual void PaintPicture(platform::Dc& dc);

  // ---- overrides of the lower layers
  void UpdateMenuChecks(bool redraw) override;
  std::uint16_t OpenDocument() override;
  bool SaveDocument() override;
  bool CanCloseDocument() override;
  // Changes to save: the document's own, or the notebook's unsaved edits.
  bool IsModified() override;

  // ---- services
  // The key poll of long computations: 0 none, 'S' for an accelerator key,
  // otherwise the typed character upper-cased, or the virtual-key code.
  std::int32_t KeyPressed();
  // Shows the named help text (cut at the first "???" and at 64,000
  // characters) in the help window; a non-empty `search` is looked for.
  void ShowHelpResource(const std::string& name, const std::string& search);
  // A number in the window's format (field width and decimals).
  std::string FormatNumber(long double value) const;
  std::int16_t LineStyle(std::int16_t i) const;
  // A page printed without colour: "impresora a color" off in the print
  // layout, or "Gráfica negra" on. Pens are black, colours become greys.
  bool PrintsMonochrome() const;
  platform::ColorRef ResolveColor(int index, bool contrast) const;
  platform::ColorRef ContrastColor(int index) const;
  std::int16_t ValidColorIndex(std::int16_t index) const;
  // Opens the colour window on colour slot `slot` (0..14), titled by the
  // slot's title string, or by `title` when one is given, and reporting the
  // slot's repaint code to EvRepaint with every change.
  void OpenColorWindow(int slot, const std::string* title = nullptr);
  bool ColorWindowOpen() const;
  void HideColorWindow();
  // The notebook's piece of the document, on `File`: one string.
  bool SaveNotebook();
  bool LoadNotebook();
  // LoadNotebook in two steps, for readers that adopt a document only once
  // all of it was read: the piece (at most 64,000 characters, else false),
  // then the text shown in the notebook.
  bool ReadNotebookPiece(std::string& text);
  void AdoptNotebook(std::string text);
  // Stores Placement and moves the window there, z-order unchanged.
  void SetPlacement(int x, int y, int width, int height, bool zoomed);
  using TPreWin::SetPlacement;
  // The picture-size command's work: both texts as centimetres, or as
  // pixels when one ends in '@'. 0, or 17 when a value is out of range.
  int ApplyPictureSize(std::string across, std::string down);
  // The leading area of documents on `File`. OpenForWrite opens the path
  // and writes the area with `kind` (below 1: KindId); false when the file
  // cannot be made (the stream stays open for the document writer).
  // OpenForRead opens FileName and reads the area into `area` without
  // touching the window: 0 (stream left open for the reader), 11 (unreadable,
  // another kind, or no file) or 8 (a newer version), the stream closed on
  // failure. AdoptLeadingArea takes a read area once the whole document was
  // read: fonts, colours, placement, print layout, the colours-are-document
  // flag and the file's version; a held bitmap is dropped.
  bool OpenForWrite(const std::string& path, std::int32_t kind);
  std::int16_t OpenForRead(LeadingArea& area);
  void AdoptLeadingArea(const LeadingArea& area);
  // The settings file of the window kind (Settings()).
  bool ReadIni();
  bool WriteIni();
  // The notebook's edits mark the document modified.
  void SyncNotebookModified();

  // Printing around a device: fonts scaled to its resolution and back.
  void SetPrinterMetrics(std::int32_t dpiX, std::int32_t dpiY, std::int32_t offsetX, std::int32_t offsetY);
  void MeasureText(platform::Dc& dc);
  void ScaleFonts(bool on, std::int32_t dotsPerInch);

  // ---- state
  // The kind's number in documents and settings files.
  std::int32_t KindId() const { return kindId_; }
  void SetKindId(std::int32_t id) { kindId_ = id; }
  KindSettings& Settings() { return settings_; }
  const KindSettings& Settings() const { return settings_; }
  // What the picture is being painted for, and the documents printed together.
  OutputDevice& Device() { return device_; }
  const OutputDevice& Device() const { return device_; }
  PrintBatch& Batch() { return batch_; }
  const PrintBatch& Batch() const { return batch_; }
  HelpTopics& Help() { return helpTopics_; }
  const HelpTopics& Help() const { return helpTopics_; }

  MouseMode Mode() const { return mode_; }
  // Stores the mode without touching the menus (SetMode updates their checks).
  void StoreMode(MouseMode mode) { mode_ = mode; }

  // The document carries its colours ("colores en el documento").
  bool ColoursAreDocument() const { return coloursAreDocument_; }
  void SetColoursAreDocument(bool on) { coloursAreDocument_ = on; }
  // Exports and printed pages keep the window's background.
  bool WithBackground() const { return withBackground_; }
  void SetWithBackground(bool on) { withBackground_ = on; }
  // "Gráfica negra": new curves are black and printed pages have no colour.
  bool SingleColor() const { return singleColor_; }
  void SetSingleColor(bool on) { singleColor_ = on; }
  // Added to the printed pens' widths, and to the picture frame's.
  std::int16_t PenWidth() const { return penWidth_; }
  void SetPenWidth(std::int16_t width) { penWidth_ = width; }
  std::int32_t AnimationDelay() const { return animationDelay_; }
  void SetAnimationDelay(std::int32_t delay) { animationDelay_ = delay; }
  // The colours new curves get, kept in the settings file.
  CurveColors& CurveColor() { return curveColor_; }
  const CurveColors& CurveColor() const { return curveColor_; }
  // Whether the window has a notebook.
  bool HasNotebook() const { return hasNotebook_; }
  void SetHasNotebook(bool on) { hasNotebook_ = on; }

  // The output, help and colour windows are made the first time they are
  // asked for (a window that only paints or exports never needs them); null
  // when asked for before this window is set up or after it is destroyed
  // without having been made.
  TTextWin* OutputWin();
  TTextWin* HelpWin();
  // The notebook (windows with HasNotebook()) is made when it is first shown
  // or given text; until then it is empty, hidden and unchanged, and
  // Notebook() is null.
  TNoteWin* Notebook() const { return notebook_.Get(); }
  TNoteWin* MakeNotebook();
  TColWin* ColorWin();
  const platform::Bitmap* CopiedBitmap() const { return copied_.get(); }

 protected:
  void SetupWindow() override;
  void Destroy() override;

  void CmFontSlot(int id);
  void CmColorSlot(int id);
  void CmHelpPage(int id);
  void CmHelp();
  void CmNotebook();
  void CmNew();
  void CmColoursAreDocument();
  void CmWithBackground();
  void CmAnimationDelay();
  void CmPictureSize();
  void CmCopyBitmap();
  void CmPrint();
  void CmSimultaneousPrint();
  void CmPrinterSetup();
  void CeNotebook(platform::CommandEnabler& ce);

 private:
  // A child window that is still there to be shown.
  template <class T>
  static bool Usable(const platform::WindowRef<T>& w) {
    return w && !w->IsDestroyed();
  }
  // Whether the hidden children may be made now.
  bool CanMakeChildren() const { return IsCreated() && !IsDestroyed(); }
  // The child in `child`, made hidden by `make` the first time it is asked
  // for. A child is never deleted before this window (it only hides when
  // closed), so an empty reference means it was never made.
  template <class T, class Make>
  T* MadeOnce(platform::WindowRef<T>& child, Make make) {
    if (!child && CanMakeChildren()) child = make();
    return child.Get();
  }
  TTextWin* MakeTextWin(int fontSlot, const std::string& title);
  bool NotebookAvailable() const;
  void FixOpenedPlacement();
  bool RunPrintout(QPrinter& printer);

  // Children of the window, owned by it.
  platform::WindowRef<TTextWin> output_;
  platform::WindowRef<TTextWin> help_;
  platform::WindowRef<TNoteWin> notebook_;
  platform::WindowRef<TColWin> colorWin_;
  std::unique_ptr<platform::Bitmap> copied_;
  std::unique_ptr<QPrinter> printer_;

  std::int32_t kindId_ = 0;
  KindSettings settings_;
  OutputDevice device_;
  PrintBatch batch_;
  HelpTopics helpTopics_;
  MouseMode mode_ = MouseMode::None;
  bool coloursAreDocument_ = true;
  bool withBackground_ = false;
  bool singleColor_ = false;
  std::int16_t penWidth_ = 0;
  std::int32_t animationDelay_ = 0;
  CurveColors curveColor_{24, 6, 7, 0, 10, 8, 13, 2, 14, 17};
  bool hasNotebook_ = false;
};

// Checks or unchecks a menu item of a frame.
void CheckMenuCommand(platform::FrameWindow* window, int id, bool on);
// The clipboard's text (Windows-1252) into `buffer` when it has at most
// `max` characters: 0; 20 when it is longer (buffer unchanged); 9 when the
// clipboard holds no text.
// `window` is the window that pastes (the clipboard is the application's).
std::int16_t PasteClipboardText(platform::Window* window, std::string& buffer, int max);
