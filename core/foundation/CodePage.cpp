/*
 * Converts text between Unicode and the code pages 1251 and 866, and tests whether a text fits
 * code page 1251 and XML. Each page rests on a CodeTable filled from iconv at first use and only
 * read afterwards; codes below 128 pass through unchanged. Encoding puts a question mark for what
 * a page lacks and can collect those characters, which TextFitError uses to name the first one.
 * The XML functions share one test on single UTF-16 units that looks at the neighbours of
 * surrogates.
 */
#include "CodePage.h"

#include <iconv.h>
#include <QHash>
#include <array>

namespace {

// The upper half (128..255) of a single-byte code page, built once with iconv.
struct CodeTable {
  std::array<char16_t, 128> toUni{};
  // Holds only bytes that iconv could convert; any other byte is absent here and reads as '?' in
  // toUni.
  QHash<char16_t, uchar> fromUni;

  explicit CodeTable(const char* name) {
    // The explicit LE form yields no byte order mark and fixes the byte order that the assembly
    // below counts on.
    iconv_t cd = iconv_open("UTF-16LE", name);
    for (int i = 0; i < 128; ++i) {
      char in = static_cast<char>(128 + i);
      char out[4] = {};
      char* pin = &in;
      char* pout = out;
      size_t inLeft = 1, outLeft = sizeof out;
      char16_t u = u'?';
      // An outLeft of 2 means that exactly one UTF-16 unit went into the four-byte buffer. If
      // iconv_open failed, the whole upper half stays '?'.
      if (cd != reinterpret_cast<iconv_t>(-1) &&
          iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1) && outLeft == 2)
        u = static_cast<char16_t>(static_cast<uchar>(out[0]) | (static_cast<uchar>(out[1]) << 8));
      toUni[i] = u;
      if (u != u'?') fromUni.insert(u, static_cast<uchar>(128 + i));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }

  // Each character the page lacks is '?'; missing (when given) gets each
  // such character once (a pair of surrogates as one).
  QByteArray encode(const QString& s, QString* missing = nullptr) const {
    QByteArray r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
      const char16_t u = s[i].unicode();
      if (u < 128) {
        r.append(static_cast<char>(u));
        continue;
      }
      auto it = fromUni.constFind(u);
      if (it != fromUni.constEnd()) {
        r.append(static_cast<char>(*it));
        continue;
      }
      r.append('?');
      if (!missing) continue;
      const bool pair = QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate();
      const QString ch = s.mid(i, pair ? 2 : 1);
      if (pair) ++i;
      if (!missing->contains(ch)) missing->append(ch);
    }
    return r;
  }

  QString decode(const QByteArray& b) const {
    QString r;
    r.reserve(b.size());
    for (char ch : b) {
      const uchar c = static_cast<uchar>(ch);
      r.append(c < 128 ? QChar(c) : QChar(toUni[c - 128]));
    }
    return r;
  }
};

const CodeTable& Cp1251() {
  static const CodeTable t("CP1251");
  return t;
}
const CodeTable& Cp866() {
  static const CodeTable t("CP866");
  return t;
}

}  // namespace

QByteArray ToCp1251(const QString& text) { return Cp1251().encode(text); }
QString FromCp1251(const QByteArray& bytes) { return Cp1251().decode(bytes); }
QByteArray ToCp866(const QString& text) { return Cp866().encode(text); }
// Takes two units for a surrogate pair so that it is not cut in half; an empty text gives an empty
// result.
QString FirstCharOf(const QString& text) {
  return text.left(!text.isEmpty() && text[0].isHighSurrogate() ? 2 : 1);
}

QByteArray ToCp1251Checked(const QString& text, QString* missing) { return Cp1251().encode(text, missing); }

namespace {
// The stated forms of what code page 866 lacks: typographic punctuation by
// its plain form, the letters of the neighbouring Cyrillic alphabets by the
// Russian or Latin letter they look like (the old DOS pages had no place for
// them at all), so a name never blocks billing.
const QHash<char16_t, QString>& Cp866Lookalikes() {
  static const QHash<char16_t, QString> table{
      {u'\u2019', QStringLiteral("'")}, {u'\u2018', QStringLiteral("'")}, {u'\u201A', QStringLiteral("'")},
      {u'\u201C', QStringLiteral("\"")}, {u'\u201D', QStringLiteral("\"")}, {u'\u201E', QStringLiteral("\"")},
      {u'\u00AB', QStringLiteral("\"")}, {u'\u00BB', QStringLiteral("\"")},
      {u'\u2013', QStringLiteral("-")}, {u'\u2014', QStringLiteral("-")}, {u'\u2026', QStringLiteral("...")},
      {u'\u0406', QStringLiteral("I")}, {u'\u0456', QStringLiteral("i")},
      {u'\u0407', QStringLiteral("I")}, {u'\u0457', QStringLiteral("i")},
      {u'\u0404', QString(QChar(0x0415))}, {u'\u0454', QString(QChar(0x0435))},
      {u'\u0490', QString(QChar(0x0413))}, {u'\u0491', QString(QChar(0x0433))},
      {u'\u040E', QString(QChar(0x0423))}, {u'\u045E', QString(QChar(0x0443))},
  };
  return table;
}
}  // namespace

