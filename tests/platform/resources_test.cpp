// The registry: the embedded resources load cleanly, lookups by name and id,
// missing resources are clear errors; indexed scripts are parsed one resource
// at a time, as they are looked up, with the same results as a whole parse.
#include "platform/ResourceScript.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "../support/message_capture.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace {

using platform::Resources;

using kvtest::WarningLog;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Resources, EmbeddedFilesLoadWithoutErrors) {
  const Resources& r = Resources::Global();
  // Each load error becomes a failure of its own without ending the test, so one run lists them
  // all.
  for (const std::string& e : r.LoadErrors()) ADD_FAILURE() << e;
  EXPECT_NE(r.FindTemplate("OKMBOX"), nullptr);
  EXPECT_NE(r.FindMenu("PLOTMENU"), nullptr);
  EXPECT_NE(r.FindAccelerators("plotmenu"), nullptr);  // names are case-insensitive
}

TEST(Resources, StringsByIdInCp1252AndMissingIdIsEmpty) {
  // LoadString() gives Windows-1252 bytes and LoadStringQ() the same text as Unicode: í is the
  // single byte 0xED in the first.
  EXPECT_EQ(platform::LoadString(417), "fuera de l\xEDmites");
  EXPECT_EQ(platform::LoadStringQ(417), QString::fromUtf8("fuera de límites"));
  EXPECT_EQ(platform::LoadString(1), "guardar cambios en ");
  EXPECT_EQ(platform::LoadString(64), "Archivos de Texto (*.TXT)|*.txt");
  EXPECT_EQ(platform::LoadString(603), "S=salir L=mas lento R=mas r\xE1pido");
  EXPECT_FALSE(Resources::Global().HasString(413));  // code 13 has no text
  // An absent string reads as empty here, so HasString() or FindString() is needed to tell absent
  // from empty.
  EXPECT_EQ(platform::LoadString(413), "");
  EXPECT_EQ(Resources::Global().FindString(413), std::nullopt);
}

TEST(Resources, MessageStringsAreComplete) {
  // Comparing with id != 413 checks both directions: a missing message fails, and so does a text
  // appearing for 413.
  for (int id = 401; id <= 430; ++id) EXPECT_EQ(Resources::Global().HasString(id), id != 413) << id;
  for (int id : {298, 300, 309, 1440, 1450, 501, 508, 516, 517, 522, 544, 601, 602, 603, 605, 608})
    EXPECT_TRUE(Resources::Global().HasString(id)) << id;
  // These must have text, which is more than being present.
  for (int id = 301; id <= 308; ++id) EXPECT_FALSE(platform::LoadString(id).empty()) << id;
}

TEST(Resources, HelpTextsLoadByName) {
  const QString* help = Resources::Global().FindText("proghelp");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->contains(QString::fromUtf8("Menú Ventana")));
  // TextBytes() gives the help in Windows-1252, where ú is 0xFA, while FindText() gives Unicode.
  EXPECT_NE(Resources::Global().TextBytes("PROGHELP").find("Men\xFA"), std::string::npos);
}

TEST(Resources, MissingResourceThrowsNamingIt) {
  const Resources& r = Resources::Global();
  try {
    (void)r.Template("NOSUCHDLG");
    // FAIL() returns from the test and throws nothing by default, so the handler below does not
    // take it for the expected error.
    FAIL() << "no exception";
  } catch (const platform::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("NOSUCHDLG"), std::string::npos);
    EXPECT_EQ(e.Kind(), "dialog");
  }
  EXPECT_THROW((void)r.Menu("NOSUCHMENU"), platform::ResourceError);
  EXPECT_THROW((void)r.Accelerators("NOSUCH"), platform::ResourceError);
  EXPECT_THROW((void)r.Text("NOSUCHHELP"), platform::ResourceError);
  // The Find functions answer null for the same missing name that makes Template() throw, so
  // callers choose between testing and catching.
  EXPECT_EQ(r.FindTemplate("NOSUCHDLG"), nullptr);
}

