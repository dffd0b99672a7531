// The federal classifiers, the insurer register, the specialities with their
// allowed operations, the care profiles and the implants, each loaded
// through the dispatcher from small files on a fresh database.
#include "RefLoadFixture.h"

namespace {
// Wraps one record's fields in a "zap" element. Records are built separately and joined with +, so
// a test picks both their number and their order; several expectations below depend on that order.
QString refFedZap(const QString& body) { return QStringLiteral("<zap>%1</zap>").arg(body); }
}  // namespace

// Each classifier: inserted, then every row updated on reload; the name
// rules of each (NULL for an empty V028/V029 name, an empty text elsewhere).
TEST_F(RefLoad, FederalClassifiersInsertThenUpdateOnReload) {
  // Rows is the number of records in Xml and serves twice: as the insert count of the first load
  // and the update count of the second. Check has to return one string, so queries over several
  // rows go through LIST over an ordered subselect. A NULL operand makes a whole SQL concatenation
  // NULL, hence the COALESCE around the columns that may be NULL.
  struct Case {
    const char* Code;
    QString Xml;
    int Rows;
    QString Check;
    const char* Expected;
  } const cases[] = {
      {"V028",
       refTestPacket(refFedZap(QStringLiteral("<IDVN>1</IDVN><N_VN>Направление на госпитализацию</N_VN><DATEBEG>01.01.2019</DATEBEG>")) +
                     refFedZap(QStringLiteral("<IDVN>2</IDVN><N_VN></N_VN><DATEEND>31.12.2030</DATEEND>"))),
       2,
       QStringLiteral("SELECT LIST(DIRKND_ID || '|' || COALESCE(DIRKND_NAME, 'NULL') || '|' || COALESCE(DIRKND_DT_BEG, 'NULL') || '|' "
                      "|| COALESCE(DIRKND_DT_END, 'NULL'), ';') FROM (SELECT * FROM DIRKIND ORDER BY DIRKND_ID)"),
       "1|Направление на госпитализацию|2019-01-01|NULL;2|NULL|NULL|2030-12-31"},
      {"V029", refTestPacket(refFedZap(QStringLiteral("<IDMET>4</IDMET><N_MET/><DATEBEG>01.01.2019</DATEBEG>"))), 1,
       QStringLiteral("SELECT MTHDGNSTD_ID || '|' || COALESCE(MTHDGNSTD_NAME, 'NULL') || '|' || MTHDGNSTD_DT_BEG FROM METHDGNSTD"),
       "4|NULL|2019-01-01"},
      {"V008", refTestPacket(refFedZap(QStringLiteral("<IDVMP>31</IDVMP><VMPNAME></VMPNAME><DATEBEG>01.01.2011</DATEBEG>"))), 1,
       QStringLiteral("SELECT MDHLPTP_ID || '|' || COALESCE(MDHLPTP_NAME, 'NULL') || '|' || MDHLPTP_DT_BEG FROM MEDHLPTP"),
       "31||2011-01-01"},
      {"V012",  // without DL_USLOV the group is -1
       refTestPacket(refFedZap(QStringLiteral("<IDIZ>304</IDIZ><IZNAME>Без перемен</IZNAME><DATEBEG>01.01.2011</DATEBEG>"))), 1,
       QStringLiteral("SELECT ISHDZAB_ID || '|' || ISHDZAB_NAME || '|' || USLGRP_ID FROM ISHODZAB"), "304|Без перемен|-1"},
      {"F011",
       refTestPacket(refFedZap(QStringLiteral("<IDDoc>14</IDDoc><DocName>Паспорт гражданина РФ</DocName><DocSer>99 99</DocSer>"
                                              "<DocNum>999999</DocNum><DATEBEG>01.01.2011</DATEBEG><DATEEND/>")) +
                     refFedZap(QStringLiteral("<IDDoc>3</IDDoc><DocName/>"))),
       2,
       QStringLiteral("SELECT LIST(DCMPRS_ID || '|' || COALESCE(DCMPRS_NAME, 'NULL') || '|' || DCMPRS_PATTERN_SER || '|' || "
                      "DCMPRS_PATTERN_NMB || '|' || COALESCE(DCMPRS_DT_END, 'NULL'), ';') FROM (SELECT * FROM DOCUMPERS ORDER BY DCMPRS_ID)"),
       "3||||NULL;14|Паспорт гражданина РФ|99 99|999999|NULL"},
      {"V027", refTestPacket(refFedZap(QStringLiteral("<IDCZ>1</IDCZ><N_CZ/><DATEBEG>01.01.2019</DATEBEG>"))), 1,
       QStringLiteral("SELECT DSCH_CD || '|' || COALESCE(DSCH_NAME, 'NULL') FROM DSCHAR"), "1|"},
  };
  // The cases share one database and nothing is cleaned between them. This works because each case
  // reads a table of its own; a second case for the same table would find the rows of the first
  // and miss its insert count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    Write(QStringLiteral("%1.xml").arg(QLatin1String(c.Code)), c.Xml);
    // The file is written once and loaded twice, so the second pass meets exactly the rows that
    // the first one stored.
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(Load(QLatin1String(c.Code))) << M->LastError.toStdString();
      // The counters describe a single load and do not add up. For V028 with two records the
      // passes give 2 inserted and 0 updated, then 0 inserted and 2 updated.
      EXPECT_EQ(M->Inserted, pass == 0 ? c.Rows : 0);
      EXPECT_EQ(M->Updated, pass == 0 ? 0 : c.Rows);
      // Checked after both passes against the same text, so an update that stored something else
      // than the insert shows up here. An empty text and NULL stay distinct: V008 gives
      // "31||2011-01-01", where a NULL name would have printed "31|NULL|2011-01-01".
      EXPECT_EQ(Str(c.Check), c.Expected);
    }
  }
}

