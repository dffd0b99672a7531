// The regulated reference books: the identifier-keyed classifiers loaded
// through the dispatcher from small files (insert, then update on reload,
// their special rules), the load frame's failures, and the dispatcher's
// transactions and journal lines.
#include "RefLoadFixture.h"

#include <QDir>
#include <QFile>

// Each classifier: the first load inserts every keyed row, a reload inserts
// nothing and updates every row; the stored values follow the book's rules.
TEST_F(RefLoad, ClassifiersInsertThenUpdateOnReload) {
  struct Case {
    const char* Code;
    const char* File;
    QString Xml;
    int Rows;
    QString Check;
    QString Expected;
  } const cases[] = {
      {"O001", "o001.XML",  // found whatever the case of its name
       refTestPacket(QStringLiteral("<zap><KOD>643</KOD><NAME11>Россия^Российская Федерация</NAME11><ALFA2>RU</ALFA2>"
                                    "<ALFA3>RUS</ALFA3></zap><zap><KOD>004</KOD><NAME11>Афганистан</NAME11></zap>")),
       2,
       QStringLiteral("SELECT LIST(RCCW_CD || '=' || RCCW_NAME_SH || '|' || COALESCE(RCCW_NAME, 'NULL') || '|' || "
                      "TRIM(COALESCE(RCCW_CD_SMB_2, '') || COALESCE(RCCW_CD_SMB_3, '')), ';') FROM (SELECT * FROM RCCW ORDER BY RCCW_CD)"),
       QStringLiteral("004=Афганистан|NULL|;643=Россия|Российская Федерация|RURUS")},
      {"V010", "V010.xml",
       refTestPacket(QStringLiteral("<zap><IDSP>30</IDSP><SPNAME>За посещение</SPNAME><DATEBEG>01.01.2011</DATEBEG>"
                                    "<DATEEND> </DATEEND></zap>")),
       1, QStringLiteral("SELECT PYMETH_NAME || '|' || PYMETH_DT_BEG || '|' || COALESCE(PYMETH_DT_END, 'NULL') FROM PAYMETHOD"),
       QStringLiteral("За посещение|2011-01-01|NULL")},
      {"F008", "F008.xml",
       refTestPacket(QStringLiteral("<zap><IDDOC>1</IDDOC><DOCNAME>Полис ОМС 'старого' образца</DOCNAME></zap>")), 1,
       QStringLiteral("SELECT PLCYTP_ID || '|' || PLCYTP_NAME FROM POLICYTP"), QStringLiteral("1|Полис ОМС 'старого' образца")},
      {"V020", "V020.xml",
       refTestPacket(QStringLiteral("<zap><IDK_PR>3</IDK_PR><K_PRNAME>Кардиологические</K_PRNAME><DATEBEG>01.01.2013</DATEBEG>"
                                    "<DATEEND>31.12.2030</DATEEND></zap>")),
       1, QStringLiteral("SELECT PRFBD_NAME || '|' || PRFBD_DT_BEG || '|' || PRFBD_DT_END FROM PRFBED"),
       QStringLiteral("Кардиологические|2013-01-01|2030-12-31")},
      {"V002", "V002.xml",
       refTestPacket(QStringLiteral("<zap><IDPR>97</IDPR><PRNAME>Терапии</PRNAME><DATEBEG>01.01.2011</DATEBEG><DATEEND/></zap>")),
       1, QStringLiteral("SELECT PRFMD_ID || '|' || PRFMD_NAME || '|' || COALESCE(PRFMD_DT_END, 'NULL') FROM PRFMED"),
       QStringLiteral("97|Терапии|NULL")},
      {"T004", "T004.xml",
       QStringLiteral("<PRVLG><REC PRVLG_CD=\"010\" PRVLG_NAME=\"Инвалиды войны\"/></PRVLG>"), 1,
       QStringLiteral("SELECT TRIM(IIF(PRVLG_ID IS NULL, 'NULL', 'ID')) || '|' || PRVLG_CD || '|' || PRVLG_NAME FROM PRVLG"),
       QStringLiteral("ID|010|Инвалиды войны")},
      {"V009", "V009.xml",
       refTestPacket(QStringLiteral("<zap><IDRMP>301</IDRMP><RMPNAME>Лечение завершено</RMPNAME><DL_USLOV>3</DL_USLOV>"
                                    "<DATEBEG>01.01.2011</DATEBEG><DATEEND></DATEEND></zap>")),
       1, QStringLiteral("SELECT RSLTOBR_ID || '|' || USLGRP_ID || '|' || RSLTOBR_NAME FROM RSLTOBR"),
       QStringLiteral("301|3|Лечение завершено")},
      {"V017", "V017.xml",  // the row without IDDR is neither written nor counted
       refTestPacket(QStringLiteral("<zap><DRNAME>Без кода</DRNAME></zap><zap><IDDR>1</IDDR><DRNAME>Присвоена I группа здоровья"
                                    "</DRNAME><DATEBEG>01.01.2013</DATEBEG></zap>")),
       1, QStringLiteral("SELECT LIST(RSLTSLDSP_ID || '|' || RSLTSLDSP_NAME) FROM RSLTSLUCHDISP"),
       QStringLiteral("1|Присвоена I группа здоровья")},
      {"V006", "V006.xml", refTestPacket(QStringLiteral("<zap><IDUMP>3</IDUMP><UMPNAME>Амбулаторно</UMPNAME></zap>")), 1,
       QStringLiteral("SELECT USLGRP_CD || '|' || USLGRP_NAME || '|' || USLGRP_FIRST_LAST_ONE_DAY || USLGRP_PRSCS_DT_SEL "
                      "FROM USLGRP WHERE USLGRP_CD = 3"),
       QStringLiteral("3|Амбулаторно|00")},
      {"V014", "V014.xml",  // without DATEBEG the form begins today
       refTestPacket(QStringLiteral("<zap><IDFRMMP>1</IDFRMMP><FRMMPNAME>Экстренная</FRMMPNAME></zap>")), 1,
       QStringLiteral("SELECT MDHLPFRM_NAME || '|' || TRIM(IIF(MDHLPFRM_DT_BEG = CURRENT_DATE, 'today', MDHLPFRM_DT_BEG)) FROM MEDHLPFRM"),
       QStringLiteral("Экстренная|today")},
      {"T002", "T002.xml",
       QStringLiteral("<SPCOCCUR><SPCOCCUR_REC SPCOCCUR_CD=\"2\" SPCOCCUR_NAME=\"Новорожденный\" SPCOCCUR_DT_BEG=\"01.01.2019\" "
                      "SPCOCCUR_REQ=\"1\" SPCOCCUR_ONCSUSP_END=\"0\" SPCOCCUR_PODUSH=\"0\"/></SPCOCCUR>"),
       1,
       QStringLiteral("SELECT USLTP_ID || '|' || TRIM(SPCOCCUR_CD) || '|' || SPCOCCUR_NAME || '|' || COALESCE(SPCOCCUR_DT_END, "
                      "'NULL') || '|' || SPCOCCUR_REQ FROM SPCOCCURENCE"),
       QStringLiteral("1|2|Новорожденный|NULL|1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    Write(QLatin1String(c.File), c.Xml);
    ASSERT_TRUE(Load(QLatin1String(c.Code))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, c.Rows);
    EXPECT_EQ(M->Updated, 0);
    EXPECT_EQ(Str(c.Check), c.Expected.toStdString());
    ASSERT_TRUE(Load(QLatin1String(c.Code))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, 0);
    EXPECT_EQ(M->Updated, c.Rows);
    EXPECT_EQ(Str(c.Check), c.Expected.toStdString());
    EXPECT_TRUE(Lines.isEmpty()) << Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
    QFile::remove(Dir.filePath(QLatin1String(c.File)));
  }
}

// The files the frame refuses (without a row of the book, not XML, with a
// DTD, with a value that does not convert), each naming the file at most
// once: a refused file leaves its table as it was, the rows before the bad
// one too.
TEST_F(RefLoad, FrameEmptyFilesAndFailures) {
  const QString good = QStringLiteral("<zap><IDSP>1</IDSP><SPNAME>Первый</SPNAME><DATEBEG>01.01.2011</DATEBEG></zap>");
  struct Case {
    const char* Code;
    QString Xml;
    bool Ok;
    QString Error;        // a part of LastError
    const char* File = nullptr;  // when not the code's own
  } const cases[] = {
      // A packet without "zap", a book without "entries", a list file
      // without items: no row of the book, so nothing loaded and a failure.
      {"V010", refTestPacket(QStringLiteral("<ZAP><IDSP>1</IDSP></ZAP>")), false,
       QStringLiteral("В файле %1/V010.xml нет ни одной записи справочника, справочник не изменён").arg(Dir.path())},
      {"M003", QStringLiteral("<book><other/></book>"), false, QStringLiteral("нет ни одной записи справочника"),
       "1.2.643.5.1.13.13.11.1119_2.3.xml"},
      {"V001_OperCombined", QStringLiteral("<data><Other/></data>"), false, QStringLiteral("нет ни одной записи справочника")},
      {"V002", QStringLiteral("<packet/>"), false, QStringLiteral("Не найден корневой сегмент <packet>.")},
      {"V010", refTestPacket(good + QStringLiteral("<zap><IDSP>x2</IDSP><SPNAME>Б</SPNAME><DATEBEG>01.01.2011</DATEBEG></zap>")),
       false, QStringLiteral("'x2' не является целым числом")},
      {"V010", refTestPacket(good + QStringLiteral("<zap><IDSP>2</IDSP><SPNAME>Б</SPNAME><DATEBEG/></zap>")), false,
       QStringLiteral("DATEBEG: '' не является датой")},
      {"V014", refTestPacket(QStringLiteral("<zap><IDFRMMP>1</IDFRMMP><FRMMPNAME>Э</FRMMPNAME><DATEBEG></DATEBEG></zap>")), false,
       QStringLiteral("не является датой")},
      {"V020", refTestPacket(QStringLiteral("<zap><IDK_PR>1</IDK_PR><DATEBEG>32.13.2020</DATEBEG></zap>")), false,
       QStringLiteral("'32.13.2020' не является датой")},
      {"T002", QStringLiteral("<S><SPCOCCUR_REC SPCOCCUR_CD=\"1\" SPCOCCUR_NAME=\"А\" SPCOCCUR_DT_BEG=\"01.01.2019\"/></S>"), false,
       QStringLiteral("SPCOCCUR_REQ: значение отсутствует")},
      // Not well-formed: the XML layer's message in the Russian frame.
      {"V010", QStringLiteral("<packet><zap>"), false, QStringLiteral("Ошибка чтения XML-файла %1/V010.xml: ").arg(Dir.path())},
      {"V010", QStringLiteral("<!DOCTYPE packet><packet><zap><IDSP>1</IDSP></zap></packet>"), false,
       QStringLiteral("Ошибка чтения XML-файла %1/V010.xml: файл содержит DTD: такие файлы не читаются").arg(Dir.path())},
      // Numbers beyond what a scaled 64-bit integer holds exactly.
      {"WHO", QStringLiteral("<HEIGHTAGEW><REC HGHTAG_DAY=\"1\" SD4N=\"1\" SD3N=\"2\" SD2N=\"3\" SD1N=\"4\" "
                                    "SD0=\"2.88889e80\" SD1P=\"6\" SD2P=\"7\" SD3P=\"8\" SD4P=\"9\"/></HEIGHTAGEW>"),
       false, QStringLiteral(", REC № 1, SD0: '2.88889e80' не является числом"), "HeightAgeW.xml"},
      {"V001_Add2", refTestPacket(QStringLiteral("<REC OPER_CD=\"A16.01.001\"><UET QTTY=\"1e300\"/></REC>")), false,
       QStringLiteral("QTTY: '1e300' не является числом")},
      {"V006", QStringLiteral("<packet><zap><IDUMP>5</IDUMP><UMPNAME>") + QString(70, QChar(0x042F)) +
                   QStringLiteral("</UMPNAME></zap></packet>"),
       true, QString()},  // cut to the column's 64 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Xml.toStdString());
    Write(c.File ? QLatin1String(c.File) : QStringLiteral("%1.xml").arg(QLatin1String(c.Code)), c.Xml);
    EXPECT_EQ(Load(QLatin1String(c.Code)), c.Ok) << M->LastError.toStdString();
    if (c.Ok) {
      EXPECT_TRUE(M->LastError.isEmpty()) << M->LastError.toStdString();
    } else {
      EXPECT_FALSE(M->LastError.isEmpty());
      EXPECT_TRUE(M->LastError.contains(c.Error)) << M->LastError.toStdString();
      EXPECT_LE(M->LastError.count(Dir.path()), 1) << M->LastError.toStdString();  // the file named once
    }
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  }
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM PAYMETHOD")).toInt(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM MEDHLPFRM")).toInt(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM HEIGHTAGE")).toInt(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM OPERATIONUET")).toInt(), 0);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT CHAR_LENGTH(USLGRP_NAME) FROM USLGRP WHERE USLGRP_CD = 5")).toInt(), 64);
}

