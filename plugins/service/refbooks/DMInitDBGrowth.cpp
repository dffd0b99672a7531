// The child growth tables: a load replaces the rows of one sex with the
// "REC" rows of the file (age and the standard-deviation lines).
#include "DMInitDB.h"

#include "Exceptions.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "RefBookFields.h"


bool TDtMdInitDB::LoadGrowth(const QString& fileName, const QString& sex, int table) {
  const TRefGrowthTable& t = cRefGrowthTables[table];
  const QString root = QLatin1String(t.Table) + (sex == QStringLiteral("Ж") ? QLatin1Char('W') : QLatin1Char('M'));
  return RefLoad(fileName, root, false, [&](TXmlNode* node) {
    // The root names the table and the sex: another file would replace the
    // rows of this sex with another table's or the other sex's values.
    if (XmlNodeName(node) != root)
      throw Exception(QStringLiteral("Файл %1: корневой элемент <%2>, ожидался <%3>").arg(fileName, XmlNodeName(node), root));
    const std::vector<TRefFld> flds = RefGrowthFlds(table);
    // Every row read before anything is deleted: a file that fails, or holds
    // no row, leaves the stored table as it was.
    std::vector<TRefRow> rows;
    RefReadRows(node, "REC", true, flds, fileName, [&](const TRefRow& row) { rows.push_back(row); });
    if (rows.empty()) return;
    QStringList cols{QLatin1String(t.SexCol)}, vals{QStringLiteral(":SEX")};
    for (int i = 0; i < int(flds.size()); ++i) {
      cols << QLatin1String(flds[i].Name);
      vals << QStringLiteral(":P%1").arg(i);
    }
    Exec(QStringLiteral("DELETE FROM %1 WHERE (%2 = :SEX)").arg(QLatin1String(t.Table), QLatin1String(t.SexCol)),
         {{QStringLiteral("SEX"), sex}});
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(t.Table), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    for (const TRefRow& row : rows) {
      TSqlParams params{{QStringLiteral("SEX"), sex}};
      for (int i = 0; i < int(row.size()); ++i) params.emplace_back(QStringLiteral("P%1").arg(i), row[i]);
      Exec(insert, params);
      ++Inserted;
    }
  });
}

bool TDtMdInitDB::LoadHeightAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 0); }
bool TDtMdInitDB::LoadBMIAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 1); }
bool TDtMdInitDB::LoadCircHeadAge(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 2); }
bool TDtMdInitDB::LoadHeightAge519(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 3); }
bool TDtMdInitDB::LoadBMIAge519(const QString& fileName, const QString& sex) { return LoadGrowth(fileName, sex, 4); }