// V027: the codes the file lacks are closed the day before the last
// record's begin date and begin 01.01.2000; "01" is the code 1.
TEST_F(RefLoad, DiseaseCharactersCloseTheCodesTheFileLacks) {
  // Code 1 is in the file below, written as "01", and code 9 is not. The pair covers both fates of
  // a stored row: updated or closed.
  ExecCommitted({QStringLiteral("INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Прежнее', '01.01.2015')"),
                 QStringLiteral("INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (9, 'Ушедшее', '01.01.2015')")});
  // The two begin dates differ so that the closing date shows which record it came from:
  // 26.09.2019 of the second record gives 2019-09-25, while the first record would have given
  // 2017-12-31.
  Write(QStringLiteral("V027.xml"),
        refTestPacket(refFedZap(QStringLiteral("<IDCZ>01</IDCZ><N_CZ>Острое</N_CZ><DATEBEG>01.01.2018</DATEBEG>")) +
                      refFedZap(QStringLiteral("<IDCZ>2</IDCZ><N_CZ>Впервые</N_CZ><DATEBEG>26.09.2019</DATEBEG>"))));
  ASSERT_TRUE(Load(QStringLiteral("V027"))) << M->LastError.toStdString();
  // Code 2 is the insert and code 1 the update. Closing code 9 changes a row as well but is not
  // counted in Updated.
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(M->Updated, 1);
  // Code 1 moves from 2015-01-01 to 2018-01-01, so for this classifier an update does write the
  // begin date, unlike V012 and V021 below. Code 9 keeps its name.
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(DSCH_CD || '|' || DSCH_NAME || '|' || DSCH_DT_BEG || '|' || COALESCE(DSCH_DT_END, "
                               "'NULL'), ';') FROM (SELECT * FROM DSCHAR ORDER BY DSCH_CD)")),
            "1|Острое|2018-01-01|NULL;2|Впервые|2019-09-26|NULL;9|Ушедшее|2000-01-01|2019-09-25");
}

