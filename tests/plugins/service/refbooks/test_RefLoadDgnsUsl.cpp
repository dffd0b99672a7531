// The ICD-10 tree, the clinical-statistical groups with their parameters and
// the group object, the service nomenclature and the service links, loaded
// through the dispatcher from small files on a fresh database.
#include "RefLoadFixture.h"
#include "UnClinStatGrp.h"

namespace {
// The name is written with a space on both sides, so the trees expected below, which have none,
// also show that the loader trims it. An empty parent marks a chapter. Only the name goes through
// fromUtf8, so the other arguments must stay plain ASCII.
QString refDgnsEntry(const char* parent, const char* rec, const char* mkb, const char* name, const char* actual = "1") {
  return QStringLiteral("<entry><ID_PARENT>%1</ID_PARENT><REC_CODE>%2</REC_CODE><MKB_CODE>%3</MKB_CODE><MKB_NAME> %4 </MKB_NAME>"
                        "<ACTUAL>%5</ACTUAL></entry>")
      .arg(QLatin1String(parent), QLatin1String(rec), QLatin1String(mkb), QString::fromUtf8(name), QLatin1String(actual));
}
}  // namespace

// M001: chapters, categories and subcategories in record-code order, each
// under the parent found by code; duplicates and entries without a level
// dropped; an orphan listed; a reload keeps the dispensary flag.
TEST_F(RefLoad, IcdTreeThroughTheDiagnosisEntity) {
  const QString file = QStringLiteral("1.2.643.5.1.13.13.11.1005_2.27.xml");
  // The entries stand out of order on purpose: the subcategory A00.1 comes before its category,
  // and that before its chapter, so parents are found only if the loader sorts first. Record codes
  // 01.0A and 01.0a differ by case alone and count as one, the first being kept; 123 gives no
  // level; Z99.1 has no category Z99 in the file.
  Write(file, QStringLiteral("<book><entries>%1</entries></book>")
                  .arg(refDgnsEntry("2", "01.01.1", "A00.1", "Холера 'Эль-Тор'", "0") + refDgnsEntry("1", "01.01", "A00", "Холера") +
                       refDgnsEntry("", "01", "A00-B99", "Некоторые инфекционные") + refDgnsEntry("1", "01.0A", "A01", "Первый") +
                       refDgnsEntry("1", "01.0a", "A02", "Второй") + refDgnsEntry("1", "123", "AB", "Без уровня") +
                       refDgnsEntry("9", "01.09.1", "Z99.1", "Сирота")));
  ASSERT_TRUE(Load(QStringLiteral("M001"))) << M->LastError.toStdString();
  // Seven entries less the duplicate A02, the level-less AB and the orphan Z99.1 leave four rows.
  EXPECT_EQ(M->Inserted, 4);
  // Only the orphan is reported; the duplicate and the entry without a level are dropped without a
  // line.
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: рубрика Z99 для Z99.1")}));
  // Ordering by DS_ID makes the list show the order of insertion, and the self-join prints the
  // parent's code in place of a generated key. COALESCE is needed because a NULL operand would
  // turn the whole concatenated row into NULL, and LIST would then skip it.
  const auto tree = [&] {
    return Str("SELECT LIST(TRIM(D.DS_CD) || '|' || D.DS_LEV || '|' || D.DS_HEADER || '|' || COALESCE(D.DSUN_CD, 'NULL') || '|' || "
               "COALESCE(TRIM(P.DS_CD), '-') || '|' || D.DS_ENABLED || '|' || D.DS_NAME || '|' || D.DS_DSP_UCH, ';') FROM "
               "(SELECT * FROM DIAGNS ORDER BY DS_ID) D LEFT JOIN DIAGNS P ON (P.DS_ID = D.DS_ID_PAR)");
  };
  // Each row reads code, level, header flag, undotted code, parent's code, enabled, name,
  // dispensary flag. A chapter is stored under its record code 01 and not under A00-B99. For A00.1
  // the code is just the part after the dot, 1, with A001 as the undotted form, and its ACTUAL of
  // 0 becomes DS_ENABLED 0.
  const std::string want = "01|0|1|NULL|-|1|Некоторые инфекционные|0;A00|1|0|A00|01|1|Холера|0;1|2|0|A001|A00|0|Холера 'Эль-Тор'|0;"
                           "A01|1|0|A01|01|1|Первый|0";
  EXPECT_EQ(tree(), want);
  // The flag is not in the file, so it is set by hand here; the reload updates all four rows and
  // must still leave it at 1.
  ExecCommitted({QStringLiteral("UPDATE DIAGNS SET DS_DSP_UCH = 1 WHERE DSUN_CD = 'A00'")});
  ASSERT_TRUE(Load(QStringLiteral("M001"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 0);
  EXPECT_EQ(M->Updated, 4);
  EXPECT_EQ(Str("SELECT DS_DSP_UCH FROM DIAGNS WHERE DSUN_CD = 'A00'"), "1");

  // A childless root gets the same message as a missing root segment, not the one about a file
  // without records.
  Write(file, QStringLiteral("<book/>"));
  EXPECT_FALSE(Load(QStringLiteral("M001")));
  EXPECT_EQ(M->LastError, QStringLiteral("Не найден корневой сегмент <book>."));
  // ID_PARENT must be an integer when it is filled in, although the chapter above loads with an
  // empty one.
  Write(file, QStringLiteral("<book><entries>%1</entries></book>").arg(refDgnsEntry("x", "01.02", "A05", "Плохой")));
  EXPECT_FALSE(Load(QStringLiteral("M001")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("ID_PARENT: 'x' не является целым числом"))) << M->LastError.toStdString();
}

// M001: every row gets the dotted code and the joined name the diagnosis
// lookups show (the visit editor's picker, the visit lists): a chapter its
// own, a category its code and name, a subcategory its full code and the
// category's name before its own; a reload writes them again.
TEST_F(RefLoad, IcdTreeRowsCarryTheCodesAndNamesTheLookupsShow) {
  const QString file = QStringLiteral("1.2.643.5.1.13.13.11.1005_2.27.xml");
  Write(file, QStringLiteral("<book><entries>%1</entries></book>")
                  .arg(refDgnsEntry("", "04", "E00-E90", "Болезни эндокринной системы") +
                       refDgnsEntry("1", "04.01", "E11", "Сахарный диабет 2 типа") +
                       refDgnsEntry("2", "04.01.9", "E11.9", "Без осложнений")));
  // NULL is printed as a word, so a joined column that was not written shows up in the comparison
  // instead of dropping its row from the list.
  const auto joined = [&] {
    return Str("SELECT LIST(COALESCE(DSUN_CD, '-') || '|' || COALESCE(DS_CD_JOIN, 'NULL') || '|' || COALESCE(DS_NAME_JOIN, 'NULL'), "
               "';') FROM (SELECT * FROM DIAGNS ORDER BY DS_ID)");
  };
  // The subcategory E119 shows both rules at once: the code keeps its dot, E11.9, and the name is
  // the category's, a colon and a space, then its own.
  const std::string want = "-|04|Болезни эндокринной системы;E11|E11|Сахарный диабет 2 типа;"
                           "E119|E11.9|Сахарный диабет 2 типа: Без осложнений";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(Load(QStringLiteral("M001"))) << M->LastError.toStdString();
    EXPECT_EQ(joined(), want);
    // Clearing both columns makes the second pass meaningful: the reload has to write them again,
    // while without this line the values left by the first pass would satisfy the check.
    ExecCommitted({QStringLiteral("UPDATE DIAGNS SET DS_CD_JOIN = NULL, DS_NAME_JOIN = NULL")});
  }
}

namespace {
// The kind ends up in USLGRP_ID. The number goes through fromUtf8 because one case below starts it
// with a Cyrillic letter; the default empty end leaves the group open.
QString refDgnsKsg(const char* kind, const char* nmb, const char* name, const char* beg, const char* end = "") {
  return QStringLiteral("<zap><IDUMP>%1</IDUMP><K_KSG>%2</K_KSG><N_KSG>%3</N_KSG><DATEBEG>%4</DATEBEG><DATEEND>%5</DATEEND></zap>")
      .arg(QLatin1String(kind), QString::fromUtf8(nmb), QString::fromUtf8(name), QLatin1String(beg), QLatin1String(end));
}
}  // namespace

// V023 and its parameters: merged by number inside the file, found by begin
// date or as the latest version; parameters of open groups replaced whole.
TEST_F(RefLoad, ClinicalStatisticalGroupsAndTheirParameters) {
  // Three starting states: ds02.001 has a closed version only, ds03.001 an open one, and ds09.001
  // a closed one that already owns parameter row 100, which the parameter load further down must
  // not touch.
  ExecCommitted({QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSG_DT_BEG, CSG_DT_END) VALUES "
                                "(901, 2, 'ds02.001', 'Закрытая', '01.01.2022', '31.12.2022')"),
                 QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSG_DT_BEG) VALUES "
                                "(902, 2, 'ds03.001', 'Открытая', '01.01.2022')"),
                 QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_NAME, CSG_DT_BEG, CSG_DT_END) VALUES "
                                "(903, 2, 'ds09.001', 'Только закрытая', '01.01.2022', '31.12.2022')"),
                 QStringLiteral("INSERT INTO CLINSTATGRPATTR (CSGA_ID, CSG_ID, CSGA_AGE_CD) VALUES (100, 903, 5)")});
  // St02.001 has a capital letter and the next number begins with a Cyrillic one; neither is
  // stored or counted. The two st01.001 entries become one group, with the begin date of the first
  // and the name and end date of the second.
  Write(QStringLiteral("V023.xml"),
        refTestPacket(refDgnsKsg("1", "st01.001", "Первая", "01.01.2023") +
                      refDgnsKsg("1", "st01.001", "Вторая", "01.07.2023", "31.12.2023") + refDgnsKsg("1", "St02.001", "Заглавная", "01.01.2023") +
                      refDgnsKsg("1", "сt03.001", "Кириллица", "01.01.2023") + refDgnsKsg("2", "ds02.001", "Новая", "01.01.2023") +
                      refDgnsKsg("2", "ds03.001", "Открытая позже", "01.03.2023")));
  ASSERT_TRUE(Load(QStringLiteral("V023"))) << M->LastError.toStdString();
  // Inserted are st01.001 and ds02.001, whose only stored version ended before the new begin date.
  // The open ds03.001 is updated in place, its begin date moving from 2022-01-01 to 2023-03-01.
  EXPECT_EQ(M->Inserted, 2);
  EXPECT_EQ(M->Updated, 1);
  EXPECT_EQ(Str("SELECT LIST(TRIM(CSG_NMB) || '|' || USLGRP_ID || '|' || CSG_NAME || '|' || CSG_DT_BEG || '|' || COALESCE(CSG_DT_END, "
                "'NULL'), ';') FROM (SELECT * FROM CLINSTATGRP ORDER BY CSG_NMB, CSG_DT_BEG)"),
            "ds02.001|2|Закрытая|2022-01-01|2022-12-31;ds02.001|2|Новая|2023-01-01|NULL;ds03.001|2|Открытая позже|2023-03-01|NULL;"
            "ds09.001|2|Только закрытая|2022-01-01|2022-12-31;st01.001|1|Вторая|2023-01-01|2023-12-31");

  // The codes get the keys 10 to 14 in code order, which the expected range ends below rely on:
  // C00 is 10, C001 11, C50 12, C97 13 and C979 14.
  QStringList diag;
  int id = 10;
  for (const char* cd : {"C00", "C001", "C50", "C97", "C979"})
    diag << QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD) VALUES (%1, '%2', '%2')").arg(id++).arg(QLatin1String(cd));
  diag << QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD) VALUES (7, 'A16.01.001')");
  ExecCommitted(diag);
  // The three forms of a range.
  const struct {
    const char* Range;
    const char* First;
    // The upper end takes in the subcategories of its category, so C00-C97 ends at 14 (C979) and
    // not at 13. A letter with a dot covers the whole letter, the dot in C00.1 and the spaces
    // around a dash are ignored, and a letter without diagnoses gives two empty ends.
    const char* Last;
  } ranges[] = {{"C00-C97", "10", "14"}, {"C.", "10", "14"}, {"C50", "12", "12"}, {"C00.1", "11", "11"}, {"C00 - C50", "10", "12"},
                {"X.", "", ""}};
  // The range function is called directly and not through the dispatcher, so the test opens the
  // transaction itself; nothing has to be kept, hence the rollback.
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (const auto& r : ranges) {
    // Declared inside the loop, so a result of the previous range cannot pass for this one; an
    // unset QVariant converts to the empty string expected for X.
    QVariant first, last;
    M->DiagnosisRangeToIds(QLatin1String(r.Range), first, last);
    EXPECT_EQ(first.toString().toStdString(), r.First) << r.Range;
    EXPECT_EQ(last.toString().toStdString(), r.Last) << r.Range;
  }
  DtMdObj()->IBTrWrite()->Rollback();

  // Of the six rows for ds03.001, the second repeats the first once the spaces around the
  // operation code are trimmed. D00-D09 is unknown, but its row survives through AGE_CD; D10 and
  // B99 are unknown and leave their rows with nothing to store. That makes three rows.
  const QString attrs = QStringLiteral(
      "<CSG_REC CSG_NMB=\"ds03.001\"><CSGATTR_REC DS_CD_SET=\"C00-C97\" OPER_CD=\" A16.01.001 \" SEX_CD=\"1\"/>"
      "<CSGATTR_REC DS_CD_SET=\"C00-C97\" OPER_CD=\"A16.01.001\" SEX_CD=\"1\"/><CSGATTR_REC DS_CD_SET=\"C.\"/>"
      "<CSGATTR_REC DS_CD_SET=\"D00-D09\" AGE_CD=\"2\"/><CSGATTR_REC DS_CD_SET=\"D10\"/><CSGATTR_REC OPER_CD=\"B99\"/></CSG_REC>"
      "<CSG_REC CSG_NMB=\"ds09.001\"><CSGATTR_REC SEX_CD=\"2\"/></CSG_REC>");
  Write(QStringLiteral("V023_CST.xml"), refTestPacket(attrs));
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Load(QStringLiteral("V023_CST"))) << M->LastError.toStdString();
    // Three again on the second pass: the old parameters are removed before the new ones go in, so
    // a reload does not pile them up.
    EXPECT_EQ(M->Inserted, 3);
    EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: Осн: D00-D09; Осн: D10; B99; КСГ: ds09.001;")}));
  }
  EXPECT_EQ(Str("SELECT LIST(COALESCE(DS_ID_BEG, 0) || '-' || COALESCE(DS_ID_END, 0) || '|' || COALESCE(OPER_ID, 0) || '|' || "
                "COALESCE(CSGA_SEX_CD, 0) || '|' || COALESCE(CSGA_AGE_CD, 0), ';') FROM (SELECT A.* FROM CLINSTATGRPATTR A INNER JOIN "
                "CLINSTATGRP G ON (G.CSG_ID = A.CSG_ID) WHERE G.CSG_NMB = 'ds03.001' ORDER BY A.CSGA_ID)"),
            "10-14|7|1|0;10-14|0|0|0;0-0|0|0|2");
  // Group ds09.001 has no open version, so it is reported as not found and its earlier parameter
  // row stays.
  EXPECT_EQ(Str("SELECT LIST(CSGA_ID || '/' || CSGA_AGE_CD) FROM CLINSTATGRPATTR WHERE CSG_ID = 903"), "100/5");

  // An empty begin date is an error, whereas an empty end date just means an open group.
  Write(QStringLiteral("V023.xml"), refTestPacket(refDgnsKsg("1", "st05.001", "Без даты", "")));
  EXPECT_FALSE(Load(QStringLiteral("V023")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("DATEBEG: '' не является датой"))) << M->LastError.toStdString();
}

