/*
 * Reads resource scripts (string tables, dialogs, menus, accelerators) in two ways. Parser pulls
 * tokens from Lexer one at a time and fills a ParsedScript by recursive descent; a ParseError
 * thrown below it ends the run and becomes the script's error text. IndexResourceScript instead
 * walks the UTF-8 bytes with BlockScanner and records where each resource begins and ends, with
 * its name, kind and line, without reading the contents. Both sides must agree on what a word, a
 * blank, a string and a comment are, so a change to the lexer's rules needs a matching change in
 * BlockScanner.
 */
#include "platform/ResourceScript.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string_view>
#include <utility>

namespace platform {
namespace {

constexpr int kMaxMenuDepth = 16;  // nested popups; deeper is an error, not a deep recursion
constexpr long long kMaxCoordinate = 32767;
constexpr long long kMinCoordinate = -32768;
constexpr int kMaxStringLength = 4096;

// Carries a failure from any depth of the parse to the catch that turns it into error text, or
// into "no name" in ResourceName. It does not reach callers of the functions outside the anonymous
// namespace.
struct ParseError {
  int line;
  std::string message;
};

// ------------------------------------------------------------------ tokens

enum class Tok { End, Word, Number, String, Comma, Bar, Begin, Close };

// `number` has a meaning only for Number and `text` only for Word and String. The default kind is
// End, so Next can return an untouched token at the end of the text.
struct Token {
  Tok kind = Tok::End;
  QString text;  // Word: in capitals; String: unescaped
  long long number = 0;
  int line = 1;
};

class Lexer {
 public:
  // `firstLine` is the line number of the text's first line, so a piece cut out of a larger script
  // can still report errors with the lines of the whole.
  explicit Lexer(const QString& text, int firstLine = 1) : s_(text), line_(firstLine) {}

  Token Next() {
    SkipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    const QChar c = s_[pos_];
    if (c == u',') {
      ++pos_;
      t.kind = Tok::Comma;
      return t;
    }
    if (c == u'|') {
      ++pos_;
      t.kind = Tok::Bar;
      return t;
    }
    if (c == u'{') {
      ++pos_;
      t.kind = Tok::Begin;
      return t;
    }
    if (c == u'}') {
      ++pos_;
      t.kind = Tok::Close;
      return t;
    }
    if (c == u'"') return ReadString(t);
    // This test has to precede the word test, because digits are word characters too and 10 would
    // otherwise become a Word. A minus sign starts a number only when a digit follows directly;
    // alone it ends in the "unexpected character" error.
    if (c.isDigit() || (c == u'-' && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) return ReadNumber(t);
    if (IsWordChar(c)) {
      const qsizetype start = pos_;
      while (pos_ < s_.size() && IsWordChar(s_[pos_])) ++pos_;
      // Capitals make keywords and unquoted names independent of case: "begin", "Begin" and
      // "BEGIN" read alike. Quoted strings keep their case.
      t.text = s_.mid(start, pos_ - start).toUpper();
      // Braces and the words BEGIN and END give the same two kinds, so the parser needs no
      // separate rule for either spelling.
      t.kind = t.text == u"BEGIN" ? Tok::Begin : t.text == u"END" ? Tok::Close : Tok::Word;
      return t;
    }
    if (c == u'#') throw ParseError{line_, "preprocessor lines are not supported"};
    throw ParseError{line_, "unexpected character '" + QString(c).toStdString() + "'"};
  }

 private:
  static bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

  // Knows hexadecimal digits whatever the base; ReadNumber stops at a digit that is too large for
  // its base. QChar::isDigit also accepts digits of other scripts, which give -1 here and so end
  // as a malformed number.
  static int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
  }

  void SkipBlanks() {
    while (pos_ < s_.size()) {
      const QChar c = s_[pos_];
      // Tested before isSpace, which is true for a newline as well and would skip it without
      // counting the line.
      if (c == u'\n') {
        ++line_;
        ++pos_;
      } else if (c.isSpace() || c == QChar(0xFEFF))
        ++pos_;
      else if (c == u'/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == u'/') {
        while (pos_ < s_.size() && s_[pos_] != u'\n') ++pos_;
      } else if (c == u'/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == u'*') {
        // Kept because line_ moves on inside the comment, and the error should point to where the
        // comment opens.
        const int startLine = line_;
        pos_ += 2;
        while (pos_ + 1 < s_.size() && !(s_[pos_] == u'*' && s_[pos_ + 1] == u'/')) {
          if (s_[pos_] == u'\n') ++line_;
          ++pos_;
        }
        if (pos_ + 1 >= s_.size()) throw ParseError{startLine, "unterminated comment"};
        pos_ += 2;
      } else {
        return;
      }
    }
  }

  Token ReadNumber(Token& t) {
    bool negative = false;
    if (s_[pos_] == u'-') {
      negative = true;
      ++pos_;
    }
    int base = 10;
    if (s_[pos_] == u'0' && pos_ + 1 < s_.size() && (s_[pos_ + 1] == u'x' || s_[pos_ + 1] == u'X')) {
      base = 16;
      pos_ += 2;
    }
    // "0x1F" goes 1, then 1 * 16 + 15 = 31. A leading zero alone does not change the base: "018"
    // is decimal 18.
    long long value = 0;
    int digits = 0;
    while (pos_ < s_.size()) {
      const int d = DigitValue(s_[pos_]);
      if (d < 0 || d >= base) break;
      value = value * base + d;
      // Checked after each digit, so the value before the next step is at most the int maximum and
      // value * base + d cannot overflow a long long. The sign is applied later, which makes
      // -2147483647 the lowest number accepted.
      if (value > std::numeric_limits<int>::max()) throw ParseError{line_, "number out of range"};
      ++digits;
      ++pos_;
    }
    // Reached by "0x" with nothing usable after it.
    if (digits == 0) throw ParseError{line_, "malformed number"};
    // A number has to end at a non-word character: in "12abc" the loop stops at "a", and without
    // this test the rest would be read as a separate word.
    if (pos_ < s_.size() && IsWordChar(s_[pos_])) throw ParseError{line_, "malformed number"};
    t.kind = Tok::Number;
    t.number = negative ? -value : value;
    return t;
  }

