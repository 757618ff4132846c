// The trajectory level of plot windows: the document level with the
// modeless trajectory-trace dialog. Every 2D and 3D window derives from it.
#pragma once

#include <string>

#include "tools/TPlot11Win.h"

class TPlot111Win : public TPlot11Win {
  KV_DECLARE_COMMANDS(TPlot111Win, TPlot11Win);

 public:
  TPlot111Win(platform::Window* parent, const std::string& title);
  ~TPlot111Win() override;

  // Refills the lists of the point-list, distance and trajectory-trace dialogs.
  void RefreshToolDialogs(bool flag) override;
  // Refills one tool dialog's lists, keeping its choice by record.
  virtual void RefillToolDialog(TDlg& dialog);
  // The chosen records of those dialogs follow their examples.
  void RemapItemReferences(const ItemMap& map) override;

  // What makes a concrete window a kind of its own.
  struct KindIdentity {
    std::int32_t kindId;
    const char* menu;          // menu and accelerator table
    const char* title;         // followed by " v." and the program's version
    const char* settingsFile;
    int filterString;          // the file dialog's filter
    const char* extension;     // the documents' default extension
  };
  // Takes the identity; the document path becomes the file name.
  void TakeIdentity(const KindIdentity& kind, const std::string& documentPath);
  // Opens the document handed over, or else starts clean (StartClean); then
  // the view, the menu checks, the caption, and the window raised. A
  // handed-over document that could not be read is said so once the clean
  // window stands.
  void OpenHandedOverDocument();
  // What the window kind starts from without a document.
  virtual void StartClean() { ClearDocument(); }

 protected:
  void Destroy() override;

  void CmTraceTrajectory();
  void CeTraceTrajectory(platform::CommandEnabler& ce);
};