// The group object: found by its number on a date, written with a given or
// a generated key, the name cut, number and group kept by an update.
TEST_F(RefLoad, ClinicalStatisticalGroupObject) {
  ExecCommitted({QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_DT_BEG, CSG_DT_END) VALUES "
                                "(901, 1, 'st07.001', '01.01.2021', '31.12.2021')"),
                 QStringLiteral("INSERT INTO CLINSTATGRP (CSG_ID, USLGRP_ID, CSG_NMB, CSG_DT_BEG) VALUES (902, 1, 'st07.001', '01.01.2022')")});
  TClinStatGrp csg(DtMdObj());
  csg.SetCsgNmb(QStringLiteral("st07.001"));
  // Both ends of a version belong to it: 2021-12-31 still finds 901, and the next day finds 902. A
  // date before the first version finds nothing.
  ASSERT_TRUE(csg.FindIdByNmb(QDate(2021, 12, 31))) << csg.LastError().toStdString();
  EXPECT_EQ(csg.Id(), 901);
  ASSERT_TRUE(csg.FindIdByNmb(QDate(2022, 1, 1)));
  EXPECT_EQ(csg.Id(), 902);
  EXPECT_FALSE(csg.FindIdByNmb(QDate(2020, 6, 1)));
  EXPECT_EQ(csg.LastError(), QStringLiteral("Не найдена КСГ: st07.001"));

  // A step of 0 reads the generator without advancing it, giving a base for the checks of
  // generated keys.
  const int gen = ValueCommitted(QStringLiteral("SELECT GEN_ID(GEN_CSG_ID, 0) FROM RDB$DATABASE")).toInt();
  DtMdObj()->IBTrWrite()->StartTransaction();
  QString error;
  csg.Clear();
  csg.SetId(50);
  csg.SetCsgNmb(QStringLiteral("ds01.001"));
  csg.SetUslGrpId(2);
  csg.SetName(QString(300, QChar(0x0416)));
  csg.SetDtBeg(QDate(2023, 1, 1));
  ASSERT_TRUE(csg.Insert(error)) << error.toStdString();
  csg.Clear();
  csg.SetCsgNmb(QStringLiteral("ds01.002"));
  csg.SetUslGrpId(2);
  ASSERT_TRUE(csg.Insert(error)) << error.toStdString();
  // The first key drawn is gen + 1, so the insert with the given key 50 took nothing from the
  // generator.
  EXPECT_EQ(csg.Id(), gen + 1);
  csg.Clear();
  csg.SetId(50);
  // Number and group are set to other values on purpose; the update must ignore them and write
  // only the name and the dates.
  csg.SetCsgNmb(QStringLiteral("другой"));
  csg.SetUslGrpId(9);
  csg.SetName(QStringLiteral("Новое"));
  csg.SetDtBeg(QDate(2023, 2, 1));
  csg.SetDtEnd(QDate(2023, 12, 31));
  ASSERT_TRUE(csg.Update(error)) << error.toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT GEN_ID(GEN_CSG_ID, 0) FROM RDB$DATABASE")).toInt(), gen + 1);
  EXPECT_EQ(Str("SELECT TRIM(CSG_NMB) || '|' || USLGRP_ID || '|' || CSG_NAME || '|' || CSG_DT_BEG || '|' || CSG_DT_END FROM CLINSTATGRP "
                "WHERE CSG_ID = 50"),
            "ds01.001|2|Новое|2023-02-01|2023-12-31");
  DtMdObj()->IBTrWrite()->StartTransaction();
  csg.Clear();
  // A key and an overlong name are enough for an insert; the 300 characters are stored as 240.
  csg.SetId(51);
  csg.SetName(QString(300, QChar(0x0416)));
  ASSERT_TRUE(csg.Insert(error)) << error.toStdString();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT CHAR_LENGTH(CSG_NAME) FROM CLINSTATGRP WHERE CSG_ID = 51")).toInt(), 240);
}