// A look-up whose query fails ends the load with the statement and the
// database's message instead of inserting a second row.
TEST_F(RefLoad, FailedLookupFailsTheLoad) {
  ExecCommitted({QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (1, 1, 'ab', 'x')")});
  Write(QStringLiteral("T002.xml"),
        QStringLiteral("<S><SPCOCCUR_REC SPCOCCUR_CD=\"1\" SPCOCCUR_NAME=\"А\" SPCOCCUR_DT_BEG=\"01.01.2019\" SPCOCCUR_REQ=\"0\" "
                       "SPCOCCUR_ONCSUSP_END=\"0\" SPCOCCUR_PODUSH=\"0\"/></S>"));
  EXPECT_FALSE(Load(QStringLiteral("T002")));
  EXPECT_TRUE(M->LastError.startsWith(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE"))) << M->LastError.toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM SPCOCCURENCE")).toInt(), 1);
}

// T002 keys by code and begin date; T004 by code under the database's
// identifier; V025 closes the goals the file no longer holds.
TEST_F(RefLoad, SpecialKeysAndClosingOfVisitGoals) {
  const auto t002 = [](const char* beg, const char* name) {
    return QStringLiteral("<S><SPCOCCUR_REC SPCOCCUR_CD=\"7\" SPCOCCUR_NAME=\"%1\" SPCOCCUR_DT_BEG=\"%2\" SPCOCCUR_REQ=\"0\" "
                          "SPCOCCUR_ONCSUSP_END=\"1\" SPCOCCUR_PODUSH=\"0\" SPCOCCUR_DT_END=\"31.12.2030\"/></S>")
        .arg(QString::fromUtf8(name), QLatin1String(beg));
  };
  Write(QStringLiteral("T002.xml"), t002("01.01.2019", "Старый"));
  ASSERT_TRUE(Load(QStringLiteral("T002"))) << M->LastError.toStdString();
  Write(QStringLiteral("T002.xml"), t002("01.01.2021", "Новый"));
  ASSERT_TRUE(Load(QStringLiteral("T002"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(SPCOCCUR_NAME || '|' || SPCOCCUR_DT_BEG || '|' || SPCOCCUR_DT_END, ';') FROM "
                               "(SELECT * FROM SPCOCCURENCE ORDER BY SPCOCCUR_DT_BEG)")),
            "Старый|2019-01-01|2030-12-31;Новый|2021-01-01|2030-12-31");

  ExecCommitted({QStringLiteral("INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (40, '081', 'Прежнее')")});
  Write(QStringLiteral("T004.xml"), QStringLiteral("<P><REC PRVLG_CD=\"081\" PRVLG_NAME=\"Новое\"/></P>"));
  ASSERT_TRUE(Load(QStringLiteral("T004"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Updated, 1);
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(PRVLG_ID || '|' || PRVLG_NAME) FROM PRVLG")), "40|Новое");

  ExecCommitted({QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (5, '1.0', 'Прежняя')"),
                 QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_CD_V025, VISGL_NAME) VALUES (8, '9.9', 'Ушедшая')"),
                 QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME) VALUES (9, 'Своя')")});
  Write(QStringLiteral("V025.xml"),
        refTestPacket(QStringLiteral("<zap><IDPC>1.0</IDPC><N_PC>Посещение по заболеванию</N_PC><DATEBEG>01.01.2018</DATEBEG></zap>"
                                     "<zap><IDPC>2.1</IDPC><N_PC>Медицинский осмотр</N_PC><DATEBEG>01.02.2021</DATEBEG></zap>")));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(Load(QStringLiteral("V025"))) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, pass == 0 ? 1 : 0);
    EXPECT_EQ(M->Updated, pass == 0 ? 1 : 2);
    EXPECT_EQ(Str(QStringLiteral("SELECT LIST(VISGL_CD || '|' || TRIM(COALESCE(VISGL_CD_V025, '-')) || '|' || VISGL_NAME || '|' || "
                                 "COALESCE(VISGL_DT_BEG, 'NULL') || '|' || COALESCE(VISGL_DT_END, 'NULL'), ';') FROM "
                                 "(SELECT * FROM VISGOAL ORDER BY VISGL_CD)")),
              "5|1.0|Посещение по заболеванию|2018-01-01|NULL;8|9.9|Ушедшая|2000-01-01|2021-01-31;"
              "9|-|Своя|NULL|NULL;10|2.1|Медицинский осмотр|2021-02-01|NULL");
  }
}

// The dispatcher: a missing file is a journal line and a success; an
// unknown code loads nothing and fails; a group reports its missing files and is
// cancelled whole, with a line saying so, at its first failing file.
TEST_F(RefLoad, DispatcherMissingFilesUnknownCodesAndGroups) {
  EXPECT_TRUE(Load(QStringLiteral("V009")));
  EXPECT_EQ(Lines, QStringList({QStringLiteral("Файл %1/V009.xml не найден!").arg(Dir.path())}));
  EXPECT_FALSE(Load(QStringLiteral("XXXX")));
  EXPECT_EQ(M->LastError, QStringLiteral("Справочник XXXX отсутствует в каталоге"));
  EXPECT_TRUE(Lines.isEmpty());
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_TRUE(Load(QStringLiteral("N001-N021")));
  EXPECT_EQ(Lines.size(), 20);
  EXPECT_EQ(Lines.last(), QStringLiteral("Файл %1/N021.xml не найден!").arg(Dir.path()));
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // Inside the caller's transaction the dispatcher leaves it open.
  DtMdObj()->IBTrWrite()->StartTransaction();
  Write(QStringLiteral("F008.xml"), refTestPacket(QStringLiteral("<zap><IDDOC>2</IDDOC><DOCNAME>Временное</DOCNAME></zap>")));
  EXPECT_TRUE(Load(QStringLiteral("F008")));
  EXPECT_TRUE(DtMdObj()->IBTrWrite()->InTransaction());
  DtMdObj()->IBTrWrite()->Rollback();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM POLICYTP")).toInt(), 0);
}

// The catalogue: 48 books in loading order, the ten listed always.
TEST(RefBookCatalogue, OrderAndAlwaysRows) {
  const std::vector<TRefBookRow>& rows = RefBookCatalogue();
  ASSERT_EQ(rows.size(), 48u);
  QStringList always;
  for (const TRefBookRow& r : rows)
    if (r.Listed == TRefListed::Always) always << QLatin1String(r.Code);
  EXPECT_EQ(always, QStringList({"V006", "V019", "MedSpecOper", "V027", "V028", "V029", "T003-V001", "IMPL", "N001-N021", "WHO"}));
  EXPECT_EQ(RefBookFind(QStringLiteral("N001-N021"))->Group->size(), 20u);
  EXPECT_EQ(RefBookFind(QStringLiteral("WHO"))->Group->size(), 10u);
  EXPECT_EQ(RefBookFind(QStringLiteral("v009")), nullptr);  // codes compared exactly
}

namespace {
QString refTestGrowth(const char* root, const QString& recs) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(root), recs);
}
QString refTestRec(int day, const char* sd0) {
  return QStringLiteral("<REC HGHTAG_DAY=\"%1\" SD4N=\"1\" SD3N=\"2\" SD2N=\"3\" SD1N=\"4\" SD0=\"%2\" SD1P=\"6\" SD2P=\"7\" "
                        "SD3P=\"8\" SD4P=\"9.0004\"/>")
      .arg(day)
      .arg(QLatin1String(sd0));
}
}  // namespace