// r stays empty until the first hit, then takes the text before it: for "a—b" the hit at 1 makes r
// "a", then "-" and "b" follow. A text without hits comes back as it is. An ellipsis becomes three
// dots, so the result can be longer than the text.
QString Cp866Mapped(const QString& text) {
  const auto& table = Cp866Lookalikes();
  QString r;
  bool mapped = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    auto it = table.constFind(text[i].unicode());
    if (it == table.constEnd()) {
      if (mapped) r.append(text[i]);
      continue;
    }
    if (!mapped) r = text.left(i);
    mapped = true;
    r.append(*it);
  }
  return mapped ? r : text;
}

QByteArray ToCp866Mapped(const QString& text, QString* missing) { return Cp866().encode(Cp866Mapped(text), missing); }
QString FromCp866(const QByteArray& bytes) { return Cp866().decode(bytes); }
QByteArray Cp1251ToCp866(const QByteArray& bytes) { return ToCp866(FromCp1251(bytes)); }
QByteArray Cp866ToCp1251(const QByteArray& bytes) { return ToCp1251(FromCp866(bytes)); }

bool IsValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const uchar c = p[i];
    if (c < 0x80) { ++i; continue; }
    // The lead byte gives the length and the range of the second byte, which
    // shuts out overlong forms, surrogates (ED A0..BF) and values above U+10FFFF.
    int len = 0;
    uchar lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; if (c == 0xE0) lo = 0xA0; if (c == 0xED) hi = 0x9F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; if (c == 0xF0) lo = 0x90; if (c == 0xF4) hi = 0x8F; }
    else return false;
    // The length test comes first and keeps the read of p[i + 1] inside the buffer. ED A0 80 fails
    // here because hi is 0x9F.
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return false;
    for (int k = 2; k < len; ++k)
      if ((p[i + k] >> 6) != 0x2) return false;
    i += len;
  }
  return true;
}

QString DecodeUtf8Or1251(const QByteArray& bytes) {
  QByteArray b = bytes;
  if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
  // Bytes CF F0, "Пр" in code page 1251, fail the UTF-8 test because F0 cannot follow the lead
  // byte CF, so they are decoded as 1251.
  return IsValidUtf8(b) ? QString::fromUtf8(b) : FromCp1251(b);
}

int Cp1251Code(QChar c) {
  const char16_t u = c.unicode();
  if (u < 128) return u;
  // Я, U+042F, gives 0xC0 + 0x1F = 223, the same code the table holds.
  if (u >= 0x410 && u <= 0x44F) return 0xC0 + (u - 0x410);  // А..я, the code page's upper quarter
  auto it = Cp1251().fromUni.constFind(u);
  return it == Cp1251().fromUni.constEnd() ? -1 : *it;
}

bool IsCyrCapital(QChar c) {
  const int code = Cp1251Code(c);
  // The codes of А..Я. Ё has code 168 and is outside, and the -1 for a character the page lacks
  // fails as well.
  return code >= 192 && code <= 223;
}

bool IsLatCapital(QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; }

namespace {
// Whether the code unit at i of the text is one XML forbids.
bool XmlForbiddenAt(const char16_t* p, qsizetype n, qsizetype i) {
  const char16_t c = p[i];
  if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
  if (c < 0xD800) return false;
  if (c >= 0xFFFE) return true;
  // A surrogate is allowed only beside its partner, so p must be the whole text and not a slice
  // that may split a pair.
  if (QChar::isHighSurrogate(c)) return i + 1 >= n || !QChar::isLowSurrogate(p[i + 1]);
  if (QChar::isLowSurrogate(c)) return i == 0 || !QChar::isHighSurrogate(p[i - 1]);
  return false;
}
}  // namespace

// Returns the first offending UTF-16 unit. A NUL gives 0, so callers have to test for a negative
// result, not for zero.
int XmlForbiddenChar(const QString& text) {
  const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i)
    if (XmlForbiddenAt(p, n, i)) return p[i];
  return -1;
}

QString XmlForbiddenToBlanks(const QString& text) {
  if (XmlForbiddenChar(text) < 0) return text;
  QString r = text;
  const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i)
    if (XmlForbiddenAt(p, n, i)) r[i] = QLatin1Char(' ');
  return r;
}

QString XmlForbiddenCharMsg(int code, const QString& element) {
  return QStringLiteral("Недопустимый в XML знак (код %1) в элементе %2").arg(code).arg(element);
}

// Returns the first problem found in the order length, code page, XML, or an empty text when there
// is none. The length counts UTF-16 units, and a size of 0 or less skips that test.
QString TextFitError(const QString& label, const QString& text, int size) {
  const QString field = QStringLiteral("поле %1 — ").arg(label);
  if (size > 0 && text.size() > size) return field + QStringLiteral("длина %1 больше %2").arg(text.size()).arg(size);
  QString missing;
  Cp1251().encode(text, &missing);
  if (!missing.isEmpty()) return field + QStringLiteral("знак «%1» не сохраняется в базе").arg(FirstCharOf(missing));
  const int code = XmlForbiddenChar(text);
  if (code >= 0) return field + QStringLiteral("недопустимый знак (код %1)").arg(code);
  return QString();
}
