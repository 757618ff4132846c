/*
 * Installs Qt's catalogue in the application and turns key hints into native key text, which
 * follows the translators installed by then, so loading comes first.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {

constexpr char kQtCatalogue[] = "qtbase_es";

// Key names of the resource scripts that Qt spells differently.
QString PortableKeyName(const QString& hint) {
  QString name = hint;
  // "Ctrl+PgDn" becomes "Ctrl+PgDown", the spelling QKeySequence parses.
  name.replace(QStringLiteral("PgDn"), QStringLiteral("PgDown"));
  return name;
}

}  // namespace

bool LoadQtTranslations() {
  // Set only on success, so a call that failed can be repeated.
  static bool loaded = false;
  if (loaded) return true;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // Installing does not take ownership; the application as parent does.
  auto* translator = new QTranslator(app);
  if (!translator->load(QString::fromLatin1(kQtCatalogue), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  loaded = true;
  return true;
}

QString LocalKeyHint(const QString& hint) {
  const QKeySequence keys = QKeySequence::fromString(PortableKeyName(hint), QKeySequence::PortableText);
  if (keys.isEmpty()) return hint;
  for (int i = 0; i < keys.count(); ++i) {
    // Text that cannot be parsed can yield Key_unknown instead of an empty sequence.
    if (keys[i].key() == Qt::Key_unknown) return hint;
  }
  return keys.toString(QKeySequence::NativeText);
}

}  // namespace platform