  // Expects pos_ at the opening quote and leaves it after the closing one. The text "a""b" in
  // quotes yields a"b, since a doubled quote stands for one quote character.
  Token ReadString(Token& t) {
    ++pos_;  // opening quote
    QString out;
    while (true) {
      // A string cannot continue on the next line. The token's line is that of the opening quote.
      if (pos_ >= s_.size() || s_[pos_] == u'\n') throw ParseError{t.line, "unterminated string"};
      const QChar c = s_[pos_++];
      if (c == u'"') {
        if (pos_ < s_.size() && s_[pos_] == u'"') {
          out += u'"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == u'\\' && pos_ < s_.size()) {
        const QChar e = s_[pos_];
        // A null QChar marks "not an escape". The backslash then stays in the text as an ordinary
        // character: "C:\dir" keeps it, while "C:\temp" gets a tab in place of "\t".
        const QChar mapped = e == u't'    ? QChar(u'\t')
                             : e == u'n'  ? QChar(u'\n')
                             : e == u'r'  ? QChar(u'\r')
                             : e == u'\\' ? QChar(u'\\')
                             : e == u'"'  ? QChar(u'"')
                                          : QChar();
        if (!mapped.isNull()) {
          out += mapped;
          ++pos_;
          continue;
        }
      }
      if (c == u'\r') continue;
      out += c;
      if (out.size() > kMaxStringLength) throw ParseError{t.line, "string too long"};
    }
    t.kind = Tok::String;
    t.text = out;
    return t;
  }

  QString s_;
  qsizetype pos_ = 0;
  int line_;
};

// ------------------------------------------------------------ style names

struct StyleName {
  const char* name;
  std::uint32_t set;    // bits the name sets
  std::uint32_t clear;  // bits the name clears ("NOT name" swaps the two)
};

// Entries with 0 in both fields are accepted but change nothing; a name that is not in the table
// is an error. Visibility is stored inverted, so WS_VISIBLE clears StyleHidden and "NOT
// WS_VISIBLE" sets it. CBS_DROPDOWN and SBS_HORZ likewise work by clearing the bit that their
// counterpart sets.
constexpr std::array kControlStyles = {
    StyleName{"WS_VISIBLE", 0, StyleHidden},
    StyleName{"WS_DISABLED", StyleDisabled, 0},
    StyleName{"WS_GROUP", StyleGroup, 0},
    StyleName{"WS_TABSTOP", StyleTabStop, 0},
    StyleName{"WS_BORDER", StyleBorder, 0},
    StyleName{"WS_VSCROLL", StyleVScroll, 0},
    StyleName{"WS_HSCROLL", StyleHScroll, 0},
    StyleName{"WS_CHILD", 0, 0},
    StyleName{"ES_PASSWORD", StylePassword, 0},
    StyleName{"ES_MULTILINE", StyleMultiline, 0},
    StyleName{"ES_READONLY", StyleReadOnly, 0},
    StyleName{"ES_AUTOHSCROLL", StyleAutoHScroll, 0},
    StyleName{"ES_AUTOVSCROLL", 0, 0},
    StyleName{"ES_WANTRETURN", StyleWantReturn, 0},
    StyleName{"ES_LEFT", 0, 0},
    StyleName{"LBS_EXTENDEDSEL", StyleExtendedSel, 0},
    StyleName{"LBS_MULTIPLESEL", StyleExtendedSel, 0},
    StyleName{"LBS_SORT", StyleSort, 0},
    StyleName{"LBS_NOTIFY", StyleNotify, 0},
    StyleName{"LBS_NOINTEGRALHEIGHT", 0, 0},
    StyleName{"LBS_USETABSTOPS", 0, 0},
    StyleName{"CBS_DROPDOWN", 0, StyleDropDownList},
    StyleName{"CBS_DROPDOWNLIST", StyleDropDownList, 0},
    StyleName{"CBS_SORT", StyleSort, 0},
    StyleName{"CBS_AUTOHSCROLL", 0, 0},
    StyleName{"SBS_VERT", StyleScrollVertical, 0},
    StyleName{"SBS_HORZ", 0, StyleScrollVertical},
    StyleName{"SS_LEFT", 0, 0},
};

// ----------------------------------------------------------------- parser

struct ControlSyntax {
  const char* keyword;
  ControlKind kind;
  // True when a string and a comma stand before the id, as in PUSHBUTTON "OK", 1, ...; EDITTEXT
  // starts with the id at once.
  bool hasText;
  // The bits in force before the statement's own style list is applied; the list can add to them
  // or, with NOT, take them away.
  std::uint32_t defaultStyle;
};

constexpr std::array kControlSyntax = {
    ControlSyntax{"LTEXT", ControlKind::LeftText, true, StyleNone},
    ControlSyntax{"CTEXT", ControlKind::CenterText, true, StyleNone},
    ControlSyntax{"RTEXT", ControlKind::RightText, true, StyleNone},
    ControlSyntax{"EDITTEXT", ControlKind::Edit, false, StyleTabStop | StyleBorder},
    ControlSyntax{"PUSHBUTTON", ControlKind::PushButton, true, StyleTabStop},
    ControlSyntax{"DEFPUSHBUTTON", ControlKind::DefPushButton, true, StyleTabStop},
    ControlSyntax{"CHECKBOX", ControlKind::CheckBox, true, StyleTabStop},
    ControlSyntax{"AUTOCHECKBOX", ControlKind::CheckBox, true, StyleTabStop | StyleAuto},
    ControlSyntax{"RADIOBUTTON", ControlKind::RadioButton, true, StyleNone},
    ControlSyntax{"AUTORADIOBUTTON", ControlKind::RadioButton, true, StyleAuto},
    ControlSyntax{"GROUPBOX", ControlKind::GroupBox, true, StyleNone},
    ControlSyntax{"LISTBOX", ControlKind::ListBox, false, StyleBorder | StyleNotify},
    ControlSyntax{"COMBOBOX", ControlKind::ComboBox, false, StyleTabStop},
    ControlSyntax{"SCROLLBAR", ControlKind::ScrollBar, false, StyleNone},
};

// Accepted between the resource type and its content, and dropped without effect.
const std::array kMemoryOptions = {"DISCARDABLE", "MOVEABLE", "PURE", "IMPURE", "PRELOAD", "LOADONCALL", "FIXED"};

// A recursive-descent parser with one token of lookahead: tok_ is the token not yet consumed. Each
// Parse method starts with tok_ on its first token and returns with tok_ on the token after its
// last, so the methods can be chained without any handover.
class Parser {
 public:
  Parser(std::string fileName, const QString& text, int firstLine)
      : file_(std::move(fileName)), lex_(text, firstLine) {
    Advance();
  }

