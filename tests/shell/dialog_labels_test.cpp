// The labels of the shell's small dialogs show their whole text: the
// password dialogs and the colour window's RGB editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Dialog.h"

namespace {

TEST(DialogLabels, EveryLabelOfTheLockAndColourDialogsShowsItsWholeText) {
  for (const char* name : {"SETPW", "ASKPW", "RGB"}) {
    platform::Dialog d(nullptr, name);
    ASSERT_TRUE(d.Create()) << name;
    QWidget* top = d.Widget();
    ASSERT_NE(top, nullptr) << name;
    int seen = 0;
    // findChildren searches the whole tree below the dialog, so labels nested inside group boxes
    // are measured too.
    for (QWidget* w : top->findChildren<QWidget*>()) {
      int needed = 0;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        // The size hint covers what is drawn besides the text, such as the box of a check box.
        // Push buttons and group boxes are measured by their bare text, since their hints add
        // margins that are not needed to show it.
        needed = label->sizeHint().width();
      } else if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
        text = static_cast<QAbstractButton*>(w)->text();
        needed = w->sizeHint().width();
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        text = button->text();
        needed = button->fontMetrics().horizontalAdvance(text);
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        needed = group->fontMetrics().horizontalAdvance(text);
      } else {
        continue;
      }
      if (text.isEmpty()) continue;
      ++seen;
      EXPECT_LE(needed, w->width()) << name << ": \"" << text.toStdString() << "\"";
    }
    // Without this a dialog in which no label was found would pass unnoticed.
    EXPECT_GT(seen, 0) << name;
    d.DestroyWindow();
  }
}

}  // namespace
