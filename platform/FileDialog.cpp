/*
 * Asks for a path to open or save and returns it, or nothing on cancel. Both public entry points
 * lead to one routine that differs only by a save flag. That routine takes the answer from an
 * active script, reports an error in test mode, or else shows a Qt dialog. A path from the script
 * or from the user passes through the same default-extension step, so both come out alike.
 */
#include "platform/FileDialog.h"

#include "platform/Codepage.h"
#include "platform/DialogScript.h"
#include "platform/MessageBox.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace platform {
namespace {

// "(*.TXT)" at the end of a description: Qt reads patterns from there, so
// the real patterns take its place.
const QRegularExpression kTrailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));

// Turns "*.txt;*.*" into "*.txt *.TXT *.*", the space-separated form Qt expects. A field of blanks
// and semicolons gives an empty string, which makes the caller drop the pair.
QString PatternsOf(const QString& field) {
  QStringList patterns;
  for (const QString& p : field.split(u';', Qt::SkipEmptyParts)) {
    const QString t = p.trimmed();
    if (t.isEmpty()) continue;
    patterns << t;
    // Files on this system may carry the extension in either case.
    if (t != QLatin1String("*.*") && t.toUpper() != t)
      patterns << t.toUpper();
    else if (t.toLower() != t)
      patterns << t.toLower();
  }
  // A field that already names both cases, such as "*.txt;*.TXT", would otherwise list them twice.
  patterns.removeDuplicates();
  return patterns.join(u' ');
}

std::optional<std::string> Run(QWidget* owner, const FileDialogOptions& options, bool save) {
  if (DialogScript* script = DialogScript::Active()) {
    std::optional<std::string> path = script->AnswerFile(save, options);
    if (path) return WithDefaultExtension(*path, options.defaultExtension);
    return std::nullopt;
  }
  // Must come before the dialog is built: exec() would block a test that has nobody to answer it.
  if (IsTestMode()) {
    ReportLayerError(owner,
                     std::string("unexpected file dialog \"") + Cp1252ToUtf8(options.title) + "\" (no dialog script)");
    return std::nullopt;
  }
  QFileDialog dialog(owner, FromCp1252(options.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = ToNameFilters(options.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!options.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(options.defaultExtension));
  if (!options.directory.empty()) dialog.setDirectory(QString::fromStdString(options.directory));
  if (!options.fileName.empty()) dialog.selectFile(FromNative(options.fileName));
  // Qt asks before replacing a file by default, so the option is needed to turn the question off.
  if (save && !options.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return WithDefaultExtension(dialog.selectedFiles().front().toStdString(), options.defaultExtension);
}

}  // namespace

QStringList ToNameFilters(const std::string& classicFilter) {
  const QStringList fields = FromCp1252(classicFilter).split(u'|');
  QStringList out;
  // Stepping by pairs needs a field at i + 1, so "A|*.a|B" gives one filter and an empty string
  // gives none.
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    const QString patterns = PatternsOf(fields[i + 1]);
    if (patterns.isEmpty()) continue;
    QString description = fields[i];
    description.remove(kTrailingPatterns);
    description = description.trimmed();
    out << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + u')');
  }
  return out;
}

// With "txt", "/a.b/name" becomes "/a.b/name.txt", while "name.dat" and ".name" stay as they are
// because a dot anywhere in the name counts.
std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty() || path.empty() || path.back() == '/') return path;
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

std::optional<std::string> GetOpenFileName(QWidget* owner, const FileDialogOptions& options) {
  return Run(owner, options, false);
}
std::optional<std::string> GetSaveFileName(QWidget* owner, const FileDialogOptions& options) {
  return Run(owner, options, true);
}

}  // namespace platform
