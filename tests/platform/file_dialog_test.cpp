// The file dialogs: classic filters, default extension, scripted answers.
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include "dialog_test_support.h"

#include <gtest/gtest.h>

namespace {

using platform::FileDialogOptions;

TEST(FileDialog, ClassicFiltersBecomeQtNameFilters) {
  // The patterns after the bar decide the result, and the list in the label's brackets is rebuilt
  // from them. Each pattern is given in lower and upper case, because matching may depend on case.
  EXPECT_EQ(platform::ToNameFilters("Archivos de Texto (*.TXT)|*.txt"), QStringList{"Archivos de Texto (*.txt *.TXT)"});
  // A pattern without letters, such as *.*, has no second form and appears once.
  EXPECT_EQ(platform::ToNameFilters("Documentos 2D (*.KV2)|*.kv2|Todos (*.*)|*.*"),
            (QStringList{"Documentos 2D (*.kv2 *.KV2)", "Todos (*.*)"}));
  // The byte 0xE1 is the accented a in Latin-1, so the label has to be converted to Unicode.
  EXPECT_EQ(platform::ToNameFilters("Im\xE1genes|*.bmp;*.png"),
            QStringList{QString::fromUtf8("Imágenes (*.bmp *.BMP *.png *.PNG)")});
  // A label needs patterns to become a filter; an empty pattern part or a missing one gives an
  // empty list.
  EXPECT_EQ(platform::ToNameFilters("sin patrones|"), QStringList{});
  EXPECT_EQ(platform::ToNameFilters("impar"), QStringList{});
  EXPECT_EQ(platform::ToNameFilters(""), QStringList{});
}

TEST(FileDialog, DefaultExtensionOnlyWhenTheNameHasNone) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // The dot in the folder name v1.2 must not pass for an extension of the file.
  for (const Case& c : {Case{"/tmp/datos", "/tmp/datos.txt"}, Case{"/tmp/datos.csv", "/tmp/datos.csv"},
                        Case{"/tmp/v1.2/datos", "/tmp/v1.2/datos.txt"}, Case{"datos", "datos.txt"}}) {
    EXPECT_EQ(platform::WithDefaultExtension(c.path, "txt"), c.expected) << c.path;
  }
  EXPECT_EQ(platform::WithDefaultExtension("/tmp/datos", ""), "/tmp/datos");
}

TEST(FileDialog, ScriptAnswersOpenAndSaveOrCancels) {
  FileDialogOptions options;
  options.title = "guardar bitmap como";
  options.filter = "Archivos de Bitmap (*.BMP)|*.bmp";
  options.defaultExtension = "bmp";
  kvtest::StrictScript script;
  script.ExpectSaveFile("/tmp/dibujo");
  script.ExpectSaveFile(std::nullopt);
  script.ExpectOpenFile("/tmp/a.bmp");
  // A scripted answer goes through the same default extension step as a typed name.
  EXPECT_EQ(platform::GetSaveFileName(nullptr, options), "/tmp/dibujo.bmp");
  EXPECT_EQ(script.LastFileTitle(), "guardar bitmap como");
  EXPECT_EQ(platform::GetSaveFileName(nullptr, options), std::nullopt);
  EXPECT_EQ(platform::GetOpenFileName(nullptr, options), "/tmp/a.bmp");
  EXPECT_TRUE(script.Done());
}

TEST(FileDialog, UnexpectedFileDialogIsAFailureAndCancels) {
  kvtest::LenientScript script;
  script.ExpectOpenFile("/tmp/a.txt");
  EXPECT_EQ(platform::GetSaveFileName(nullptr, FileDialogOptions{}), std::nullopt);
  ASSERT_EQ(script.Failures().size(), 1u);
  EXPECT_NE(script.Failures()[0].find("unexpected save file dialog"), std::string::npos);
  // The refused save dialog did not use up the answer meant for the open dialog.
  EXPECT_EQ(platform::GetOpenFileName(nullptr, FileDialogOptions{}), "/tmp/a.txt");
}

TEST(FileDialog, WithoutAScriptInTestsItCancels) {
  // Drops messages left by earlier tests, so the count below covers this call alone.
  platform::MessageLog::Clear();
  EXPECT_EQ(platform::GetOpenFileName(nullptr, FileDialogOptions{}), std::nullopt);
  EXPECT_EQ(platform::MessageLog::Take().size(), 1u);
}

}  // namespace
