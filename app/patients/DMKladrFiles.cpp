/*
 * Opens the classifier's DBF files, indexes their rows in memory and answers lookups by region, by
 * code and by replaced code. TKladrFiles::Open has to run before any lookup. Each table turns the
 * asked field names into table indexes, so Text takes a position in that list. The code tables add
 * one pass over the rows that groups them by the first two and last two digits of the code and
 * keeps the codes as sorted numbers. ResolveAltCode follows the rows of AltNames and tests each
 * target against those sorted codes.
 */
#include "DMKladrFiles.h"

#include "Exceptions.h"
#include "IniFile.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString Ds(const char* text) { return QString::fromUtf8(text); }

// A code of len digits as a number; none when it is anything else.
std::optional<quint64> CodeNumber(const QString& code, int len) {
  // The fixed length keeps leading zeros significant: a shorter code with the same numeric value
  // is refused here. Codes of 13 or 17 digits fit into 64 bits.
  if (code.size() != len) return std::nullopt;
  quint64 n = 0;
  for (QChar c : code) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + quint64(c.unicode() - u'0');
  }
  return n;
}

}  // namespace

QString KladrFilePath(const QString& dir, const QString& name) { return FindFileNoCase(QDir(dir).filePath(name)); }

void TKladrDbf::Open(const QString& dir, const QString& name, const QStringList& fields) {
  FPath = KladrFilePath(dir, name);
  FTable.Open(FPath);
  FFields.clear();
  for (const QString& f : fields) {
    // The position in the list given becomes the field number for Text, so reordering a list means
    // changing the numbers its callers use.
    const int i = FTable.FieldIndex(f);
    if (i < 0) throw Exception(Ds("В файле %1 нет поля %2").arg(FPath, f));
    FFields.push_back(i);
  }
}

QString TKladrDbf::Text(int rec, int field) const {
  const QVariant v = FTable.Value(rec, FFields.at(size_t(field)));
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double) {
    const double d = v.toDouble();
    // Whole numbers go through an integer to avoid an exponent or a fraction: 5.0 gives "5", while
    // 5.5 falls through to the line below.
    if (std::floor(d) == d) return QString::number(qint64(d));
  }
  return v.toString();
}

void TKladrCodeDbf::Open(const QString& dir, const QString& name, const QStringList& fields, int codeLen) {
  TKladrDbf::Open(dir, name, fields);
  FCodeLen = codeLen;
  FRegions.clear();
  FCodes.clear();
  FCodes.reserve(size_t(Count()));
  for (int rec = 0; rec < Count(); ++rec) {
    // Deleted rows are skipped before the code check, so a bad code in one of them does not stop
    // the load.
    if (Deleted(rec)) continue;
    const QString code = Code(rec);
    const std::optional<quint64> n = CodeNumber(code, codeLen);
    if (!n)
      throw Exception(Ds("В файле %1 в записи %2 код \"%3\" не состоит из %4 цифр")
                          .arg(Path())
                          .arg(rec + 1)
                          .arg(code)
                          .arg(codeLen));
    FCodes.push_back(*n);
    TKladrRegionRows& rows = FRegions[code.left(2)];
    // Code 0200100000051 goes to region "02", into both ReSub and Retired. A code ending in 01
    // joins no list, but Holds still finds it.
    const QString act = code.right(2);
    if (act == QLatin1String(cKladrCurrent)) rows.Current.push_back(rec);
    if (act == QLatin1String(cKladrReSub)) rows.ReSub.push_back(rec);
    if (act == QLatin1String(cKladrReSub) || act == QLatin1String(cKladrRetired)) rows.Retired.push_back(rec);
  }
  // The binary search in Holds needs this order.
  std::sort(FCodes.begin(), FCodes.end());
}

const TKladrRegionRows& TKladrCodeDbf::Region(const QString& rgnCd) const {
  // A static empty value, so that the returned reference stays valid for a region the file does
  // not have.
  static const TKladrRegionRows none;
  auto it = FRegions.constFind(rgnCd);
  return it == FRegions.cend() ? none : *it;
}

bool TKladrCodeDbf::Holds(const QString& code) const {
  const std::optional<quint64> n = CodeNumber(code, FCodeLen);
  return n && std::binary_search(FCodes.begin(), FCodes.end(), *n);
}

void TKladrFiles::Open(const QString& dir) {
  Kladr.Open(dir, QStringLiteral("KLADR.DBF"),
             {QStringLiteral("NAME"), QStringLiteral("SOCR"), QStringLiteral("CODE"), QStringLiteral("STATUS"),
              QStringLiteral("OCATD")},
             13);
  Street.Open(dir, QStringLiteral("STREET.DBF"), {QStringLiteral("NAME"), QStringLiteral("SOCR"), QStringLiteral("CODE")},
              17);
  SocrBase.Open(dir, QStringLiteral("SOCRBASE.DBF"),
                {QStringLiteral("LEVEL"), QStringLiteral("SCNAME"), QStringLiteral("SOCRNAME"), QStringLiteral("KOD_T_ST")});
  AltNames.Open(dir, QStringLiteral("ALTNAMES.DBF"),
                {QStringLiteral("OLDCODE"), QStringLiteral("NEWCODE"), QStringLiteral("LEVEL")});
  FAltByOld.clear();
  for (int rec = 0; rec < AltNames.Count(); ++rec) {
    const QString oldCode = AltNames.Text(rec, 0);
    // A plain insert would replace the earlier row of the same old code.
    if (!AltNames.Deleted(rec) && !FAltByOld.contains(oldCode)) FAltByOld.insert(oldCode, rec);  // the first row
  }
}

QString TKladrFiles::ResolveAltCode(const QString& code) const {
  QString current = code;
  QStringList visited;
  for (;;) {
    auto it = FAltByOld.constFind(current);
    if (it == FAltByOld.cend()) return QString();
    const QString newCode = AltNames.Text(*it, 1);
    // A new code seen before means the chain runs in a circle; without this test the loop would
    // not end.
    if (newCode.isEmpty() || visited.contains(newCode)) return QString();
    visited << newCode;
    const int level = AltNames.Text(*it, 2).toInt();
    const bool street = level == 5;
    if (level < 1 || level > 5) return QString();
    const TKladrCodeDbf& file = street ? Street : Kladr;
    // Level 5 is a street, 15 digits before the actuality; levels 1 to 4 have 11. New code
    // 0200200100000 of level 4 gives base 02002001000, and its "00" row is looked for first.
    const QString base = newCode.left(street ? 15 : 11);
    if (file.Holds(base + QLatin1String(cKladrCurrent))) return base + QLatin1String(cKladrCurrent);
    if (!file.Holds(base + QLatin1String(cKladrReSub))) return QString();
    // Only the re-subordinated row exists, so the search goes on from the same base. ReSubordinate
    // also asks with actuality 00, so the old codes are looked up in that form.
    current = base + QLatin1String(cKladrCurrent);
  }
}