TEST(Resources, LauncherMenuAndKeys) {
  const auto& menu = Resources::Global().Menu("PLOTMENU");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].text, "&Ventana");
  EXPECT_EQ(menu.items[1].text, "&Ayuda");
  // Collects the commands in menu order, with the items of a submenu placed where the submenu
  // stands, and for each separator the last command before it. ids.back() relies on some command
  // coming before the first separator.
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
  // Reading the two lists together, the groups are 402 and 403, then 404 to 409, then 48 and 49,
  // then 24310.
  EXPECT_EQ(separatorsAfter, (std::vector<int>{403, 409, 49}));
  EXPECT_EQ(menu.items[0].items[0].Label(), "&2-dim");
  EXPECT_EQ(menu.items[0].items[0].KeyHint(), "F2");
  EXPECT_EQ(menu.items[1].items[1].text, "A&cerca de ...");
  const auto& keys = Resources::Global().Accelerators("PLOTMENU");
  // The F2 in the item's text is only a hint to the reader. The key works through the accelerator
  // table, so both have to name command 402.
  EXPECT_EQ(keys.CommandFor(Qt::Key_F2, Qt::NoModifier), 402);
  EXPECT_EQ(keys.CommandFor(Qt::Key_F3, Qt::NoModifier), 403);
}

TEST(Resources, MessageBoxTemplatesMatchTheirButtons) {
  struct Case {
    const char* name;
    std::vector<int> visible;
    std::vector<int> hidden;
  };
  // The three boxes share one size and one set of ids. A button that a box does not offer is still
  // in its template, hidden, so code can find it by id in any of them.
  for (const Case& c :
       {Case{"OKMBOX", {231, 1}, {88, 2}}, Case{"YNMBOX", {231, 88, 89}, {2}}, Case{"YNCMBOX", {231, 88, 89, 2}, {}}}) {
    const auto& d = Resources::Global().Template(c.name);
    EXPECT_EQ(d.width, 200) << c.name;
    EXPECT_EQ(d.height, 55) << c.name;
    for (int id : c.visible) {
      // Stops on a missing control, since the next line dereferences the result.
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
  // The three variants carry the same ten ids, so one piece of code can bind to any of them; they
  // differ in which controls are hidden, as the checks after the loop show for 211, 251 and 252.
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
  // The second script writes the name in lower case and still replaces the first, because names
  // are compared without regard to case.
  EXPECT_TRUE(r.AddScript("y.rc", "x DIALOG 0,0,10,10 CAPTION \"two\" BEGIN END").empty());
  EXPECT_EQ(r.Template("X").caption, "two");
  // A menu item needs its quoted text before the id, so the 5 is rejected. The error is returned
  // to the caller and names the file, line and menu.
  const auto errors = r.AddScript("z.rc", "Z MENU BEGIN MENUITEM 5 END");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("z.rc:1: in MENU Z"), std::string::npos) << errors[0];
  r.AddText("proghelp", "hola");
  EXPECT_EQ(r.Text("PROGHELP"), "hola");
}

TEST(Resources, HelpTextsAreReadOnceUnderAnyCase) {
  const Resources& r = Resources::Global();
  const QString* help = r.FindText("ProgHelp");
  ASSERT_NE(help, nullptr);
  // Compares the pointers, not the texts: the second lookup must give the very same stored string,
  // found under a name whose case does not count.
  EXPECT_EQ(help, r.FindText("PROGHELP"));
  EXPECT_EQ(r.FindText("NOSUCHHELP"), nullptr);
}

// ------------------------------------------------------- indexed scripts

constexpr const char* kThreeResources = R"(// three resources, the second broken
GOOD DIALOG 0, 0, 20, 10
CAPTION "bien"
BEGIN
END
BROKEN MENU
BEGIN
  POPUP "&Uno"
  BEGIN
    MENUITEM "&dos", NOTANID
  END
END
KEYS ACCELERATORS BEGIN VK_F2, 7, VIRTKEY END
)";

