// The group "N001-N021" (the oncology classifiers and the drugs with their
// scheme links), the versioned books and the drug groups, schemes and
// products, loaded through the dispatcher from small files.
#include "RefLoadFixture.h"

namespace {
// The body goes in as raw XML, so a caller must pass markup that is already well formed; text with
// a bare "<" or "&" would break the whole file, not just this record.
QString refOncZap(const QString& body) { return QStringLiteral("<zap>%1</zap>").arg(body); }
// The name goes through fromUtf8 because it is Cyrillic, while id and beg are read as Latin-1 and
// must stay ASCII.
QString refFedZapV039(const char* id, const char* name, const char* beg) {
  // The three-argument arg() fills the placeholders in one pass, so a "%1" inside a name would
  // stay as text; chained arg() calls would replace it again.
  return refOncZap(QStringLiteral("<ID_VZ>%1</ID_VZ><N_VZ>%2</N_VZ><DATEBEG>%3</DATEBEG>")
                       .arg(QLatin1String(id), QString::fromUtf8(name), QLatin1String(beg)));
}

// One small file per book of the group; overrides replace a book's rows.
struct TRefOncFiles {
  // The key is the book code and becomes the file name. Several rows are there to hit a rule:
  // stage 6 and metastasis 2 carry diagnoses that no test puts in DIAGNS, N008 record 2 points to
  // an N007 key that is absent, N012 record 2 has an empty diagnosis, the second drug of N020 has
  // no date, and one N021 row names an unknown drug. The line numbers and counts expected by the
  // tests depend on these rows.
  std::map<QString, QString> Rows = {
      {"N001", refOncZap("<ID_PrOt>1</ID_PrOt><PrOt_NAME></PrOt_NAME><DATEBEG>01.09.2018</DATEBEG>")},
      {"N002", refOncZap("<ID_St>5</ID_St><KOD_St>I</KOD_St><DS_St>C34.1</DS_St>") +
                   refOncZap("<ID_St>6</ID_St><KOD_St>II</KOD_St><DS_St>X99</DS_St>")},
      {"N003", refOncZap("<ID_T>1</ID_T><KOD_T>T1</KOD_T><DS_T>C34.1</DS_T><T_NAME>Опухоль 'до' 3 см</T_NAME>")},
      {"N004", refOncZap("<ID_N>1</ID_N><KOD_N>N0</KOD_N><DS_N></DS_N><N_NAME/>")},
      {"N005", refOncZap("<ID_M>1</ID_M><KOD_M>M0</KOD_M><DS_M>C34.1</DS_M>") +
                   refOncZap("<ID_M>2</ID_M><KOD_M>M1</KOD_M><DS_M>D99</DS_M>")},
      {"N007", refOncZap("<ID_Mrf>1</ID_Mrf><Mrf_NAME></Mrf_NAME>")},
      {"N008", refOncZap("<ID_R_M>1</ID_R_M><ID_Mrf>1</ID_Mrf><R_M_NAME>Аденокарцинома</R_M_NAME>") +
                   refOncZap("<ID_R_M>2</ID_R_M><ID_Mrf>9</ID_Mrf><R_M_NAME>Без признака</R_M_NAME>")},
      {"N009", refOncZap("<ID_M_D>1</ID_M_D><ID_Mrf>1</ID_Mrf><DS_Mrf>C34.1</DS_Mrf>")},
      {"N010", refOncZap("<ID_Igh>1</ID_Igh><KOD_Igh>EGFR</KOD_Igh><Igh_NAME>Мутация</Igh_NAME>")},
      {"N011", refOncZap("<ID_R_I>1</ID_R_I><ID_Igh>1</ID_Igh><KOD_R_I>01</KOD_R_I>")},
      {"N012", refOncZap("<ID_I_D>1</ID_I_D><ID_Igh>1</ID_Igh><DS_Igh>C34.1</DS_Igh>") +
                   refOncZap("<ID_I_D>2</ID_I_D><ID_Igh>1</ID_Igh><DS_Igh></DS_Igh>")},
      {"N013", refOncZap("<ID_TLech>1</ID_TLech><TLech_NAME/>")},
      {"N014", refOncZap("<ID_THir>1</ID_THir><THir_NAME/>")},
      {"N015", refOncZap("<ID_TLek_L>1</ID_TLek_L><TLek_NAME_L/>")},
      {"N016", refOncZap("<ID_TLek_V>1</ID_TLek_V><TLek_NAME_V/>")},
      {"N017", refOncZap("<ID_TLuch>1</ID_TLuch><TLuch_NAME/>")},
      {"N018", refOncZap("<ID_REAS>1</ID_REAS><REAS_NAME/>")},
      {"N019", refOncZap("<ID_CONS>1</ID_CONS><CONS_NAME/>")},
      {"N020", refOncZap("<ID_LEKP>000001</ID_LEKP><MNN>Цисплатин</MNN><DATEBEG>01.01.2019</DATEBEG>") +
                   refOncZap("<ID_LEKP>000001</ID_LEKP><MNN>Цисплатин</MNN><DATEBEG>01.01.2021</DATEBEG>") +
                   refOncZap("<ID_LEKP>000002</ID_LEKP><MNN>Без даты</MNN>")},
      {"N021", refOncZap("<ID_LEKP>000001</ID_LEKP><ID_LEKP_EXT>sh001.000001</ID_LEKP_EXT><CODE_SH>sh001</CODE_SH>"
                         "<DATEBEG>01.06.2021</DATEBEG>") +
                   refOncZap("<ID_LEKP>999999</ID_LEKP><ID_LEKP_EXT>x</ID_LEKP_EXT><CODE_SH>sh001</CODE_SH><DATEBEG>01.06.2021</DATEBEG>")},
  };
};
}  // namespace