  // Stops at the first error. Dialogs, menus and accelerator tables finished before it stay in
  // `out`, and one that failed halfway is not added, since it is pushed only after its method
  // returns. Strings go straight into the map, so those read before the error remain.
  void Run(ParsedScript& out) {
    try {
      while (tok_.kind != Tok::End) ParseTopLevel(out);
    } catch (const ParseError& e) {
      std::string where = file_ + ":" + std::to_string(e.line) + ": ";
      if (!currentKind_.empty()) where += "in " + currentKind_ + " " + currentName_ + ": ";
      out.error = where + e.message;
    }
  }

 private:
  void Advance() { tok_ = lex_.Next(); }

  // Blames the line of the current token, so it has to be called before Advance. Checks made after
  // the token in question is consumed keep its line themselves and throw directly.
  [[noreturn]] void Fail(const std::string& message) const { throw ParseError{tok_.line, message}; }

  static std::string Describe(const Token& t) {
    switch (t.kind) {
      case Tok::End: return "end of file";
      case Tok::Word: return "'" + t.text.toStdString() + "'";
      case Tok::Number: return "number " + std::to_string(t.number);
      case Tok::String: return "a string";
      case Tok::Comma: return "','";
      case Tok::Bar: return "'|'";
      case Tok::Begin: return "BEGIN";
      case Tok::Close: return "END";
    }
    return "?";
  }

  void Expect(Tok kind, const char* what) {
    if (tok_.kind != kind) Fail(std::string("expected ") + what + ", found " + Describe(tok_));
    Advance();
  }

  // Matches only unquoted words, and `w` must be in capitals, as the lexer delivers them. A quoted
  // "MENUITEM" is a String and does not match.
  bool IsWord(const char* w) const { return tok_.kind == Tok::Word && tok_.text == QLatin1String(w); }

  bool Accept(Tok kind) {
    if (tok_.kind != kind) return false;
    Advance();
    return true;
  }

  // Both bounds are inclusive. The callers pass bounds that fit an int, which is why their casts
  // of the result cannot change the value.
  long long Number(const char* what, long long lo, long long hi) {
    if (tok_.kind != Tok::Number) Fail(std::string("expected ") + what + ", found " + Describe(tok_));
    const long long v = tok_.number;
    if (v < lo || v > hi) Fail(std::string(what) + " out of range");
    Advance();
    return v;
  }

  // Admits -1 besides the non-negative ids, the value scripts customarily give to static controls
  // that are never addressed.
  int Id() { return static_cast<int>(Number("an id", -1, std::numeric_limits<int>::max())); }
  int Coordinate() { return static_cast<int>(Number("a coordinate", kMinCoordinate, kMaxCoordinate)); }
  int Size() { return static_cast<int>(Number("a size", 0, kMaxCoordinate)); }

  QString String(const char* what) {
    if (tok_.kind != Tok::String) Fail(std::string("expected ") + what + ", found " + Describe(tok_));
    // Copied out first, because Advance overwrites tok_.
    QString s = tok_.text;
    Advance();
    return s;
  }

  // Stops at the first word that is not an option, so a following keyword is left for the caller.
  // In "DIALOG DISCARDABLE 0, 0, 186, 95" it consumes one word and leaves tok_ on the first 0.
  void SkipMemoryOptions() {
    while (tok_.kind == Tok::Word) {
      bool known = false;
      for (const char* o : kMemoryOptions) known = known || tok_.text == QLatin1String(o);
      if (!known) return;
      Advance();
    }
  }

  void ParseTopLevel(ParsedScript& out) {
    // Cleared first, so that an error in the next resource's name is not reported as lying in the
    // previous resource.
    currentKind_.clear();
    currentName_.clear();
    // A string table has no name and is recognised by its first word. A quoted "STRINGTABLE" is a
    // String token and is taken as a resource name instead.
    if (IsWord("STRINGTABLE")) {
      currentKind_ = "STRINGTABLE";
      Advance();
      ParseStringTable(out.strings);
      return;
    }
    if (tok_.kind != Tok::Word && tok_.kind != Tok::String) Fail("expected a resource name, found " + Describe(tok_));
    const std::string name = NormalizeResourceName(tok_.text.toStdString());
    if (name.empty()) Fail("empty resource name");
    Advance();
    currentName_ = name;
    if (tok_.kind != Tok::Word) Fail("expected DIALOG, MENU or ACCELERATORS after " + name);
    const QString kind = tok_.text;
    // Set before the content is read, because Run names the resource in its message only once the
    // kind is known.
    currentKind_ = kind.toStdString();
    Advance();
    // Both spellings go through the same grammar; ParseDialog is not told which one was used.
    if (kind == u"DIALOG" || kind == u"DIALOGEX")
      out.dialogs.push_back(ParseDialog(name));
    else if (kind == u"MENU")
      out.menus.push_back(ParseMenu(name));
    else if (kind == u"ACCELERATORS")
      out.accelerators.push_back(ParseAccelerators(name));
    else
      Fail("unknown resource type " + currentKind_);
  }

