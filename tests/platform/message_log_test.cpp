// Message boxes are logged in tests instead of shown.
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using platform::LoggedMessage;
using platform::MessageLog;

TEST(MessageLog, MessagesAreLoggedInOrderAndCleared) {
  // The log is reached through static calls, so entries left by an earlier test would spoil the
  // counts.
  MessageLog::Clear();
  ASSERT_TRUE(platform::IsTestMode());  // offscreen
  // Text is kept as single-byte Windows-1252, where 0xED is í, and the \r\n of the next message
  // must come back unchanged.
  platform::ShowMessage(nullptr, "?", "fuera de l\xEDmites");
  platform::ShowMessage(nullptr, "acerca de Kurvato [v 1.25]", "l\xEDnea 1\r\nl\xEDnea 2");
  EXPECT_EQ(MessageLog::Entries().size(), 2u);
  // Take() hands the entries over and empties the log, so Entries() has to be counted before it.
  const auto log = MessageLog::Take();
  EXPECT_EQ(log, (std::vector<LoggedMessage>{{"?", "fuera de l\xEDmites"},
                                             {"acerca de Kurvato [v 1.25]", "l\xEDnea 1\r\nl\xEDnea 2"}}));
  EXPECT_TRUE(MessageLog::Entries().empty());
}

TEST(MessageLog, LayerErrorsAreLoggedWithTheProgramsName) {
  MessageLog::Clear();
  platform::ReportLayerError(nullptr, "dialog \"X\": resource missing");
  ASSERT_EQ(MessageLog::Entries().size(), 1u);
  EXPECT_EQ(MessageLog::Entries()[0].caption, "Kurvato");
  MessageLog::Clear();
}

}  // namespace