// Adds the helpers for the group load; the tests of single books further down run on RefLoad
// directly and write their own files.
class RefLoadOnc : public RefLoad {
protected:
  // Rewrites the files of all books in the map, so after a change to files.Rows this must run
  // again before the next Load, or the loader reads the old content.
  void WriteGroup(const TRefOncFiles& files) {
    for (const auto& [code, rows] : files.Rows) Write(code + QStringLiteral(".xml"), refTestPacket(rows));
  }
  // The table name is pasted into the SQL text, so pass a literal only. A value that does not
  // convert to a number also comes back as 0.
  int Count(const char* table) const { return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
};

// The whole group: one result line per file, the records passed over named
// before their file's line; the value rules of each book; a reload inserts
// nothing; a later N007 row lets the skipped N008 record in.
TEST_F(RefLoadOnc, GroupLoadsEveryBookWithItsRules) {
  // The diagnosis is stored without its dot: "C34.1" in the files has to find 'C341' here. Stage 6
  // is seeded with X99, which is not in DIAGNS, so that the N002 record with the same key becomes
  // an update rather than an insert.
  ExecCommitted({QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'C341')"),
                 QStringLiteral("INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, DSUN_CD) VALUES (6, 'old', 'X99')")});
  TRefOncFiles files;
  WriteGroup(files);
  ASSERT_TRUE(Load(QStringLiteral("N001-N021"))) << M->LastError.toStdString();
  // 20 files (the map has no N006) give 20 result lines, and four lists of records passed over
  // come on top: before N005, N008, N012 and N021. This is an ASSERT because the checks below
  // index into Lines.
  ASSERT_EQ(Lines.size(), 24) << Lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Lines[0], QStringLiteral("Противопоказания и отказы N001: добавлено 1, изменено 0"));
  // Record 5 is new and record 6 is the seeded row. The unknown X99 of record 6 neither stops the
  // load nor adds a "not found" line, unlike D99 in N005.
  EXPECT_EQ(Lines[1], QStringLiteral("Стадия заболевания N002: добавлено 1, изменено 1"));
  EXPECT_EQ(Lines[4], QStringLiteral("При загрузке в БД не найдены: диагноз D99"));
  EXPECT_EQ(Lines[5], QStringLiteral("Метастазы N005: добавлено 1, изменено 0"));
  EXPECT_EQ(Lines[7], QStringLiteral("При загрузке в БД не найдены: N007 9"));
  EXPECT_EQ(Lines[8], QStringLiteral("Результат гистологического признака N008: добавлено 1, изменено 0"));
  // An empty diagnosis in N012 is a record passed over and listed, while the empty DS_N of N004 is
  // accepted and stored as NULL without a line.
  EXPECT_EQ(Lines[12], QStringLiteral("При загрузке в БД не найдены: диагноз не указан"));
  // Two dated versions of drug 000001 are added. The undated 000002 is dropped without a word:
  // this line directly follows the one of N019, with no list in between.
  EXPECT_EQ(Lines[21], QStringLiteral("Лекарственный препарат N020: добавлено 2, изменено 0"));
  EXPECT_EQ(Lines[22], QStringLiteral("При загрузке в БД не найдены: N020 999999 на 01.06.2021"));
  EXPECT_EQ(Lines[23], QStringLiteral("Соответствие схемы лекарственного препарата схеме терапии N021: добавлено 1, изменено 0"));

  // Expected values are compared as one string per query. COALESCE to 'NULL' keeps a NULL apart
  // from an empty string, and without it one NULL would turn the whole concatenation into NULL.
  // The difference matters: an empty PrOt_NAME of N001 stays an empty string ("1||2018-09-01"),
  // while empty names in the other books checked here become NULL.
  const struct {
    const char* Sql;
    const char* Expected;
  } checks[] = {
      {"SELECT ONCCNTR_ID || '|' || COALESCE(ONCCNTR_NAME, 'NULL') || '|' || ONCCNTR_DT_BEG FROM ONCCNTR", "1||2018-09-01"},
      {"SELECT LIST(ONCSTG_ID || ONCSTG_CD || DSUN_CD, ';') FROM (SELECT * FROM ONCSTAGE ORDER BY ONCSTG_ID)", "5IC341;6IIX99"},
      {"SELECT ONCTMR_CD || '|' || DSUN_CD || '|' || ONCTMR_NAME FROM ONCTUMOR", "T1|C341|Опухоль 'до' 3 см"},
      {"SELECT ONCND_CD || '|' || COALESCE(DSUN_CD, 'NULL') || '|' || COALESCE(ONCND_NAME, 'NULL') FROM ONCNODE", "N0|NULL|NULL"},
      {"SELECT LIST(ONCMTS_ID) FROM ONCMETSTS", "1"},
      {"SELECT COALESCE(ONCHIST_NAME, 'NULL') FROM ONCHIST", "NULL"},
      {"SELECT LIST(ONCHISTRSLT_ID || '/' || ONCHIST_ID) FROM ONCHISTRSLT", "1/1"},
      {"SELECT DSUN_CD FROM ONCHISTDGNS", "C34.1"},
      {"SELECT ONCMARKRSLT_CD || '/' || ONCMARK_ID FROM ONCMARKRSLT", "01/1"},
      {"SELECT LIST(ONCMARKDGNS_ID || DSUN_CD) FROM ONCMARKDGNS", "1C341"},
      {"SELECT COALESCE(MAX(ONCUSLTP_NAME), 'NULL') || COALESCE(MAX(ONCUSLHTP_NAME), 'NULL') FROM ONCUSLTP, ONCUSLHIRTP", "NULLNULL"},
      {"SELECT COUNT(*) FROM ONCLINEMEDTHR, ONCCYCLMEDTHR, ONCRADTHRTP, ONCREASON, ONCCONSIL WHERE ONCLNMDTHR_NAME IS NULL AND "
       "ONCCLMDTHR_NAME IS NULL AND ONCRDTHRTP_NAME IS NULL AND ONCRSN_NAME IS NULL AND ONCCNSL_NAME IS NULL",
       "1"},
      {"SELECT LIST(TRIM(MDPREP_CD) || '|' || MDPREP_DT_BEG || '|' || COALESCE(MDPREP_DT_END, 'NULL'), ';') FROM "
       "(SELECT * FROM MEDPREP ORDER BY MDPREP_DT_BEG)",
       "000001|2019-01-01|2020-12-31;000001|2021-01-01|NULL"},
      {"SELECT S.MDTHRSCH_CD || '|' || S.MDPREPSCH_CD_EXT || '|' || P.MDPREP_DT_BEG FROM MEDPREPSCH S INNER JOIN MEDPREP P ON "
       "(P.MDPREP_ID = S.MDPREP_ID)",
       "sh001|sh001.000001|2021-01-01"},
  };
  // Values worth knowing before a change: ONCHISTDGNS keeps the dot ("C34.1") where ONCTUMOR and
  // ONCMARKDGNS store "C341". The drug version of 01.01.2019 ends on 2020-12-31, the day before
  // the next one begins, and the N021 link dated 01.06.2021 therefore resolves to the version of
  // 2021-01-01.
  for (const auto& c : checks) EXPECT_EQ(Str(QString::fromUtf8(c.Sql)), c.Expected) << c.Sql;

  // Again: nothing new; then N007 holds the histology N008 missed.
  ASSERT_TRUE(Load(QStringLiteral("N001-N021"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 0);
  // A record already held counts as changed even when the file brings the same values.
  EXPECT_EQ(Lines[0], QStringLiteral("Противопоказания и отказы N001: добавлено 0, изменено 1"));
  files.Rows["N007"] += refOncZap("<ID_Mrf>9</ID_Mrf><Mrf_NAME>Другой</Mrf_NAME>");
  WriteGroup(files);
  ASSERT_TRUE(Load(QStringLiteral("N001-N021"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 2);  // N007 9 and N008 2
  // The line moves from index 8 to 7, because N007 9 now exists and the "not found" line before
  // N008 is gone. The D99 line before N005 is still there.
  EXPECT_EQ(Lines[7], QStringLiteral("Результат гистологического признака N008: добавлено 1, изменено 1"));
  EXPECT_EQ(Str("SELECT LIST(ONCHISTRSLT_ID || '/' || ONCHIST_ID) FROM (SELECT * FROM ONCHISTRSLT ORDER BY ONCHISTRSLT_ID)"), "1/1,2/9");
}

// An unknown diagnosis in N003 ends the group: everything rolls back and
// the journal keeps the lines written before with the cancel line.
TEST_F(RefLoadOnc, UnknownDiagnosisCancelsTheWholeGroup) {
  // The seeded stage gives the rollback something to undo: N002 loads before N003 and changes row
  // 6 from 'old' to 'II'.
  ExecCommitted({QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'C341')"),
                 QStringLiteral("INSERT INTO ONCSTAGE (ONCSTG_ID, ONCSTG_CD, DSUN_CD) VALUES (6, 'old', 'X99')")});
  TRefOncFiles files;
  // A diagnosis that is not found is fatal in N003, whereas N005 lists the record and goes on. The
  // message shows the code after the dot is removed, C999.
  files.Rows["N003"] = refOncZap("<ID_T>1</ID_T><KOD_T>T1</KOD_T><DS_T>C99.9</DS_T>");
  WriteGroup(files);
  EXPECT_FALSE(Load(QStringLiteral("N001-N021")));
  EXPECT_EQ(M->LastError, QStringLiteral("В БД не найден диагноз: C999"));
  // The lines of N001 and N002 remain although their data is rolled back, followed by the cancel
  // line.
  ASSERT_EQ(Lines.size(), 3);
  EXPECT_EQ(Lines[2], QStringLiteral("Загрузка группы N001-N021 отменена: В БД не найден диагноз: C999"));
  // Counts cannot be negative, so a sum of 0 means that both tables are empty.
  EXPECT_EQ(Count("ONCCNTR") + Count("ONCTUMOR"), 0);
  EXPECT_EQ(Str("SELECT LIST(ONCSTG_ID || ONCSTG_CD) FROM ONCSTAGE"), "6old");
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // A key or a date that does not convert ends it the same way.
  files.Rows["N003"] = refOncZap("<ID_T>x</ID_T>");
  WriteGroup(files);
  EXPECT_FALSE(Load(QStringLiteral("N001-N021")));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("ID_T: 'x' не является целым числом"))) << M->LastError.toStdString();
  EXPECT_EQ(Count("ONCCNTR"), 0);
}