  // ---- STRINGTABLE
  void ParseStringTable(std::map<int, QString>& strings) {
    SkipMemoryOptions();
    Expect(Tok::Begin, "BEGIN");
    while (!Accept(Tok::Close)) {
      // Remembered here because, once the text is read, tok_ already stands on the next entry,
      // often a line further down.
      const int line = tok_.line;
      const int id = static_cast<int>(Number("a string id", 0, 65535));
      // The comma between id and text may be missing.
      Accept(Tok::Comma);
      QString text = String("the string's text");
      // emplace leaves an existing entry alone and reports false. The map belongs to the caller's
      // ParsedScript, so an id already stored by an earlier ParseResourceScriptInto call on the
      // same object is a duplicate too.
      if (!strings.emplace(id, std::move(text)).second)
        throw ParseError{line, "duplicate string id " + std::to_string(id)};
    }
  }

  // ---- DIALOG
  DialogTemplate ParseDialog(const std::string& name) {
    DialogTemplate d;
    d.name = name;
    SkipMemoryOptions();
    d.x = Coordinate();
    Expect(Tok::Comma, "','");
    d.y = Coordinate();
    Expect(Tok::Comma, "','");
    d.width = Size();
    Expect(Tok::Comma, "','");
    d.height = Size();
    // The statements may come in any order, and a repeated CAPTION or FONT overwrites the earlier
    // values. BEGIN has its own token kind, so it ends this loop without being taken for a
    // statement.
    while (tok_.kind == Tok::Word) {
      if (IsWord("CAPTION")) {
        Advance();
        d.caption = String("the caption");
      } else if (IsWord("FONT")) {
        Advance();
        d.fontPointSize = static_cast<int>(Number("a point size", 1, 144));
        Expect(Tok::Comma, "','");
        d.fontFace = String("the font's face name");
        while (Accept(Tok::Comma)) Number("a font option", 0, 65535);  // weight, italic, charset
      } else if (IsWord("STYLE") || IsWord("EXSTYLE")) {
        // The frame's look is the window system's; the names are only checked.
        Advance();
        // Reads at least one name, then one more after each bar. NOT may stand before any of them.
        do {
          if (IsWord("NOT")) Advance();
          // Only the prefix is tested: an unfamiliar name that starts with WS_ or DS_ passes, and
          // WS_ covers the WS_EX_ names as well.
          if (tok_.kind != Tok::Word || !(tok_.text.startsWith(u"WS_") || tok_.text.startsWith(u"DS_")))
            Fail("expected a window style name, found " + Describe(tok_));
          Advance();
        } while (Accept(Tok::Bar));
      } else {
        Fail("unknown dialog statement " + Describe(tok_));
      }
    }
    Expect(Tok::Begin, "BEGIN");
    while (!Accept(Tok::Close)) d.controls.push_back(ParseControl());
    return d;
  }

  // Reads one statement: keyword, text where the syntax has one, id, x, y, width, height, then an
  // optional style list. Everything up to the height is required, with commas between.
  DialogControl ParseControl() {
    if (tok_.kind != Tok::Word) Fail("expected a control statement, found " + Describe(tok_));
    const ControlSyntax* syntax = nullptr;
    for (const ControlSyntax& s : kControlSyntax)
      if (tok_.text == QLatin1String(s.keyword)) syntax = &s;
    if (syntax == nullptr) Fail("unknown control statement " + Describe(tok_));
    DialogControl c;
    // Taken before Advance, so it is the line of the keyword even when the statement runs over
    // several lines.
    c.line = tok_.line;
    c.kind = syntax->kind;
    c.style = syntax->defaultStyle;
    Advance();
    if (syntax->hasText) {
      c.text = String("the control's text");
      Expect(Tok::Comma, "','");
    }
    c.id = Id();
    Expect(Tok::Comma, "','");
    c.x = Coordinate();
    Expect(Tok::Comma, "','");
    c.y = Coordinate();
    Expect(Tok::Comma, "','");
    c.w = Size();
    Expect(Tok::Comma, "','");
    c.h = Size();
    // Without a sixth comma-separated part the defaults stand unchanged; with one, the list starts
    // from them instead of replacing them.
    if (Accept(Tok::Comma)) c.style = ParseControlStyle(c.style);
    return c;
  }

  // Applies the names from left to right, so a later one wins over an earlier one for the same
  // bit. For EDITTEXT the defaults are tab stop and border: "ES_READONLY | NOT WS_BORDER" first
  // adds read-only, then removes the border, leaving tab stop and read-only.
  std::uint32_t ParseControlStyle(std::uint32_t style) {
    do {
      const bool negate = IsWord("NOT");
      if (negate) Advance();
      if (tok_.kind != Tok::Word) Fail("expected a style name, found " + Describe(tok_));
      const StyleName* found = nullptr;
      for (const StyleName& s : kControlStyles)
        if (tok_.text == QLatin1String(s.name)) found = &s;
      if (found == nullptr) Fail("unknown style " + Describe(tok_));
      Advance();
      const std::uint32_t set = negate ? found->clear : found->set;
      const std::uint32_t clear = negate ? found->set : found->clear;
      // Clears before it sets, so both fields of an entry take effect in one step and the bits it
      // does not mention survive.
      style = (style & ~clear) | set;
    } while (Accept(Tok::Bar));
    return style;
  }

  // ---- MENU
  MenuResource ParseMenu(const std::string& name) {
    MenuResource m;
    m.name = name;
    SkipMemoryOptions();
    ParseMenuItems(m.items, 0);
    return m;
  }