TEST(IndexedScript, ParsesOnlyWhatIsLookedUpAndReportsABrokenResourceThen) {
  WarningLog warnings;
  Resources r;
  r.IndexScript("three.rc", kThreeResources);
  ASSERT_NE(r.FindTemplate("good"), nullptr);
  EXPECT_EQ(r.Template("GOOD").caption, "bien");
  // This table stands after the broken menu, so the index must have found where that menu ends
  // without parsing it.
  EXPECT_EQ(r.Accelerators("keys").CommandFor(Qt::Key_F2, Qt::NoModifier), 7);
  EXPECT_TRUE(warnings.Take().empty()) << "the broken menu was parsed before anybody asked for it";

  // The first lookup parses the menu, warns and answers null. Take() empties the captured
  // warnings, so a later one would show up as a second report.
  EXPECT_EQ(r.FindMenu("broken"), nullptr);
  const std::vector<std::string> reported = warnings.Take();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(Contains(reported[0], "three.rc:10: in MENU BROKEN")) << reported[0];
  // The second lookup throws with the remembered message, line number included, and must not warn
  // again.
  try {
    (void)r.Menu("BROKEN");
    FAIL() << "no exception";
  } catch (const platform::ResourceError& e) {
    EXPECT_EQ(e.Kind(), "menu");
    EXPECT_TRUE(Contains(e.what(), "three.rc:10: in MENU BROKEN")) << e.what();
  }
  EXPECT_TRUE(warnings.Take().empty()) << "reported once";
  ASSERT_EQ(r.LoadErrors().size(), 1u);
  // The warning carries some text before the file name and the stored error does not, so the
  // comparison starts at the file name, already known to be there.
  EXPECT_EQ(r.LoadErrors()[0], reported[0].substr(reported[0].find("three.rc")));
  // The name stays listed because it comes from the index; being listed does not mean that the
  // resource can be used.
  EXPECT_EQ(r.MenuNames(), std::vector<std::string>{"BROKEN"});
}

TEST(IndexedScript, LaterDefinitionsReplaceEarlierOnesWhicheverWayTheyCame) {
  // One script defines both a dialog and string 5 with the same text, so a single pair of scripts
  // tests replacement for named resources and for strings.
  const auto dialog = [](const char* caption) {
    return "D DIALOG 0,0,1,1 CAPTION \"" + std::string(caption) + "\" BEGIN END\nSTRINGTABLE BEGIN 5, \"" +
           caption + "\" END\n";
  };
  enum Way { Indexed, Added };
  // All four orders are tried because an indexed definition waits to be parsed while an added one
  // is parsed at once. The later script has to win even when it is the one still waiting.
  for (const auto& [first, second] : {std::pair{Indexed, Indexed}, std::pair{Added, Indexed},
                                      std::pair{Indexed, Added}, std::pair{Added, Added}}) {
    Resources r;
    const auto add = [&r](Way way, const std::string& file, const std::string& text) {
      if (way == Indexed)
        r.IndexScript(file, QByteArray::fromStdString(text));
      else
        EXPECT_TRUE(r.AddScript(file, QString::fromStdString(text)).empty());
    };
    add(first, "a.rc", dialog("uno"));
    add(second, "b.rc", dialog("dos"));
    EXPECT_EQ(r.Template("d").caption, "dos") << first << second;
    EXPECT_EQ(r.String(5), "dos") << first << second;
    // The message part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(r.LoadErrors().empty()) << r.LoadErrors().front();
  }
}

