// What a document window knows of its document: the path it is stored
// under, whether the user gave that path, the format version the window
// reads and writes, the version of the document last read, whether it
// changed since it was saved, and where the launcher asks it to start.
//
// Invariants:
//   version >= kInitialVersion: a lower one is refused (false, unchanged);
//   LoadedVersion() is the version a document was last read with (0 before
//   any was read); the readers check it for parts later versions added;
//   Named() means FileName() is the path the document is saved under; until
//   then FileName() is the title the window was given, and a save asks for
//   a path first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class DocumentState {
 public:
  static constexpr std::int32_t kInitialVersion = 1;

  explicit DocumentState(std::string title = {}) : fileName_(std::move(title)) {}

  // The document's full path (native), or its title while not named.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string path) { fileName_ = std::move(path); }
  bool Named() const { return named_; }
  void SetNamed(bool named) { named_ = named; }

  std::int32_t Version() const { return version_; }
  bool SetVersion(std::int32_t version) {
    if (version < kInitialVersion) return false;
    version_ = version;
    return true;
  }

  std::int32_t LoadedVersion() const { return loadedVersion_; }
  void SetLoadedVersion(std::int32_t version) { loadedVersion_ = version; }

  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The launcher's "open the last document" choice and the document it asks for.
  bool OpenLast() const { return openLast_; }
  void SetOpenLast(bool openLast) { openLast_ = openLast; }
  const std::string& InitialPath() const { return initialPath_; }
  void SetInitialPath(std::string path) { initialPath_ = std::move(path); }
  // The path last saved, kept by the settings file from one run to the next.
  const std::string& LastPath() const { return lastPath_; }
  void SetLastPath(std::string path) { lastPath_ = std::move(path); }

 private:
  std::string fileName_;
  bool named_ = false;
  std::int32_t version_ = kInitialVersion;
  std::int32_t loadedVersion_ = 0;
  bool modified_ = false;
  bool openLast_ = false;
  std::string initialPath_;
  std::string lastPath_;
};
