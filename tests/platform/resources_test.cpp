// The registry: the embedded resources load cleanly, lookups by name and id,
// missing resources are clear errors.
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Resources;

TEST(Resources, EmbeddedFilesLoadWithoutErrors) {
  const Resources& r = Resources::Global();
  for (const std::string& e : r.LoadErrors()) ADD_FAILURE() << e;
  EXPECT_NE(r.FindTemplate("OKMBOX"), nullptr);
  EXPECT_NE(r.FindMenu("PLOTMENU"), nullptr);
  EXPECT_NE(r.FindAccelerators("plotmenu"), nullptr);  // names are case-insensitive
}

TEST(Resources, StringsByIdInCp1252AndMissingIdIsEmpty) {
  EXPECT_EQ(platform::LoadString(417), "fuera de l\xEDmites");
  EXPECT_EQ(platform::LoadStringQ(417), QString::fromUtf8("fuera de límites"));
  EXPECT_EQ(platform::LoadString(1), "guardar cambios en ");
  EXPECT_EQ(platform::LoadString(64), "Archivos de Texto (*.TXT)|*.txt");
  EXPECT_EQ(platform::LoadString(603), "S=salir L=mas lento R=mas r\xE1pido");
  EXPECT_FALSE(Resources::Global().HasString(413));  // code 13 has no text
  EXPECT_EQ(platform::LoadString(413), "");
  EXPECT_EQ(Resources::Global().FindString(413), std::nullopt);
}

TEST(Resources, MessageStringsAreComplete) {
  for (int id = 401; id <= 430; ++id) EXPECT_EQ(Resources::Global().HasString(id), id != 413) << id;
  for (int id : {298, 300, 309, 1440, 1450, 501, 508, 516, 517, 522, 544, 601, 602, 603, 605, 608})
    EXPECT_TRUE(Resources::Global().HasString(id)) << id;
  for (int id = 301; id <= 308; ++id) EXPECT_FALSE(platform::LoadString(id).empty()) << id;
}

TEST(Resources, HelpTextsLoadByName) {
  const QString* help = Resources::Global().FindText("proghelp");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->contains(QString::fromUtf8("Menú Ventana")));
  EXPECT_NE(Resources::Global().TextBytes("PROGHELP").find("Men\xFA"), std::string::npos);
}

TEST(Resources, MissingResourceThrowsNamingIt) {
  const Resources& r = Resources::Global();
  try {
    (void)r.Template("NOSUCHDLG");
    FAIL() << "no exception";
  } catch (const platform::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("NOSUCHDLG"), std::string::npos);
    EXPECT_EQ(e.Kind(), "dialog");
  }
  EXPECT_THROW((void)r.Menu("NOSUCHMENU"), platform::ResourceError);
  EXPECT_THROW((void)r.Accelerators("NOSUCH"), platform::ResourceError);
  EXPECT_THROW((void)r.Text("NOSUCHHELP"), platform::ResourceError);
  EXPECT_EQ(r.FindTemplate("NOSUCHDLG"), nullptr);
}

TEST(Resources, LauncherMenuAndKeys) {
  const auto& menu = Resources::Global().Menu("PLOTMENU");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].text, "&Ventana");
  EXPECT_EQ(menu.items[1].text, "&Ayuda");
  std::vector<int> ids;
  std::vector<int> separatorsAfter;
  for (const auto& item : menu.items[0].items) {
    if (item.kind == platform::MenuItem::Kind::Separator)
      separatorsAfter.push_back(ids.back());
    else if (item.kind == platform::MenuItem::Kind::Popup)
      for (const auto& sub : item.items) ids.push_back(sub.id);
    else
      ids.push_back(item.id);
  }
  EXPECT_EQ(ids, (std::vector<int>{402, 403, 404, 405, 407, 409, 48, 49, 24310}));
  EXPECT_EQ(separatorsAfter, (std::vector<int>{403, 409, 49}));
  EXPECT_EQ(menu.items[0].items[0].Label(), "&2-dim");
  EXPECT_EQ(menu.items[0].items[0].KeyHint(), "F2");
  EXPECT_EQ(menu.items[1].items[1].text, "A&cerca de ...");
  const auto& keys = Resources::Global().Accelerators("PLOTMENU");
  EXPECT_EQ(keys.CommandFor(Qt::Key_F2, Qt::NoModifier), 402);
  EXPECT_EQ(keys.CommandFor(Qt::Key_F3, Qt::NoModifier), 403);
}

TEST(Resources, MessageBoxTemplatesMatchTheirButtons) {
  struct Case {
    const char* name;
    std::vector<int> visible;
    std::vector<int> hidden;
  };
  for (const Case& c :
       {Case{"OKMBOX", {231, 1}, {88, 2}}, Case{"YNMBOX", {231, 88, 89}, {2}}, Case{"YNCMBOX", {231, 88, 89, 2}, {}}}) {
    const auto& d = Resources::Global().Template(c.name);
    EXPECT_EQ(d.width, 200) << c.name;
    EXPECT_EQ(d.height, 55) << c.name;
    for (int id : c.visible) {
      ASSERT_NE(d.Find(id), nullptr) << c.name << " " << id;
      EXPECT_FALSE(d.Find(id)->Has(platform::StyleHidden)) << c.name << " " << id;
    }
    for (int id : c.hidden) {
      ASSERT_NE(d.Find(id), nullptr) << c.name << " " << id;
      EXPECT_TRUE(d.Find(id)->Has(platform::StyleHidden)) << c.name << " " << id;
    }
  }
}

TEST(Resources, PrintPlacementTemplatesBindEveryControl) {
  for (const char* name : {"PRNSPX0", "PRNSPX1", "PRNSPX2"}) {
    const auto& d = Resources::Global().Template(name);
    for (int id : {1, 2, 211, 212, 213, 214, 251, 252, 271, 272}) EXPECT_NE(d.Find(id), nullptr) << name << " " << id;
  }
  EXPECT_TRUE(Resources::Global().Template("PRNSPX0").Find(211)->Has(platform::StyleHidden));
  EXPECT_FALSE(Resources::Global().Template("PRNSPX1").Find(211)->Has(platform::StyleHidden));
  EXPECT_TRUE(Resources::Global().Template("PRNSPX1").Find(251)->Has(platform::StyleHidden));
  EXPECT_FALSE(Resources::Global().Template("PRNSPX2").Find(252)->Has(platform::StyleHidden));
}

TEST(Resources, AddedScriptReplacesByNameAndReportsErrors) {
  Resources r;
  EXPECT_TRUE(r.AddScript("x.rc", "X DIALOG 0,0,10,10 CAPTION \"one\" BEGIN END").empty());
  EXPECT_TRUE(r.AddScript("y.rc", "x DIALOG 0,0,10,10 CAPTION \"two\" BEGIN END").empty());
  EXPECT_EQ(r.Template("X").caption, "two");
  const auto errors = r.AddScript("z.rc", "Z MENU BEGIN MENUITEM 5 END");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("z.rc:1: in MENU Z"), std::string::npos) << errors[0];
  r.AddText("proghelp", "hola");
  EXPECT_EQ(r.Text("PROGHELP"), "hola");
}

}  // namespace