TEST(IndexedScript, StringTablesOfOneFileAreOneTable) {
  WarningLog warnings;
  Resources r;
  r.IndexScript("s.rc", "STRINGTABLE BEGIN 1, \"uno\" END\r\n// otra\r\nSTRINGTABLE\r\nBEGIN\r\n 2 \"dos\"\r\n 1 \"otro\"\r\nEND\r\n");
  r.IndexScript("t.rc", "STRINGTABLE { 3, \"tres\" }");
  // Within a file the first text for an id stays and the repeat is an error. This differs from the
  // same id in another file, where the later text replaces the earlier one without complaint.
  EXPECT_EQ(r.String(1), "uno");
  EXPECT_EQ(r.String(2), "dos");
  // The error in s.rc does not keep the strings of t.rc from being found.
  EXPECT_EQ(r.String(3), "tres");
  EXPECT_FALSE(r.HasString(4));
  ASSERT_EQ(r.LoadErrors().size(), 1u);
  EXPECT_TRUE(Contains(r.LoadErrors()[0], "s.rc:6: in STRINGTABLE : duplicate string id 1")) << r.LoadErrors()[0];
}

// Errors give the file's line, whether the scan could delimit the resource or not.
TEST(IndexedScript, AnErrorNamesTheFileAndTheLineInIt) {
  struct Case {
    const char* name;
    const char* script;
    const char* expected;
  };
  // The brace in the string and the END and { in the comment are bait: a scan that counted them
  // would misjudge where the first menu ends and where the dialog starts.
  const std::string before = "// one\nFIRST MENU BEGIN MENUITEM \"}\", 1 END /* END\n{ */\n\n";  // lines 1-4
  for (const Case& c : {
           Case{"control", "D DIALOG 0,0,1,1\nBEGIN\n  FOO 1\nEND\n", "f.rc:7: in DIALOG D: unknown control statement"},
           Case{"unterminated string", "D DIALOG 0,0,1,1\nCAPTION \"open\nBEGIN END\n",
                "f.rc:6: in DIALOG D: unterminated string"},
           Case{"missing END", "D DIALOG 0,0,1,1 BEGIN\n\n", "f.rc:7: in DIALOG D: expected a control statement"},
           Case{"unterminated comment", "D DIALOG 0,0,1,1\nBEGIN /* open\n\nEND\n", "f.rc:6: in DIALOG D: unterminated comment"},
           Case{"END before BEGIN", "D DIALOG 0,0,1,1\nEND\n", "f.rc:6: in DIALOG D: expected BEGIN, found END"},
       }) {
    WarningLog warnings;
    Resources r;
    r.IndexScript("f.rc", QByteArray::fromStdString(before + c.script));
    EXPECT_NE(r.FindMenu("FIRST"), nullptr) << c.name;
    // The lookups come before Take() because a resource that could be delimited is parsed, and its
    // error reported, only when asked for.
    EXPECT_EQ(r.FindTemplate("D"), nullptr) << c.name;
    // Exactly one warning per script shows that the scan and the parse do not both report the same
    // fault.
    const std::vector<std::string> reported = warnings.Take();
    ASSERT_EQ(reported.size(), 1u) << c.name;
    EXPECT_TRUE(Contains(reported[0], c.expected)) << c.name << ": " << reported[0];
  }
}