// The root checks and their exact messages; a refused file writes nothing.
TEST_F(RefLoad, FederalRootChecks) {
  // File is given apart from Code because M003 and IMPL are read from files whose names do not
  // contain the code. Error is the complete message, compared byte for byte as UTF-8: the V021
  // text ends with a full stop and the others do not. The V012 case shows that a root holding just
  // a blank is refused like an empty one.
  struct Case {
    const char* Code;
    const char* File;
    const char* Xml;
    const char* Error;
  } const cases[] = {
      {"V008", "V008.xml", "<packet/>", "Не найден корневой сегмент <packet>"},
      {"V012", "V012.xml", "<packet> </packet>", "Не найден корневой сегмент <packet>"},
      {"V021", "V021.xml", "<packet/>", "Не найден корневой сегмент <packet>."},
      {"M003", "1.2.643.5.1.13.13.11.1119_2.3.xml", "<book/>", "Не найден корневой сегмент <book>"},
      {"IMPL", "1.2.643.5.1.13.13.11.1079_2.2.xml", "<book/>", "Не найден корневой сегмент <book>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    Write(QLatin1String(c.File), QLatin1String(c.Xml));
    // EXPECT and not ASSERT, so one wrong case does not hide the results of those after it.
    EXPECT_FALSE(Load(QLatin1String(c.Code)));
    EXPECT_EQ(M->LastError.toStdString(), c.Error);
    // A refused load must not leave the write transaction open, or the next case would start
    // inside it.
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  }
  // The classifiers without the check read no row from an empty root: refused all the same.
  Write(QStringLiteral("V028.xml"), QStringLiteral("<packet/>"));
  // Here the root itself is accepted and the refusal comes from the lack of records, so the
  // message differs and carries the full path of the file.
  EXPECT_FALSE(Load(QStringLiteral("V028")));
  EXPECT_EQ(M->LastError, QStringLiteral("В файле %1 нет ни одной записи справочника, справочник не изменён")
                              .arg(Dir.filePath(QStringLiteral("V028.xml"))));
}

// V012: an update sets the name and end date only; the begin date and the
// group stay as inserted.
TEST_F(RefLoad, OutcomeUpdateKeepsBeginDateAndGroup) {
  // The first load fixes the values that must survive: group 1 and begin date 01.01.2011.
  Write(QStringLiteral("V012.xml"), refTestPacket(refFedZap(QStringLiteral(
                                        "<IDIZ>101</IDIZ><IZNAME>Выздоровление</IZNAME><DL_USLOV>1</DL_USLOV><DATEBEG>01.01.2011</DATEBEG>"))));
  ASSERT_TRUE(Load(QStringLiteral("V012"))) << M->LastError.toStdString();
  // The same key with a different value in every other field. Whatever still shows the first
  // file's value afterwards is a column that the update leaves alone.
  Write(QStringLiteral("V012.xml"),
        refTestPacket(refFedZap(QStringLiteral("<IDIZ>101</IDIZ><IZNAME>Выздоровление полное</IZNAME><DL_USLOV>3</DL_USLOV>"
                                               "<DATEBEG>01.01.2015</DATEBEG><DATEEND>31.12.2030</DATEEND>"))));
  ASSERT_TRUE(Load(QStringLiteral("V012"))) << M->LastError.toStdString();
  // The name and end date come from the second file; group 1 and 2011-01-01 come from the first,
  // although the second said 3 and 01.01.2015.
  EXPECT_EQ(Str(QStringLiteral("SELECT ISHDZAB_NAME || '|' || USLGRP_ID || '|' || ISHDZAB_DT_BEG || '|' || ISHDZAB_DT_END FROM ISHODZAB")),
            "Выздоровление полное|1|2011-01-01|2030-12-31");
}

// V016: an earlier stored begin date survives, new results take the file's
// date, a result listed twice is inserted once; a bad RULE fails whole.
TEST_F(RefLoad, DispensaryKindsAndTheirResults) {
  // The stored begin date is earlier than the file's 01.01.2013, and result 9 is not listed in the
  // file. The first shows which date wins, the second what happens to a result that the file
  // lacks.
  ExecCommitted({QStringLiteral("INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG) VALUES ('ДВ1', 'Прежнее', '01.01.2010')"),
                 QStringLiteral("INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG) VALUES ('ДВ1', 9, '01.01.2010')")});
  // Result 1 stands twice under ДВ1, with 2 between, so the repeat is not next to its first
  // mention. The results carry no dates of their own and take those of the "zap" they belong to.
  const QString file = refTestPacket(
      refFedZap(QStringLiteral("<IDDT>ДВ1</IDDT><DTNAME>Диспансеризация</DTNAME><DATEBEG>01.01.2013</DATEBEG>"
                               "<DATEEND>31.12.2030</DATEEND><DTRULE><RULE>1</RULE><RULE>2</RULE><RULE>1</RULE></DTRULE>")) +
      refFedZap(QStringLiteral("<IDDT>ОН1</IDDT><DTNAME>Осмотр</DTNAME><DATEBEG>01.04.2017</DATEBEG><DTRULE><RULE>3</RULE></DTRULE>")));
  Write(QStringLiteral("V016.xml"), file);
  ASSERT_TRUE(Load(QStringLiteral("V016"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 4);  // ОН1 and the results 1, 2 and 3
  EXPECT_EQ(M->Updated, 2);   // ДВ1 and its result 1 listed again
  // A lambda, because the same table is read after the first load, after the reload and after the
  // failed load. TRIM drops any blank padding of the text key, which would otherwise get into the
  // compared string.
  const auto kinds = [&] {
    return Str(QStringLiteral("SELECT LIST(TRIM(DSPTP_ID) || '|' || DSPTP_NAME || '|' || DSPTP_DT_BEG || '|' || COALESCE(DSPTP_DT_END, "
                              "'NULL'), ';') FROM (SELECT * FROM DISPTP ORDER BY DSPTP_ID)"));
  };
  // There is no separator between the kind and the result number: "ДВ12" reads as kind ДВ1 with
  // result 2, and "ДВ19" as kind ДВ1 with result 9.
  const auto results = [&] {
    return Str(QStringLiteral("SELECT LIST(TRIM(DSPTP_ID) || RSLTSLDSP_ID || '|' || DSPTPRSLT_DT_BEG || '|' || COALESCE(DSPTPRSLT_DT_END, "
                              "'NULL'), ';') FROM (SELECT * FROM DISPTPRSLT ORDER BY DSPTP_ID, RSLTSLDSP_ID)"));
  };
  const std::string kindsWant = "ДВ1|Диспансеризация|2010-01-01|2030-12-31;ОН1|Осмотр|2017-04-01|NULL";
  // Result 9 keeps 2010-01-01 and an open end: a result missing from the file is not closed here,
  // in contrast to the missing codes of V027.
  const std::string resultsWant =
      "ДВ11|2013-01-01|2030-12-31;ДВ12|2013-01-01|2030-12-31;ДВ19|2010-01-01|NULL;ОН13|2017-04-01|NULL";
  EXPECT_EQ(kinds(), kindsWant);
  EXPECT_EQ(results(), resultsWant);
  ASSERT_TRUE(Load(QStringLiteral("V016"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 0);
  // Two kinds plus the four RULE elements 1, 2, 1 and 3. The repeated result counts as an update
  // again, so the total is 6 and not 5.
  EXPECT_EQ(M->Updated, 6);
  EXPECT_EQ(kinds(), kindsWant);

  // The good record ДВ2 stands before the bad one on purpose: it is processed before the error is
  // met, so its absence afterwards proves that the whole load was undone and not just the failing
  // record.
  Write(QStringLiteral("V016.xml"),
        refTestPacket(refFedZap(QStringLiteral("<IDDT>ДВ2</IDDT><DTNAME>Новая</DTNAME><DTRULE><RULE>1</RULE></DTRULE>")) +
                      refFedZap(QStringLiteral("<IDDT>ДВ3</IDDT><DTNAME>Плохая</DTNAME><DTRULE><RULE>x</RULE></DTRULE>"))));
  EXPECT_FALSE(Load(QStringLiteral("V016")));
  // Records are numbered from 1 in this message, so the second "zap" is № 2. The MedSpecOper
  // messages further down count from 0.
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("zap № 2, RULE: 'x' не является целым числом"))) << M->LastError.toStdString();
  EXPECT_EQ(kinds(), kindsWant);
  EXPECT_EQ(results(), resultsWant);
}

// V019: attributes of "zap" under "PACKET"; a held method is left alone; a
// record without DIAG fails the load.
TEST_F(RefLoad, HighTechMethodsInsertOnly) {
  // Inserted without a diagnosis set and with values unlike those in the file, so any write to
  // this row by the load would be visible.
  ExecCommitted({QStringLiteral("INSERT INTO HTMETHOD (HTM_ID, HTM_NAME, HTV_ID) VALUES ('101', 'Прежний', '01')")});
  // The "zglv" element before the records must be passed over. The apostrophes in the second name
  // have to reach the table as they stand, and "01.00" has to stay text, without being turned into
  // a number.
  Write(QStringLiteral("V019.xml"),
        QStringLiteral("<PACKET><zglv/><zap IDHM=\"101\" HMNAME=\"Новый\" HVID=\"02\" DIAG=\"I20\"/>"
                       "<zap IDHM=\"102\" HMNAME=\"Стентирование 'коронарных' артерий\" HVID=\"01.00\" DIAG=\"I20.0, I21\"/></PACKET>"));
  // The second pass finds both methods stored and so changes nothing. Updated is 0 in both passes,
  // even though the file's data for 101 differs from the stored row.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Load(QStringLiteral("V019"))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, pass == 0 ? 1 : 0);
    EXPECT_EQ(M->Updated, 0);
  }
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(TRIM(HTM_ID) || '|' || HTM_NAME || '|' || HTV_ID || '|' || COALESCE(HTM_DS_CD_SET, 'NULL'), "
                               "';') FROM (SELECT * FROM HTMETHOD ORDER BY HTM_ID)")),
            "101|Прежний|01|NULL;102|Стентирование 'коронарных' артерий|01.00|I20.0, I21");
  // 103 is a new method, so the missing attribute cannot be passed over on the ground that the
  // method is already held.
  Write(QStringLiteral("V019.xml"), QStringLiteral("<PACKET><zap IDHM=\"103\" HMNAME=\"Без диагнозов\" HVID=\"01\"/></PACKET>"));
  EXPECT_FALSE(Load(QStringLiteral("V019")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("DIAG: значение отсутствует"))) << M->LastError.toStdString();
}

