#include "platform/Resources.h"

#include "platform/Codepage.h"
#include "platform/ResourceScript.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QResource>
#include <QtGlobal>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr const char* kResourceRoot = ":/kvres";
constexpr const char* kHelpDir = ":/kvres/help";

template <typename Map>
const typename Map::mapped_type* FindIn(const Map& map, const std::string& name) {
  const auto it = map.find(NormalizeResourceName(name));
  return it == map.end() ? nullptr : &it->second;
}

template <typename T>
const T& OrThrow(const T* found, const char* kind, const std::string& name) {
  if (found == nullptr) throw ResourceError(kind, name, "resource missing");
  return *found;
}

template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : map) keys.push_back(k);
  return keys;
}

// The embedded files are read in place: no device and no copy of the bytes.
QString ReadUtf8(const QString& path, bool& ok) {
  const QResource resource(path);
  ok = resource.isValid();
  return ok ? QString::fromUtf8(resource.uncompressedData()) : QString();
}

}  // namespace

ResourceError::ResourceError(const std::string& kind, const std::string& name, const std::string& what)
    : std::runtime_error(kind + " \"" + name + "\": " + what), kind_(kind), name_(name) {}

std::string NormalizeResourceName(const std::string& name) {
  std::string out = name;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// ------------------------------------------------------------------ model

QString MenuItem::Label() const {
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
  Qt::KeyboardModifiers relevant = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if (anyShift) relevant &= ~Qt::KeyboardModifiers(Qt::ShiftModifier);
  return qtKey == key && (mods & relevant) == (modifiers & relevant);
}

std::optional<int> AcceleratorTable::CommandFor(int qtKey, Qt::KeyboardModifiers mods) const {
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

Resources& Resources::Global() {
  static Resources* global = [] {
    auto* r = new Resources;  // lives for the whole program
    r->LoadEmbedded();
    return r;
  }();
  return *global;
}

void Resources::LoadEmbedded() {
  QDirIterator scripts(kResourceRoot, {"*.rc"}, QDir::Files);
  QStringList scriptPaths;
  while (scripts.hasNext()) scriptPaths << scripts.next();
  scriptPaths.sort();  // a fixed order, so a replaced name is replaced the same way every time
  for (const QString& path : scriptPaths) {
    bool ok = false;
    const QString text = ReadUtf8(path, ok);
    if (!ok) {
      loadErrors_.push_back(path.toStdString() + ": cannot be read");
      continue;
    }
    for (std::string& e : AddScript(QFileInfo(path).fileName().toStdString(), text))
      loadErrors_.push_back(std::move(e));
  }
  QDirIterator help(kHelpDir, {"*.txt"}, QDir::Files);
  while (help.hasNext()) {
    const QString path = help.next();
    bool ok = false;
    const QString text = ReadUtf8(path, ok);
    if (ok)
      AddText(QFileInfo(path).completeBaseName().toStdString(), text);
    else
      loadErrors_.push_back(path.toStdString() + ": cannot be read");
  }
  for (const std::string& e : loadErrors_) qWarning("resources: %s", e.c_str());
}

std::vector<std::string> Resources::AddScript(const std::string& fileName, const QString& text) {
  ParsedScript parsed = ParseResourceScript(fileName, text);
  for (DialogTemplate& d : parsed.dialogs) dialogs_[d.name] = std::move(d);
  for (MenuResource& m : parsed.menus) menus_[m.name] = std::move(m);
  for (AcceleratorTable& a : parsed.accelerators) accelerators_[a.name] = std::move(a);
  for (auto& [id, s] : parsed.strings) strings_[id] = std::move(s);
  std::vector<std::string> errors;
  if (parsed.error) errors.push_back(*parsed.error);
  return errors;
}

void Resources::AddText(const std::string& name, const QString& text) { texts_[NormalizeResourceName(name)] = text; }

const DialogTemplate& Resources::Template(const std::string& name) const {
  return OrThrow(FindTemplate(name), "dialog", name);
}
const MenuResource& Resources::Menu(const std::string& name) const { return OrThrow(FindMenu(name), "menu", name); }
const AcceleratorTable& Resources::Accelerators(const std::string& name) const {
  return OrThrow(FindAccelerators(name), "accelerator table", name);
}
const QString& Resources::Text(const std::string& name) const { return OrThrow(FindText(name), "text", name); }
std::string Resources::TextBytes(const std::string& name) const { return ToCp1252(Text(name)); }

const DialogTemplate* Resources::FindTemplate(const std::string& name) const { return FindIn(dialogs_, name); }
const MenuResource* Resources::FindMenu(const std::string& name) const { return FindIn(menus_, name); }
const AcceleratorTable* Resources::FindAccelerators(const std::string& name) const {
  return FindIn(accelerators_, name);
}
const QString* Resources::FindText(const std::string& name) const { return FindIn(texts_, name); }

bool Resources::HasString(int id) const { return strings_.count(id) != 0; }

std::optional<QString> Resources::FindString(int id) const {
  const auto it = strings_.find(id);
  if (it == strings_.end()) return std::nullopt;
  return it->second;
}

QString Resources::String(int id) const { return FindString(id).value_or(QString()); }
std::string Resources::StringBytes(int id) const { return ToCp1252(String(id)); }

std::vector<std::string> Resources::TemplateNames() const { return KeysOf(dialogs_); }
std::vector<std::string> Resources::MenuNames() const { return KeysOf(menus_); }

std::string LoadString(int id) { return Resources::Global().StringBytes(id); }
QString LoadStringQ(int id) { return Resources::Global().String(id); }

}  // namespace platform
