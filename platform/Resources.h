// The program's resources: menus, accelerator tables, dialog templates, the
// string table and named help texts. They are written as resource scripts
// (resources/*.rc, syntax in resources/README.md) and help files
// (resources/help/NAME.txt), embedded under ":/kvres/". A process uses a
// handful of them: each is parsed (or read) when it is first looked up.
//
// Texts are kept as Unicode (QString) in the model; the system's own code
// reads strings as Windows-1252 bytes through the *Bytes accessors.
// Resource names are case-insensitive (stored in capitals).
#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A missing or broken resource. The message names the resource (and, for a
// parse error, the file and line). Thrown by the lookups; the layer's edges
// catch it and report it instead of crashing.
class ResourceError : public std::runtime_error {
 public:
  ResourceError(const std::string& kind, const std::string& name, const std::string& what);
  const std::string& Kind() const { return kind_; }
  const std::string& Name() const { return name_; }

 private:
  std::string kind_;
  std::string name_;
};

// ---------------------------------------------------------------- menus

struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  QString text;                 // keeps its '&' mnemonic; "\t" separates the key hint
  int id = 0;                   // command id (Command items only)
  bool grayed = false;          // GRAYED / INACTIVE: starts disabled
  bool checked = false;         // CHECKED: starts checked
  std::vector<MenuItem> items;  // Popup items only

  QString Label() const;    // the text before the '\t'
  QString KeyHint() const;  // the text after the '\t' ("F2"), or empty
};

struct MenuResource {
  std::string name;
  std::vector<MenuItem> items;  // the menu bar's entries (usually popups)
};

// ---------------------------------------------------------- accelerators

struct Accelerator {
  int key = 0;                                       // a Qt::Key value
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // Control/Shift/Alt
  int command = 0;
  // A typed punctuation character ("+", "?"): Shift may or may not be
  // needed for it depending on the keyboard, so it does not count.
  bool anyShift = false;

  QKeySequence Sequence() const;
  bool Matches(int qtKey, Qt::KeyboardModifiers mods) const;
};

struct AcceleratorTable {
  std::string name;
  std::vector<Accelerator> entries;

  // The command bound to a key press, or nullopt. Keypad and group-switch
  // modifiers are ignored.
  std::optional<int> CommandFor(int qtKey, Qt::KeyboardModifiers mods) const;
};

// ------------------------------------------------------- dialog templates

enum class ControlKind {
  LeftText,    // LTEXT
  CenterText,  // CTEXT
  RightText,   // RTEXT
  Edit,        // EDITTEXT
  PushButton,  // PUSHBUTTON
  DefPushButton,
  CheckBox,     // CHECKBOX / AUTOCHECKBOX
  RadioButton,  // RADIOBUTTON / AUTORADIOBUTTON
  GroupBox,
  ListBox,
  ComboBox,
  ScrollBar,  // horizontal unless ScrollVertical
};

// Style flags of a control (combined with '|'). The script names are given
// beside each; "NOT WS_VISIBLE" gives Hidden.
enum ControlStyle : std::uint32_t {
  StyleNone = 0,
  StyleHidden = 1u << 0,           // NOT WS_VISIBLE
  StyleDisabled = 1u << 1,         // WS_DISABLED
  StyleGroup = 1u << 2,            // WS_GROUP: starts a radio group
  StyleTabStop = 1u << 3,          // WS_TABSTOP
  StylePassword = 1u << 4,         // ES_PASSWORD
  StyleMultiline = 1u << 5,        // ES_MULTILINE
  StyleReadOnly = 1u << 6,         // ES_READONLY
  StyleAutoHScroll = 1u << 7,      // ES_AUTOHSCROLL
  StyleExtendedSel = 1u << 8,      // LBS_EXTENDEDSEL / LBS_MULTIPLESEL
  StyleSort = 1u << 9,             // LBS_SORT / CBS_SORT
  StyleDropDownList = 1u << 10,    // CBS_DROPDOWNLIST: not editable
  StyleScrollVertical = 1u << 11,  // SBS_VERT
  StyleVScroll = 1u << 12,         // WS_VSCROLL
  StyleHScroll = 1u << 13,         // WS_HSCROLL
  StyleAuto = 1u << 14,            // AUTOCHECKBOX / AUTORADIOBUTTON
  StyleBorder = 1u << 15,          // WS_BORDER
  StyleWantReturn = 1u << 16,      // ES_WANTRETURN
  StyleNotify = 1u << 17,          // LBS_NOTIFY (accepted; lists always notify)
};

