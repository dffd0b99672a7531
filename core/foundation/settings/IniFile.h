#pragma once
// INI files with the semantics of the Windows profile functions: sections and
// keys without regard to case, a missing file or key gives the default,
// Booleans as 1/0, integers in decimal, dates in the short date format.
// Files are written in UTF-8 and read in UTF-8 or, when a file is not valid
// UTF-8 (older installs), in Windows-1251.
//
// Writes change the file's image in memory; UpdateFile writes it to disk
// (and raises when it cannot). A changed image not yet written is written
// when the object goes, ignoring errors there.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TIniFile {
public:
  // The file is found without regard to case; a new file gets the name as given.
  explicit TIniFile(const QString& fileName);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const;

  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  // Text that is no integer gives the default.
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  // An empty or missing value gives the default; text that is no date
  // raises EConvertError ("'%s' не является датой").
  QDate ReadDate(const QString& section, const QString& ident, const QDate& def) const;

  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);
  void WriteDate(const QString& section, const QString& ident, const QDate& value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QStringList ReadSections() const;
  int KeyCount(const QString& section) const;  // 0 for a missing section
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& ident);

  // Writes the file; raises Exception when it cannot be written.
  void UpdateFile();

private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};

// The existing file or folder whose path equals the given one without regard
// to case, component by component; where nothing matches, the rest of the
// path as given.
QString FindFileNoCase(const QString& path);
