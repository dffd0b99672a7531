/*
 * Reads, changes and writes DBF tables held whole in memory. Open() and OpenImage() check the
 * header and copy the records into one byte array, and Create() starts an empty one. Value()
 * decodes a field from those bytes when asked, and SetValue() encodes into them in place, so there
 * is no second copy of the data to keep in step. FFields, FOffsets and FRecordSize must agree,
 * which is why columns are added through AddField() alone. Save() and SaveTo() build a fresh
 * header and write it, the records and an end mark.
 */
#include "DbfTable.h"

#include "CodePage.h"
#include "OutFileSet.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int HeaderLen = 32;
constexpr int DescLen = 32;
constexpr char HeaderEnd = 0x0D;
constexpr char FileEnd = 0x1A;
constexpr char DeletedMark = '*';
// Serves as the default block size of a memo file and as the smallest memo file accepted.
constexpr int MemoBlock = 512;

// The cast matters where char is signed: byte 0xC9 would otherwise turn negative and spoil the
// sums built on it.
unsigned U8(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b[i]); }
// Numbers are stored low byte first: the bytes 01 02 give 0x0201, that is 513.
unsigned U16(const QByteArray& b, qsizetype i) { return U8(b, i) | (U8(b, i + 1) << 8); }
quint32 U32(const QByteArray& b, qsizetype i) { return U16(b, i) | (quint32(U16(b, i + 2)) << 16); }

void Put16(char* p, unsigned v) {
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
}
void Put32(char* p, quint32 v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// strchr also finds the closing zero of its string, so a zero type byte needs its own test.
bool KnownType(char t) { return std::strchr("CNFDLM", t) != nullptr && t != 0; }

QString Ds(const char* text) { return QString::fromUtf8(text); }

QByteArray ReadWhole(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f))
    throw EDbfError(Ds("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()));
  return f.readAll();
}

// The memo file beside a table: same name, extension .DBT in either case.
QString MemoFileName(const QString& fileName) {
  // Only the last extension is replaced, so "a.b.dbf" looks for "a.b.DBT". An empty result tells
  // Open() that there is no memo file.
  const QFileInfo fi(fileName);
  for (const char* ext : {".DBT", ".dbt"}) {
    const QString name = fi.path() + '/' + fi.completeBaseName() + QLatin1String(ext);
    if (QFileInfo::exists(name)) return name;
  }
  return QString();
}

// A date as the field holds it, "yyyyMMdd" (digits written directly for the
// years of four digits).
QByteArray DateDigits(const QDate& d) {
  // Expects a valid date; SetValue() checks that first. 5 March 2024 becomes 20240305.
  const int y = d.year();
  if (y < 0 || y > 9999) return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
  char text[8];
  const int parts[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, d.month() / 10, d.month() % 10, d.day() / 10,
                       d.day() % 10};
  for (int i = 0; i < 8; ++i) text[i] = char('0' + parts[i]);
  return QByteArray(text, 8);
}
}  // namespace

int DbfLdidToCodePage(unsigned char ldid) {
  // 0 stands for an unknown mark and leaves the decision to the caller: SetLdid() then takes 866.
  if (ldid == DbfLdidCp866 || ldid == 0x65) return 866;
  if (ldid == 0xC9) return 1251;
  return 0;
}

unsigned char DbfCodePageToLdid(int codePage) {
  if (codePage == 866) return DbfLdidCp866;
  if (codePage == 1251) return 0xC9;
  return 0;
}

