// The child growth tables: a load replaces the rows of one sex with the
// "REC" rows of the file (age and the standard-deviation lines).
#include "DMInitDB.h"

#include "Exceptions.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"

namespace {
struct TRefGrowthTable {
  const char* Table;
  const char* SexCol;
  const char* AgeCol;
  bool Nine;  // SD4N..SD4P, else SD3N..SD3P
};
const TRefGrowthTable cRefGrowthTables[] = {
    {"HEIGHTAGE", "HGHTAG_SEX", "HGHTAG_DAY", true},
    {"BMIAGE", "BMIAG_SEX", "BMIAG_DAY", true},
    {"CIRCHEADAGE", "CRCHDAG_SEX", "CRCHDAG_DAY", true},
    {"HEIGHTAGE519", "HGHTAG519_SEX", "HGHTAG519_MONTH", false},
    {"BMIAGE519", "BMIAG519_SEX", "BMIAG519_MONTH", false},
};
const char* const cRefGrowthSd[] = {"SD4N", "SD3N", "SD2N", "SD1N", "SD0", "SD1P", "SD2P", "SD3P", "SD4P"};
}  // namespace

bool TDtMdInitDB::LoadGrowth(const QString& fileName, const QString& sex, int table) {
  const TRefGrowthTable& t = cRefGrowthTables[table];
  const QString root = QLatin1String(t.Table) + (sex == QStringLiteral("Ж") ? QLatin1Char('W') : QLatin1Char('M'));
  return RefLoad(fileName, root, false, [&](TXmlNode* node) {
    std::vector<TRefFld> flds{{t.AgeCol, TRefFldKind::Int, 0, true}};
    QStringList cols{QLatin1String(t.SexCol), QLatin1String(t.AgeCol)}, vals{QStringLiteral(":SEX"), QStringLiteral(":P0")};
    for (int i = t.Nine ? 0 : 1; i < (t.Nine ? 9 : 8); ++i) {
      flds.push_back({cRefGrowthSd[i], TRefFldKind::Float, 0, true});
      cols << QLatin1String(cRefGrowthSd[i]);
      vals << QStringLiteral(":P%1").arg(flds.size() - 1);
    }
    Exec(QStringLiteral("DELETE FROM %1 WHERE (%2 = :SEX)").arg(QLatin1String(t.Table), QLatin1String(t.SexCol)),
         {{QStringLiteral("SEX"), sex}});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(t.Table), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    RefReadRows(node, "REC", true, flds, fileName, [&](const TRefRow& row) {
      TSqlParams params{{QStringLiteral("SEX"), sex}};
      for (int i = 0; i < int(row.size()); ++i) params.emplace_back(QStringLiteral("P%1").arg(i), row[i]);
      Exec(insert, params);
      ++Inserted;
    });
  });
}

bool TDtMdInitDB::LoadHeightAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 0); }
bool TDtMdInitDB::LoadBMIAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 1); }
bool TDtMdInitDB::LoadCircHeadAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 2); }
bool TDtMdInitDB::LoadHeightAge519(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 3); }
bool TDtMdInitDB::LoadBMIAge519(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 4); }