// Something that is no resource at all cannot be looked up: it is reported
// as soon as the script is indexed, and the file stops there.
TEST(IndexedScript, WhatIsNoResourceIsReportedAtOnce) {
  for (const auto& [script, expected] : {
           std::pair{"A MENU BEGIN END\n\n5 MENU BEGIN END\nB MENU BEGIN END", "x.rc:3: expected a resource name"},
           std::pair{"A MENU BEGIN END\n\nX BITMAP \"x.bmp\"\nB MENU BEGIN END", "x.rc:3: in BITMAP X: unknown resource type"},
           std::pair{"A MENU BEGIN END\nEND\nB MENU BEGIN END", "x.rc:2: expected a resource name, found END"},
           std::pair{"A MENU BEGIN END\n#include \"x.h\"\nB MENU BEGIN END", "x.rc:2: preprocessor lines"},
       }) {
    WarningLog warnings;
    Resources r;
    r.IndexScript("x.rc", script);
    // Taken before any lookup, so the warning must have come from indexing alone.
    const std::vector<std::string> reported = warnings.Take();
    ASSERT_EQ(reported.size(), 1u) << script;
    EXPECT_TRUE(Contains(reported[0], expected)) << reported[0];
    // What stood before the bad line can still be used. B comes after it and is unknown, even
    // though its own text is correct.
    EXPECT_NE(r.FindMenu("A"), nullptr);
    EXPECT_EQ(r.FindMenu("B"), nullptr);
  }
}

TEST(IndexedScript, CommentsAndStringsDoNotConfuseTheIndex) {
  Resources r;
  // Each line sets a trap for a scan that looks for block words: they appear in comments, in
  // strings, in lower case and as the start of longer names. BEGINNER and ENDING must be read as
  // whole words, or the nesting count goes wrong and everything after them is lost.
  r.IndexScript("c.rc", QByteArray(R"(/* BEGIN { "
END } */ // END } BEGIN "
first menu // lower case keywords and names
begin
  popup "END } BEGIN { // /*"
  {
    menuitem "a ""END"" \" }", 1
    MENUITEM "\\", 2 // "
  }
end
"Second" DIALOG 0, 0, 10, 10
CAPTION "{ BEGIN \\ /* "
BEGIN LTEXT "END", -1, 0, 0, 5, 5 END
BEGINNER ACCELERATORS { "^E", 3 }
ENDING MENU BEGIN END
)"));
  ASSERT_NE(r.FindMenu("FIRST"), nullptr);
  const platform::MenuItem& popup = r.Menu("first").items.at(0);
  EXPECT_EQ(popup.text, "END } BEGIN { // /*");
  ASSERT_EQ(popup.items.size(), 2u);
  // A quote can be written doubled or after a backslash, and both forms occur in this one text.
  EXPECT_EQ(popup.items[0].text, "a \"END\" \" }");
  // The first backslash escapes the second, so the quote after them closes the string. Taken as an
  // escaped quote, it would let the string run on into the comment.
  EXPECT_EQ(popup.items[1].text, "\\");
  EXPECT_EQ(r.Template("SECOND").caption, "{ BEGIN \\ /* ");
  EXPECT_EQ(r.Template("SECOND").controls.at(0).text, "END");
  EXPECT_EQ(r.Accelerators("BEGINNER").CommandFor(Qt::Key_E, Qt::ControlModifier), 3);
  EXPECT_NE(r.FindMenu("ENDING"), nullptr);
  EXPECT_TRUE(r.LoadErrors().empty()) << r.LoadErrors().front();
  // Names come back in upper case and in alphabetical order, not in the order of the script, where
  // "first" stands before ENDING.
  EXPECT_EQ(r.MenuNames(), (std::vector<std::string>{"ENDING", "FIRST"}));
}

// ---- the index agrees with a whole parse

std::string Summary(const std::vector<platform::MenuItem>& items) {
  // The items of a popup are written inside its parentheses, so an item moved to another level
  // changes the text even when the order of items stays the same.
  std::string out;
  for (const platform::MenuItem& i : items)
    out += std::to_string(static_cast<int>(i.kind)) + i.text.toStdString() + std::to_string(i.id) +
           (i.grayed ? "g" : "") + (i.checked ? "c" : "") + "(" + Summary(i.items) + ")";
  return out;
}

