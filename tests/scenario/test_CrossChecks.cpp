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
  // One-column primary keys: column -> tables; a key that is itself a
  // foreign key (a table extending its owner's row, as USGRCRM) is no target.
  QMultiHash<QString, QString> keys;
  for (const QString& r :
       rows("SELECT TRIM(S.RDB$FIELD_NAME), TRIM(C.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS "
            "S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND (SELECT COUNT(*) FROM "
            "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = C.RDB$INDEX_NAME) = 1 AND NOT EXISTS (SELECT 1 FROM "
            "RDB$RELATION_CONSTRAINTS F JOIN RDB$INDEX_SEGMENTS FS ON FS.RDB$INDEX_NAME = F.RDB$INDEX_NAME WHERE "
            "F.RDB$RELATION_NAME = C.RDB$RELATION_NAME AND F.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND "
            "FS.RDB$FIELD_NAME = S.RDB$FIELD_NAME)"))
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

// The three cases entered with the month: the registry lists each case's
// visits in their case, unpriced, and bills the case on its closing row
// (the case's service per visit); what else it bills stays as without the
// cases; the data check finds no error in them.
TEST_F(ClinicMonthTest, TheMonthsCasesAreBilledInTheirCasesAndPassTheDataCheck) {
  AdministratorSetsUpTheClinic();
  RunClinicScript(Db(), QStringLiteral("cases.sql"));
  RegistrarsRegisterThePatients();
  DoctorsRecordTheVisits();
  const QList<int> ids = DoctorsOpenAndCloseTheCases();
  RegistrarsRecordTheEndedPolicies();
  StatisticianCalculatesTheRegistry();
  ASSERT_EQ(ids.size(), 3);
  const QList<QStringList> caseVisits = ClinicCaseVisits();
  for (int i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    // Its visits, not closing it, unpriced: the case is billed on them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT R.PRS_CD, CAST(R.VIS_DT AS DATE), U.USL_CD_JOIN FROM REESTR R JOIN USL U ON U.USL_CD = "
                                  "R.USL_ID WHERE R.PRSSL_ID = %1 AND R.PRSSL_CLOSED = 0 AND R.USL_SM IS NULL ORDER BY 2, 3")
                       .arg(ids[i])),
              caseVisits[i]);
    // One closing row of the case's service, priced per visit.
    EXPECT_EQ(Rows(QStringLiteral("SELECT U.USL_CD_JOIN, R.VISMD_CNT, R.USL_SM FROM REESTR R JOIN USL U ON U.USL_CD = R.USL_ID "
                                  "WHERE R.PRSSL_ID = %1 AND R.PRSSL_CLOSED = 1")
                       .arg(ids[i])),
              QStringList{QStringLiteral("1.110,%1,%2").arg(caseVisits[i].size()).arg(1450 * caseVisits[i].size())});
  }
  EXPECT_EQ(Value("SELECT COUNT(*) || ',' || SUM(USL_SM) FROM REESTR WHERE PRSSL_ID IS NULL"), QStringLiteral("120,56485.00"));
  // The planted errors, and the warning the check gives for a closed case
  // whose patient has single visits in the month too (each case's patient
  // is seen by other doctors that month).
  QStringList log = PlantedDataCheckLog();
  const qsizetype at = log.indexOf("*** Ошибка 11.1 *** (Список пациентов с некорректным вводом характера заболевания)");
  log = log.mid(0, at) +
        QStringList{"*** Предупреждение 8.16 *** (Разовое посещение в отчетый период, где закрыт ЗС)",
              QStringLiteral("1 Код: 1001, ФИО: Алексеев Борис Викторович, ЗС: %1, 11.03.2024 - 15.03.2024, Услуга: 1.110, DS: M545").arg(ids[1]),
              QStringLiteral("2 Код: 1002, ФИО: Белова Галина Дмитриевна, ЗС: %1, 28.03.2024 - 31.03.2024, Услуга: 1.110, DS: I10").arg(ids[2]),
              QStringLiteral("3 Код: 1005, ФИО: Давыдов Евгений Захарович, ЗС: %1, 07.03.2024 - 13.03.2024, Услуга: 1.110, DS: J209").arg(ids[0])} +
        log.mid(at);
  EXPECT_EQ(StatisticianChecksTheData(), log);
}