namespace {
// The name goes through fromUtf8 because it holds Cyrillic text; the codes are plain ASCII. The
// caller joins the periods beforehand, and their order is kept in the element, which the choice of
// the latest period relies on being able to vary. The OGRN is the same for all insurers.
QString refFedInsurer(const char* okato, const char* code, const char* name, const QString& periods) {
  return QStringLiteral("<insCompany><tf_okato>%1</tf_okato><smocod>%2</smocod><nam_smok>%3</nam_smok><Ogrn>1027700000001</Ogrn>%4"
                        "</insCompany>")
      .arg(QLatin1String(okato), QLatin1String(code), QString::fromUtf8(name), periods);
}
// An empty or blank end still produces a "d_end" element, and such a period counts as open: the
// insurer's end date becomes NULL.
QString refFedPeriod(const char* beg, const char* end) {
  return QStringLiteral("<insInclude><d_begin>%1</d_begin><d_end>%2</d_end></insInclude>").arg(QLatin1String(beg), QLatin1String(end));
}
}  // namespace

// F002: duplicate codes refuse the load with every code listed; otherwise
// the latest period gives the dates, a closed new insurer is not added, a
// known one is updated, the region comes by OKATO.
TEST_F(RefLoad, InsurerRegister) {
  // Two codes are doubled, and the higher one is inserted first, so the message can show both that
  // it lists all duplicates and that it puts 50001 before 77002.
  ExecCommitted({QStringLiteral("INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_OKATO) VALUES ('77', 'Москва', '45000')"),
                 QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '77002', 'А')"),
                 QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (2, '77002', 'Б')"),
                 QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (3, '50001', 'В')"),
                 QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (4, '50001', 'Г')")});
  const auto write = [&](const QString& insurers) {
    Write(QStringLiteral("F002.xml"), QStringLiteral("<packet><date>01.03.2024</date>%1</packet>").arg(insurers));
  };
  // 77010 and 77011 have the same periods in opposite order, so the latest must be found by date
  // and not by position. The blanks around one begin date must be ignored. 77013 and 77003 are
  // both closed, and differ in that 77003 will be stored before the second load. OKATO 99999
  // matches no region.
  const QString register_ =
      refFedInsurer("45000", "77010", "Новая", refFedPeriod("01.01.2015", "31.12.2017") + refFedPeriod(" 01.01.2019 ", " ")) +
      refFedInsurer("45000", "77011", "Новая обратная", refFedPeriod("01.01.2019", "") + refFedPeriod("01.01.2015", "31.12.2017")) +
      refFedInsurer("99999", "77012", "Без региона", refFedPeriod("01.01.2019", "")) +
      refFedInsurer("45000", "77013", "Ушедшая", refFedPeriod("01.01.2015", "31.12.2020")) +
      refFedInsurer("99999", "77003", "Известная ушедшая", refFedPeriod("01.01.2015", "31.12.2020"));
  write(register_);
  EXPECT_FALSE(Load(QStringLiteral("F002")));
  EXPECT_EQ(M->LastError, QStringLiteral("Загрузка справочника F002 (В справочнике \"Страховая компания\" обнаружены дубликаты "
                                         "кодов: 50001 Кол: 2; 77002 Кол: 2; ). \r Внесите изменения в справочник и запустите "
                                         "процедуру заново."));
  // The four rows from the setup are all there is: the refusal comes before any insurer is added.
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM INSCOMP")).toInt(), 4);

  // Clears the duplicates and leaves one known insurer with region 50. The register file written
  // above is still in place and is loaded again unchanged.
  ExecCommitted({QStringLiteral("DELETE FROM INSCOMP"),
                 QStringLiteral("INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (100, '77003', 'Прежняя', '50')")});
  ASSERT_TRUE(Load(QStringLiteral("F002"))) << M->LastError.toStdString();
  // Inserted are 77010, 77011 and 77012; 77013 is passed over as closed and unknown, and 77003 is
  // the one update.
  EXPECT_EQ(M->Inserted, 3);
  EXPECT_EQ(M->Updated, 1);
  // An unknown OKATO has two outcomes. The new insurer 77012 gets a NULL region, while the known
  // 77003 keeps its stored 50, so a failed lookup does not wipe a region already set.
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(INSC_CDE || '|' || INSC_NAME || '|' || COALESCE(RGN_CD, 'NULL') || '|' || INSC_OGRN || "
                               "'|' || COALESCE(INSC_DT_BEG, 'NULL') || '|' || COALESCE(INSC_DT_END, 'NULL'), ';') FROM "
                               "(SELECT * FROM INSCOMP ORDER BY INSC_CDE)")),
            "77003|Известная ушедшая|50|1027700000001|2015-01-01|2020-12-31;"
            "77010|Новая|77|1027700000001|2019-01-01|NULL;"
            "77011|Новая обратная|77|1027700000001|2019-01-01|NULL;"
            "77012|Без региона|NULL|1027700000001|2019-01-01|NULL");
  // The latest period closed: the insurer is closed on its end date.
  write(refFedInsurer("45000", "77010", "Новая", refFedPeriod("01.01.2015", "31.12.2017") + refFedPeriod("01.01.2019", "31.12.2020")));
  ASSERT_TRUE(Load(QStringLiteral("F002"))) << M->LastError.toStdString();
  // 77010 is known by now, so its closed period is written and not skipped as it would be for a
  // new insurer. Both dates belong to the 2019 period.
  EXPECT_EQ(Str(QStringLiteral("SELECT INSC_DT_BEG || '|' || INSC_DT_END FROM INSCOMP WHERE INSC_CDE = '77010'")), "2019-01-01|2020-12-31");
  // 31 February is well formed but no real date. The load has to fail and name the field, and not
  // treat the value as an open end.
  write(refFedInsurer("45000", "77010", "Новая", refFedPeriod("01.01.2019", "31.02.2020")));
  EXPECT_FALSE(Load(QStringLiteral("F002")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("d_end: '31.02.2020' не является датой"))) << M->LastError.toStdString();
}