struct DialogControl {
  ControlKind kind = ControlKind::LeftText;
  int id = -1;                     // -1: not addressed by id
  QString text;                    // label; empty for edits, lists, combos, scroll bars
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  std::uint32_t style = StyleNone;
  int line = 0;  // script line, for messages

  bool Has(ControlStyle s) const { return (style & s) != 0; }
};

struct DialogTemplate {
  std::string name;
  QString caption;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  QString fontFace;                         // empty: the application's font
  int fontPointSize = 0;                    // 0: the application's font size
  std::vector<DialogControl> controls;

  const DialogControl* Find(int id) const;  // first control with that id, or null
};

// ------------------------------------------------------------- the registry

class Resources {
 public:
  // The program's resources: every embedded ":/kvres/*.rc" (in the order of
  // their names) and ":/kvres/help/*.txt", indexed on the first call.
  static Resources& Global();

  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // Adds a script (UTF-8) whose resources are parsed when first looked up,
  // its string tables at the first string lookup; a later definition of a
  // name replaces the earlier one. A broken resource is reported then (a
  // warning naming the file, the line and the resource; null from the Find*
  // lookups, ResourceError from the others). `utf8` may be raw data that
  // outlives the registry.
  void IndexScript(const std::string& fileName, QByteArray utf8);
  // Parses one script now and adds its resources (a later definition of the
  // same name replaces the earlier one). Returns the parse errors, each
  // naming the file, the resource and the line; resources parsed before an
  // error in the same file are kept.
  std::vector<std::string> AddScript(const std::string& fileName, const QString& text);
  // Adds (or replaces) a named text resource.
  void AddText(const std::string& name, const QString& text);
  // Parses every indexed resource not parsed yet and returns the errors met
  // in the indexed scripts and texts (empty when all is well).
  const std::vector<std::string>& LoadErrors() const;

  // Lookups by name; a missing resource throws ResourceError. The lookups
  // fill the registry's caches: it belongs to the GUI thread.
  const DialogTemplate& Template(const std::string& name) const;
  const MenuResource& Menu(const std::string& name) const;
  const AcceleratorTable& Accelerators(const std::string& name) const;
  const QString& Text(const std::string& name) const;
  std::string TextBytes(const std::string& name) const;  // Windows-1252

  // Non-throwing lookups: null when missing.
  const DialogTemplate* FindTemplate(const std::string& name) const;
  const MenuResource* FindMenu(const std::string& name) const;
  const AcceleratorTable* FindAccelerators(const std::string& name) const;
  const QString* FindText(const std::string& name) const;

  // The string table. A missing id gives an empty text, as the system's
  // string loading does; HasString tells the two apart.
  bool HasString(int id) const;
  std::optional<QString> FindString(int id) const;
  QString String(int id) const;
  std::string StringBytes(int id) const;  // Windows-1252

  // Every name defined, parsed yet or not.
  std::vector<std::string> TemplateNames() const;
  std::vector<std::string> MenuNames() const;

 private:
  struct State;

  void IndexEmbedded();

  std::unique_ptr<State> state_;  // caches that the const lookups fill
};

// Shorthands for the global registry.
std::string LoadString(int id);  // Windows-1252; "" when missing
QString LoadStringQ(int id);

// Resource names are case-insensitive: the registry keeps them in capitals.
std::string NormalizeResourceName(const std::string& name);

}  // namespace platform