// V001 in both entry forms, reloaded; its combined operations in two lists;
// the labour units by age; the service links to payment methods and goals.
TEST_F(RefLoad, ServiceNomenclatureAndServiceLinks) {
  const QString v001 = QStringLiteral("1.2.643.5.1.13.13.11.1070_2.10.xml");
  // The first entry wraps its fields in a data element and the second holds them directly; both
  // must load. Neither has a begin date, which is why 2012-01-01 is expected for both.
  const auto book = [&](const char* n1, const char* n2) {
    Write(v001, QStringLiteral("<book><entries><entry><data><S_CODE>A16.01.001</S_CODE><NAME>%1</NAME></data></entry>"
                               "<entry><S_CODE>A16.01.002</S_CODE><NAME>%2</NAME><DATEOUT>31.12.2030</DATEOUT></entry></entries></book>")
                    .arg(QString::fromUtf8(n1), QString::fromUtf8(n2)));
  };
  book("Удаление", "Вскрытие");
  ASSERT_TRUE(Load(QStringLiteral("V001"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 2);
  book("Удаление инородного тела", "Вскрытие 'фурункула'");
  ASSERT_TRUE(Load(QStringLiteral("V001"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 0);
  EXPECT_EQ(M->Updated, 2);
  EXPECT_EQ(Str("SELECT LIST(TRIM(OPER_CD) || '|' || OPER_NAME || '|' || OPER_DT_BEG || '|' || COALESCE(OPER_DT_END, 'NULL'), ';') FROM "
                "(SELECT * FROM OPERATION ORDER BY OPER_CD)"),
            "A16.01.001|Удаление инородного тела|2012-01-01|NULL;A16.01.002|Вскрытие 'фурункула'|2012-01-01|2030-12-31");

  const auto pair = [](const char* a, const char* b) {
    return QStringLiteral("<OperCombinedLst><OperCombinedObj><OPER_CD>%1</OPER_CD><OPERCMBN_CD>%2</OPERCMBN_CD><OPERCMBN_DT_BEG>01.01.2020"
                          "</OPERCMBN_DT_BEG></OperCombinedObj></OperCombinedLst>")
        .arg(QLatin1String(a), QLatin1String(b));
  };
  Write(QStringLiteral("V001_OperCombined.xml"),
        QStringLiteral("<data>%1%2</data>").arg(pair("A16.01.001", "A16.01.002"), pair("A16.01.002", "A16.01.001")));
  ASSERT_TRUE(Load(QStringLiteral("V001_OperCombined"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);  // the counts of the second list
  // Both lists were stored, although the counter above covers only the last one.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM OPERATIONCOMBINED")).toInt(), 2);

  const int oper = ValueCommitted(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE OPER_CD = 'A16.01.001'")).toInt();
  // A stored row without ages: the UET without ages must update it from 1 to 1.5, while the one
  // for 0 to 17.99 is inserted.
  ExecCommitted({QStringLiteral("INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_QTTY) VALUES (901, %1, 1)").arg(oper)});
  // The code starts with a space and a Cyrillic letter that looks like the Latin A, and must still
  // find A16.01.001.
  Write(QStringLiteral("V001_Add2.xml"),
        refTestPacket(QStringLiteral("<REC OPER_CD=\" \u0410""16.01.001\"><UET QTTY=\"1.5\"/><UET AGE_BEG=\"0\" AGE_END=\"17.99\" QTTY=\"2\"/></REC>"
                                     "<REC OPER_CD=\"B99.99.999\"><UET QTTY=\"1\"/></REC>")));
  ASSERT_TRUE(Load(QStringLiteral("V001_Add2"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(M->Updated, 1);
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: V001 B99.99.999")}));
  EXPECT_EQ(Str("SELECT LIST(COALESCE(OPERUT_AGE_BEG, -1) || '-' || COALESCE(OPERUT_AGE_END, -1) || '=' || OPERUT_QTTY, ';') FROM "
                "(SELECT * FROM OPERATIONUET ORDER BY OPERUT_ID)"),
            "0.00-17.99=2.00;-1.00--1.00=1.50");
  Write(QStringLiteral("V001_Add2.xml"), refTestPacket(QStringLiteral("<REC OPER_CD=\"A16.01.001\"><UET AGE_BEG=\"1\"/></REC>")));
  EXPECT_FALSE(Load(QStringLiteral("V001_Add2")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("QTTY: значение отсутствует"))) << M->LastError.toStdString();

  // Three services share one external code.
  ExecCommitted({QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (1, '001', 'А')"),
                 QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME) VALUES (2, '001', 'Б')"),
                 QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_EXT, USL_NAME, PYMETH_ID) VALUES (3, '001', 'В', 5)"),
                 QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (4, '1.0', 'Посещение')")});
  // The first row sets 30 on all three services, replacing the 5 of the third. The second has a
  // blank method and changes nothing, so the count is 3 and not 6.
  Write(QStringLiteral("T003_V010.xml"), refTestPacket(QStringLiteral("<zap><USL_CD_EXT>001</USL_CD_EXT><PYMETH_ID>30</PYMETH_ID></zap>"
                                                                      "<zap><USL_CD_EXT>001</USL_CD_EXT><PYMETH_ID> </PYMETH_ID></zap>")));
  ASSERT_TRUE(Load(QStringLiteral("T003-V010"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Updated, 3);
  EXPECT_EQ(Str("SELECT LIST(PYMETH_ID) FROM USL"), "30,30,30");
  // The whole text has to be an integer; a leading 30 is not enough.
  Write(QStringLiteral("T003_V010.xml"), refTestPacket(QStringLiteral("<zap><USL_CD_EXT>001</USL_CD_EXT><PYMETH_ID>30 OR 1=1</PYMETH_ID></zap>")));
  EXPECT_FALSE(Load(QStringLiteral("T003-V010")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("PYMETH_ID: '30 OR 1=1' не является целым числом"))) << M->LastError.toStdString();

  // The file's VISGL_CD carries the value stored in VISGL_CD_V025. One row links all three
  // services, and the second pass finds these links and adds none.
  Write(QStringLiteral("T003_V025.xml"), refTestPacket(QStringLiteral("<zap><USL_CD_EXT>001</USL_CD_EXT><VISGL_CD>1.0</VISGL_CD></zap>")));
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Load(QStringLiteral("T003-V025"))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, pass == 0 ? 3 : 0);
  }

  // One operation under a shared external code gives a link for each of the three services; the
  // unknown service 999 is reported even though it lists no operations.
  Write(QStringLiteral("T003_V001.xml"),
        QStringLiteral("<UslLst><UslObj><USL_CD_EXT>001</USL_CD_EXT><UslOperLst><UslOperObj><OPER_CD>A16.01.001</OPER_CD>"
                       "<USLOPER_DT_BEG>01.01.2020</USLOPER_DT_BEG></UslOperObj></UslOperLst></UslObj>"
                       "<UslObj><USL_CD_EXT>999</USL_CD_EXT></UslObj></UslLst>"));
  ASSERT_TRUE(Load(QStringLiteral("T003-V001"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 3);
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: услуга 999")}));
  EXPECT_EQ(Str("SELECT LIST(USL_ID || '/' || OPER_ID) FROM (SELECT * FROM USLOPERATION ORDER BY USL_ID)"),
            QStringLiteral("1/%1,2/%1,3/%1").arg(oper).toStdString());
}