  void ParseMenuItems(std::vector<MenuItem>& items, int depth) {
    // The menu itself is depth 0 and the content of a popup is one deeper, so sixteen popups
    // within each other pass and the seventeenth fails.
    if (depth > kMaxMenuDepth) Fail("menus nested too deeply");
    Expect(Tok::Begin, "BEGIN");
    while (!Accept(Tok::Close)) {
      MenuItem item;
      if (IsWord("POPUP")) {
        Advance();
        item.kind = MenuItem::Kind::Popup;
        item.text = String("the popup's text");
        ParseMenuOptions(item);
        // Each popup fills its own vector. The item is still a local here and is moved into its
        // parent only once its whole subtree has been read.
        ParseMenuItems(item.items, depth + 1);
      } else if (IsWord("MENUITEM")) {
        Advance();
        if (IsWord("SEPARATOR")) {
          Advance();
          item.kind = MenuItem::Kind::Separator;
        } else {
          item.text = String("the item's text");
          Expect(Tok::Comma, "','");
          item.id = static_cast<int>(Number("a command id", 0, 65535));
          ParseMenuOptions(item);
        }
      } else {
        Fail("expected POPUP, MENUITEM or END, found " + Describe(tok_));
      }
      items.push_back(std::move(item));
    }
  }

  // Consumes options until a token that is none, and leaves that one for ParseMenuItems.
  // MENUBREAK, MENUBARBREAK and HELP are accepted but leave no trace in the item.
  void ParseMenuOptions(MenuItem& item) {
    while (true) {
      // Commas between options are optional, so "1, GRAYED, CHECKED" and "1 GRAYED CHECKED" give
      // the same item.
      Accept(Tok::Comma);
      if (IsWord("GRAYED") || IsWord("INACTIVE"))
        item.grayed = true;
      else if (IsWord("CHECKED"))
        item.checked = true;
      else if (IsWord("MENUBREAK") || IsWord("MENUBARBREAK") || IsWord("HELP")) {
      } else
        return;
      Advance();
    }
  }

  // ---- ACCELERATORS
  AcceleratorTable ParseAccelerators(const std::string& name) {
    AcceleratorTable table;
    table.name = name;
    SkipMemoryOptions();
    Expect(Tok::Begin, "BEGIN");
    while (!Accept(Tok::Close)) table.entries.push_back(ParseAccelerator());
    return table;
  }

  Accelerator ParseAccelerator() {
    // The key is kept as a token and resolved only at the end, because its meaning depends on
    // VIRTKEY, which comes after the command id.
    const Token event = tok_;
    if (event.kind != Tok::String && event.kind != Tok::Word) Fail("expected a key, found " + Describe(tok_));
    Advance();
    Accelerator a;
    Expect(Tok::Comma, "','");
    a.command = static_cast<int>(Number("a command id", 0, 65535));
    bool virtKey = false;
    while (Accept(Tok::Comma)) {
      if (IsWord("VIRTKEY"))
        virtKey = true;
      else if (IsWord("CONTROL"))
        a.modifiers |= Qt::ControlModifier;
      else if (IsWord("SHIFT"))
        a.modifiers |= Qt::ShiftModifier;
      else if (IsWord("ALT"))
        a.modifiers |= Qt::AltModifier;
      else if (!IsWord("ASCII") && !IsWord("NOINVERT"))
        Fail("unknown accelerator option " + Describe(tok_));
      Advance();
    }
    // Has to follow the option loop, since it needs the final virtKey and may add Ctrl or Shift to
    // the modifiers already collected.
    a.key = KeyOf(event, virtKey, a.modifiers);
    // Relies on KeyOf having thrown for an empty string, so that text[0] exists. The result is
    // true for a quoted character such as "+" without VIRTKEY: whether typing it takes Shift
    // depends on the keyboard layout. Letters, caret forms and virtual keys are excluded.
    a.anyShift = !virtKey && event.kind == Tok::String && !event.text.startsWith(u'^') && !event.text[0].isLetter();
    return a;
  }

  // Turns the key token into a Qt key code and adds to `mods` any modifier that the key's spelling
  // implies. Errors carry the line of the key itself, because tok_ has moved past the whole entry
  // by now.
  int KeyOf(const Token& event, bool virtKey, Qt::KeyboardModifiers& mods) const {
    if (event.kind == Tok::Word) {
      if (!virtKey) throw ParseError{event.line, "a key name needs VIRTKEY"};
      const int key = VirtualKey(event.text);
      if (key == 0) throw ParseError{event.line, "unknown key " + event.text.toStdString()};
      return key;
    }
    const QString& s = event.text;
    if (s.size() == 2 && s[0] == u'^' && s[1].isLetter()) {  // "^C": Ctrl+C
      mods |= Qt::ControlModifier;
      return Qt::Key_A + (s[1].toUpper().unicode() - u'A');
    }
    // 0x21 to 0x7E leaves out the space and the control characters; the space bar has to be
    // written as VK_SPACE.
    if (s.size() != 1 || s[0].unicode() < 0x21 || s[0].unicode() > 0x7E)
      throw ParseError{event.line, "an accelerator key is one printable ASCII character"};
    const QChar c = s[0];
    if (c.isLetter()) {
      // A VIRTKEY letter names the key; an ASCII upper-case letter is typed with Shift.
      if (!virtKey && c.isUpper()) mods |= Qt::ShiftModifier;
      // Qt has one code per letter, whatever its case: "c" gives Key_A + 2, which is Key_C. Case
      // survives only as the Shift added above.
      return Qt::Key_A + (c.toUpper().unicode() - u'A');
    }
    return c.unicode();  // digits and punctuation: Qt's key codes are their ASCII values
  }

