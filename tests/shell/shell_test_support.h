// Shared pieces of the shell tests: a strict dialog script, a scratch
// directory, and a small document window that writes and reads a body.
#pragma once

#include <stdexcept>

#include "../support/file_size_limit.h"
#include "../support/special_files.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"
#include "shell/TFileMsgWin.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvtest {

// A script that fails the running test on any unexpected dialog or action.
class StrictScript : public platform::DialogScript {
 public:
  StrictScript() : platform::DialogScript([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// The messages shown since the last call, as "caption|text".
inline std::vector<std::string> TakeMessages() {
  std::vector<std::string> out;
  for (const auto& m : platform::MessageLog::Take()) out.push_back(m.caption + "|" + m.text);
  return out;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A document window whose document is a magic number, the lock flags, a
// body string and (when the flags ask for it) the lock block.
class TestDocWin : public TFileMsgWin {
 public:
  static constexpr uint32_t kMagic = 0x4B56444F;
  static constexpr int kBodySize = 1000;

  explicit TestDocWin(const std::string& title = "doc") : TFileMsgWin(nullptr, title) {
    SetDeleteOnClose(false);
    SetSaveBusyDelay(0);
    FileData().filter = "Documentos (*.KVT)|*.kvt";
    FileData().defaultExtension = "kvt";
  }

  std::string Body;
  int writes = 0;
  bool failAfterBody = false;   // the writer reports a failure after writing its body
  bool throwAfterBody = false;  // the reader throws once it has read its body
  std::vector<std::string> titlesDuringWrite;

  bool IsModified() override { return Document().Modified(); }

  bool WriteDocument() override {
    ++writes;
    titlesDuringWrite.push_back(Title());
    if (!OpenStreamForWrite(Document().FileName())) return false;
    File()->Writer().U32(kMagic);
    File()->Writer().I16(Lock().LockFlags());
    WriteString(Body);
    if (Lock().LockFlags() != 0) WriteLockBlock();
    if (failAfterBody) {
      AbortStream();
      return false;
    }
    return CloseStream();
  }

  std::uint16_t ReadDocument() override {
    if (!OpenStreamForRead(Document().FileName())) return kMsgCannotOpen;
    ByteReader& in = File()->Reader();
    const uint32_t magic = in.U32();
    const int16_t flags = in.I16();
    std::string body;
    LockBlock lock;
    bool ok = in.Ok() && magic == kMagic && ReadString(body, kBodySize);
    if (ok && flags > 0) ok = ReadLockBlock(lock);
    ok = ok && in.AtEnd();
    ok = CloseStream() && ok;
    if (!ok) return kMsgCannotOpen;
    if (throwAfterBody) throw std::logic_error("Error interno: la lectura falla");
    Body = std::move(body);  // only a complete read replaces the document
    AdoptLock(flags, std::move(lock));
    return 0;
  }

  std::uint16_t OpenDocument() override {
    const std::uint16_t code = ReadDocument();
    if (code != 0) return code;
    Document().SetNamed(true);
    Document().SetModified(false);
    SetCaption(false);
    return 0;
  }
};

// A fresh directory per test.
class ScratchDir {
 public:
  ScratchDir() { EXPECT_TRUE(dir_.isValid()); }
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace kvtest
