// The cross-checks of the month: no id column of the month's tables points
// to a missing row. A reference is a column named as another table's
// one-column primary key, or one of the renamed references listed here;
// the schema declares few of them as foreign keys, so each is checked
// whether declared or not.
#include "ClinicMonth.h"

#include <gtest/gtest.h>

namespace {
// The tables the month writes.
const QStringList cMonthTables = {"PERSON",   "PERSHIST", "PERSINS",      "PERSCRD",      "VISITMED",   "VISITUSL",
                                  "VISITDS",  "REESTR",   "OSSIDHDITM",   "OSSIDACCOUNT", "MEDPERSSET", "MEDPERSSETITM",
                                  "DOCTSPEC", "DOCTPODR", "PODRPRFMED",   "USLPRICE",     "USLPODR",    "USL",
                                  "PODR",     "INSCOMP",  "OSSID_ITMLINK"};
// References whose column is named otherwise than the key it names.
struct TRenamed {
  const char* Table;
  const char* Column;
  const char* Target;
  const char* Key;
};
const TRenamed cRenamed[] = {
    {"PERSHIST", "PRS_ID", "PERSON", "PRS_CD"},       {"VISITMED", "PRS_ID_PAR", "PERSON", "PRS_CD"},
    {"VISITDS", "DSUN_CD", "DIAGNS", "DSUN_CD"},      {"VISITUSL", "VISUSL_ID_PAR", "VISITUSL", "VISUSL_ID"},
    {"REESTR", "USL_ID", "USL", "USL_CD"},            {"REESTR", "USL_ID_OSSID", "USL", "USL_CD"},
    {"REESTR", "DSUN_CD", "DIAGNS", "DSUN_CD"},       {"REESTR", "PRS_CD_PAR", "PERSON", "PRS_CD"},
    {"USLPODR", "USL_ID", "USL", "USL_CD"},
};

}  // namespace

QStringList MonthOrphans(const std::function<QStringList(const QString&)>& rows) {
  // One-column primary keys: column -> tables.
  QMultiHash<QString, QString> keys;
  for (const QString& r :
       rows("SELECT TRIM(S.RDB$FIELD_NAME), TRIM(C.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS "
            "S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND (SELECT COUNT(*) FROM "
            "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = C.RDB$INDEX_NAME) = 1"))
    keys.insert(r.section(',', 0, 0), r.section(',', 1, 1));
  struct TRef {
    QString Table, Column, Target, Key;
  };
  std::vector<TRef> refs;
  for (const QString& r : rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                              "WHERE TRIM(RDB$RELATION_NAME) IN ('%1') ORDER BY 1, 2")
                                   .arg(cMonthTables.join(QStringLiteral("', '"))))) {
    const QString table = r.section(',', 0, 0), column = r.section(',', 1, 1);
    for (const QString& target : keys.values(column))
      if (target != table) refs.push_back({table, column, target, column});
  }
  for (const TRenamed& r : cRenamed)
    refs.push_back({QLatin1String(r.Table), QLatin1String(r.Column), QLatin1String(r.Target), QLatin1String(r.Key)});
  QStringList orphans;
  for (const TRef& r : refs) {
    const QString name = r.Table + QLatin1Char('.') + r.Column;
    const QString n = rows(QStringLiteral("SELECT COUNT(*) FROM %1 T WHERE T.%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %3 K "
                                          "WHERE K.%4 = T.%2)")
                               .arg(r.Table, r.Column, r.Target, r.Key))
                          .value(0);
    if (n != QLatin1String("0")) orphans << QStringLiteral("%1 -> %2: %3").arg(name, r.Target, n);
  }
  return orphans;
}

TEST_F(ClinicMonthTest, NoIdOfTheMonthPointsToAMissingRow) {
  EnterTheMonth();
  StatisticianCalculatesTheRegistry();
  EXPECT_EQ(MonthOrphans([this](const QString& sql) { return Rows(sql); }), QStringList());
}