  // Expects the name in capitals, as the lexer delivers it. Returns 0 for an unknown name, which
  // KeyOf turns into an error; no key in the table has that code.
  static int VirtualKey(const QString& name) {
    static const std::array<std::pair<const char*, int>, 22> kNames = {{
        {"VK_BACK", Qt::Key_Backspace}, {"VK_TAB", Qt::Key_Tab},        {"VK_RETURN", Qt::Key_Return},
        {"VK_ESCAPE", Qt::Key_Escape},  {"VK_SPACE", Qt::Key_Space},    {"VK_PRIOR", Qt::Key_PageUp},
        {"VK_NEXT", Qt::Key_PageDown},  {"VK_END", Qt::Key_End},        {"VK_HOME", Qt::Key_Home},
        {"VK_LEFT", Qt::Key_Left},      {"VK_UP", Qt::Key_Up},          {"VK_RIGHT", Qt::Key_Right},
        {"VK_DOWN", Qt::Key_Down},      {"VK_INSERT", Qt::Key_Insert},  {"VK_DELETE", Qt::Key_Delete},
        {"VK_ADD", Qt::Key_Plus},       {"VK_SUBTRACT", Qt::Key_Minus}, {"VK_MULTIPLY", Qt::Key_Asterisk},
        {"VK_DIVIDE", Qt::Key_Slash},   {"VK_DECIMAL", Qt::Key_Period}, {"VK_PAUSE", Qt::Key_Pause},
        {"VK_CANCEL", Qt::Key_Cancel},
    }};
    for (const auto& [n, key] : kNames)
      if (name == QLatin1String(n)) return key;
    constexpr int kFunctionKeys = 24;
    // "VK_F5" leaves "5", hence Key_F1 + 4, which is Key_F5. A number outside 1 to 24, or a rest
    // that is no number, falls through to the final 0.
    if (name.startsWith(u"VK_F")) {
      bool ok = false;
      const int n = name.mid(4).toInt(&ok);
      if (ok && n >= 1 && n <= kFunctionKeys) return Qt::Key_F1 + (n - 1);
    }
    // "VK_NUMPAD7" is ten characters long with its digit at index 9, and gives Key_7, the same
    // code as the digit in the main row.
    if (name.startsWith(u"VK_NUMPAD") && name.size() == 10 && name[9].isDigit())
      return Qt::Key_0 + name[9].digitValue();
    return 0;
  }

  std::string file_;
  Lexer lex_;
  Token tok_;
  std::string currentKind_;
  std::string currentName_;
};

// -------------------------------------------------------------- the index

// The parser's tokens, as far as delimiting resources needs them, read from
// the UTF-8 bytes in place. Blanks and word characters are the lexer's:
// it reads UTF-16 units, so a character beyond the BMP is neither.
class BlockScanner {
 public:
  // Numbers need no kind of their own: digits are word characters here, so 10 and 0x1F come out as
  // Word. Commas, bars and whatever else plays no part in finding a block's end are Other.
  enum class Tok { End, Word, String, Begin, Close, Other, Unterminated };
  // `begin` and `end` are byte offsets into the scanned text, `end` exclusive, and `line` is where
  // the token begins.
  struct Token {
    Tok kind = Tok::End;
    qsizetype begin = 0;
    qsizetype end = 0;
    int line = 1;
  };

  // Keeps only a view, so the bytes must outlive the scanner and the views that Text returns.
  explicit BlockScanner(QByteArrayView s) : s_(s) {}

  QByteArrayView Text(const Token& t) const { return s_.sliced(t.begin, t.end - t.begin); }

  Token Next() {
    Token t;
    if (!SkipBlanks(t)) return t;
    t.begin = pos_;
    t.line = line_;
    if (pos_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        t.kind = SkipString() ? Tok::String : Tok::Unterminated;
      } else if (c == '{' || c == '}') {
        ++pos_;
        t.kind = c == '{' ? Tok::Begin : Tok::Close;
      } else {
        bool ascii = true;
        // When no word starts here, SkipWord has still moved past one character, so the token is
        // never empty and the scan goes on.
        t.kind = SkipWord(ascii) ? WordKind(s_.sliced(t.begin, pos_ - t.begin), ascii) : Tok::Other;
      }
    }
    t.end = pos_;
    return t;
  }

  // Skips to the END that closes the block's first BEGIN; false when the
  // block is not closed (or closes before it opens). The tokens as Next
  // reads them, walked byte by byte: only words, strings, braces and
  // comments matter here.
  bool SkipBlock(qsizetype& end) {
    // Words before the first BEGIN, such as CAPTION or sizes, pass at depth 0. A menu with one
    // popup goes 1, 2, 1, 0, and the END that brings it back to 0 closes the block.
    int depth = 0;
    const qsizetype size = s_.size();
    while (pos_ < size) {
      const auto c = static_cast<unsigned char>(s_[pos_]);
      const Class cls = kClasses[c];
      if (cls == Class::Blank) {
        if (c == '\n') ++line_;
        ++pos_;
        continue;
      }
      Tok kind;
      if (cls == Class::Word || cls == Class::NonAscii) {
        // A word, or a character that is none (blank or not, it separates).
        const qsizetype begin = pos_;
        bool ascii = true;
        // False means a single character that belongs to no word was stepped over; it separates
        // words and has no effect on the depth.
        if (!SkipWord(ascii)) continue;
        kind = WordKind(s_.sliced(begin, pos_ - begin), ascii);
      } else if (c == '"') {
        // Strings are passed over whole, so a caption that contains "END" or a brace does not
        // change the depth.
        if (!SkipString()) return false;
        continue;
      } else if (c == '{' || c == '}') {
        ++pos_;
        kind = c == '{' ? Tok::Begin : Tok::Close;
      } else if (c == '/' && pos_ + 1 < size && (s_[pos_ + 1] == '/' || s_[pos_ + 1] == '*')) {
        // Receives the comment's position only because SkipBlanks wants a token; it is not used
        // here.
        Token comment;
        if (!SkipBlanks(comment)) return false;  // unterminated
        continue;
      } else {
        ++pos_;
        continue;
      }
      if (kind == Tok::Begin) {
        ++depth;
      } else if (kind == Tok::Close) {
        if (depth == 0) return false;
        if (--depth == 0) {
          // The offset just after the closing END, so the block's bytes include it. `end` is
          // written only on success.
          end = pos_;
          return true;
        }
      }
    }
    return false;
  }