std::string Summary(const platform::DialogTemplate& d) {
  std::string out = d.caption.toStdString() + d.fontFace.toStdString();
  for (int v : {d.x, d.y, d.width, d.height, d.fontPointSize}) out += " " + std::to_string(v);
  // The line of the control is included, so a dialog parsed alone from the index must still count
  // lines from the start of the file.
  for (const platform::DialogControl& c : d.controls)
    for (long long v : {static_cast<long long>(c.kind), static_cast<long long>(c.id), static_cast<long long>(c.x),
                        static_cast<long long>(c.y), static_cast<long long>(c.w), static_cast<long long>(c.h),
                        static_cast<long long>(c.style), static_cast<long long>(c.line)})
      out += " " + std::to_string(v) + c.text.toStdString();
  return out;
}

std::string Summary(const platform::AcceleratorTable& a) {
  std::string out;
  // The key, the modifiers and the command are joined with slashes, and an s marks an entry that
  // leaves Shift open.
  for (const platform::Accelerator& e : a.entries)
    out += std::to_string(e.key) + "/" + std::to_string(e.modifiers.toInt()) + "/" + std::to_string(e.command) +
           (e.anyShift ? "s " : " ");
  return out;
}

// What a whole parse finds (a later definition of a name replacing an
// earlier one), and what the registry gives after indexing the same script,
// in one comparable form.
using Found = std::map<std::string, std::string>;

Found WholeParse(const QString& script) {
  const platform::ParsedScript p = platform::ParseResourceScript("p.rc", script);
  Found out;
  // The letter before the name keeps kinds apart, since a dialog and a menu may share a name.
  // Assigning through [] lets a later definition overwrite an earlier one. The parse error is not
  // looked at here, so callers pass scripts that are known or expected to parse.
  for (const auto& d : p.dialogs) out["D " + d.name] = Summary(d);
  for (const auto& m : p.menus) out["M " + m.name] = Summary(m.items);
  for (const auto& a : p.accelerators) out["A " + a.name] = Summary(a);
  for (const auto& [id, text] : p.strings) out["S " + std::to_string(id)] = text.toStdString();
  return out;
}

Found Indexed(const Resources& r, const std::vector<std::string>& acceleratorNames) {
  Found out;
  // A listed name may belong to a resource that fails to parse; its lookup gives null and it is
  // left out.
  for (const std::string& n : r.TemplateNames())
    if (const auto* d = r.FindTemplate(n)) out["D " + n] = Summary(*d);
  for (const std::string& n : r.MenuNames())
    if (const auto* m = r.FindMenu(n)) out["M " + n] = Summary(m->items);
  // Accelerator names are handed in, so the list must cover the tables of the scripts compared, or
  // the two sides differ.
  for (const std::string& n : acceleratorNames)
    if (const auto* a = r.FindAccelerators(n)) out["A " + n] = Summary(*a);
  for (int id = 0; id <= 1000; ++id)  // the numbers a mutated script can have
    if (const auto s = r.FindString(id)) out["S " + std::to_string(id)] = s->toStdString();
  return out;
}