// V021: a known code takes the new name and keeps its begin date; a new one
// takes its key from the generator.
TEST_F(RefLoad, SpecialitiesNameOnlyOnUpdate) {
  // Key 500 is set by hand, so the check below can tell the stored row from the one keyed by the
  // generator.
  ExecCommitted({QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (500, 76, 'Терапия', "
                                "'01.01.2016')")});
  Write(QStringLiteral("V021.xml"),
        refTestPacket(QStringLiteral("<REC MDSPC_CD_V021=\"76\" MDSPC_NAME=\"Терапия общая\" MDSPC_DT_BEG=\"01.01.2021\"/>"
                                     "<REC MDSPC_CD_V021=\"27\" MDSPC_NAME=\"Кардиология\" MDSPC_DT_BEG=\"01.01.2021\"/>")));
  ASSERT_TRUE(Load(QStringLiteral("V021"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(M->Updated, 1);
  // The new key is not a fixed number, so the query compares it with the generator. GEN_ID with
  // step 0 returns the current value without advancing it, which matches because the load inserted
  // a single row. TRIM is needed since IIF over literals of different length pads 'key' to the
  // length of 'other'.
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(MDSPC_CD_V021 || '|' || MDSPC_NAME || '|' || MDSPC_DT_BEG || '|' || "
                               "TRIM(IIF(MDSPC_ID = 500 OR MDSPC_ID = GEN_ID(GEN_MDSPC_ID, 0), 'key', 'other')), ';') FROM "
                               "(SELECT * FROM MEDSPEC ORDER BY MDSPC_CD_V021)")),
            "27|Кардиология|2021-01-01|key;76|Терапия общая|2016-01-01|key");
  // The code is new, so the begin date is needed for the insert and its absence fails the load.
  Write(QStringLiteral("V021.xml"), refTestPacket(QStringLiteral("<REC MDSPC_CD_V021=\"28\" MDSPC_NAME=\"Без даты\"/>")));
  EXPECT_FALSE(Load(QStringLiteral("V021")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("MDSPC_DT_BEG: значение отсутствует"))) << M->LastError.toStdString();
}

// MedSpecOper: a pair whose operation is missing is skipped and named in the
// journal; a second run only updates the flag; a failure names the record.
TEST_F(RefLoad, SpecialityOperationsSkipAndListTheMissing) {
  // Keys and codes are deliberately different numbers: speciality 76 has key 5 and operation
  // A01.01.001 has key 40. The table must end up with the keys, the file gives the codes.
  ExecCommitted({QStringLiteral("INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (5, 76, 'Терапия')"),
                 QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (40, 'A01.01.001', 'Сбор анамнеза')")});
  // All four values are passed as text so that the bad cases below can put "x" or 70000 where a
  // valid number belongs.
  const auto rec = [](const char* grp, const char* spc, const char* oper, const char* deflt) {
    return QStringLiteral("<R USLGRP_ID=\"%1\" MDSPC_CD_V021=\"%2\" OPER_CD=\"%3\" MDSPCOP_DEFLT=\"%4\"/>")
        .arg(QLatin1String(grp), QLatin1String(spc), QLatin1String(oper), QLatin1String(deflt));
  };
  // One pair that resolves, one with an unknown operation and one with an unknown speciality.
  Write(QStringLiteral("MedSpecOper.xml"), QStringLiteral("<MEDSPECOPER>%1%2%3</MEDSPECOPER>")
                                               .arg(rec("3", "76", "A01.01.001", "1"), rec("3", "76", "B99.99.999", "0"),
                                                    rec("3", "11", "A01.01.001", "0")));
  ASSERT_TRUE(Load(QStringLiteral("MedSpecOper"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  // Both skipped pairs share one journal line, and the load still succeeds.
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: V021 76 / B99.99.999, V021 11 / A01.01.001")}));
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(MDSPC_ID || '|' || USLGRP_ID || '|' || OPER_ID || '|' || MDSPCOP_DEFLT || '|' || MDSPCOP_PROF) "
                               "FROM MEDSPECOPER")),
            "5|3|40|1|0");
  // MDSPCOP_PROF is not in the file. Setting it to 1 makes it visible if an update resets it. The
  // added operation lets the pair skipped before resolve this time.
  ExecCommitted({QStringLiteral("UPDATE MEDSPECOPER SET MDSPCOP_PROF = 1"),
                 QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (41, 'B99.99.999', 'Прочее')")});
  Write(QStringLiteral("MedSpecOper.xml"),
        QStringLiteral("<MEDSPECOPER>%1%2</MEDSPECOPER>").arg(rec("3", "76", "A01.01.001", "0"), rec("3", "76", "B99.99.999", "0")));
  ASSERT_TRUE(Load(QStringLiteral("MedSpecOper"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);  // the operation now known
  EXPECT_EQ(M->Updated, 1);
  // With nothing skipped there is no journal line at all, not even an empty list.
  EXPECT_TRUE(Lines.isEmpty()) << Lines.join(QLatin1Char('\n')).toStdString();
  // Row 40 takes the new flag 0 and keeps its 1 in MDSPCOP_PROF; the new row 41 starts with 0 in
  // both.
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(OPER_ID || '|' || MDSPCOP_DEFLT || '|' || MDSPCOP_PROF, ';') FROM "
                               "(SELECT * FROM MEDSPECOPER ORDER BY OPER_ID)")),
            "40|0|1;41|0|0");

  struct Bad {
    QString Recs;
    const char* Head;  // a part of the message before the position
    const char* Tail;
  } const bad[] = {
      {rec("3", "76", "A01.01.001", "1") + rec("x", "76", "A01.01.001", "1"), "USLGRP_ID: 'x' не является целым числом",
       " I: 1, UslGrpId: 3, MdSpcCdV021: 76, OperCd: A01.01.001"},
      {QStringLiteral("<R USLGRP_ID=\"3\" MDSPC_CD_V021=\"76\" OPER_CD=\"A01.01.001\"/>"), "MDSPCOP_DEFLT: значение отсутствует",
       " I: 0, UslGrpId: -1, MdSpcCdV021: -1, OperCd: "},
      {rec("4", "76", "A01.01.001", "70000"), "UPDATE MEDSPECOPER", " I: 0, UslGrpId: 4, MdSpcCdV021: 76, OperCd: A01.01.001"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.Tail);
    // Gives group 4 a stored row, so the third case goes through UPDATE and not INSERT. It is
    // removed at the end of every round, so the next round can insert it again.
    ExecCommitted({QStringLiteral("INSERT INTO MEDSPECOPER (MDSPC_ID, USLGRP_ID, OPER_ID, MDSPCOP_DEFLT) VALUES (5, 4, 40, 0)")});
    Write(QStringLiteral("MedSpecOper.xml"), QStringLiteral("<MEDSPECOPER>%1</MEDSPECOPER>").arg(b.Recs));
    EXPECT_FALSE(Load(QStringLiteral("MedSpecOper")));
    EXPECT_TRUE(M->LastError.contains(QString::fromUtf8(b.Head))) << M->LastError.toStdString();
    EXPECT_TRUE(M->LastError.endsWith(QString::fromUtf8(b.Tail))) << M->LastError.toStdString();
    ExecCommitted({QStringLiteral("DELETE FROM MEDSPECOPER WHERE USLGRP_ID = 4")});
    // The first bad file sets the flag of operation 40 to 1 before its second record fails. Still
    // reading "0,0" proves that this earlier change was undone too.
    EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT LIST(MDSPCOP_DEFLT) FROM MEDSPECOPER")).toString(), QStringLiteral("0,0"));
  }
}

// The care profiles and the implants of the book form.
TEST_F(RefLoad, ProfilesAndImplantsOfTheBookForm) {
  const QString m003 = QStringLiteral("1.2.643.5.1.13.13.11.1119_2.3.xml");
  const QString impl = QStringLiteral("1.2.643.5.1.13.13.11.1079_2.2.xml");
  // A first child other than "entries": no row of the book read, refused.
  Write(m003, QStringLiteral("<book><meta/><entries><entry><ID>1</ID><PROFILE>Терапия</PROFILE></entry></entries></book>"));
  Write(impl, QStringLiteral("<book><meta/><entries><entry><ID>1</ID><NAME>А</NAME></entry></entries></book>"));
  // Both loads find the "entries" element in second place and treat the book as having no records.
  // The counters must be 0 and not hold values of an earlier load.
  for (const char* code : {"M003", "IMPL"}) {
    EXPECT_FALSE(Load(QLatin1String(code)));
    EXPECT_TRUE(M->LastError.contains(QStringLiteral("нет ни одной записи справочника"))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted + M->Updated, 0);
  }
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PRFMEDM")).toInt() +
                ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM IMPLANT")).toInt(),
            0);

  Write(m003, QStringLiteral("<book><entries><entry><ID>97</ID><PROFILE>Терапия</PROFILE></entry>"
                             "<entry><ID>29</ID><PROFILE>Кардиология</PROFILE></entry></entries></book>"));
  ASSERT_TRUE(Load(QStringLiteral("M003"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 2);
  // Only 97 is listed now. Entry 29 must remain as it was, since entries missing from the file are
  // neither closed nor removed.
  Write(m003, QStringLiteral("<book><entries><entry><ID>97</ID><PROFILE>Терапии</PROFILE></entry></entries></book>"));
  ASSERT_TRUE(Load(QStringLiteral("M003"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Updated, 1);
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(PRFMDM_ID || '|' || PRFMDM_NAME, ';') FROM (SELECT * FROM PRFMEDM ORDER BY PRFMDM_ID)")),
            "29|Кардиология;97|Терапии");

  const auto implants = [&] {
    return Str(QStringLiteral("SELECT LIST(IMPL_ID || '|' || COALESCE(IMPL_ID_PAR, 'NULL') || '|' || COALESCE(IMPL_CD, 'NULL') || '|' "
                              "|| IMPL_NAME || '|' || IMPL_ORDER || '|' || IMPL_DT_BEG, ';') FROM (SELECT * FROM IMPLANT ORDER BY IMPL_ID)"));
  };
  // Entry 1 lacks PARENT and RZN, which become NULL; entry 2 lacks ORDER, which becomes -1.
  Write(impl, QStringLiteral("<book><entries><entry><ID>1</ID><NAME>Сердечно-сосудистые</NAME><ORDER>1</ORDER></entry>"
                             "<entry><ID>2</ID><PARENT>1</PARENT><RZN>123</RZN><NAME>Стент коронарный</NAME></entry></entries></book>"));
  // The file has no dates, so the begin date of the rows is the one passed to Load.
  ASSERT_TRUE(Load(QStringLiteral("IMPL"), QDate(2022, 1, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 2);
  EXPECT_EQ(implants(), "1|NULL|NULL|Сердечно-сосудистые|1|2022-01-01;2|1|123|Стент коронарный|-1|2022-01-01");
  // A changed parent stays as stored; the first start date stays; a new entry takes the new one.
  Write(impl, QStringLiteral("<book><entries><entry><ID>2</ID><PARENT>3</PARENT><RZN>124</RZN><NAME>Стент</NAME><ORDER>5</ORDER></entry>"
                             "<entry><ID>3</ID><NAME>") +
                  QString(90, QChar(0x0418)) + QStringLiteral("</NAME></entry></entries></book>"));
  ASSERT_TRUE(Load(QStringLiteral("IMPL"), QDate(2023, 6, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(M->Updated, 1);
  // The name of 90 letters is cut to 80. The limit counts characters, not bytes: 80 Cyrillic
  // letters take 160 bytes in UTF-8. Entry 2 takes the new RZN, name and order but keeps parent 1,
  // although the file said 3.
  EXPECT_EQ(implants(), "1|NULL|NULL|Сердечно-сосудистые|1|2022-01-01;2|1|124|Стент|5|2022-01-01;3|NULL|NULL|" +
                            QString(80, QChar(0x0418)).toStdString() + "|-1|2023-06-01");
  // An empty PARENT is not the same as none: a missing element gives NULL, as for entry 1 above,
  // while an empty one is read as a number and fails the load.
  Write(impl, QStringLiteral("<book><entries><entry><ID>4</ID><PARENT></PARENT><NAME>Плохая</NAME></entry></entries></book>"));
  EXPECT_FALSE(Load(QStringLiteral("IMPL")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("PARENT: '' не является целым числом"))) << M->LastError.toStdString();
}