  // A keyword, compared as the lexer does: the word in capitals.
  static bool IsKeyword(QByteArrayView word, std::string_view upper) {
    // Non-ASCII words need Qt's case mapping, because some letters outside ASCII have an ASCII
    // capital: the dotless i (U+0131) becomes I, so a word spelled with it can still match DIALOG,
    // exactly as it does in the lexer.
    if (!IsAscii(word)) return QString::fromUtf8(word).toUpper() == QLatin1StringView(upper.data(), upper.size());
    if (static_cast<std::size_t>(word.size()) != upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(word[static_cast<qsizetype>(i)])) != upper[i]) return false;
    return true;
  }

  static bool IsAscii(QByteArrayView word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  }

  static bool IsAsciiWordChar(char c) { return kClasses[static_cast<unsigned char>(c)] == Class::Word; }

 private:
  // Other has to remain the first enumerator: the table below starts zero-filled and relies on
  // zero meaning Other.
  enum class Class : unsigned char { Other, Blank, Word, NonAscii };

  // Built at compile time, so classifying a byte is a single lookup. Bytes from 0x80 up only say
  // that NonAsciiAt has to decode the character.
  static constexpr std::array<Class, 256> kClasses = [] {
    std::array<Class, 256> table{};
    for (int c = 0x80; c < 0x100; ++c) table[c] = Class::NonAscii;
    for (const int c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = Class::Blank;
    for (int c = '0'; c <= '9'; ++c) table[c] = Class::Word;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c - 'A' + 'a'] = Class::Word;
    table['_'] = Class::Word;
    return table;
  }();

  struct Char {
    Class cls = Class::Other;
    qsizetype length = 1;
  };

  // The character at a non-ASCII byte: two- and three-byte sequences are
  // the BMP; anything else decodes to a replacement character or a
  // surrogate, neither blank nor a word.
  Char NonAsciiAt(qsizetype pos) const {
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(s_[at]); };
    const auto cont = [&](qsizetype at) { return at < s_.size() && (byte(at) & 0xC0) == 0x80; };
    const unsigned char c = byte(pos);
    char32_t u = 0;
    qsizetype length = 1;
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, a letter of length 2. Lead bytes C0 and C1 are
    // left out because they could only encode ASCII characters in too many bytes.
    if (c >= 0xC2 && c <= 0xDF && cont(pos + 1)) {
      u = ((c & 0x1Fu) << 6) | (byte(pos + 1) & 0x3Fu);
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF && cont(pos + 1) && cont(pos + 2)) {
      u = ((c & 0x0Fu) << 12) | ((byte(pos + 1) & 0x3Fu) << 6) | (byte(pos + 2) & 0x3Fu);
      // Rejects three-byte forms of characters that need fewer bytes, and encoded surrogates. The
      // default result has length 1, so the scan resumes at the next byte.
      if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) return {};
      length = 3;
    } else {
      return {};
    }
    // The byte order mark U+FEFF counts as blank, as in the lexer; its bytes EF BB BF decode to
    // exactly that value.
    if (QChar::isSpace(u) || u == 0xFEFF) return {Class::Blank, length};
    return {QChar::isLetterOrNumber(u) ? Class::Word : Class::Other, length};
  }

  // False when no word starts here.
  bool SkipWord(bool& ascii) {
    // Needs pos_ inside the text, because the fallback at the end reads that byte again; both
    // callers check this first. `ascii` is only ever cleared here, so the caller has to pass it in
    // as true.
    const qsizetype start = pos_;
    while (pos_ < s_.size()) {
      const Class cls = kClasses[static_cast<unsigned char>(s_[pos_])];
      if (cls == Class::Word) {
        ++pos_;
      } else if (cls == Class::NonAscii) {
        const Char ch = NonAsciiAt(pos_);
        if (ch.cls != Class::Word) break;
        pos_ += ch.length;
        ascii = false;
      } else {
        break;
      }
    }
    if (pos_ > start) return true;
    // Steps over one whole character, which guarantees progress for the loops that call this.
    pos_ += kClasses[static_cast<unsigned char>(s_[pos_])] == Class::NonAscii ? NonAsciiAt(pos_).length : 1;
    return false;
  }

  static Tok WordKind(QByteArrayView word, bool ascii) {
    // Only BEGIN and END matter here; in ASCII, a word's letters compare
    // in capitals by clearing one bit.
    const auto is = [&](std::string_view upper) {
      if (static_cast<std::size_t>(word.size()) != upper.size()) return false;
      // Masking with 0xDF turns "b" (0x62) into "B" (0x42). Other word characters cannot be
      // mistaken for a letter: digits fall to 0x10 to 0x19 and the underscore keeps its value.
      for (std::size_t i = 0; i < upper.size(); ++i)
        if ((static_cast<unsigned char>(word[static_cast<qsizetype>(i)]) & 0xDF) != upper[i]) return false;
      return true;
    };
    // A word with non-ASCII letters can still become BEGIN in capitals, through a dotless i for
    // instance, so it takes the slower comparison.
    if (!ascii) return IsKeyword(word, "BEGIN") ? Tok::Begin : IsKeyword(word, "END") ? Tok::Close : Tok::Word;
    return is("BEGIN") ? Tok::Begin : is("END") ? Tok::Close : Tok::Word;
  }

  // False at an unterminated comment, which `t` then is.
  bool SkipBlanks(Token& t) {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      const Class cls = kClasses[static_cast<unsigned char>(c)];
      if (cls == Class::Blank) {
        if (c == '\n') ++line_;
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        t = {Tok::Unterminated, pos_, s_.size(), line_};
        pos_ += 2;
        while (pos_ + 1 < s_.size() && !(s_[pos_] == '*' && s_[pos_ + 1] == '/')) {
          if (s_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ + 1 >= s_.size()) {
          pos_ = s_.size();
          return false;
        }
        pos_ += 2;
      } else if (cls == Class::NonAscii) {
        const Char ch = NonAsciiAt(pos_);
        if (ch.cls != Class::Blank) break;
        pos_ += ch.length;
      } else {
        break;
      }
    }
    return true;
  }

  // The lexer's strings: one line, "" is a quote, \" and \\ are escapes.
  bool SkipString() {
    // Steps over the opening quote, at which the caller must have stopped.
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '\n') {
      const char c = s_[pos_++];
      if (c == '"') {
        if (pos_ < s_.size() && s_[pos_] == '"') {
          ++pos_;
          continue;
        }
        return true;
      }
      // The escaped character is consumed together with its backslash. In "C:\\" the second
      // backslash is therefore already gone when the last quote is met, and that quote closes the
      // string.
      if (c == '\\' && pos_ < s_.size()) {
        const char e = s_[pos_];
        if (e == 't' || e == 'n' || e == 'r' || e == '\\' || e == '"') ++pos_;
      }
    }
    // Jumping to the end makes an unterminated string swallow the rest of the text, since there is
    // no telling where the next resource starts.
    pos_ = s_.size();
    return false;
  }

  QByteArrayView s_;
  qsizetype pos_ = 0;
  int line_ = 1;
};