TEST(IndexedScript, AgreesWithAWholeParseOfTheScript) {
  // The no-break space before the second MENU is one character to the whole parse and two bytes to
  // the index. Both have to treat it as a space, and the accented name must come out the same.
  const QString script = QString::fromUtf8(
      "\xEF\xBB\xBF// a script with a mark of its encoding\n"
      "D DIALOG 0,0,10,10\nCAPTION \"c\" FONT 8, \"f\"\n"
      "BEGIN EDITTEXT 1, 0,0,5,5, NOT WS_VISIBLE | ES_PASSWORD PUSHBUTTON \"x\"\"y\", 2, 0, 0, 5, 5 END\n"
      "M MENU BEGIN POPUP \"p\" BEGIN MENUITEM \"i\\tF2\", 3 MENUITEM SEPARATOR END END\n"
      "A ACCELERATORS BEGIN \"^C\", 4 VK_F2, 5, VIRTKEY, SHIFT END\n"
      "STRINGTABLE BEGIN 1, \"s\" END\n"
      "café\xC2\xA0MENU { MENUITEM \"\xC3\xB1\", 6 }\n"
      "\"Quoted Name\" DIALOG 1, 2, 3, 4 BEGIN END");
  const std::vector<std::string> accelerators = {"A", "B", "D", "M"};
  {
    Resources r;
    // The unchanged script goes first, so a failure here shows that the two ways disagree before
    // any mutation is involved.
    r.IndexScript("p.rc", script.toUtf8());
    EXPECT_EQ(Indexed(r, accelerators), WholeParse(script));
    EXPECT_TRUE(r.LoadErrors().empty()) << r.LoadErrors().front();
  }
  // Scripts with characters (or bytes) changed at random: where a whole
  // parse succeeds the index gives the same resources, and where it fails the
  // index reports an error too (unless a failing definition is replaced by a
  // later one).
  int failures = 0;
  const auto check = [&](const QByteArray& bytes) {
    // Bytes that are not valid UTF-8 become replacement characters in this text, while the index
    // gets them raw; the results are still expected to agree.
    const QString text = QString::fromUtf8(bytes);
    std::set<std::pair<int, std::string>> defined;
    bool redefined = false;
    // emplace() says false when the kind and name are already there. String tables are left out
    // because several in one file are normal.
    for (const platform::ScriptBlock& b : platform::IndexResourceScript(bytes))
      redefined = redefined || (b.kind != platform::ScriptBlock::Kind::Strings &&
                                !defined.emplace(static_cast<int>(b.kind), b.name).second);
    WarningLog quiet;
    Resources r;
    r.IndexScript("p.rc", bytes);
    if (!platform::ParseResourceScript("p.rc", text).error) {
      EXPECT_TRUE(r.LoadErrors().empty()) << bytes.toStdString() << "\n" << r.LoadErrors().front();
      EXPECT_EQ(Indexed(r, accelerators), WholeParse(text)) << bytes.toStdString();
    } else if (!redefined) {
      ++failures;
      // No resource was looked up before this, so LoadErrors() has to bring out errors in
      // resources nobody has asked for yet.
      EXPECT_FALSE(r.LoadErrors().empty()) << bytes.toStdString();
    }
  };
  // Both loops draw from this one generator, so changing the first loop also changes the scripts
  // of the second.
  std::mt19937 random(7);
  const auto pick = [&random](qsizetype size) { return static_cast<qsizetype>(random() % static_cast<unsigned>(size)); };
  // The last two characters take two bytes each in UTF-8, so character and byte positions drift
  // apart.
  const QString alphabet = QStringLiteral("\"{},|-0x9AZ_ \n/*#\\BEGINENDMA\u00A0\u00E9");
  for (int round = 0; round < 1500; ++round) {
    QString mutated = script;
    // The right side of an assignment is evaluated first since C++17, so the first number drawn
    // picks the new character and the second its place.
    for (int k = 0; k < 3; ++k) mutated[pick(mutated.size())] = alphabet[pick(alphabet.size())];
    check(mutated.toUtf8());
  }
  const QByteArray bytes = script.toUtf8();
  // Lone lead and continuation bytes, and 0xFF, which UTF-8 does not use, can break a character in
  // the middle. Changing whole characters as above cannot do that. The length is given and must
  // follow a change of the bytes.
  const QByteArray byteAlphabet("\"{}\n/*\\\xC2\xA0\xC3\xA9\xE2\x80\xEF\xBB\xBF\xFF", 17);
  for (int round = 0; round < 500; ++round) {
    QByteArray mutated = bytes;
    for (int k = 0; k < 3; ++k) mutated[pick(mutated.size())] = byteAlphabet[pick(byteAlphabet.size())];
    check(mutated);
  }
  // Guards against a test that proves nothing: if nearly all of the 2000 scripts still parsed, the
  // error branch would hardly be tried.
  EXPECT_GT(failures, 100) << "the mutations should break most scripts";
}

}  // namespace
