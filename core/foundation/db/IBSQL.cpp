/*
 * Prepares and runs SQL statements and converts values between Firebird's binary messages and
 * QVariant. SetSQL turns :NAME into "?" and records the positions, Prepare has the engine describe
 * input and output, and ExecQuery binds the parameters, then opens a cursor with its first row
 * fetched or executes directly. Columns read from FOutBuf, one row buffer that Next overwrites, so
 * values must be taken before moving on. Handles go when the database disconnects, the cursor when
 * the transaction ends. An optional check can refuse UPDATEs that reach a row through a unique
 * index.
 */
#include "IBSQL.h"

#include <atomic>

#include "CodePage.h"
#include "EngineRoute.h"
#include "FbApi.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "VarUtils.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <cstring>

namespace {

constexpr unsigned kCsNone = 0, kCsOctets = 1, kCsUnicodeFss = 3, kCsUtf8 = 4, kCsWin1251 = 52;
constexpr int kJulianDayOfIscZero = 2400001;  // ISC_DATE 0 is 17.11.1858
// The longest VARCHAR in bytes; its two-byte count comes on top.
constexpr unsigned kMaxVarchar = 32765;

int BytesPerChar(unsigned charSet) {
  switch (charSet) {
    case kCsUtf8: return 4;
    case kCsUnicodeFss: return 3;
    default: return 1;
  }
}

// Unlisted sets, octets among them, are read as Latin-1, which maps one byte to one character and
// so cannot fail. For WIN1251 the bytes are wrapped by fromRawData without a copy, so data must
// stay valid during the call.
QString DecodeText(const char* data, unsigned len, unsigned charSet) {
  switch (charSet) {
    case kCsUtf8:
    case kCsUnicodeFss: return QString::fromUtf8(data, qsizetype(len));
    case kCsWin1251: return FromCp1251(QByteArray::fromRawData(data, qsizetype(len)));
    default: return QString::fromLatin1(data, qsizetype(len));
  }
}

// Expects the type with its nullable bit already cleared. Of the blobs, subtype 1 is text and
// becomes Memo; the others stay binary.
TIBDataType DataTypeOf(unsigned sqlType, int subType) {
  switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING: return TIBDataType::String;
    case SQL_SHORT: return TIBDataType::SmallInt;
    case SQL_LONG: return TIBDataType::Integer;
    case SQL_INT64: return TIBDataType::BigInt;
    case SQL_FLOAT: return TIBDataType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TIBDataType::Double;
    case SQL_TYPE_DATE: return TIBDataType::Date;
    case SQL_TYPE_TIME: return TIBDataType::Time;
    case SQL_TIMESTAMP: return TIBDataType::Timestamp;
    case SQL_BOOLEAN: return TIBDataType::Boolean;
    case SQL_BLOB: return subType == 1 ? TIBDataType::Memo : TIBDataType::Blob;
    default: return TIBDataType::Unknown;
  }
}