unsigned char DbfReadLdid(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f))
    throw EDbfError(Ds("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()));
  char b = 0;
  // Reads the code page mark, byte 29 of the header, without loading the table. A file too short
  // to have that byte fails here.
  if (!f.seek(29) || !f.getChar(&b))
    throw EDbfError(Ds("Файл %1 не является таблицей DBF: %2").arg(fileName, Ds("заголовок обрезан")));
  return static_cast<unsigned char>(b);
}

void DbfWriteLdid(const QString& fileName, unsigned char ldid) {
  QFile f(fileName);
  if (!OpenToRead(f))
    throw EDbfError(Ds("Не удалось открыть файл %1: %2").arg(fileName, f.errorString()));
  QByteArray image = f.readAll();
  f.close();
  if (image.size() < HeaderLen)
    throw EDbfError(Ds("Файл %1 не является таблицей DBF: %2").arg(fileName, Ds("заголовок обрезан")));
  // The file written whole again with the one byte changed.
  image[29] = char(ldid);
  WriteFileWhole(fileName, image);
}

// ---------------------------------------------------------------- reading

void TDbfTable::Bad(const QString& reason) const {
  throw EDbfError(Ds("Файл %1 не является таблицей DBF: %2").arg(FFileName, reason));
}

// FFileName is set first because the error messages name it. ParseHeader() drops the former table
// before checking the new one, so after an exception the old content is gone.
void TDbfTable::Open(const QString& fileName) {
  FFileName = fileName;
  const QByteArray image = ReadWhole(fileName);
  ParseHeader(image);
  QByteArray memo;
  // The memo file is sought only when the header declares an M field, so this must wait until
  // ParseHeader() has run.
  if (HasMemo()) {
    const QString memoName = MemoFileName(fileName);
    if (memoName.isEmpty())
      Bad(Ds("нет файла мемо-полей %1").arg(QFileInfo(fileName).completeBaseName() + ".DBT"));
    memo = ReadWhole(memoName);
  }
  CheckMemo(memo);
}

void TDbfTable::OpenImage(const QByteArray& image, const QByteArray& memo, const QString& name) {
  FFileName = name;
  ParseHeader(image);
  CheckMemo(memo);
}

bool TDbfTable::HasMemo() const {
  return std::any_of(FFields.begin(), FFields.end(), [](const TDbfFieldDef& d) { return d.Type == 'M'; });
}

void TDbfTable::CheckMemo(const QByteArray& memo) {
  FMemo = memo;
  if (HasMemo() && memo.size() < MemoBlock) Bad(Ds("нет файла мемо-полей или он обрезан"));
}

void TDbfTable::ParseHeader(const QByteArray& image) {
  FFields.clear();
  FOffsets.clear();
  // Starts at 1 for the deletion mark that precedes the fields. Fields of 1 and 40 bytes then get
  // offsets 1 and 2 and a record of 42.
  FRecordSize = 1;
  FRecordCount = 0;
  FRecords.clear();
  if (image.isEmpty()) Bad(Ds("файл пуст"));
  if (image.size() < HeaderLen) Bad(Ds("заголовок обрезан"));
  FVersion = static_cast<unsigned char>(image[0]);
  // The year is stored as a distance from 1900, so 124 means 2024. Bytes that form no date leave
  // an invalid QDate and do not stop the reading.
  FLastUpdate = QDate(1900 + int(U8(image, 1)), int(U8(image, 2)), int(U8(image, 3)));
  const quint32 count = U32(image, 4);
  const qsizetype headerSize = U16(image, 8);
  const int recordSize = int(U16(image, 10));
  SetLdid(static_cast<unsigned char>(image[29]));
  // From here on headerSize lies within the image, which the loop relies on when it reads
  // image[pos].
  if (image.size() < headerSize) Bad(Ds("заголовок обрезан"));
  qsizetype pos = HeaderLen;
  // The strict comparison keeps one byte for the end mark. With two fields the header has 97
  // bytes: descriptors are read at 32 and 64, and pos stops at 96, where the mark must be.
  while (pos + DescLen < headerSize && image[pos] != HeaderEnd) {
    const QByteArray desc = image.mid(pos, DescLen);
    TDbfFieldDef def;
    // The name has 11 bytes and may end earlier with a zero; qstrnlen stops at whichever comes
    // first.
    def.Name = QString::fromLatin1(desc.left(11).constData(), qstrnlen(desc.constData(), 11)).trimmed();
    def.Type = desc[11];
    def.Length = int(U8(desc, 16));
    def.Decimals = int(U8(desc, 17));
    if (!KnownType(def.Type))
      Bad(Ds("неизвестный тип поля %1: %2").arg(def.Name, QString::fromLatin1(&def.Type, 1)));
    if (def.Length == 0) Bad(Ds("поле %1 нулевой длины").arg(def.Name));
    AddField(def);
    pos += DescLen;
  }
  if (pos >= headerSize || image[pos] != HeaderEnd)
    Bad(Ds("размер заголовка %1 не соответствует числу полей").arg(headerSize));
  if (FFields.empty()) Bad(Ds("в таблице нет полей"));
  // The offsets come from the field lengths, so a different record size would shift each following
  // record. Equality also proves recordSize is not zero before the division below.
  if (recordSize != FRecordSize)
    Bad(Ds("длина записи %1 не равна сумме длин полей %2").arg(recordSize).arg(FRecordSize));
  // Rounding down lets extra bytes follow the records. A 97-byte header, ten records of 42 and an
  // end mark make 518 bytes: 421 / 42 gives 10.
  const qint64 room = (image.size() - headerSize) / recordSize;
  if (qint64(count) > room)
    Bad(Ds("в заголовке %1 записей, а в файле помещается %2").arg(count).arg(room));
  FRecordCount = int(count);
  FRecords = image.mid(headerSize, qsizetype(count) * recordSize);
}

// Field 0 starts at offset 1, so the byte before it is the record's deletion mark.
bool TDbfTable::Deleted(int rec) const { return FieldData(rec, 0)[-1] == DeletedMark; }

const char* TDbfTable::FieldData(int rec, int field) const {
  // rec counts from 0, while the message shows it from 1.
  if (rec < 0 || rec >= FRecordCount) throw EDbfError(Ds("Нет записи %1 в таблице %2").arg(rec + 1).arg(FFileName));
  return FRecords.constData() + qsizetype(rec) * FRecordSize + FOffsets.at(size_t(field));
}

char* TDbfTable::FieldData(int rec, int field) {
  if (rec < 0 || rec >= FRecordCount) throw EDbfError(Ds("Нет записи %1 в таблице %2").arg(rec + 1).arg(FFileName));
  // data() copies the array first if it is shared. Threads filling different records at once
  // therefore need FRecords unshared and its size fixed beforehand.
  return FRecords.data() + qsizetype(rec) * FRecordSize + FOffsets.at(size_t(field));
}

// A copy of the bytes with their padding, so it stays valid when the record is changed later.
QByteArray TDbfTable::RawValue(int rec, int field) const {
  return QByteArray(FieldData(rec, field), Field(field).Length);
}

QString TDbfTable::Decode(const QByteArray& bytes) const {
  return FCodePage == 1251 ? FromCp1251(bytes) : FromCp866(bytes);
}

void TDbfTable::BadValue(int rec, int field, const QString& value, const QString& reason) const {
  // The reason brings its own colon, so that an empty one leaves no trace in the message.
  const QString why = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
  throw EDbfError(Ds("Значение \"%1\" не подходит для поля %2%5 (запись %3, таблица %4)")
                      .arg(value, Field(field).Name).arg(rec + 1).arg(FFileName, why));
}

// Returns true when the text was written in a substituted form, which happens only outside code
// page 1251. A character with no form at all raises before the record is touched.
bool TDbfTable::SetText(int rec, int field, const QString& text) {
  QString missing;
  const QString formed = FCodePage == 1251 ? text : Cp866Mapped(text);
  const QByteArray bytes = FCodePage == 1251 ? ToCp1251Checked(formed, &missing) : ToCp866Mapped(formed, &missing);
  if (!missing.isEmpty())
    BadValue(rec, field, text, DbfNoCodePageForm(missing, FCodePage));
  SetRawValue(rec, field, bytes);
  return formed != text;
}

QString DbfMappedNote(const QString& field, const QString& text, const QString& written) {
  return QStringLiteral("%1 «%2» записано как «%3»").arg(field, text, written);
}

QString DbfNoCodePageForm(const QString& missing, int codePage) {
  QStringList chars;
  for (qsizetype i = 0; i < missing.size(); ++i) {
    // A character outside the basic plane takes two QChars; they are quoted together, as half a
    // pair is not a character.
    const bool pair = missing[i].isHighSurrogate() && i + 1 < missing.size();
    chars << QStringLiteral("«%1»").arg(missing.mid(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return QStringLiteral("знак %1 не записывается в кодовой странице %2").arg(chars.join(QStringLiteral(", "))).arg(codePage);
}

QVariant TDbfTable::Value(int rec, int field) const {
  const TDbfFieldDef& def = Field(field);
  const QByteArray raw = RawValue(rec, field);
  switch (def.Type) {
    case 'C': {
      // Trailing blanks and zero bytes are padding; leading blanks belong to the text and stay.
      qsizetype n = raw.size();
      while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0')) --n;
      return Decode(raw.left(n));
    }
    case 'N': case 'F': {
      const QByteArray t = raw.trimmed();
      if (t.isEmpty()) return QVariant();
      bool ok = false;
      // A whole number stays an integer, so long ones lose no digits in a double. Text that
      // toLongLong() refuses, for instance one too large for 64 bits, is tried as a double below.
      if (def.Type == 'N' && def.Decimals == 0 && !t.contains('.')) {
        const qlonglong v = t.toLongLong(&ok);
        if (ok) return v;
      }
      const double d = t.toDouble(&ok);
      if (!ok) BadValue(rec, field, QString::fromLatin1(t));
      return d;
    }
    case 'D': {
      const QByteArray t = raw.trimmed();
      // Both blanks and eight zeros stand for no date; anything else must be a real one.
      if (t.isEmpty() || t == "00000000") return QVariant();
      const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
      if (!d.isValid()) BadValue(rec, field, QString::fromLatin1(t));
      return d;
    }
    case 'L': {
      const char c = raw.isEmpty() ? ' ' : raw[0];
      // The extra test of c keeps a zero byte from matching the end of the string. Other
      // characters, such as a blank or "?", give null.
      if (std::strchr("TtYy", c) && c) return true;
      if (std::strchr("FfNn", c) && c) return false;
      return QVariant();
    }
    default: {  // 'M'
      const QByteArray t = raw.trimmed();
      if (t.isEmpty()) return QVariant();
      bool ok = false;
      // The field holds the number of a block in the memo file; blank or 0 means there is no text.
      const int block = t.toInt(&ok);
      if (!ok || block < 0) BadValue(rec, field, QString::fromLatin1(t));
      if (block == 0) return QVariant();
      return Decode(MemoText(block));
    }
  }
}

// dBase IV blocks start with FF FF 08 00 and the length (header included);
// dBase III text runs to the first end byte 0x1A.
QByteArray TDbfTable::MemoText(int block) const {
  // The length is given because the signature ends in a zero byte, which would otherwise cut it
  // short.
  const QByteArray sig("\xFF\xFF\x08\x00", 4);
  unsigned blockSize = MemoBlock;
  // Only version 0x8B takes its block size from the memo header, and a size below 16 is ignored.
  // With 512, block 3 starts at byte 1536.
  if (FVersion == 0x8B && U16(FMemo, 20) >= 16) blockSize = U16(FMemo, 20);
  const qint64 start = qint64(block) * blockSize;
  if (start >= FMemo.size()) Bad(Ds("мемо-блок %1 вне файла мемо-полей").arg(block));
  if (FMemo.mid(start, 4) == sig && start + 8 <= FMemo.size()) {
    const quint32 len = U32(FMemo, start + 4);
    // A length below 8 would make len - 8 wrap around, as it is unsigned. A length of 20 gives 12
    // bytes of text.
    if (len < 8 || start + qint64(len) > FMemo.size()) Bad(Ds("мемо-блок %1 обрезан").arg(block));
    return FMemo.mid(start + 8, len - 8);
  }
  const qsizetype end = FMemo.indexOf(FileEnd, start);
  // Without an end mark the text runs to the end of the memo file, which is what -1 asks of mid().
  return FMemo.mid(start, end < 0 ? -1 : end - start);
}

// ---------------------------------------------------------------- writing

void TDbfTable::SetLdid(unsigned char ldid) {
  FLdid = ldid;
  const int cp = DbfLdidToCodePage(ldid);
  // An unknown mark is read as 866, but FLdid keeps the byte as found and Header() writes it back.
  FCodePage = cp == 0 ? 866 : cp;
}

void TDbfTable::AddField(const TDbfFieldDef& def) {
  // The offset is taken before the size grows, so it is the end of the preceding field.
  FOffsets.push_back(FRecordSize);
  FFields.push_back(def);
  FRecordSize += def.Length;
}

int TDbfTable::FieldIndex(const QString& name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (FFields[size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TDbfTable::Create(const QString& fileName, const std::vector<TDbfFieldDef>& fields, int codePage) {
  FFileName = fileName;
  FFields.clear();
  FOffsets.clear();
  FRecordSize = 1;
  FRecordCount = 0;
  FRecords.clear();
  FMemo.clear();
  FVersion = 3;
  SetLdid(DbfCodePageToLdid(codePage));
  for (const TDbfFieldDef& def : fields) {
    // M is missing from this list because memo text cannot be written.
    if (!std::strchr("CNFDL", def.Type) || def.Type == 0)
      throw EDbfError(Ds("Поле %1: тип %2 не записывается").arg(def.Name, QString::fromLatin1(&def.Type, 1)));
    const QByteArray name = def.Name.toLatin1();
    // The name's place in the header has 11 bytes, and the last must stay zero.
    if (name.isEmpty() || name.size() > 10) throw EDbfError(Ds("Недопустимое имя поля \"%1\"").arg(def.Name));
    TDbfFieldDef d = def;
    // The widths of dates and logical values are fixed, whatever the caller gave.
    if (d.Type == 'D') d.Length = 8;
    if (d.Type == 'L') d.Length = 1;
    if (d.Length < 1 || d.Length > 254 || d.Decimals < 0 || d.Decimals > 15)
      throw EDbfError(Ds("Поле %1: недопустимая длина %2").arg(def.Name).arg(def.Length));
    AddField(d);
  }
  // The header stores both sizes in two bytes, so neither may exceed 65535.
  if (FFields.empty() || HeaderSize() > 0xFFFF || FRecordSize > 0xFFFF)
    throw EDbfError(Ds("Недопустимое число или размер полей таблицы %1").arg(fileName));
}

int TDbfTable::Append() {
  // Blanks make the new record undeleted and all its fields empty in one step.
  FRecords.resize(FRecords.size() + FRecordSize, ' ');
  return FRecordCount++;
}

void TDbfTable::Reserve(int records) { FRecords.reserve(FRecords.size() + qsizetype(records) * FRecordSize); }

void TDbfTable::SetRawValue(int rec, int field, const QByteArray& bytes) {
  // Cut to the field's width, padded with blanks, in place.
  const qsizetype len = Field(field).Length;
  // Longer input is cut without an error, so callers that must not lose digits check the width
  // beforehand, as FormatNumber() does.
  const qsizetype n = std::min(bytes.size(), len);
  char* at = FieldData(rec, field);
  std::memcpy(at, bytes.constData(), size_t(n));
  std::memset(at + n, ' ', size_t(len - n));
}

QByteArray TDbfTable::FormatNumber(int rec, int field, const QVariant& value) const {
  const TDbfFieldDef& def = Field(field);
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok || !std::isfinite(d)) BadValue(rec, field, value.toString());
  QByteArray text = QByteArray::number(d, 'f', def.Decimals);
  // Done before the width is checked, so the needless sign cannot make a value too long. -0.001
  // with two decimals becomes "0.00".
  if (text.startsWith('-') && text.toDouble() == 0) text.remove(0, 1);  // no "-0.00"
  // A number is refused, not cut, as lost digits would change its value: for N(6,2), 12.5 gives "
  // 12.50", but 1000 needs seven places and raises.
  if (text.size() > def.Length) BadValue(rec, field, QString::fromLatin1(text));
  return text.rightJustified(def.Length, ' ');
}

// True only when SetText() had to substitute characters, so that the caller can report it. A null
// blanks the field whatever its type.
bool TDbfTable::SetValue(int rec, int field, const QVariant& value) {
  const TDbfFieldDef& def = Field(field);
  if (!value.isValid() || value.isNull()) {
    SetRawValue(rec, field, QByteArray());
    return false;
  }
  switch (def.Type) {
    case 'C':
      // A byte array counts as already encoded and goes in unconverted; anything else passes
      // through the code page.
      if (value.metaType().id() != QMetaType::QByteArray) return SetText(rec, field, value.toString());
      SetRawValue(rec, field, value.toByteArray());
      return false;
    case 'N': case 'F':
      // An empty or blank string means no number, where FormatNumber() would raise.
      if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
        SetRawValue(rec, field, QByteArray());
      else
        SetRawValue(rec, field, FormatNumber(rec, field, value));
      return false;
    case 'D': {
      const QDate d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
      if (!d.isValid()) BadValue(rec, field, value.toString());
      SetRawValue(rec, field, DateDigits(d));
      return false;
    }
    case 'L':
      SetRawValue(rec, field, value.toBool() ? "T" : "F");
      return false;
    default:
      throw EDbfError(Ds("Поле %1: запись мемо-полей не поддерживается").arg(def.Name));
  }
}

// Sets the mark only; the record keeps its number and is still counted until Pack().
void TDbfTable::Delete(int rec) { FieldData(rec, 0)[-1] = DeletedMark; }

void TDbfTable::Pack() {
  int rec = 0;
  while (rec < FRecordCount && !Deleted(rec)) ++rec;
  if (rec == FRecordCount) return;  // nothing deleted: the records stay where they are
  QByteArray kept;
  kept.reserve(FRecords.size());
  int count = 0;
  for (int rec = 0; rec < FRecordCount; ++rec) {
    if (Deleted(rec)) continue;
    // The kept records retain their order but move up: once record 4 is removed, the former 5 is
    // 4. Record numbers held from before are then wrong.
    kept.append(FRecords.constData() + qsizetype(rec) * FRecordSize, FRecordSize);
    ++count;
  }
  FRecords = kept;
  FRecordCount = count;
}

QByteArray TDbfTable::Image() const {
  QByteArray out = Header();
  out.append(FRecords);
  out.append(FileEnd);
  return out;
}

QByteArray TDbfTable::Header() const {
  // The records would refer to blocks of a memo file that is not written here.
  if (HasMemo()) throw EDbfError(Ds("Таблица %1 с мемо-полями не записывается").arg(FFileName));
  QByteArray out(HeaderSize(), '\0');
  char* h = out.data();
  const QDate today = QDate::currentDate();
  // The version written is 3 even when a table of another version was opened, since the header is
  // built anew.
  h[0] = 3;
  // One byte holds the years since 1900, the reverse of ParseHeader(): 2024 is stored as 124.
  h[1] = char(today.year() - 1900);
  h[2] = char(today.month());
  h[3] = char(today.day());
  Put32(h + 4, quint32(FRecordCount));
  Put16(h + 8, unsigned(HeaderSize()));
  Put16(h + 10, unsigned(FRecordSize));
  h[29] = char(FLdid);
  for (int i = 0; i < FieldCount(); ++i) {
    const TDbfFieldDef& def = Field(i);
    char* d = h + HeaderLen + DescLen * i;
    const QByteArray name = def.Name.toLatin1().left(10);
    std::memcpy(d, name.constData(), size_t(name.size()));
    d[11] = def.Type;
    d[16] = char(def.Length);
    d[17] = char(def.Decimals);
  }
  h[HeaderSize() - 1] = HeaderEnd;
  return out;
}

void TDbfTable::SaveAs(const QString& fileName) {
  // The new name stays, so a later Save() goes there too.
  FFileName = fileName;
  Save();
}

void TDbfTable::Save() {
  TWholeFile f(FFileName);
  SaveTo(f);
  // Reached only when all the parts were written; an exception before it leaves the file
  // uncommitted.
  f.Commit();
}

// Leaves the commit to the caller, so that one table can be part of a set of files placed
// together.
void TDbfTable::SaveTo(TWholeFile& out) const {
  // The file as Image() makes it, written in its parts: the records are
  // not copied once more.
  out.Write(Header());
  out.Write(FRecords.constData(), FRecords.size());
  out.Write(&FileEnd, 1);
}
