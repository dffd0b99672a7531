#pragma once
// TDbfTable: a dBase III/IV table held in memory. Reads a file (or an image
// of one, with the image of its memo file) and writes new files. Field types
// C N F D L M are read; C N F D L are written (no memo on writing). Values
// come and go as QVariant: C text (decoded by the table's code page, trimmed
// on the right), N/F numbers (blank is Null), D QDate (blank is Null),
// L bool (blank or "?" is Null), M text. A C value given as QByteArray is
// stored as raw bytes, without code-page conversion.
// The code page follows the language-driver byte at header offset 29.
#include "Exceptions.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

// A file that is no DBF table, or a value the table refuses.
class EDbfError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EDbfError"); }
};

// Language-driver byte <-> code page: 38 and 0x65 are 866, 0xC9 is 1251;
// 0 (and any other byte) means unmarked.
constexpr unsigned char DbfLdidCp866 = 38;
int DbfLdidToCodePage(unsigned char ldid);
unsigned char DbfCodePageToLdid(int codePage);
// The language-driver byte of a file, and setting it (nothing else of the
// file changes; the file is written whole again). Both raise when the file
// cannot be used.
unsigned char DbfReadLdid(const QString& fileName);
void DbfWriteLdid(const QString& fileName, unsigned char ldid);

struct TDbfFieldDef {
  QString Name;
  char Type = 'C';
  int Length = 0;
  int Decimals = 0;
};

class TWholeFile;

// "знак «%1» не записывается в кодовой странице %2": the reason a text
// with characters the code page lacks is refused (each character named).
QString DbfNoCodePageForm(const QString& missing, int codePage);
// "%1 «%2» записано как «%3»": a text written in the stated CP866 forms
// (field, the text, the text as written), one line of a run's message log.
QString DbfMappedNote(const QString& field, const QString& text, const QString& written);

class TDbfTable {
public:
  // Reads the whole file, and its memo file (same name, extension .DBT)
  // when the table has M fields. Raises EDbfError naming the file.
  void Open(const QString& fileName);
  // The same over images; name is used in messages.
  void OpenImage(const QByteArray& image, const QByteArray& memo, const QString& name);
  // An empty table of these fields, written by Save to fileName.
  void Create(const QString& fileName, const std::vector<TDbfFieldDef>& fields, int codePage = 866);
  // Writes the table whole (TWholeFile): on failure no file appears and an
  // older one stays; raises naming the file. Only C N F D L tables.
  void Save();
  void SaveAs(const QString& fileName);
  // The same into out, the entry of a set of files its owner places.
  void SaveTo(TWholeFile& out) const;
  // The file image as Save writes it.
  QByteArray Image() const;

  const QString& FileName() const { return FFileName; }
  unsigned char Version() const { return FVersion; }
  unsigned char Ldid() const { return FLdid; }
  void SetLdid(unsigned char ldid);
  // The code page used for text: the one of the language-driver byte, 866
  // for an unmarked table.
  int CodePage() const { return FCodePage; }
  QDate LastUpdate() const { return FLastUpdate; }
  int HeaderSize() const { return 32 + 32 * FieldCount() + 1; }
  int RecordSize() const { return FRecordSize; }

  int FieldCount() const { return int(FFields.size()); }
  const TDbfFieldDef& Field(int i) const { return FFields.at(size_t(i)); }
  const std::vector<TDbfFieldDef>& Fields() const { return FFields; }
  int FieldIndex(const QString& name) const;  // -1 when absent (case-insensitive)

  // Rows, deleted ones included, numbered from 0.
  int RecordCount() const { return FRecordCount; }
  bool Deleted(int rec) const;
  QVariant Value(int rec, int field) const;
  // The stored bytes of a field, as they are in the record.
  QByteArray RawValue(int rec, int field) const;

  // Appends a blank row; returns its number.
  int Append();
  // Raises EDbfError naming the field and the row when the value does not
  // fit. A text is written in the table's code page, in CP866 with the
  // stated forms of Cp866Mapped; a character without a form there refuses
  // the value, naming it. True when the text was written in such a form.
  bool SetValue(int rec, int field, const QVariant& value);
  void SetRawValue(int rec, int field, const QByteArray& bytes);
  void Delete(int rec);
  // Removes the deleted rows.
  void Pack();
  // Room for this many more records: appending them moves none.
  void Reserve(int records);

private:
  QByteArray Header() const;  // the header of Image(), records not yet appended
  [[noreturn]] void Bad(const QString& reason) const;
  void ParseHeader(const QByteArray& image);
  bool HasMemo() const;
  void CheckMemo(const QByteArray& memo);
  QByteArray MemoText(int block) const;
  void AddField(const TDbfFieldDef& def);
  char* FieldData(int rec, int field);
  const char* FieldData(int rec, int field) const;
  QString Decode(const QByteArray& bytes) const;
  QByteArray FormatNumber(int rec, int field, const QVariant& value) const;
  [[noreturn]] void BadValue(int rec, int field, const QString& value, const QString& reason = QString()) const;
  bool SetText(int rec, int field, const QString& text);

  QString FFileName;
  unsigned char FVersion = 3;
  unsigned char FLdid = DbfLdidCp866;
  int FCodePage = 866;
  QDate FLastUpdate;
  std::vector<TDbfFieldDef> FFields;
  std::vector<int> FOffsets;  // of each field within the record
  int FRecordSize = 1;
  int FRecordCount = 0;
  QByteArray FRecords;        // FRecordCount records of FRecordSize bytes
  QByteArray FMemo;
};
