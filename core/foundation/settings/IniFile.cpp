/*
 * Holds an INI file as a SimpleIni image in memory and gives typed access to it. The constructor
 * resolves the name without regard to case and loads the text; the typed readers end in ReadString
 * and the typed writers in WriteString. Changes set Dirty, UpdateFile writes the image and clears
 * the flag, and the destructor saves if it is still set.
 */
#include "IniFile.h"

#include "CodePage.h"
#include "ConvText.h"
#include "Exceptions.h"
#include "OutFileSet.h"
#include "VarUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Narrow UTF-8 text only: no wide-character conversion is needed; the
// template is instantiated here for our own comparison of names.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>

namespace {
// Section and key names compare without regard to case, Cyrillic included,
// as the Windows profile functions do.
struct TNoCaseLess {
  // Names that differ in case alone are neither less nor greater than each other, so SimpleIni
  // treats them as one entry.
  bool operator()(const char* a, const char* b) const {
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) < 0;
  }
};
using TSimpleIni = CSimpleIniTempl<char, TNoCaseLess, SI_ConvertA<char>>;
}  // namespace

struct TIniFile::TImpl {
  QString FileName;
  // The flags mean UTF-8 storage, no repeated keys (the last of several equal keys in a file wins)
  // and no multi-line values.
  TSimpleIni Ini{true, false, false};
  bool Dirty = false;
};

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// The image of a file as UTF-8 bytes: older files in Windows-1251 are converted.
std::string LoadImage(const QString& fileName) {
  // A file that cannot be opened gives an empty image, so the object starts empty and reads return
  // their defaults.
  QFile f(fileName);
  if (!OpenToRead(f)) return {};
  const QByteArray bytes = f.readAll();
  if (IsValidUtf8(bytes)) return bytes.toStdString();
  return DecodeUtf8Or1251(bytes).toStdString();
}

// An empty dir means the current folder; the first entry in listing order that matches is taken.
QString MatchEntry(const QString& dir, const QString& name) {
  const QStringList entries =
      QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

QString JoinPath(const QString& dir, const QString& name) {
  if (dir.isEmpty()) return name;
  return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

}  // namespace

QString FindFileNoCase(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  // An exact match wins, so folders are listed just when the path as given does not exist.
  if (clean.isEmpty() || QFileInfo::exists(clean)) return clean;
  const QStringList parts = clean.split(QLatin1Char('/'));
  // "/Hlp/a.ini" splits into "", "Hlp" and "a.ini"; the empty first part marks an absolute path,
  // and the walk starts at index 1 from "/".
  const bool absolute = parts.first().isEmpty();
  QString cur = absolute ? QStringLiteral("/") : QString();
  for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
    QString next = JoinPath(cur, parts[i]);
    if (!QFileInfo::exists(next)) {
      const QString found = MatchEntry(cur, parts[i]);
      // With a folder /opt/Hlp, "/opt/HLP/new.ini" becomes "/opt/Hlp/new.ini": a new file lands in
      // the existing folder.
      if (found.isEmpty()) return JoinPath(cur, parts.mid(i).join(QLatin1Char('/')));
      next = JoinPath(cur, found);
    }
    cur = next;
  }
  return cur;
}

TIniFile::TIniFile(const QString& fileName) : F(std::make_unique<TImpl>()) {
  F->FileName = FindFileNoCase(fileName);
  F->Ini.SetSpaces(false);
  const std::string image = LoadImage(F->FileName);
  if (!image.empty()) F->Ini.LoadData(image);
}

TIniFile::~TIniFile() {
  if (!F->Dirty) return;
  try {
    UpdateFile();
  } catch (...) {
    // A destructor must not throw; callers that care call UpdateFile.
  }
}

const QString& TIniFile::FileName() const { return F->FileName; }

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  // Null means a missing key; an entry "Key=" exists and returns empty text, not the default.
  const char* v = F->Ini.GetValue(Utf8(section).c_str(), Utf8(ident).c_str(), nullptr);
  return v ? QString::fromUtf8(v) : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  const auto v = StrToInt(ReadString(section, ident, QString()).trimmed());
  return v ? *v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  // A nonzero number reads as true, so 2 does as well; text such as "yes" is no integer and gives
  // the default.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

QDate TIniFile::ReadDate(const QString& section, const QString& ident, const QDate& def) const {
  const QString text = ReadString(section, ident, QString()).trimmed();
  if (text.isEmpty()) return def;
  const auto d = StrToDate(text);
  if (!d) throw EConvertError(NotDateMsg(text));
  return *d;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  // One line per value: line breaks would split the entry.
  QString v = value;
  // Each character is replaced by itself, so "\r\n" leaves two spaces.
  v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  F->Ini.SetValue(Utf8(section).c_str(), Utf8(ident).c_str(), Utf8(v).c_str());
  F->Dirty = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteDate(const QString& section, const QString& ident, const QDate& value) {
  WriteString(section, ident, DateToStr(value));
}

bool TIniFile::SectionExists(const QString& section) const {
  return F->Ini.SectionExists(Utf8(section).c_str());
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  return F->Ini.KeyExists(Utf8(section).c_str(), Utf8(ident).c_str());
}

QStringList TIniFile::ReadSections() const {
  TSimpleIni::TNamesDepend names;
  F->Ini.GetAllSections(names);
  // GetAllSections does not return the order of the file; the sort by load order restores it.
  names.sort(TSimpleIni::Entry::LoadOrder());
  QStringList result;
  for (const auto& n : names) result << QString::fromUtf8(n.pItem);
  return result;
}

int TIniFile::KeyCount(const QString& section) const {
  // SimpleIni reports a missing section as -1, which becomes 0 here.
  return std::max(0, F->Ini.GetSectionSize(Utf8(section).c_str()));
}

void TIniFile::EraseSection(const QString& section) {
  // A null key deletes the whole section. Delete returns false when nothing was there, so erasing
  // a missing section causes no write.
  if (F->Ini.Delete(Utf8(section).c_str(), nullptr)) F->Dirty = true;
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
  if (F->Ini.Delete(Utf8(section).c_str(), Utf8(ident).c_str())) F->Dirty = true;
}

void TIniFile::UpdateFile() {
  std::string image;
  // The false leaves out the UTF-8 byte order mark.
  if (F->Ini.Save(image, false) < 0)
    throw Exception(QStringLiteral("Не удалось записать файл %1").arg(F->FileName));
  // Settings in a folder that takes no new file are rewritten in place.
  WriteFileWholeOrInPlace(F->FileName, QByteArray(image.data(), qsizetype(image.size())));
  // Reached after a successful write; an exception above keeps Dirty set, and the destructor tries
  // once more.
  F->Dirty = false;
}