// A resource's name as the parser reads it, or nullopt when the token is no
// name (a number, an empty string).
std::optional<std::string> ResourceName(QByteArrayView token) {
  // The common case, a plain ASCII word, avoids the conversion to UTF-16. A leading digit is
  // excluded because the lexer would read a number there, or fail, and neither gives a name.
  const bool plain = !token.empty() && !std::isdigit(static_cast<unsigned char>(token[0])) &&
                     std::all_of(token.begin(), token.end(), BlockScanner::IsAsciiWordChar);
  if (plain) return NormalizeResourceName(std::string(token.data(), static_cast<std::size_t>(token.size())));
  try {
    // Token and Tok are the lexer's here, not the scanner's. Running the lexer on the token
    // removes the quotes and resolves the escapes just as the parser would.
    const Token t = Lexer(QString::fromUtf8(token)).Next();
    if (t.kind != Tok::Word && t.kind != Tok::String) return std::nullopt;
    std::string name = NormalizeResourceName(t.text.toStdString());
    if (name.empty()) return std::nullopt;
    return name;
  } catch (const ParseError&) {
    return std::nullopt;
  }
}

// Covers the types that follow a name; STRINGTABLE has none and is recognised by the caller. Any
// other type is Unreadable, in line with the parser, which rejects it as an unknown resource type.
ScriptBlock::Kind KindNamed(QByteArrayView word) {
  using K = ScriptBlock::Kind;
  if (BlockScanner::IsKeyword(word, "DIALOG") || BlockScanner::IsKeyword(word, "DIALOGEX")) return K::Dialog;
  if (BlockScanner::IsKeyword(word, "MENU")) return K::Menu;
  if (BlockScanner::IsKeyword(word, "ACCELERATORS")) return K::Accelerators;
  return K::Unreadable;
}

}  // namespace

ParsedScript ParseResourceScript(const std::string& fileName, const QString& text, int firstLine) {
  ParsedScript out;
  ParseResourceScriptInto(out, fileName, text, firstLine);
  return out;
}

void ParseResourceScriptInto(ParsedScript& into, const std::string& fileName, const QString& text, int firstLine) {
  // The first error sticks: once one is recorded, later scripts add nothing and cannot replace it.
  if (into.error) return;
  try {
    // Run handles its own errors. The catch below is needed because the constructor already reads
    // a token, before Run's try block is entered.
    Parser(fileName, text, firstLine).Run(into);
  } catch (const ParseError& e) {  // an error in the very first token
    into.error = fileName + ":" + std::to_string(e.line) + ": " + e.message;
  }
}

// Walks the text resource by resource, without checking the content between the type and the
// closing END. The offsets are in bytes of `utf8`, and each block starts at its name or at the
// word STRINGTABLE, not at the blanks or comments before it.
std::vector<ScriptBlock> IndexResourceScript(QByteArrayView utf8) {
  using Tok = BlockScanner::Tok;
  BlockScanner scan(utf8);
  std::vector<ScriptBlock> blocks;
  while (true) {
    const BlockScanner::Token first = scan.Next();
    if (first.kind == Tok::End) break;
    ScriptBlock block;
    block.begin = first.begin;
    block.line = first.line;
    // Stands unless SkipBlock finds the closing END and replaces it.
    block.end = utf8.size();
    if (first.kind == Tok::Word && BlockScanner::IsKeyword(scan.Text(first), "STRINGTABLE")) {
      block.kind = ScriptBlock::Kind::Strings;
    } else {
      std::optional<std::string> name;
      // Only a word or a string can be a name. BEGIN, END and the braces have their own kinds and
      // so do not qualify.
      if (first.kind == Tok::Word || first.kind == Tok::String) name = ResourceName(scan.Text(first));
      if (name) {
        const BlockScanner::Token kind = scan.Next();
        // A quoted type is not accepted, which matches the parser's demand for a Word after the
        // name.
        if (kind.kind == Tok::Word) block.kind = KindNamed(scan.Text(kind));
        block.name = std::move(*name);
      }
    }
    // SkipBlock continues right after the last token read, the type or STRINGTABLE, and is not
    // tried on an unreadable block.
    if (block.kind == ScriptBlock::Kind::Unreadable || !scan.SkipBlock(block.end)) {
      block.end = utf8.size();
      // The last block then reaches to the end of the text, because nothing behind it can be
      // delimited. It keeps the name and kind found so far, so a dialog that lacks its END is
      // still listed as a dialog.
      blocks.push_back(std::move(block));
      break;
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace platform