// A growth table load replaces the rows of the letter given with the values
// rounded to three decimals; a root of the other sex or another table, a
// file without "REC" or with a bad value changes nothing.
TEST_F(RefLoad, GrowthTableReplacesTheRowsOfOneSex) {
  ExecCommitted({QStringLiteral("INSERT INTO HEIGHTAGE (HGHTAG_SEX, HGHTAG_DAY, SD0) VALUES ('Ж', 0, 49.1)"),
                 QStringLiteral("INSERT INTO HEIGHTAGE (HGHTAG_SEX, HGHTAG_DAY, SD0) VALUES ('М', 9, 1)")});
  const auto rows = [&] {
    return Str(QStringLiteral("SELECT LIST(HGHTAG_SEX || HGHTAG_DAY || '=' || SD0 || '/' || COALESCE(SD4P, 'NULL'), ';') "
                              "FROM (SELECT * FROM HEIGHTAGE ORDER BY HGHTAG_SEX, HGHTAG_DAY)"));
  };
  struct Case {
    QString Xml;
    bool Ok;
    int Inserted;
    std::string Rows;
    QString Error{};  // a part of LastError
  } const cases[] = {
      {refTestGrowth("HEIGHTAGEM", refTestRec(0, "12.3456") + refTestRec(1, "50")), true, 2,
       "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000"},
      {refTestGrowth("HEIGHTAGEM", refTestRec(0, "12.3456") + refTestRec(1, "50")), true, 2,  // the same file again
       "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000"},
      {refTestGrowth("HEIGHTAGEW", refTestRec(5, "55")), false, 0,  // the girls' root, given as boys
       "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000",
       QStringLiteral("Файл %1: корневой элемент <HEIGHTAGEW>, ожидался <HEIGHTAGEM>").arg(Dir.filePath(QStringLiteral("h.xml")))},
      {refTestGrowth("BMIAGEM", refTestRec(5, "55")), false, 0, "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000",
       QStringLiteral("корневой элемент <BMIAGEM>, ожидался <HEIGHTAGEM>")},
      {refTestGrowth("HEIGHTAGEM", refTestRec(5, "55") + QStringLiteral("<REC HGHTAG_DAY=\"1\" SD4N=\"1,5\"/>")), false, 0,
       "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000", QStringLiteral("REC № 2, SD4N: '1,5' не является числом")},
      {refTestGrowth("HEIGHTAGEM", QStringLiteral("<OTHER/>")), false, 0, "Ж0=49.1000/NULL;М0=12.3460/9.0000;М1=50.0000/9.0000",
       QStringLiteral("В файле %1 нет ни одной записи справочника, справочник не изменён").arg(Dir.filePath(QStringLiteral("h.xml")))},
      {refTestGrowth("HEIGHTAGEM", refTestRec(5, "55")), true, 1, "Ж0=49.1000/NULL;М5=55.0000/9.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Xml.toStdString());
    Write(QStringLiteral("h.xml"), c.Xml);
    DtMdObj()->IBTrWrite()->StartTransaction();
    EXPECT_EQ(M->LoadHeightAge(Dir.filePath(QStringLiteral("h.xml")), QStringLiteral("М")), c.Ok) << M->LastError.toStdString();
    EXPECT_EQ(M->Inserted, c.Inserted);
    EXPECT_TRUE(M->LastError.contains(c.Error)) << M->LastError.toStdString();
    // Committed even after a failure: the loader itself wrote nothing then.
    DtMdObj()->IBTrWrite()->Commit();
    EXPECT_EQ(rows(), c.Rows);
  }
  EXPECT_TRUE(M->LoadBMIAge519(QStringLiteral("/nonexistent/x.xml"), QStringLiteral("Ж")) == false);
}

// The WHO group through the dispatcher: its counts are the sums of its
// files; a failing file cancels the whole group with a line saying so.
TEST_F(RefLoad, GrowthGroupSumsAndCancelsWhole) {
  Write(QStringLiteral("HeightAgeM.xml"), refTestGrowth("HEIGHTAGEM", refTestRec(0, "50") + refTestRec(1, "51")));
  Write(QStringLiteral("BMIAge519W.xml"),
        QStringLiteral("<BMIAGE519W><REC BMIAG519_MONTH=\"61\" SD3N=\"1\" SD2N=\"2\" SD1N=\"3\" SD0=\"4\" SD1P=\"5\" SD2P=\"6\" "
                       "SD3P=\"7\"/></BMIAGE519W>"));
  ASSERT_TRUE(Load(QStringLiteral("WHO"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 3);
  EXPECT_EQ(Lines.size(), 10);
  EXPECT_EQ(Lines.first(), QStringLiteral("Рост-возраст М: добавлено 2, изменено 0"));
  EXPECT_EQ(Lines.last(), QStringLiteral("ИМТ-возраст 5-19 Ж: добавлено 1, изменено 0"));
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM BMIAGE519 WHERE BMIAG519_SEX = 'Ж'")).toInt(), 1);

  Write(QStringLiteral("HeightAgeM.xml"), refTestGrowth("HEIGHTAGEM", refTestRec(7, "50")));
  Write(QStringLiteral("HeightAgeW.xml"), refTestGrowth("HEIGHTAGEW", QStringLiteral("<REC HGHTAG_DAY=\"x\"/>")));
  EXPECT_FALSE(Load(QStringLiteral("WHO")));
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_EQ(Lines[0], QStringLiteral("Рост-возраст М: добавлено 1, изменено 0"));
  EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("Загрузка группы WHO отменена: Файл "))) << Lines[1].toStdString();
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("'x' не является целым числом"))) << M->LastError.toStdString();
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(HGHTAG_DAY) FROM (SELECT * FROM HEIGHTAGE ORDER BY HGHTAG_DAY)")), "0,1");
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());

  // A file of the group without "REC" cancels the group as well.
  Write(QStringLiteral("HeightAgeW.xml"), refTestGrowth("HEIGHTAGEW", QString()));
  EXPECT_FALSE(Load(QStringLiteral("WHO")));
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_EQ(Lines[1], QStringLiteral("Загрузка группы WHO отменена: В файле %1 нет ни одной записи справочника, справочник не изменён")
                          .arg(Dir.filePath(QStringLiteral("HeightAgeW.xml"))));
  EXPECT_EQ(Str(QStringLiteral("SELECT LIST(HGHTAG_DAY) FROM (SELECT * FROM HEIGHTAGE ORDER BY HGHTAG_DAY)")), "0,1");
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
}

