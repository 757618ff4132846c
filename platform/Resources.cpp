/*
 * Holds named dialogs, menus, accelerator tables, texts and a table of strings, and turns script
 * text into them on demand. Indexing keeps a script's bytes and records only where each block
 * lies; a lookup then normalizes the name, parses the pending block once and keeps either the
 * value or the reason it failed. Scripts and texts added directly skip the waiting step and enter
 * the same maps, where a later definition replaces an earlier one. Throwing and null-returning
 * lookups share the same resolving step and differ only in how they report a failure. All of this
 * state is filled from const methods, so lookups change the registry.
 */
#include "platform/Resources.h"

#include "platform/Codepage.h"
#include "platform/ResourceScript.h"

#include <QResource>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {
namespace {

constexpr const char* kResourceRoot = ":/kvres";
constexpr const char* kHelpDir = ":/kvres/help";

// Where an indexed resource's text is, until it is parsed.
struct PendingBlock {
  // An index rather than a pointer, since the scripts vector may move its elements as it grows.
  std::size_t script = 0;  // in Resources::State::scripts
  // Byte offsets into the UTF-8 data, not character positions in the decoded text.
  qsizetype begin = 0;
  qsizetype end = 0;
  int line = 1;
};

// A named resource: parsed, waiting to be, or broken.
template <typename T>
struct Slot {
  // At most one of value and pending is set. With pending set the block is still unparsed; with
  // neither set, parsing failed and the error says why.
  std::optional<T> value;
  std::optional<PendingBlock> pending;
  std::string error;  // why the definition gave no resource
};

// A named text: read, waiting to be, or unreadable.
struct TextSlot {
  std::optional<QString> value;
  // Emptied when the read is attempted, so a non-empty path means the file has not been tried yet.
  QString resourcePath;  // read at the first lookup
  std::string error;
};

// Per kind of resource: its name in messages and its list in a parse result.
template <typename T>
struct KindOf;
template <>
struct KindOf<DialogTemplate> {
  static constexpr const char* kName = "dialog";
  // A pointer to member: Complete applies it to a ParsedScript to pick the list that matches T.
  static constexpr auto kParsed = &ParsedScript::dialogs;
};
template <>
struct KindOf<MenuResource> {
  static constexpr const char* kName = "menu";
  static constexpr auto kParsed = &ParsedScript::menus;
};
template <>
struct KindOf<AcceleratorTable> {
  static constexpr const char* kName = "accelerator table";
  static constexpr auto kParsed = &ParsedScript::accelerators;
};

// A broken resource gives null just as a missing one does; the reason stays in the slot and was
// reported when parsing or reading failed.
template <typename SlotT>
auto Found(const SlotT* slot) -> decltype(&*slot->value) {
  return slot != nullptr && slot->value ? &*slot->value : nullptr;
}

// The reference points into the registry's map, so it holds until that name is defined again. The
// slot must have been resolved first, or a pending one would throw with an empty error.
template <typename SlotT>
const auto& OrThrow(const SlotT* slot, const char* kind, const std::string& name) {
  if (slot == nullptr) throw ResourceError(kind, name, "resource missing");
  if (!slot->value) throw ResourceError(kind, name, slot->error);
  return *slot->value;
}

template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  // Only keys are read, so nothing is parsed here; the names come out in the map's sorted order,
  // broken ones included.
  for (const auto& [k, v] : map) keys.push_back(k);
  return keys;
}

// QResource lists a directory's entries to subclasses only.
class ResourceDir : public QResource {
 public:
  using QResource::children;
  using QResource::isDir;
  using QResource::QResource;
};

}  // namespace

ResourceError::ResourceError(const std::string& kind, const std::string& name, const std::string& what)
    : std::runtime_error(kind + " \"" + name + "\": " + what), kind_(kind), name_(name) {}