// ISC_DATE 40587 becomes Julian day 40587 + 2400001 = 2440588, which is 1 January 1970.
QDate DecodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianDayOfIscZero); }
// ISC_TIME counts ten-thousandths of a second: 01:00 is 36000000, divided by 10 gives 3600000 ms.
// The digit below a millisecond is dropped.
QTime DecodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_DATE EncodeDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kJulianDayOfIscZero); }
ISC_TIME EncodeTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// Copying by memcpy means p needs no particular alignment within the message buffer.
template <typename T>
T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void Store(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// Firebird scales are negative powers of ten: 12345 with scale -2 is divided by 10 twice and gives
// 123.45. A scale of zero or more leaves the number as it is.
double Scaled(qint64 v, int scale) {
  double r = double(v);
  for (int i = scale; i < 0; ++i) r /= 10.0;
  return r;
}

// Replaces ":NAME" outside strings, quoted names and comments by "?".
// names gets one entry per "?", in order.
QString ReplaceParams(const QString& sql, QStringList& names) {
  // "A = :id OR B = :Id" becomes "A = ? OR B = ?" with the names ID and ID; repeated names are
  // merged later, in ParseParams.
  QString out;
  out.reserve(sql.size());
  const qsizetype n = sql.size();
  auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
      // A doubled quote inside the literal, as in 'it''s', does not end it. An unterminated
      // literal is copied through to the end of the text.
      qsizetype j = sql.indexOf(c, i + 1);
      while (j >= 0 && j + 1 < n && sql[j + 1] == c) j = sql.indexOf(c, j + 2);
      if (j < 0) j = n - 1;
      out += QStringView(sql).mid(i, j - i + 1);
      i = j;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      qsizetype j = sql.indexOf(u'\n', i);
      if (j < 0) j = n - 1;
      out += QStringView(sql).mid(i, j - i + 1);
      i = j;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
      j = (j < 0) ? n - 1 : j + 1;
      out += QStringView(sql).mid(i, j - i + 1);
      i = j;
    } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
      // A colon counts as a parameter only before a letter or underscore, so one before a digit or
      // blank is copied unchanged.
      qsizetype j = i + 1;
      while (j < n && isNameChar(sql[j])) ++j;
      names << sql.mid(i + 1, j - i - 1).toUpper();
      out += u'?';
      // The loop's own ++i then lands on the first character after the name.
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The Firebird side of a statement.
struct TIBSQL::Native {
  // Shared by the calls made on this statement, including blob reads, so a result has to be
  // checked before the next call overwrites it.
  Fb::Status St;
  Firebird::IStatement* Statement = nullptr;
  Firebird::IResultSet* Cursor = nullptr;
  Firebird::IMessageMetadata* OutMeta = nullptr;
  Firebird::IMessageMetadata* InMeta = nullptr;   // built from the values' types
  Firebird::IMessageMetadata* InDescr = nullptr;  // as the server describes the input
  std::vector<unsigned char> InBuf;
  std::vector<unsigned> InKey;  // type and length of each "?" of InMeta
  std::vector<unsigned> InOffsets, InNullOffsets;
  // The server's description of the input, read once at Prepare.
  std::vector<unsigned> InTypes, InLengths;
  std::vector<int> InSubTypes;
  // Scratch of BindParams, kept to avoid allocations per run.
  std::vector<const QVariant*> Values;
  std::vector<unsigned> Key;
  // Carries the encoded texts from the measuring pass of BindParams to its copying pass.
  std::vector<QByteArray> Texts;
  unsigned StmtType = 0;
  bool HasCursor = false;
  bool RowsPending = false;  // RowsAffected asks the server on first use
  QStringEncoder Utf8{QStringEncoder::Utf8};

  // With InMeta gone, the next BindParams has to build the input message anew, even for the same
  // types and lengths.
  void ReleaseInput() {
    if (InMeta) InMeta->release();
    InMeta = nullptr;
    InKey.clear();
  }
};

// ---------------------------------------------------------------- TIBXSQLVAR

bool TIBXSQLVAR::IsNullAt(const unsigned char* row) const {
  // The engine stores a short beside the column data; a value other than zero means Null. A column
  // described as not nullable is not looked up at all.
  return FNullable && Load<short>(row + FNullOffset) != 0;
}

bool TIBXSQLVAR::IsNull() const {
  // A parameter has no owner and keeps its value in FValue; a column gets its owner in
  // DescribeFields and reads the row buffer.
  if (!FOwner) return VarIsClear(FValue);
  return IsNullAt(FOwner->RowBuffer());
}

// The row must have the layout of the current OutMeta, as FOutBuf has. A blob column also needs
// the transaction still active, because the row holds just the blob's id.
QVariant TIBXSQLVAR::ValueAt(const unsigned char* row) const {
  if (IsNullAt(row)) return VarNull();
  const unsigned char* p = row + FOffset;
  switch (FSqlType) {
    case SQL_TEXT: {
      QString s = DecodeText(reinterpret_cast<const char*>(p), FLength, FCharSet);
      // CHAR(3) in UTF8 occupies 12 bytes, so "abc" arrives with nine extra blanks and is cut back
      // to 3 characters.
      if (s.size() > FSize) s.truncate(FSize);  // multi-byte CHAR comes padded to its byte length
      return s;
    }
    case SQL_VARYING:
      // The first two bytes hold the length in bytes, the text follows.
      return DecodeText(reinterpret_cast<const char*>(p) + 2, Load<unsigned short>(p), FCharSet);
    case SQL_SHORT:
      // A scaled number is returned as a double, an unscaled one as an integer; the other integer
      // widths below do the same.
      return FScale ? QVariant(Scaled(Load<short>(p), FScale)) : QVariant(int(Load<short>(p)));
    case SQL_LONG:
      return FScale ? QVariant(Scaled(Load<qint32>(p), FScale)) : QVariant(int(Load<qint32>(p)));
    case SQL_INT64:
      return FScale ? QVariant(Scaled(Load<qint64>(p), FScale)) : QVariant(qlonglong(Load<qint64>(p)));
    case SQL_FLOAT: return double(Load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Load<double>(p);
    case SQL_TYPE_DATE: return DecodeDate(Load<ISC_DATE>(p));
    case SQL_TYPE_TIME: return DecodeTime(Load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
      auto ts = Load<ISC_TIMESTAMP>(p);
      return LocalDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB: return ReadBlob(row);
    default: return QVariant();
  }
}

// Recent texts of one column, by their bytes in the message: rows read one
// after another often repeat a text (a code, a name, a town), and sharing one
// string saves decoding and storing it again for every row.
struct TIBSQL::TTextCache {
  static constexpr unsigned kSlots = 64;
  static constexpr unsigned kMaxBytes = 56;  // longer texts are decoded each time
  struct TSlot {
    // No cacheable text has this length, so an unused slot cannot be mistaken for one holding the
    // empty text.
    unsigned Length = ~0u;
    char Bytes[kMaxBytes];
    QVariant Value;
  };
  TSlot Slots[kSlots];

  QVariant Get(const TIBXSQLVAR& f, const unsigned char* row) {
    const unsigned char* p = row + f.FOffset;
    unsigned len = f.FLength;
    if (f.FSqlType == SQL_VARYING) {
      len = Load<unsigned short>(p);
      p += 2;
    }
    if (len > kMaxBytes) return f.ValueAt(row);
    // An FNV-1a hash of the bytes picks a single slot. Length and bytes are compared in full
    // before a hit, so two texts sharing a slot merely replace each other and cost a new decoding.
    quint32 h = 2166136261u;
    for (unsigned i = 0; i < len; ++i) h = (h ^ p[i]) * 16777619u;
    TSlot& slot = Slots[(h ^ (h >> 15)) % kSlots];
    if (slot.Length == len && std::memcmp(slot.Bytes, p, len) == 0) return slot.Value;
    slot.Value = f.ValueAt(row);
    slot.Length = len;
    std::memcpy(slot.Bytes, p, len);
    return slot.Value;
  }
};

QVariant TIBXSQLVAR::ReadBlob(const unsigned char* row) const {
  TIBSQL* q = FOwner;
  // The blob id from the row is opened within a transaction, so reading fails early once that has
  // ended.
  q->FTransaction->CheckInTransaction();
  Fb::Status& st = q->FNative->St;
  ISC_QUAD id = Load<ISC_QUAD>(row + FOffset);
  Firebird::IBlob* blob =
      q->FDatabase->Handle()->openBlob(&st, q->FTransaction->Handle(), &id, 0, nullptr);
  st.Check();
  QByteArray data;
  char chunk[32768];
  for (;;) {
    unsigned got = 0;
    int rc = blob->getSegment(&st, sizeof(chunk), chunk, &got);
    // RESULT_SEGMENT says the segment did not fit and goes on in the next call: 40000 bytes arrive
    // as 32768 and then 7232. Another result ends the loop, and the status below tells the end of
    // data from an error.
    if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
      data.append(chunk, qsizetype(got));
    else
      break;
  }
  if (st.Failed()) {
    blob->release();
    st.Raise();
  }
  // A successful close gives up the interface, so release follows only a failed one.
  blob->close(&st);
  if (st.Failed()) blob->release();
  if (FDataType == TIBDataType::Memo) return DecodeText(data.constData(), unsigned(data.size()), FCharSet);
  return data;
}

QVariant TIBXSQLVAR::AsVariant() const {
  if (!FOwner) return FValue;
  return ValueAt(FOwner->RowBuffer());
}

// The current row's column data, or nullptr for a Null column or a parameter.
const unsigned char* TIBXSQLVAR::Data() const {
  if (!FOwner) return nullptr;
  const unsigned char* row = FOwner->RowBuffer();
  return IsNullAt(row) ? nullptr : row + FOffset;
}

// A VARCHAR column is decoded straight from the row, without a detour through QVariant; Null gives
// an empty string.
QString TIBXSQLVAR::AsString() const {
  if (FSqlType == SQL_VARYING && FOwner) {
    const unsigned char* p = Data();
    return p ? DecodeText(reinterpret_cast<const char*>(p) + 2, Load<unsigned short>(p), FCharSet) : QString();
  }
  return VarToStr(AsVariant());
}
int TIBXSQLVAR::AsInteger() const { return int(AsInt64()); }
// Unscaled integer columns are read directly, with Null as 0. Scaled numbers come through as
// doubles and are rounded, so 12.75 gives 13.
qint64 TIBXSQLVAR::AsInt64() const {
  if (FScale == 0 && FOwner && (FSqlType == SQL_LONG || FSqlType == SQL_SHORT || FSqlType == SQL_INT64)) {
    const unsigned char* p = Data();
    if (!p) return 0;
    if (FSqlType == SQL_LONG) return Load<qint32>(p);
    return FSqlType == SQL_SHORT ? Load<short>(p) : Load<qint64>(p);
  }
  QVariant v = AsVariant();
  if (VarIsFloat(v)) return qRound64(v.toDouble());
  return VarToIntDef(v, 0);
}
double TIBXSQLVAR::AsDouble() const {
  if (FSqlType == SQL_DOUBLE && FOwner) {
    const unsigned char* p = Data();
    return p ? Load<double>(p) : 0.0;
  }
  return VarToFloatDef(AsVariant(), 0.0);
}
// A timestamp yields its date part; a Null DATE column yields an invalid QDate.
QDate TIBXSQLVAR::AsDate() const {
  if (FSqlType == SQL_TYPE_DATE && FOwner) {
    const unsigned char* p = Data();
    return p ? DecodeDate(Load<ISC_DATE>(p)) : QDate();
  }
  QVariant v = AsVariant();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  return VarToDate(v).value_or(QDate());
}
QTime TIBXSQLVAR::AsTime() const {
  QVariant v = AsVariant();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  return v.typeId() == QMetaType::QTime ? v.toTime() : QTime();
}
// A plain date becomes local midnight of that day. Values that are neither date nor timestamp give
// an invalid QDateTime.
QDateTime TIBXSQLVAR::AsDateTime() const {
  QVariant v = AsVariant();
  if (v.typeId() == QMetaType::QDate) return LocalMidnight(v.toDate());
  return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}
// Null counts as false, and a number is true unless it is 0.
bool TIBXSQLVAR::AsBoolean() const {
  QVariant v = AsVariant();
  if (VarIsClear(v)) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  return VarToIntDef(v, 0) != 0;
}
QByteArray TIBXSQLVAR::AsBytes() const {
  QVariant v = AsVariant();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return VarToStr(v).toUtf8();
}

// Clear values are stored uniformly as VarNull(). The type held by the variant matters, because
// BindParams derives the message type from it.
void TIBXSQLVAR::SetAsVariant(const QVariant& value) {
  FValue = VarIsClear(value) ? VarNull() : value;
}

void TIBXSQLVAR::Clear() { FValue = VarNull(); }

// -------------------------------------------------------------------- TIBSQL

TIBSQL::TIBSQL(QObject* owner) : QObject(owner), FNative(std::make_unique<Native>()) {}

TIBSQL::~TIBSQL() { ReleaseHandles(); }

bool TIBSQL::Prepared() const { return FNative->Statement != nullptr; }
bool TIBSQL::Open() const { return FNative->Cursor != nullptr; }

void TIBSQL::SetDatabase(TIBDatabase* db) {
  if (db == FDatabase) return;
  ReleaseHandles();
  QObject::disconnect(FDbConnection);
  FDatabase = db;
  if (db)
    FDbConnection = connect(db, &TIBDatabase::BeforeDisconnect, this, [this] {
      // Lets listeners deal with the rows still to come while the cursor can still be read.
      if (Open()) Q_EMIT BeforeCursorEnd();
      ReleaseHandles();
    });
}

void TIBSQL::SetTransaction(TIBTransaction* tr) {
  if (tr == FTransaction) return;
  // Only the cursor is bound to the old transaction. The prepared statement belongs to the
  // attachment and is kept.
  Close();
  QObject::disconnect(FTrConnection);
  FTransaction = tr;
  if (!tr) return;
  FTrConnection = connect(tr, &TIBTransaction::BeforeEnd, this, [this] {
    if (Open()) Q_EMIT BeforeCursorEnd();
    Close();
  });
  // Without a database of its own, the statement takes the transaction's default one; a database
  // set earlier stays.
  if (!FDatabase && tr->DefaultDatabase()) SetDatabase(tr->DefaultDatabase());
}

void TIBSQL::SetSQL(const QString& text) {
  // The old statement and its fields go first, since they describe the old text. ParseParams then
  // rebuilds the parameters, so values set before are lost.
  ReleaseHandles();
  // -1 means the keyed-row verdict has not been worked out for this text yet; ExecQuery fills in 0
  // or 1.
  FKeyedRefused = -1;
  FSQL = text;
  ParseParams();
}

void TIBSQL::SetParamCheck(bool value) {
  if (value == FParamCheck) return;
  FParamCheck = value;
  // Parses the same text again under the new setting, which also resets the parameter values.
  SetSQL(FSQL);
}

// For ":X, :Y, :X" this makes two parameters, X at positions 0 and 2 and Y at position 1, so a
// value set once reaches both places. With FParamCheck off the text is sent unchanged and there
// are no named parameters.
void TIBSQL::ParseParams() {
  FParams.clear();
  FParamPositions.clear();
  QStringList names;
  FPreparedText = (FParamCheck ? ReplaceParams(FSQL, names) : FSQL).toUtf8();
  for (int pos = 0; pos < names.size(); ++pos) {
    int idx = 0;
    while (idx < int(FParams.size()) && FParams[size_t(idx)].FName != names[pos]) ++idx;
    if (idx == int(FParams.size())) {
      TIBXSQLVAR p;
      p.FName = names[pos];
      p.FIndex = idx;
      p.FValue = VarNull();
      FParams.push_back(std::move(p));
      FParamPositions.emplace_back();
    }
    FParamPositions[size_t(idx)].push_back(pos);
  }
}

// The pointer leads into FParams and is valid until the text is set again.
TIBXSQLVAR* TIBSQL::FindParam(const QString& name) {
  for (TIBXSQLVAR& p : FParams)
    if (p.FName.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

TIBXSQLVAR& TIBSQL::ParamByName(const QString& name) {
  TIBXSQLVAR* p = FindParam(name);
  if (!p) Fb::RaiseClientError(QStringLiteral("Параметр \"%1\" не найден").arg(name));
  return *p;
}

// Compares the column's alias. Where two columns share a name, the first one is found.
int TIBSQL::FieldIndex(const QString& name) const {
  for (const TIBXSQLVAR& f : FFields)
    if (f.FName.compare(name, Qt::CaseInsensitive) == 0) return f.FIndex;
  return -1;
}

const TIBXSQLVAR& TIBSQL::FieldByName(const QString& name) const {
  int i = FieldIndex(name);
  if (i < 0) Fb::RaiseClientError(QStringLiteral("Поле \"%1\" не найдено").arg(name));
  return FFields[size_t(i)];
}

namespace {
// Counts executions over the TIBSQL objects of the process; relaxed ordering is enough because no
// other data depends on it.
std::atomic<qint64> gIbsqlExecuted{0};

TIBSQL::TExecObserver& ExecObserver() {
  // A function-local static is built on first use, so an observer can be set during static
  // initialisation too. The accessors below follow the same pattern.
  static TIBSQL::TExecObserver observer;
  return observer;
}
}  // namespace

namespace {
TIBSQL::TPrepareObserver& PrepareObserver() {
  static TIBSQL::TPrepareObserver observer;
  return observer;
}
}  // namespace

void TIBSQL::SetPrepareObserver(TPrepareObserver observer) { PrepareObserver() = std::move(observer); }

namespace {
TIBSQL::TKeyedRowAllowed& KeyedRowAllowed() {
  static TIBSQL::TKeyedRowAllowed allowed;
  return allowed;
}

// The texts the row-write mechanism built while the check is on.
struct TRowWriteTexts {
  QMutex Lock;
  QSet<QString> Texts;
};
TRowWriteTexts& RowWriteTexts() {
  static TRowWriteTexts texts;
  return texts;
}

bool IsRowWriteText(const QString& sql) {
  TRowWriteTexts& t = RowWriteTexts();
  QMutexLocker lock(&t.Lock);
  return t.Texts.contains(sql);
}

// A name of the statement as the catalogue holds it: a quoted one as written,
// another in capitals.
QString CatalogueName(const QString& name) {
  // "My""Tab" in quotes becomes My"Tab, while an unquoted orders becomes ORDERS.
  if (name.size() > 1 && name.startsWith(QLatin1Char('"'))) return name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  return name.toUpper();
}

// The parts of text split at the commas outside brackets and quotes.
QStringList TopLevelParts(const QString& text) {
  // "A = F(1, 2), B = 'x,y'" gives two parts: the comma in the brackets and the one in the literal
  // do not split.
  QStringList parts;
  int depth = 0, from = 0;
  QChar quote;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      // A doubled quote closes the literal here and reopens it at the next character, so it needs
      // no case of its own.
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')')) {
      --depth;
    } else if (c == QLatin1Char(',') && depth == 0) {
      parts << text.mid(from, i - from);
      from = i + 1;
    }
  }
  parts << text.mid(from);
  return parts;
}

// The table of "UPDATE <table> [alias] SET <col> = <expr>, ... [WHERE ...]"
// and its SET columns; false for another text.
bool UpdateTarget(const QString& sql, QString& table, QStringList& columns) {
  static const QRegularExpression head(QStringLiteral(R"(^\s*UPDATE\s+("(?:[^"]|"")+"|[A-Za-z][\w$]*)(?:\s+(?:AS\s+)?[A-Za-z][\w$]*)?\s+SET\s)"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression where(QStringLiteral(R"(\bWHERE\b)"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression column(QStringLiteral(R"(^\s*(?:[A-Za-z][\w$]*\.)?("(?:[^"]|"")+"|[A-Za-z][\w$]*)\s*=)"));
  const QRegularExpressionMatch m = head.match(sql);
  if (!m.hasMatch()) return false;
  table = CatalogueName(m.captured(1));
  QString sets = sql.mid(m.capturedEnd());
  // The first WHERE outside brackets ends the SET list.
  for (QRegularExpressionMatchIterator it = where.globalMatch(sets); it.hasNext();) {
    const QRegularExpressionMatch w = it.next();
    const QString before = sets.left(w.capturedStart());
    // In "A = (SELECT X FROM B WHERE ...)" one bracket is still open before WHERE, so it is passed
    // over. An odd number of apostrophes means the word stands inside a literal.
    if (before.count(QLatin1Char('(')) == before.count(QLatin1Char(')')) && before.count(QLatin1Char('\'')) % 2 == 0) {
      sets = before;
      break;
    }
  }
  for (const QString& part : TopLevelParts(sets)) {
    const QRegularExpressionMatch c = column.match(part);
    if (c.hasMatch()) columns << CatalogueName(c.captured(1));
  }
  // Sorted, so the permission callback sees the same list whatever order the statement names its
  // columns in.
  columns.sort();
  return true;
}
}  // namespace

// Installs the callback and forgets the texts noted so far. An empty function switches the check
// off.
void TIBSQL::SetKeyedRowCheck(TKeyedRowAllowed allowed) {
  KeyedRowAllowed() = std::move(allowed);
  TRowWriteTexts& t = RowWriteTexts();
  QMutexLocker lock(&t.Lock);
  t.Texts.clear();
}

void TIBSQL::NoteRowWriteText(const QString& sql, TRowWriteKey) {
  // Nothing is collected while the check is off, so the set does not grow needlessly. Matching
  // later is by the exact text of FSQL.
  if (!KeyedRowAllowed() || sql.isEmpty()) return;
  TRowWriteTexts& t = RowWriteTexts();
  QMutexLocker lock(&t.Lock);
  t.Texts.insert(sql);
}

// Does nothing when already prepared. The tests run from the cheap ones to the connection, and the
// transaction is started before the engine is called because preparing needs its handle.
void TIBSQL::Prepare() {
  if (Prepared()) return;
  if (!FDatabase) Fb::RaiseClientError(QStringLiteral("Не указана база данных"));
  if (!FTransaction) Fb::RaiseClientError(QStringLiteral("Не указана транзакция"));
  if (FSQL.trimmed().isEmpty()) Fb::RaiseClientError(QStringLiteral("Не задан текст запроса"));
  FDatabase->CheckConnected();
  FTransaction->EnsureActive();
  RunEngineCall({"Prepare", FSQL, FDatabase, this, true}, [this] { PrepareHere(); });
  if (const TPrepareObserver& observer = PrepareObserver()) {
    QString plan;
    try {
      // The statement is already set by now, so the CheckPrepared inside Plan does not lead back
      // into Prepare.
      plan = Plan(true);
    } catch (const std::exception&) {
      // A statement the engine has no plan for (DDL, a block) is reported without one.
    }
    observer(FSQL, plan);
  }
}

void TIBSQL::PrepareHere() {
  Native& n = *FNative;
  n.Statement = FDatabase->Handle()->prepare(&n.St, FTransaction->Handle(), unsigned(FPreparedText.size()),
                                             FPreparedText.constData(), 3,
                                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  if (n.St.Failed()) {
    // Keeps Prepared() false after a failed prepare.
    n.Statement = nullptr;
    n.St.Raise();
  }
  try {
    n.StmtType = n.Statement->getType(&n.St);
    n.St.Check();
    // This flag, not the statement type, decides in ExecHere between opening a cursor and
    // executing directly.
    n.HasCursor = (n.Statement->getFlags(&n.St) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
    n.InDescr = n.Statement->getInputMetadata(&n.St);
    n.St.Check();
    const unsigned count = n.InDescr->getCount(&n.St);
    n.InTypes.resize(count);
    n.InLengths.resize(count);
    n.InSubTypes.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      // The lowest bit of a Firebird type code marks it nullable: 449 is SQL_VARYING (448) that
      // may be Null. Clearing it lets the codes be compared and switched on.
      n.InTypes[i] = n.InDescr->getType(&n.St, i) & ~1u;
      n.InLengths[i] = n.InDescr->getLength(&n.St, i);
      n.InSubTypes[i] = n.InDescr->getSubType(&n.St, i);
    }
    n.St.Check();
    DescribeFields();
  } catch (...) {
    // A statement that could not be fully described is dropped, so a later attempt starts from
    // nothing.
    ReleaseHandles();
    throw;
  }
}

void TIBSQL::DescribeFields() {
  Native& n = *FNative;
  Fb::Status& st = n.St;
  n.OutMeta = n.Statement->getOutputMetadata(&st);
  st.Check();
  const unsigned count = n.OutMeta->getCount(&st);
  // One buffer holds a whole output row; the offsets stored with the fields below point into it,
  // so buffer and fields are valid only together.
  FOutBuf.assign(n.OutMeta->getMessageLength(&st), 0);
  FFields.clear();
  FFields.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    TIBXSQLVAR f;
    f.FOwner = this;
    f.FIndex = int(i);
    f.FName = QString::fromUtf8(n.OutMeta->getAlias(&st, i));
    f.FSqlName = QString::fromUtf8(n.OutMeta->getField(&st, i));
    f.FRelationName = QString::fromUtf8(n.OutMeta->getRelation(&st, i));
    f.FSqlType = n.OutMeta->getType(&st, i) & ~1u;
    f.FCharSet = n.OutMeta->getCharSet(&st, i);
    f.FScale = n.OutMeta->getScale(&st, i);
    f.FLength = n.OutMeta->getLength(&st, i);
    f.FOffset = n.OutMeta->getOffset(&st, i);
    f.FNullOffset = n.OutMeta->getNullOffset(&st, i);
    f.FNullable = n.OutMeta->isNullable(&st, i);
    f.FDataType = DataTypeOf(f.FSqlType, n.OutMeta->getSubType(&st, i));
    const bool text = f.FSqlType == SQL_TEXT || f.FSqlType == SQL_VARYING;
    // The engine reports bytes: VARCHAR(20) in UTF8 has a length of 80, and 80 / 4 gives the 20
    // characters.
    f.FSize = text ? int(f.FLength) / BytesPerChar(f.FCharSet) : int(f.FLength);
    FFields.push_back(std::move(f));
  }
  st.Check();
}

void TIBSQL::CheckPrepared() {
  if (!Prepared()) Prepare();
}

// Prepares the statement if needed and returns an empty string when the engine has no plan text to
// give.
QString TIBSQL::Plan(bool detailed) {
  CheckPrepared();
  Native& n = *FNative;
  const char* plan = n.Statement->getPlan(&n.St, detailed);
  n.St.Check();
  return plan ? QString::fromUtf8(plan).trimmed() : QString();
}

bool TIBSQL::IsSelect() const { return Prepared() && FNative->HasCursor; }

TIBSQLType TIBSQL::SQLType() const {
  if (!Prepared()) return TIBSQLType::Unknown;
  switch (FNative->StmtType) {
    case isc_info_sql_stmt_select: return TIBSQLType::Select;
    case isc_info_sql_stmt_insert: return TIBSQLType::Insert;
    case isc_info_sql_stmt_update: return TIBSQLType::Update;
    case isc_info_sql_stmt_delete: return TIBSQLType::Delete;
    case isc_info_sql_stmt_ddl: return TIBSQLType::DDL;
    case isc_info_sql_stmt_exec_procedure: return TIBSQLType::ExecProcedure;
    case isc_info_sql_stmt_select_for_upd: return TIBSQLType::SelectForUpdate;
    case isc_info_sql_stmt_set_generator: return TIBSQLType::SetGenerator;
    default: return TIBSQLType::Other;
  }
}

// Chooses the message type of one "?" from its value; a blob parameter gets
// a blob written from the value.
namespace {

enum : unsigned { kKeyNull = 0 };

// The value's own type picks the message type and the engine converts it, so the string "12" for
// an INTEGER travels as VARCHAR. A blob parameter is the exception and follows the server's
// description. Null is tested first, as it has no type to go by.
unsigned KeyOf(const QVariant& v, unsigned describedType) {
  if (VarIsClear(v)) return kKeyNull;
  if (describedType == SQL_BLOB) return SQL_BLOB;
  switch (v.typeId()) {
    case QMetaType::Bool: return SQL_BOOLEAN;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return SQL_INT64;
    case QMetaType::Double:
    case QMetaType::Float: return SQL_DOUBLE;
    case QMetaType::QDate: return SQL_TYPE_DATE;
    case QMetaType::QTime: return SQL_TYPE_TIME;
    case QMetaType::QDateTime: return SQL_TIMESTAMP;
    default: return SQL_VARYING;
  }
}

// Byte sizes of the fixed types; 8 covers BIGINT, DOUBLE and TIMESTAMP. For SQL_VARYING the result
// is a placeholder that BindParams replaces.
unsigned LengthOf(unsigned key) {
  switch (key) {
    case SQL_BOOLEAN: return 1;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME: return 4;
    case SQL_BLOB: return sizeof(ISC_QUAD);
    case kKeyNull: return 1;
    default: return 8;
  }
}

}  // namespace

// Works in two passes: the first settles type and length for the "?" positions and encodes the
// texts, the second writes the values into the buffer. In between, the message description is
// rebuilt if the first pass came out differently from the last run.
void TIBSQL::BindParams() {
  Native& n = *FNative;
  Fb::Status& st = n.St;
  const unsigned count = unsigned(n.InTypes.size());
  std::vector<const QVariant*>& values = n.Values;
  // A position that no named parameter covers keeps nullptr and is sent as Null.
  values.assign(count, nullptr);
  for (size_t p = 0; p < FParams.size(); ++p)
    for (int pos : FParamPositions[p])
      if (unsigned(pos) < count) values[size_t(pos)] = &FParams[p].FValue;

  // Type and, for texts, byte length of every "?"; the message is rebuilt
  // only when they change.
  std::vector<unsigned>& key = n.Key;
  key.resize(size_t(count) * 2);
  std::vector<QByteArray>& texts = n.Texts;
  texts.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    const QVariant* v = values[i];
    const unsigned described = n.InTypes[i];
    unsigned k = v ? KeyOf(*v, described) : kKeyNull;
    unsigned len = LengthOf(k);
    if (k == SQL_VARYING) {
      if (v->typeId() == QMetaType::QByteArray)
        texts[i] = v->toByteArray();
      else if (v->typeId() == QMetaType::QString)
        texts[i] = static_cast<const QString*>(v->constData())->toUtf8();
      else
        texts[i] = VarToStr(*v).toUtf8();
      const bool describedText = described == SQL_VARYING || described == SQL_TEXT;
      // Using at least the described length keeps the key stable: for VARCHAR(20) in UTF8, "abc"
      // and "abcdef" both count as 80 bytes and reuse the message. A text of 100 bytes raises it
      // to 100, so it reaches the server uncut.
      len = std::max<unsigned>(describedText ? n.InLengths[i] : 0, unsigned(texts[i].size()));
      if (len > kMaxVarchar) len = unsigned(texts[i].size());
      if (len == 0) len = 1;
    }
    key[size_t(i) * 2] = k;
    key[size_t(i) * 2 + 1] = len;
  }
  if (!n.InMeta || key != n.InKey) {
    n.ReleaseInput();
    Firebird::IMetadataBuilder* b = Fb::Master()->getMetadataBuilder(&st, count);
    st.Check();
    for (unsigned i = 0; i < count; ++i) {
      unsigned k = key[size_t(i) * 2];
      // Null has no type of its own and is sent as a one-byte VARCHAR whose indicator says Null.
      unsigned type = k == kKeyNull ? SQL_VARYING : k;
      // The low bit marks the parameter nullable, so that the indicator written below has effect.
      b->setType(&st, i, type | 1u);
      b->setLength(&st, i, key[size_t(i) * 2 + 1]);
      if (type == SQL_VARYING)
        b->setCharSet(&st, i, values[i] && values[i]->typeId() == QMetaType::QByteArray ? kCsOctets : kCsUtf8);
      if (type == SQL_BLOB) b->setSubType(&st, i, n.InSubTypes[i]);
    }
    n.InMeta = b->getMetadata(&st);
    // Released before the check, so a failure in getMetadata does not leave the builder behind.
    b->release();
    st.Check();
    n.InKey = key;
    n.InBuf.assign(n.InMeta->getMessageLength(&st), 0);
    n.InOffsets.resize(count);
    n.InNullOffsets.resize(count);
    for (unsigned i = 0; i < count; ++i) {
      n.InOffsets[i] = n.InMeta->getOffset(&st, i);
      n.InNullOffsets[i] = n.InMeta->getNullOffset(&st, i);
    }
    st.Check();
  }
  for (unsigned i = 0; i < count; ++i) {
    unsigned char* p = n.InBuf.data() + n.InOffsets[i];
    const unsigned k = key[size_t(i) * 2];
    // -1 marks Null. The data bytes are then left as they were, since the engine ignores them.
    Store<short>(n.InBuf.data() + n.InNullOffsets[i], k == kKeyNull ? -1 : 0);
    if (k == kKeyNull) continue;
    const QVariant& v = *values[i];
    switch (k) {
      case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
      case SQL_INT64: Store<qint64>(p, v.toLongLong()); break;
      case SQL_DOUBLE: Store<double>(p, v.toDouble()); break;
      case SQL_TYPE_DATE: Store<ISC_DATE>(p, EncodeDate(v.toDate())); break;
      case SQL_TYPE_TIME: Store<ISC_TIME>(p, EncodeTime(v.toTime())); break;
      case SQL_TIMESTAMP: {
        QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts{EncodeDate(dt.date()), EncodeTime(dt.time())};
        Store(p, ts);
        break;
      }
      case SQL_VARYING:
        // A VARCHAR in the message is a two-byte count followed by the bytes, without a
        // terminator.
        Store<unsigned short>(p, (unsigned short)texts[i].size());
        std::memcpy(p + 2, texts[i].constData(), size_t(texts[i].size()));
        break;
      case SQL_BLOB: {
        QByteArray data = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : VarToStr(v).toUtf8();
        ISC_QUAD id{};
        // A new blob is written on each run, within the current transaction, and the message
        // carries just its id. Empty data still makes an empty blob, which differs from Null.
        Firebird::IBlob* blob = FDatabase->Handle()->createBlob(&st, FTransaction->Handle(), &id, 0, nullptr);
        st.Check();
        // The data goes in pieces of at most 32768 bytes: 70000 bytes make 32768, 32768 and 4464.
        // The loop stops at the first failed piece.
        for (qsizetype at = 0; at < data.size() && !st.Failed(); at += 32768)
          blob->putSegment(&st, unsigned(std::min<qsizetype>(32768, data.size() - at)), data.constData() + at);
        if (st.Failed()) {
          blob->release();
          st.Raise();
        }
        blob->close(&st);
        st.Check();
        Store(p, id);
        break;
      }
    }
  }
}


qint64 TIBSQL::ExecutedCount() { return gIbsqlExecuted.load(std::memory_order_relaxed); }

void TIBSQL::SetExecObserver(TExecObserver observer) { ExecObserver() = std::move(observer); }

// Each step relies on the one before: the old cursor is closed, the transaction activated, the
// statement prepared, the keyed-row check made, and then the engine runs it.
void TIBSQL::ExecQuery() {
  CheckEngineHandleFree(this);
  // Counted before anything can fail below, so executions that raise are included.
  gIbsqlExecuted.fetch_add(1, std::memory_order_relaxed);
  if (const TExecObserver& observer = ExecObserver()) observer(*this);
  if (Open()) Close();
  // Needed here as well as in Prepare, because a statement kept from an earlier transaction is not
  // prepared again.
  if (FTransaction) FTransaction->EnsureActive();
  CheckPrepared();
  FTransaction->CheckInTransaction();
  if (const TKeyedRowAllowed& allowed = KeyedRowAllowed()) {
    // The verdict is worked out on the first run and kept until the text changes, so repeated runs
    // skip the plan and catalogue look-ups.
    if (FKeyedRefused < 0) FKeyedRefused = KeyedRowRefused(allowed) ? 1 : 0;
    if (FKeyedRefused > 0)
      Fb::RaiseClientError(
          QStringLiteral("Строка изменена по ключу мимо записи изменённых полей: %1").arg(FSQL.simplified()));
  }
  // Clears the count of the previous run, so a failure below cannot leave it standing.
  FRowsAffected = -1;
  FNative->RowsPending = false;
  FRecordCount = 0;
  RunEngineCall({"ExecQuery", FSQL, FDatabase, this, true}, [this] { ExecHere(); });
}

void TIBSQL::ExecHere() {
  BindParams();
  Native& n = *FNative;
  Fb::Status& st = n.St;
  if (IsSelect()) {
    n.Cursor = n.Statement->openCursor(&st, FTransaction->Handle(), n.InMeta, n.InBuf.data(), n.OutMeta, 0);
    if (st.Failed()) {
      n.Cursor = nullptr;
      st.Raise();
    }
    FBof = true;
    FEof = false;
    // Fetches the first row at once, so fields are readable straight after ExecQuery and FEof is
    // already true for an empty result.
    Next();
    return;
  }
  n.Statement->execute(&st, FTransaction->Handle(), n.InMeta, n.InBuf.data(), n.OutMeta,
                       FOutBuf.empty() ? nullptr : FOutBuf.data());
  st.Check();
  // Asking for the count costs another engine call, so it is put off until RowsAffected is used.
  n.RowsPending = true;
  FBof = true;
  // A statement that returns values without a cursor leaves its one row in FOutBuf, and FEof stays
  // false so it can be read.
  FEof = FFields.empty();
}

// Refuses an UPDATE whose plan has a unique scan on an index of the target table, unless its text
// was noted by NoteRowWriteText or the callback allows the table and columns. Texts that
// UpdateTarget cannot read pass.
bool TIBSQL::KeyedRowRefused(const TKeyedRowAllowed& allowed) {
  if (SQLType() != TIBSQLType::Update || IsRowWriteText(FSQL)) return false;
  QString table;
  QStringList columns;
  if (!UpdateTarget(FSQL, table, columns)) return false;
  static const QRegularExpression uniqueScan(QStringLiteral(R"re(Index "((?:[^"]|"")+)" Unique Scan)re"));
  QStringList indexes;
  for (QRegularExpressionMatchIterator it = uniqueScan.globalMatch(Plan(true)); it.hasNext();)
    indexes << it.next().captured(1).replace(QLatin1String("\"\""), QLatin1String("\""));
  if (indexes.isEmpty()) return false;
  // This inner query passes through ExecQuery and its check as well, but being a SELECT it returns
  // at the first test, so there is no endless recursion.
  TIBSQL q;
  q.SetDatabase(FDatabase);
  q.SetTransaction(FTransaction);
  // The plan may also scan a unique index of another table, for instance in a sub-select, so the
  // catalogue is asked whether the index belongs to the updated one.
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME AND RDB$UNIQUE_FLAG = 1 "
                          "AND RDB$RELATION_NAME = :REL"));
  bool keyed = false;
  for (const QString& index : indexes) {
    q.ParamByName(QStringLiteral("NAME")).SetAsString(index);
    q.ParamByName(QStringLiteral("REL")).SetAsString(table);
    q.ExecQuery();
    keyed = q.Fields(0).AsInteger() > 0;
    q.Close();
    if (keyed) break;
  }
  return keyed && !allowed(table, columns);
}

// The array needs room for as many values as there are fields. Null columns are skipped, so the
// caller has to pass elements that are already clear.
void TIBSQL::ReadRow(QVariant* values) {
  const unsigned char* row = FOutBuf.data();
  if (FTextCaches.size() != FFields.size()) FTextCaches.resize(FFields.size());
  for (size_t i = 0; i < FFields.size(); ++i) {
    const TIBXSQLVAR& f = FFields[i];
    if (f.IsNullAt(row)) continue;
    if (f.FSqlType == SQL_VARYING || f.FSqlType == SQL_TEXT) {
      // A cache belongs to one column, so equal bytes there have the same character set and length
      // rules. It is created with the column's first text.
      std::unique_ptr<TTextCache>& cache = FTextCaches[i];
      if (!cache) cache = std::make_unique<TTextCache>();
      values[i] = cache->Get(f, row);
    } else {
      values[i] = f.ValueAt(row);
    }
  }
}

// Overwrites FOutBuf with the next row, so what the fields returned before must have been taken by
// then. Without a cursor or past the end it does nothing.
void TIBSQL::Next() {
  CheckEngineHandleFree(this);
  Native& n = *FNative;
  if (!n.Cursor || FEof) return;
  int rc = n.Cursor->fetchNext(&n.St, FOutBuf.data());
  n.St.Check();
  if (rc == Firebird::IStatus::RESULT_OK) {
    ++FRecordCount;
    // The first fetch comes from ExecHere, so FBof holds on row one and ends with the second.
    if (FRecordCount > 1) FBof = false;
  } else {
    FEof = true;
  }
}

int TIBSQL::RowsAffected() const {
  Native& n = *FNative;
  if (n.RowsPending && n.Statement) {
    // Cleared first, so the engine is asked once per execution, also when the call fails and the
    // result is -1.
    n.RowsPending = false;
    FRowsAffected = int(n.Statement->getAffectedRecords(&n.St));
    if (n.St.Failed()) FRowsAffected = -1;
  }
  return FRowsAffected;
}

// Ends the cursor but keeps the statement prepared, so it can be run again with other parameter
// values.
void TIBSQL::Close() {
  CheckEngineHandleFree(this);
  Native& n = *FNative;
  FEof = true;
  FTextCaches.clear();
  if (!n.Cursor) return;
  n.Cursor->close(&n.St);  // releases the interface on success
  // A successful close has already given up the interface; releasing it then would be one release
  // too many.
  if (n.St.Failed()) n.Cursor->release();
  n.Cursor = nullptr;
}

void TIBSQL::Unprepare() { ReleaseHandles(); }

void TIBSQL::ReleaseHandles() {
  // The cursor has to go before the statement it was opened from.
  Close();
  Native& n = *FNative;
  n.ReleaseInput();
  if (n.InDescr) n.InDescr->release();
  if (n.OutMeta) n.OutMeta->release();
  n.InDescr = n.OutMeta = nullptr;
  if (n.Statement) {
    n.Statement->free(&n.St);  // releases the interface on success
    if (n.St.Failed()) n.Statement->release();
  }
  n.Statement = nullptr;
  n.HasCursor = n.RowsPending = false;
  n.InTypes.clear();
  n.InLengths.clear();
  n.InSubTypes.clear();
  // References obtained from FieldByName end here. The parameters are not touched, so their values
  // survive Unprepare and a new Prepare.
  FFields.clear();
  FOutBuf.clear();
}
