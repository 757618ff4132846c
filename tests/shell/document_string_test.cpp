// Strings in documents: a 16-bit length counting the terminating zero, then
// the bytes and the zero. A stored length past the end or beyond the field
// fails the read.
#include "shell/TFileMsgWin.h"

#include "shell_test_support.h"

#include <gtest/gtest.h>

namespace {

using kvtest::ReadBytes;
using kvtest::TestDocWin;

// Runs strings through a window's stream and files in a scratch directory. Writing uses s.bin and
// reading r.bin, so a test can feed in bytes that WriteString would not produce.
class DocumentStrings : public ::testing::Test {
 protected:
  // Puts all texts in one stream and returns the raw file. The bytes are fetched only after
  // CloseStream has succeeded, when the file is complete.
  std::vector<uint8_t> Written(const std::vector<std::string>& texts) {
    const std::string path = dir.Path("s.bin");
    EXPECT_TRUE(win.OpenStreamForWrite(path));
    for (const auto& t : texts) EXPECT_TRUE(win.WriteString(t));
    EXPECT_TRUE(win.CloseStream());
    return ReadBytes(path);
  }
  // On success the stream stays open, and the test goes on to read from it.
  bool OpenBytes(const std::vector<uint8_t>& bytes) {
    const std::string path = dir.Path("r.bin");
    kvtest::WriteBytes(path, bytes);
    return win.OpenStreamForRead(path);
  }

  kvtest::ScratchDir dir;
  TestDocWin win;
};

TEST_F(DocumentStrings, LayoutCountsTheTerminatingZero) {
  EXPECT_EQ(Written({""}), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_EQ(Written({"ab"}), (std::vector<uint8_t>{3, 0, 'a', 'b', 0}));
  // 300 characters and the zero make 301 = 1 * 256 + 45, so the length bytes are 45 and 1, low
  // byte first.
  const auto long300 = Written({std::string(300, 'z')});
  ASSERT_EQ(long300.size(), 2u + 301u);
  EXPECT_EQ(long300[0], 301 % 256);
  EXPECT_EQ(long300[1], 301 / 256);
  EXPECT_EQ(long300.back(), 0);
}

TEST_F(DocumentStrings, RoundTrips) {
  const std::vector<std::string> texts{"", "x", "a\xF1o con tildes \xE1\xE9", std::string(100, 'q'),
                                       std::string(5000, 'w')};
  ASSERT_TRUE(OpenBytes(Written(texts)));
  for (const auto& t : texts) {
    // The old content shows that a read replaces the string and does not append, even when the
    // stored text is empty.
    std::string back = "sucio";
    ASSERT_TRUE(win.ReadString(back, 6000));
    EXPECT_EQ(back, t);
  }
  // Nothing is left over, so the reads together consumed exactly the bytes written.
  EXPECT_TRUE(win.File()->Reader().AtEnd());
  EXPECT_TRUE(win.CloseStream());
}

TEST_F(DocumentStrings, BadLengthsFailAndLeaveTheBufferAlone) {
  struct Case {
    std::vector<uint8_t> bytes;
    int bufferSize;
  };
  const std::vector<Case> cases{
      {{10, 0, 'a', 'b', 0}, 100},         // runs past the end
      {{0xFF, 0xFF, 'a'}, 100000},         // hostile length
      {{5, 0, 'a', 'b', 'c', 'd', 0}, 4},  // longer than the field
      {{1}, 100},                          // the length itself is cut
      {{}, 100},
  };
  // The third case is whole in the file and fails only on the field limit, 5 > 4. A failed read
  // also makes CloseStream return false, so a caller can still learn of it at the end.
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenBytes(c.bytes));
    std::string buffer = "intacto";
    EXPECT_FALSE(win.ReadString(buffer, c.bufferSize));
    EXPECT_EQ(buffer, "intacto");
    EXPECT_FALSE(win.CloseStream()) << "the stream reports the failure";
  }
}

TEST_F(DocumentStrings, FieldOfExactlyTheStoredSizeIsAccepted) {
  ASSERT_TRUE(OpenBytes({5, 0, 'a', 'b', 'c', 'd', 0}));
  std::string buffer;
  // The limit counts the terminating zero: "abcd" needs 5, and the same bytes are refused above
  // with 4.
  EXPECT_TRUE(win.ReadString(buffer, 5));
  EXPECT_EQ(buffer, "abcd");
}

TEST_F(DocumentStrings, NoStreamMeansNoStrings) {
  std::string buffer = "x";
  EXPECT_FALSE(win.WriteString("a"));
  EXPECT_FALSE(win.ReadString(buffer, 10));
  EXPECT_FALSE(win.OpenStreamForRead(dir.Path("no-existe.bin")));
  EXPECT_EQ(buffer, "x");
}

}  // namespace