std::string NormalizeResourceName(const std::string& name) {
  std::string out = name;
  // Works byte by byte. The unsigned char parameter matters: toupper is undefined for negative
  // values, which a plain char may hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// ------------------------------------------------------------------ model

QString MenuItem::Label() const {
  // Splits at the first tab: "Rename\tF2" gives the label "Rename" and the hint "F2". Any further
  // tab stays in the hint.
  const qsizetype tab = text.indexOf(u'\t');
  return tab < 0 ? text : text.left(tab);
}

QString MenuItem::KeyHint() const {
  const qsizetype tab = text.indexOf(u'\t');
  return tab < 0 ? QString() : text.mid(tab + 1);
}

QKeySequence Accelerator::Sequence() const {
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

bool Accelerator::Matches(int qtKey, Qt::KeyboardModifiers mods) const {
  // Both sides are masked below, so modifiers outside this set never prevent a match. With
  // anyShift, Shift leaves the mask too: an entry for Control and "+" matches both Ctrl and
  // Ctrl+Shift with that key, but not Alt with it.
  Qt::KeyboardModifiers relevant = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if (anyShift) relevant &= ~Qt::KeyboardModifiers(Qt::ShiftModifier);
  return qtKey == key && (mods & relevant) == (modifiers & relevant);
}

std::optional<int> AcceleratorTable::CommandFor(int qtKey, Qt::KeyboardModifiers mods) const {
  // The first matching entry wins, so the order of entries decides between overlapping ones.
  for (const Accelerator& a : entries)
    if (a.Matches(qtKey, mods)) return a.command;
  return std::nullopt;
}

const DialogControl* DialogTemplate::Find(int id) const {
  for (const DialogControl& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

// --------------------------------------------------------------- registry

struct Resources::State {
  struct Script {
    std::string fileName;
    QByteArray utf8;
  };

  // Only appended to, which keeps the script indexes in pending blocks valid.
  std::vector<Script> scripts;
  // Map nodes stay in place when other names are added, so references handed out by lookups
  // survive that.
  std::map<std::string, Slot<DialogTemplate>> dialogs;
  std::map<std::string, Slot<MenuResource>> menus;
  std::map<std::string, Slot<AcceleratorTable>> accelerators;
  std::map<std::string, TextSlot> texts;
  std::map<int, QString> strings;
  std::vector<PendingBlock> pendingStrings;  // in the order of definition
  std::vector<std::string> errors;

  void Report(std::string error) {
    qWarning("resources: %s", error.c_str());
    errors.push_back(std::move(error));
  }

  void ParseInto(ParsedScript& into, const PendingBlock& block) const {
    const Script& script = scripts[block.script];
    // Slices the bytes before decoding, because the block's range counts bytes: a character such
    // as "é" takes two in UTF-8, and cutting the decoded text would shift every later position.
    const QByteArrayView text = QByteArrayView(script.utf8).sliced(block.begin, block.end - block.begin);
    ParseResourceScriptInto(into, script.fileName, QString::fromUtf8(text), block.line);
  }

  template <typename T>
  static void Define(std::map<std::string, Slot<T>>& map, const std::string& name, const PendingBlock& where) {
    // The earlier definition is dropped at once, even if the new one later proves broken.
    // References to the old value end here.
    Slot<T>& slot = map[name];
    slot.value.reset();
    slot.error.clear();
    slot.pending = where;
  }

  template <typename T>
  static void Define(std::map<std::string, Slot<T>>& map, T&& value) {
    // The name is used as the key unchanged, so it must already be in capitals for Resolve to find
    // it. The slot is looked up before the value, and its name with it, is moved away.
    Slot<T>& slot = map[value.name];
    slot.pending.reset();
    slot.error.clear();
    slot.value = std::move(value);
  }

  template <typename T>
  void Complete(Slot<T>& slot) {
    if (!slot.pending) return;
    // Pending is cleared before parsing, so a broken block is parsed and reported once; later
    // lookups find only the stored error.
    const PendingBlock block = *std::exchange(slot.pending, std::nullopt);
    ParsedScript parsed;
    ParseInto(parsed, block);
    std::vector<T>& found = parsed.*KindOf<T>::kParsed;
    // One block must yield exactly one resource of the expected kind; none or several count as an
    // error even when the parser reported nothing.
    if (!parsed.error && found.size() == 1) {
      slot.value = std::move(found.front());
      return;
    }
    slot.error = parsed.error.value_or(scripts[block.script].fileName + ":" + std::to_string(block.line) +
                                       ": not one " + KindOf<T>::kName);
    Report(slot.error);
  }

  // Null means the name was never defined; a broken resource still returns its slot, so the caller
  // can tell the two apart.
  template <typename T>
  const Slot<T>* Resolve(std::map<std::string, Slot<T>>& map, const std::string& name) {
    const auto it = map.find(NormalizeResourceName(name));
    if (it == map.end()) return nullptr;
    Complete(it->second);
    return &it->second;
  }

  const TextSlot* ResolveText(const std::string& name) {
    const auto it = texts.find(NormalizeResourceName(name));
    if (it == texts.end()) return nullptr;
    TextSlot& slot = it->second;
    // Texts given through AddText have no path and skip the read.
    if (!slot.resourcePath.isEmpty()) {
      const QString path = std::exchange(slot.resourcePath, QString());
      const QResource file(path);
      if (file.isValid())
        slot.value = QString::fromUtf8(file.uncompressedData());
      else
        Report(slot.error = path.toStdString() + ": cannot be read");
    }
    return &slot;
  }

  // The string tables, all at once: nearly every process needs some. One
  // file's tables are parsed together, so an id given twice in a file is an
  // error there, as when the file is parsed whole.
  void ParsePendingStrings() {
    // Taking the list first makes repeated calls cheap: they find nothing pending.
    const std::vector<PendingBlock> blocks = std::exchange(pendingStrings, {});
    for (std::size_t i = 0; i < blocks.size();) {
      const std::size_t script = blocks[i].script;
      ParsedScript file;
      // Takes the run of blocks from one script: with script indexes 0, 0, 1 the first pass takes
      // two blocks and the second takes one. IndexScript appends a script's blocks together, so a
      // run covers the whole file. After an error the remaining blocks of that file are ignored.
      for (; i < blocks.size() && blocks[i].script == script; ++i) ParseInto(file, blocks[i]);
      // Strings read before an error are still kept, and a later file's text replaces an earlier
      // one for the same id.
      for (auto& [id, text] : file.strings) strings[id] = std::move(text);
      if (file.error) Report(*file.error);
    }
  }

  void ParseAll() {
    for (auto& [name, slot] : dialogs) Complete(slot);
    for (auto& [name, slot] : menus) Complete(slot);
    for (auto& [name, slot] : accelerators) Complete(slot);
    ParsePendingStrings();
    for (const auto& [name, slot] : texts) ResolveText(name);
  }
};

Resources::Resources() : state_(std::make_unique<State>()) {}
// Defined here because destroying the unique_ptr needs the complete State type, which the header
// only declares.
Resources::~Resources() = default;

Resources& Resources::Global() {
  static Resources* global = [] {
    auto* r = new Resources;  // lives for the whole program
    r->IndexEmbedded();
    return r;
  }();
  return *global;
}

void Resources::IndexEmbedded() {
  const QString root = QString::fromLatin1(kResourceRoot);
  QStringList scripts = ResourceDir(root).children();
  scripts.sort();  // a fixed order, so a replaced name is replaced the same way every time
  for (const QString& name : scripts) {
    if (!name.endsWith(u".rc", Qt::CaseInsensitive)) continue;
    const ResourceDir file(root + u'/' + name);
    if (file.isValid() && !file.isDir())
      IndexScript(name.toStdString(), file.uncompressedData());  // in place: no copy of the bytes
    else
      state_->Report(file.fileName().toStdString() + ": cannot be read");
  }
  const QString helpDir = QString::fromLatin1(kHelpDir);
  QStringList help = ResourceDir(helpDir).children();
  help.sort();
  for (const QString& name : help) {
    if (!name.endsWith(u".txt", Qt::CaseInsensitive)) continue;
    // The suffix check above guarantees the four characters removed here: "intro.txt" becomes
    // "INTRO".
    TextSlot& slot = state_->texts[NormalizeResourceName(name.chopped(4).toStdString())];
    slot = TextSlot{};
    slot.resourcePath = helpDir + u'/' + name;
  }
}

void Resources::IndexScript(const std::string& fileName, QByteArray utf8) {
  State& s = *state_;
  // Blocks hold offsets and their own names, not pointers into the bytes, so moving the array
  // afterwards leaves them valid.
  const std::vector<ScriptBlock> blocks = IndexResourceScript(utf8);
  const std::size_t script = s.scripts.size();
  s.scripts.push_back({fileName, std::move(utf8)});
  for (const ScriptBlock& b : blocks) {
    const PendingBlock where{script, b.begin, b.end, b.line};
    switch (b.kind) {
      case ScriptBlock::Kind::Strings: s.pendingStrings.push_back(where); break;
      case ScriptBlock::Kind::Dialog: State::Define(s.dialogs, b.name, where); break;
      case ScriptBlock::Kind::Menu: State::Define(s.menus, b.name, where); break;
      case ScriptBlock::Kind::Accelerators: State::Define(s.accelerators, b.name, where); break;
      case ScriptBlock::Kind::Unreadable: {
        // Nothing can look it up: report it now.
        ParsedScript parsed;
        s.ParseInto(parsed, where);
        s.Report(parsed.error.value_or(fileName + ":" + std::to_string(b.line) + ": not a resource"));
        break;
      }
    }
  }
}

std::vector<std::string> Resources::AddScript(const std::string& fileName, const QString& text) {
  State& s = *state_;
  ParsedScript parsed = ParseResourceScript(fileName, text);
  for (DialogTemplate& d : parsed.dialogs) State::Define(s.dialogs, std::move(d));
  for (MenuResource& m : parsed.menus) State::Define(s.menus, std::move(m));
  for (AcceleratorTable& a : parsed.accelerators) State::Define(s.accelerators, std::move(a));
  // Parsing pending tables later would overwrite these strings: if an indexed script gives id 5 as
  // "a" and this one gives "b", the next lookup would put "a" back.
  if (!parsed.strings.empty()) {
    s.ParsePendingStrings();  // they were defined first
    for (auto& [id, str] : parsed.strings) s.strings[id] = std::move(str);
  }
  // Holds at most one error, since parsing stops at the first. It goes to the caller only, not
  // into the list LoadErrors returns.
  std::vector<std::string> errors;
  if (parsed.error) errors.push_back(*parsed.error);
  return errors;
}

void Resources::AddText(const std::string& name, const QString& text) {
  TextSlot& slot = state_->texts[NormalizeResourceName(name)];
  // Clearing the slot also drops an unread file path, which would otherwise replace this text at
  // the first lookup.
  slot = TextSlot{};
  slot.value = text;
}

const std::vector<std::string>& Resources::LoadErrors() const {
  state_->ParseAll();
  return state_->errors;
}

const DialogTemplate& Resources::Template(const std::string& name) const {
  // The name is passed on as the caller wrote it, so an error message shows that spelling rather
  // than the capitals.
  return OrThrow(state_->Resolve(state_->dialogs, name), KindOf<DialogTemplate>::kName, name);
}
const MenuResource& Resources::Menu(const std::string& name) const {
  return OrThrow(state_->Resolve(state_->menus, name), KindOf<MenuResource>::kName, name);
}
const AcceleratorTable& Resources::Accelerators(const std::string& name) const {
  return OrThrow(state_->Resolve(state_->accelerators, name), KindOf<AcceleratorTable>::kName, name);
}
const QString& Resources::Text(const std::string& name) const {
  return OrThrow(state_->ResolveText(name), "text", name);
}
std::string Resources::TextBytes(const std::string& name) const { return ToCp1252(Text(name)); }

const DialogTemplate* Resources::FindTemplate(const std::string& name) const {
  return Found(state_->Resolve(state_->dialogs, name));
}
const MenuResource* Resources::FindMenu(const std::string& name) const {
  return Found(state_->Resolve(state_->menus, name));
}
const AcceleratorTable* Resources::FindAccelerators(const std::string& name) const {
  return Found(state_->Resolve(state_->accelerators, name));
}
const QString* Resources::FindText(const std::string& name) const { return Found(state_->ResolveText(name)); }

bool Resources::HasString(int id) const { return FindString(id).has_value(); }

std::optional<QString> Resources::FindString(int id) const {
  // The first string lookup parses every pending table, whichever id is asked for. The result is a
  // copy, unaffected by later definitions.
  state_->ParsePendingStrings();
  const auto it = state_->strings.find(id);
  if (it == state_->strings.end()) return std::nullopt;
  return it->second;
}

QString Resources::String(int id) const { return FindString(id).value_or(QString()); }
std::string Resources::StringBytes(int id) const { return ToCp1252(String(id)); }

std::vector<std::string> Resources::TemplateNames() const { return KeysOf(state_->dialogs); }
std::vector<std::string> Resources::MenuNames() const { return KeysOf(state_->menus); }

std::string LoadString(int id) { return Resources::Global().StringBytes(id); }
QString LoadStringQ(int id) { return Resources::Global().String(id); }

}  // namespace platform
