// The parameter-letter combo: A..W in order with the asked entry selected.

#include <gtest/gtest.h>

#include <QString>

#include "platform/Dialog.h"
#include "platform/DialogScript.h"
#include "platform/Resources.h"
#include "plot/FillLetterCombo.h"

namespace {

// FillLetterCombo has to replace whatever a combo holds with the letters A to W and select the
// entry at the asked zero-based index. The combo exists while the dialog runs, so the script's Do
// step copies texts and selection into locals, and they are compared once Execute has returned.
TEST(FillLetterComboTest, ListsTheParameterLettersAndSelects) {
  ASSERT_TRUE(platform::Resources::Global()
                  .AddScript("letters_test.rc",
                             "LETTERSTEST DIALOG 0,0,80,60 CAPTION \"t\" BEGIN "
                             "COMBOBOX 300, 4, 4, 60, 80, CBS_DROPDOWNLIST "
                             "PUSHBUTTON \"ok\", 1, 4, 40, 30, 14 END")
                  .empty());
  platform::DialogScript script([](const std::string& m) { ADD_FAILURE() << m; });
  std::vector<std::string> items;
  int selected = -1;
  script.Expect("LETTERSTEST")
      .Do([&](platform::Dialog& d) {
        // Left in place, this entry would make the count 24 instead of 23.
        d.ComboAdd(300, "stale");
        FillLetterCombo(d, 300, 4);
        for (int i = 0; i < d.ComboCount(300); ++i) items.push_back(d.ComboText(300, i));
        selected = d.ComboSelIndex(300);
      })
      .Press(1);
  platform::Dialog dlg(nullptr, "LETTERSTEST");
  EXPECT_EQ(dlg.Execute(), 1);
  ASSERT_EQ(items.size(), 23u);
  EXPECT_EQ(items.front(), "A");
  EXPECT_EQ(items.back(), "W");
  // Index 4 counts from zero, so the selected letter is E.
  EXPECT_EQ(selected, 4);
}

}  // namespace