// The version chain of one code: an open version ends the day before the
// next begins, a set end date is kept, the last version stays as it is.
TEST_F(RefLoad, VersionChainClosesOpenVersions) {
  const QString select = QStringLiteral("SELECT SPCOCCUR_ID, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END FROM SPCOCCURENCE "
                                        "WHERE (SPCOCCUR_CD = :CD) ORDER BY SPCOCCUR_DT_BEG");
  const QString update = QStringLiteral("UPDATE SPCOCCURENCE SET SPCOCCUR_DT_END = :END_DT WHERE (SPCOCCUR_ID = :ID)");
  const auto add = [&](int id, const char* cd, const char* beg, const char* end) {
    ExecCommitted({QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END) "
                                  "VALUES (%1, '%2', '%3', %4)")
                       .arg(id)
                       .arg(QLatin1String(cd), QLatin1String(beg), QLatin1String(end))});
  };
  const auto chain = [&](const char* cd) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    M->LoadVersionChain(select, {{QStringLiteral("CD"), QLatin1String(cd)}}, update);
    DtMdObj()->IBTrWrite()->Commit();
    return Str(QStringLiteral("SELECT LIST(SPCOCCUR_DT_BEG || '-' || COALESCE(SPCOCCUR_DT_END, 'NULL'), ';') FROM "
                              "(SELECT * FROM SPCOCCURENCE WHERE SPCOCCUR_CD = '%1' ORDER BY SPCOCCUR_DT_BEG)")
                   .arg(QLatin1String(cd)));
  };
  add(1, "5", "01.01.2020", "NULL");
  add(2, "5", "01.01.2021", "NULL");
  EXPECT_EQ(chain("5"), "2020-01-01-2020-12-31;2021-01-01-NULL");
  add(3, "5", "01.01.2022", "NULL");
  EXPECT_EQ(chain("5"), "2020-01-01-2020-12-31;2021-01-01-2021-12-31;2022-01-01-NULL");
  add(4, "6", "01.01.2020", "'30.06.2021'");  // set, though the next version begins earlier
  add(5, "6", "01.01.2021", "'31.12.2030'");
  EXPECT_EQ(chain("6"), "2020-01-01-2021-06-30;2021-01-01-2030-12-31");
}