// The versioned books: a version already held is found by its code and
// begin date; a later version closes the open one before it.
TEST_F(RefLoad, VersionedBooks) {
  const auto v039 = [&](const QString& rows) { Write(QStringLiteral("V039.xml"), refTestPacket(rows)); };
  v039(refFedZapV039("1", "Работающий", "01.01.2021"));
  ASSERT_TRUE(Load(QStringLiteral("V039"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  // Same code and begin date, other name: the record counts as neither inserted nor updated and
  // the stored name stays, as the list below shows with the old "Работающий".
  v039(refFedZapV039("1", "Работающий (новое имя)", "01.01.2021"));
  ASSERT_TRUE(Load(QStringLiteral("V039"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted + M->Updated, 0);
  v039(refFedZapV039("1", "Работающий", "01.01.2021") + refFedZapV039("1", "Работающий гражданин", "01.07.2023"));
  ASSERT_TRUE(Load(QStringLiteral("V039"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  // The new version begins on 01.07.2023, so the open one is closed one day earlier, on
  // 30.06.2023.
  EXPECT_EQ(Str("SELECT LIST(KNDEMPL_NAME || '|' || KNDEMPL_DT_BEG || '|' || COALESCE(KNDEMPL_DT_END, 'NULL'), ';') FROM "
                "(SELECT * FROM KINDEMPLOY ORDER BY KNDEMPL_DT_BEG)"),
            "Работающий|2021-01-01|2023-06-30;Работающий гражданин|2023-07-01|NULL");

  // V034: a second start date gives every unit a second version.
  const QString v034 = QStringLiteral("1.2.643.5.1.13.13.11.1358_3.3.xml");
  // These entries carry no begin date, so the date passed to Load becomes SIZE_DT_BEG.
  Write(v034, QStringLiteral("<book><entries><entry><ID>1</ID><FULLNAME>Миллиграмм</FULLNAME><SHORTNAME>мг</SHORTNAME></entry>"
                             "<entry><ID>2</ID><FULLNAME>Миллилитр</FULLNAME><SHORTNAME/></entry></entries></book>"));
  ASSERT_TRUE(Load(QStringLiteral("V034"), QDate(2022, 1, 11))) << M->LastError.toStdString();
  ASSERT_TRUE(Load(QStringLiteral("V034"), QDate(2022, 1, 11))) << M->LastError.toStdString();
  // The second load with the same start date finds both units and updates them, unlike V039, where
  // a version already held is left alone.
  EXPECT_EQ(M->Updated, 2);
  ASSERT_TRUE(Load(QStringLiteral("V034"), QDate(2022, 3, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 2);
  EXPECT_EQ(Str("SELECT LIST(TRIM(SIZE_CD) || '|' || COALESCE(SIZE_NAME_SH, 'NULL') || '|' || SIZE_DT_BEG || '|' || "
                "COALESCE(SIZE_DT_END, 'NULL'), ';') FROM (SELECT * FROM SIZEQTTY ORDER BY SIZE_CD, SIZE_DT_BEG)"),
            "1|мг|2022-01-11|2022-02-28;1|мг|2022-03-01|NULL;2|NULL|2022-01-11|2022-02-28;2|NULL|2022-03-01|NULL");

  // V035: no PARENT gives NULL; the parent is written by the insert only.
  const QString v035 = QStringLiteral("1.2.643.5.1.13.13.11.1468_2.1.xml");
  Write(v035, QStringLiteral("<book><entries><entry><ID>1</ID><NAME_RUS>Парентерально</NAME_RUS></entry>"
                             "<entry><ID>2</ID><PARENT>1</PARENT><NAME_RUS>Внутривенно</NAME_RUS></entry></entries></book>"));
  ASSERT_TRUE(Load(QStringLiteral("V035"))) << M->LastError.toStdString();
  EXPECT_EQ(Str("SELECT LIST(MTHINJ_CD || '/' || COALESCE(MTHINJ_CD_PAR, 'NULL') || '/' || MTHINJ_DT_BEG, ';') FROM "
                "(SELECT * FROM METHINJ ORDER BY MTHINJ_CD)"),
            "1/NULL/2022-01-01;2/1/2022-01-01");

  // V041: only the base programme, the coefficient with two decimals.
  Write(QStringLiteral("V041.xml"),
        refTestPacket(refOncZap("<ID_SL>1</ID_SL><N_SL>Сложность</N_SL><K_SL>0.123</K_SL><PG_SL>БП ОМС</PG_SL><DATEBEG>01.01.2021</DATEBEG>") +
                      refOncZap("<ID_SL>2</ID_SL><N_SL>Иная</N_SL><K_SL>1</K_SL><PG_SL>СП ОМС</PG_SL><DATEBEG>01.01.2021</DATEBEG>") +
                      refOncZap("<ID_SL>3</ID_SL><N_SL>Без программы</N_SL><K_SL>1</K_SL><DATEBEG>01.01.2021</DATEBEG>")));
  ASSERT_TRUE(Load(QStringLiteral("V041"))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(Str("SELECT CFDFTR2_NMB || '|' || PRGTP_ID || '|' || CFDFTR2_VAL FROM COEFFDIFFTREAT2"), "1|1|0.12");

  // V024: an apostrophe kept, a line break made a blank, an undated row skipped.
  Write(QStringLiteral("V024.xml"),
        refTestPacket(refOncZap("<IDDKK>sh0001</IDDKK><DKKNAME>Схема 'А'\nвторая строка</DKKNAME><DATEBEG>01.01.2020</DATEBEG>") +
                      refOncZap("<IDDKK>sh0002</IDDKK><DKKNAME>Без даты</DKKNAME><DATEBEG/>")));
  ASSERT_TRUE(Load(QStringLiteral("V024"))) << M->LastError.toStdString();
  EXPECT_EQ(Str("SELECT LIST(MDTHRSCH_CD || '|' || MDTHRSCH_NAME) FROM MEDTHRSCH"), "sh0001|Схема 'А' вторая строка");

  // V036: the earlier of DATEBEG and the start date; an invalid operation skipped and listed.
  ExecCommitted({QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_DT_BEG) VALUES (7, 'A16.12.004', '01.01.2010')"),
                 QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_DT_BEG, OPER_DT_END) VALUES (8, 'A16.10.001', "
                                "'01.01.2010', '31.12.2015')")});
  Write(QStringLiteral("V036.xml"), refTestPacket(refOncZap("<S_CODE>A16.12.004</S_CODE><DATEBEG>01.01.2023</DATEBEG>") +
                                                  refOncZap("<S_CODE>A16.10.001</S_CODE><DATEBEG>01.01.2023</DATEBEG>")));
  // The start date 01.06.2022 is earlier than DATEBEG 01.01.2023, so it is the date used.
  // Operation A16.10.001 ended on 31.12.2015 and is not valid on it; A16.12.004 has no end date
  // and is taken.
  ASSERT_TRUE(Load(QStringLiteral("V036"), QDate(2022, 6, 1))) << M->LastError.toStdString();
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: V001 A16.10.001 на 01.06.2022")}));
  // Now DATEBEG is the earlier date, so a second version begins on 2023-01-01 and the first is
  // closed on 2022-12-31.
  ASSERT_TRUE(Load(QStringLiteral("V036"), QDate(2023, 6, 1))) << M->LastError.toStdString();
  EXPECT_EQ(Str("SELECT LIST(OPER_ID || '|' || OPERIMPL_DT_BEG || '|' || COALESCE(OPERIMPL_DT_END, 'NULL'), ';') FROM "
                "(SELECT * FROM OPERATIONIMPLANT ORDER BY OPERIMPL_DT_BEG)"),
            "7|2022-06-01|2022-12-31;7|2023-01-01|NULL");

  // Root checks and a DATEBEG element that is empty.
  Write(QStringLiteral("V042.xml"), QStringLiteral("<packet/>"));
  EXPECT_FALSE(Load(QStringLiteral("V042")));
  // A root element with nothing in it is reported as a root that was not found.
  EXPECT_EQ(M->LastError, QStringLiteral("Не найден корневой сегмент <packet>."));
  Write(v035, QStringLiteral("<book/>"));
  EXPECT_FALSE(Load(QStringLiteral("V035")));
  EXPECT_EQ(M->LastError, QStringLiteral("Не найден корневой сегмент <book>."));
  v039(refFedZapV039("2", "Пустая дата", ""));
  EXPECT_FALSE(Load(QStringLiteral("V039")));
  // An empty DATEBEG is an error in V039, while V024 skips such a row and the load succeeds.
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("DATEBEG: '' не является датой"))) << M->LastError.toStdString();
}

// The drug groups, schemes and products: each resolved on its begin date
// (the earlier of the file's and the start date); a missing row skipped and
// listed; a part of the scheme code that is not a number fails.
TEST_F(RefLoad, DrugGroupsSchemesAndProducts) {
  // An empty ManIndMNN is stored as 0 in DRGGRP_MNN_REQ and "1" as 1, which tells the two versions
  // apart below.
  const auto group = [](const char* mnn) {
    return refOncZap(QStringLiteral("<DrugGroupCode>4</DrugGroupCode><DrugGroup>Антиметаболиты</DrugGroup><ManIndMNN>%1</ManIndMNN>"
                                    "<DATEBEG>01.01.2023</DATEBEG>")
                         .arg(QLatin1String(mnn)));
  };
  // A null drug leaves the DrugCode element out altogether, as V032 needs; a blank string writes
  // an element holding only a blank.
  const auto scheme = [](const char* cd, const char* drug) {
    return refOncZap(QStringLiteral("<ScheDrugGrCd>%1</ScheDrugGrCd>%2<DATEBEG>01.01.2023</DATEBEG>")
                         .arg(QLatin1String(cd), drug ? QStringLiteral("<DrugCode>%1</DrugCode>").arg(QLatin1String(drug)) : QString()));
  };
  // V032 before V031: no group yet, skipped and listed, the load succeeds.
  Write(QStringLiteral("V032.xml"), refTestPacket(scheme("1-2-4", nullptr)));
  ASSERT_TRUE(Load(QStringLiteral("V032"), QDate(2022, 9, 1))) << M->LastError.toStdString();
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: V031 4 на 01.09.2022")}));

  Write(QStringLiteral("V031.xml"), refTestPacket(group("")));
  ASSERT_TRUE(Load(QStringLiteral("V031"), QDate(2022, 9, 1))) << M->LastError.toStdString();
  Write(QStringLiteral("V031.xml"), refTestPacket(group("1")));
  // The start date is later than DATEBEG this time, so the version begins on 01.01.2023 and closes
  // the one of 01.09.2022 on 31.12.2022.
  ASSERT_TRUE(Load(QStringLiteral("V031"), QDate(2024, 1, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(Str("SELECT LIST(DRGGRP_MNN_REQ || '|' || DRGGRP_DT_BEG || '|' || COALESCE(DRGGRP_DT_END, 'NULL'), ';') FROM "
                "(SELECT * FROM DRUGGRP ORDER BY DRGGRP_DT_BEG)"),
            "0|2022-09-01|2022-12-31;1|2023-01-01|NULL");

  // In "1-2-4" the last part is the group code, and "1-2" is stored as DGRSVRT_CD and SCH_CD.
  // "1-4" has no third part: its group becomes -1, which is not found and is listed without
  // failing the load.
  Write(QStringLiteral("V032.xml"), refTestPacket(scheme("1-2-4", nullptr) + scheme("1-4", nullptr)));
  ASSERT_TRUE(Load(QStringLiteral("V032"), QDate(2024, 1, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: V031 -1 на 01.01.2023")}));
  EXPECT_EQ(Str("SELECT LIST(S.DGRSVRT_CD || '-' || S.SCH_CD || '|' || G.DRGGRP_DT_BEG) FROM DRUGGRPSCH S INNER JOIN DRUGGRP G ON "
                "(G.DRGGRP_ID = S.DRGGRP_ID)"),
            "1-2|2023-01-01");

  ExecCommitted({QStringLiteral("INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_DT_BEG) VALUES (1, '000001', '01.01.2019')"),
                 QStringLiteral("INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_DT_BEG, MDPREP_DT_END) VALUES (2, '000002', "
                                "'01.01.2019', '31.12.2020')")});
  // One row per outcome: drug 000001 is valid on 01.01.2023 and is inserted, 000002 ended in 2020
  // and is listed, and the blank drug code is passed over with no line at all.
  Write(QStringLiteral("V033.xml"),
        refTestPacket(scheme("1-2-4", "000001") + scheme("1-2-4", "000002") + scheme("1-2-4", " ")));
  ASSERT_TRUE(Load(QStringLiteral("V033"), QDate(2024, 1, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Inserted, 1);
  EXPECT_EQ(Lines, QStringList({QStringLiteral("При загрузке в БД не найдены: N020 000002 на 01.01.2023")}));
  ASSERT_TRUE(Load(QStringLiteral("V033"), QDate(2024, 1, 1))) << M->LastError.toStdString();
  EXPECT_EQ(M->Updated, 1);
  EXPECT_EQ(Str("SELECT LIST(MDPREP_ID || '|' || DRGGRPSCHCD_DT_BEG) FROM DRUGGRPSCHCD"), "1|2023-01-01");

  // The drug is the valid one, so the failure can come only from the "x". A part that is not a
  // number stops the load, while a part that is absent, as in "1-4", only gets the row listed.
  Write(QStringLiteral("V033.xml"), refTestPacket(scheme("1-x-4", "000001")));
  EXPECT_FALSE(Load(QStringLiteral("V033"), QDate(2024, 1, 1)));
  EXPECT_TRUE(M->LastError.contains(QStringLiteral("ScheDrugGrCd: '1-x-4'"))) << M->LastError.toStdString();
}
