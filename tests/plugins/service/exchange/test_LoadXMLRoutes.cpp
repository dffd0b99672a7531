// The routes of a registry XML record: a course (operations, picked days,
// CSG, final diagnoses, referral), a visit (diagnoses, UET, special cases,
// tele services), a case with visits and special cases; the failure texts
// of the preparation and the write error of a record.
#include "LoadXmlFixture.h"
#include "MsgRecorder.h"
#include "PrintQString.h"

#include <gtest/gtest.h>

namespace {
class LoadXmlRoutes : public LoadXmlTest {
protected:
  // Loads one record of person P1; true when it loaded.
  bool LoadOne(const QString& zsl, QStringList& lines, QString* error = nullptr, const QString& pers = QString()) {
    QString e;
    const bool ok = LoadPair(WritePair(pers.isEmpty() ? XmlPers("P1") : pers, XmlZap(1, "P1", zsl)), lines, &e);
    if (error) *error = e;
    return ok;
  }
  QStringList Rows(const char* sql) const { return SqlRows(Db(), QString::fromUtf8(sql)); }
};

QString rxOper(const QString& idServ, const QString& date, const QString& extra = QString()) {
  return XmlUsl(idServ, date, "<VID_VME>A16.01.001</VID_VME>" + extra);
}

// Two "SL": the first is loaded and the list says so.
TEST_F(LoadXmlRoutes, OnlyTheFirstSlLoads) {
  QStringList lines;
  QString error;
  ASSERT_TRUE(LoadOne(XmlZSl(9, 3, XmlSl(XmlUsl("1", "2024-03-01")) + XmlSl(XmlUsl("2", "2024-03-05"))), lines, &error))
      << error.toStdString();
  EXPECT_EQ(Rows("SELECT CAST(VIS_DT AS DATE) FROM VISITMED"), QStringList({"01.03.2024"}));
  EXPECT_EQ(lines.last(), QStringLiteral("IDCASE = 9: загружен только первый SL из 2"));
}

// Courses: one operation is not main, of two the first is; a day hospital
// counts a picked day per operation and writes each date once; the CSG,
// the final diagnoses in their kinds and the referral are written.
TEST_F(LoadXmlRoutes, CoursesWithOperationsDaysCsgAndReferral) {
  const struct {
    const char* What;
    int UslOk;
    QString Usls;
    QStringList Ops;  // date, main
    QStringList Days;
    int DayCnt;
  } cases[] = {
      {"one operation", 1, rxOper("1", "2024-03-01"), {"2024-03-01,0"}, {}, 3},
      {"two operations", 1, rxOper("1", "2024-03-01") + rxOper("2", "2024-03-02"), {"2024-03-01,1", "2024-03-02,0"}, {}, 3},
      {"day hospital, three dates", 2, rxOper("1", "2024-03-01") + rxOper("2", "2024-03-02") + rxOper("3", "2024-03-03"),
       {"2024-03-01,1", "2024-03-02,0", "2024-03-03,0"}, {"01.03.2024", "02.03.2024", "03.03.2024"}, 3},
      {"day hospital, two on one date", 2, rxOper("1", "2024-03-01") + rxOper("2", "2024-03-01") + rxOper("3", "2024-03-03"),
       {"2024-03-01,1", "2024-03-01,0", "2024-03-03,0"}, {"01.03.2024", "03.03.2024"}, 3},
      {"service without VID_VME has no operation", 1, rxOper("1", "2024-03-01") + XmlUsl("2", "2024-03-02"),
       {"2024-03-01,1"}, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ExecCommitted({"DELETE FROM PERSCURSOPER", "DELETE FROM PERSCURSDT", "DELETE FROM PERSCURSDIAGNSEND", "DELETE FROM PERSCURS",
                   "DELETE FROM PERSDIR"});
    QStringList lines;
    QString error;
    const QString sl = XmlSl(c.Usls, "<DS2>I10</DS2><DS3>K02.1</DS3><KSG_KPG><N_KSG>st01.001</N_KSG></KSG_KPG>");
    ASSERT_TRUE(LoadOne(XmlZSl(3, c.UslOk, sl, "<NPR_MO>000006</NPR_MO><NPR_DATE>2024-02-20</NPR_DATE>"), lines, &error))
        << error.toStdString() << lines.join('\n').toStdString();
    EXPECT_EQ(Rows("SELECT PRSCSOP_DT_BEG || ',' || PRSCSOP_MAIN FROM PERSCURSOPER ORDER BY PRSCSOP_DT_BEG, PRSCSOP_ID"), c.Ops);
    EXPECT_EQ(Rows("SELECT PRSCSDT_DT FROM PERSCURSDT ORDER BY 1"), c.Days);
    EXPECT_EQ(Rows("SELECT PRSCS_DAY_CNT, CSG_ID, USLGRP_ID, PODR_ID, PRSCS_HIST_NMB, RSLTOBR_ID, ISHDZAB_ID, USL_ID FROM PERSCURS"),
              QStringList({QStringLiteral("%1,40,%2,31,И-1,101,201,100").arg(c.DayCnt).arg(c.UslOk)}));
    EXPECT_EQ(Rows("SELECT DSUN_CD || ':' || DSTP_ID FROM PERSCURSDIAGNSEND ORDER BY DSTP_ID"),
              QStringList({"J069:1", "I10:2", "K021:3"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM PERSCURS C JOIN PERSDIR D ON D.PRSDIR_CD = C.PRSDIR_CD WHERE D.LPU_ID = 6 AND "
                   "D.PRSDIR_DT = '2024-02-20'"),
              QStringList({"1"}));
  }
}

// Visits: K02.1 of kind 1 and K04.0 of kind 3 without kind 2; a UET of 2.5
// over an operation's UET of 1.0 is 2 (half to even); special case 2 of the
// comment (5 and 6 left out); "telemed" 1 takes the tele service.
TEST_F(LoadXmlRoutes, VisitDiagnosesUetSpecialCasesAndTele) {
  QStringList lines;
  QString error;
  const QString sl = QStringLiteral("<SL><SL_ID>1</SL_ID><LPU_1>1001</LPU_1><PODR>01</PODR><PROFIL>97</PROFIL>"
                                    "<NHISTORY>7</NHISTORY><DATE_1>2024-03-04</DATE_1><DATE_2>2024-03-04</DATE_2><DS1>K02.1</DS1>"
                                    "<DS3>K04.0</DS3><PRVS>76</PRVS><IDDOKT>000000000012345</IDDOKT>"
                                    "<COMENTSL>{\"os_sluch\":[2,5,6],\"telemed\":1}</COMENTSL>%1</SL>")
                         .arg(rxOper("1", "2024-03-04", "<COMENTU>{\"yet\":2.5}</COMENTU>"));
  ASSERT_TRUE(LoadOne(XmlZSl(4, 4, sl), lines, &error)) << error.toStdString() << lines.join('\n').toStdString();
  EXPECT_EQ(Rows("SELECT DSUN_CD || ':' || DSTP_CD FROM VISITDS ORDER BY DSTP_CD"), QStringList({"K021:1", "K040:3"}));
  EXPECT_EQ(Rows("SELECT USL_CD, OPER_ID, VISUSL_UET_QTTY, VISUSL_UET_CNT, VISUSL_QTY FROM VISITUSL"),
            QStringList({"101,7,1,2,1"}));
  EXPECT_EQ(Rows("SELECT SPCOCCUR_ID FROM VISUSLSPCOCCUR"), QStringList({"2"}));
  EXPECT_EQ(Rows("SELECT PRSCRD_NMB, USLGRP_ID, PODR_ID FROM VISITMED"), QStringList({"7,4,NULL"}));
  EXPECT_EQ(Rows("SELECT PRSCRD_NMB, PODR_ID FROM PERSCRD"), QStringList({"7,31"}));
}

// A case: one PERSSLUCH, a visit per service with its service bound to the
// case (the first closing it), and the special case of the comment.
TEST_F(LoadXmlRoutes, CaseWithVisitsAndSpecialCase) {
  QStringList lines;
  QString error;
  const QString usl = QStringLiteral("<CODE_USL>3.1.1</CODE_USL>");
  const QString sl = XmlSl(XmlUsl("1", "2024-03-01", usl) + XmlUsl("2", "2024-03-03", usl),
                           "<COMENTSL>{\"os_sluch\":[2,5]}</COMENTSL>");
  ASSERT_TRUE(LoadOne(XmlZSl(5, 3, sl), lines, &error)) << error.toStdString() << lines.join('\n').toStdString();
  EXPECT_EQ(Rows("SELECT PRSSL_DT_BEG, PRSSL_DT_END, USL_CD, PODR_ID, PRSSL_USL_PAY FROM PERSSLUCH"),
            QStringList({"01.03.2024,03.03.2024,110,31,1"}));
  EXPECT_EQ(Rows("SELECT CAST(V.VIS_DT AS DATE), U.PRSSL_CLOSED, IIF(U.PRSSL_ID IS NULL, 0, 1) FROM VISITMED V JOIN VISITUSL U "
                 "ON U.VISMD_CD = V.VISMD_CD ORDER BY 1"),
            QStringList({"01.03.2024,1,1", "03.03.2024,0,1"}));
  EXPECT_EQ(Rows("SELECT SPCOCCUR_ID FROM PERSSLUCHSPCOCCUR"), QStringList({"2"}));
  EXPECT_EQ(lines.filter(QStringLiteral("PERSSLUCH:")).size(), 1) << lines.join('\n').toStdString();
}

// Every failure of the preparation is a line of the check pass.
TEST_F(LoadXmlRoutes, PreparationFailuresAreListed) {
  ExecCommitted({"INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (3, '33333', 'Без', 'Специальности')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (77, 77, 'Хирургия')",
                 "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (9, 'A16.01.009', 'Без УЕТ', "
                 "'01.01.2012')"});
  const auto sl = [](const QString& usl, const QString& extra = QString()) { return XmlSl(usl, extra); };
  const QString u1 = XmlUsl("1", "2024-03-01");
  const struct {
    const char* What;
    QString ZSl;
    QString Line;
  } cases[] = {
      {"empty service code", XmlZSl(1, 3, sl(XmlUsl("1", "2024-03-01", "<CODE_USL></CODE_USL>"))), "Не указан внешний код услуги!"},
      {"service not found", XmlZSl(1, 3, sl(XmlUsl("1", "2024-03-01", "<CODE_USL>1.1.2</CODE_USL>"))),
       "Не найдена услуга: '1.1.2' (телеаудио = 0)"},
      {"several services", XmlZSl(1, 3, sl(XmlUsl("1", "2024-03-01", "<CODE_USL>1.1.9</CODE_USL>"))),
       "Существует несколько активных услуг: '1.1.9' (телеаудио = 0)"},
      {"department", XmlZSl(1, 3, sl(u1, "<PROFIL_K>5</PROFIL_K>")),
       "Не найден код подразделения МО: '1001' (PODR = 01, PROFIL = 97, PROFIL_K = 5)"},
      {"doctor", XmlZSl(1, 3, sl(u1, "<IDDOKT>000000000099999</IDDOKT>")), "Не найден врач: '000000000099999'"},
      {"speciality", XmlZSl(1, 3, sl(u1, "<PRVS>55</PRVS>")), "Не найдена специальность: 55"},
      {"staff set", XmlZSl(1, 3, sl(u1, "<IDDOKT>000000000033333</IDDOKT><PRVS>77</PRVS>")),
       "Не сформирован набор медперсонала: код: 000000000033333, спец: 77"},
      {"referring institution", XmlZSl(1, 3, sl(u1), "<NPR_MO>999999</NPR_MO><NPR_DATE>2024-02-01</NPR_DATE>"),
       "Значение поля 'ЛПУ' не найдено в справочнике 'ЛПУ'"},
      {"referral date", XmlZSl(1, 3, sl(u1), "<NPR_MO>000006</NPR_MO>"), "Не указана дата направления от ЛПУ: 000006"},
      {"CSG", XmlZSl(1, 1, sl(u1, "<KSG_KPG><N_KSG>st99</N_KSG></KSG_KPG>")), "Не найдена КСГ: st99"},
      {"operation of a course", XmlZSl(1, 1, sl(XmlUsl("1", "2024-03-01", "<VID_VME>B01.999</VID_VME>"))),
       "Значение B01.999 поля 'Медицинская услуга' не найдено в справочнике 'Номенклатура медицинских услуг (V001)'"},
      {"special case", XmlZSl(1, 3, sl(u1, "<COMENTSL>{\"os_sluch\":[8]}</COMENTSL>")),
       "Значение: '8' не найдено в справочнике 'Особый случай'"},
      {"comment without a brace", XmlZSl(1, 3, sl(u1, "<COMENTSL>8</COMENTSL>")), "Некорректное заполнение поля COMENTSL = '8'"},
      {"no UET for the age", XmlZSl(1, 3, sl(XmlUsl("1", "2024-03-01", "<VID_VME>A16.01.009</VID_VME><COMENTU>{\"yet\":1}</COMENTU>"))),
       "Нет УЕТ для операции A16.01.009 на возраст 43.08"},
      {"course operation count", XmlZSl(1, 1, sl(rxOper("1", "2024-03-01", "<KOL_USL>1e12</KOL_USL>"))),
       "Недопустимое значение KOL_USL: 1000000000000"},
      {"UET count", XmlZSl(1, 3, sl(rxOper("1", "2024-03-01", "<COMENTU>{\"yet\":4e4}</COMENTU>"))),
       "Недопустимое значение количества по УЕТ (yet 40000 / УЕТ 1): 40000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QStringList lines;
    QString error;
    EXPECT_FALSE(LoadOne(c.ZSl, lines, &error));
    EXPECT_EQ(lines, QStringList{c.Line}) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSON").toInt(), 0);
  }
}

// Every number the pair's records read, one past the column it is bound
// for: a 16-bit one (RSLT 65637 would be result 101, PROFIL 65633 the
// department of profile 97, USL_OK 65539 a record without a route that
// writes the patient alone), a 32-bit one (past it the text is no int of
// the reading), a NUMERIC(18,2) quantity; a number read and not written is
// held to 32 bits. Refused naming the field, nothing written; the largest
// number in range loads.
TEST_F(LoadXmlRoutes, EveryNumberPastItsTargetIsRefused) {
  const QString pers = XmlPers("P1");
  const QString zap = XmlZap(1, "P1", XmlZSl(1, 3, XmlSl(XmlUsl("1", "2024-03-01"))));
  const QString big = QStringLiteral("2147483648");
  const auto after = [](const char* anchor, const QString& element) { return QString::fromUtf8(anchor) + element; };
  const struct {
    const char* Field;
    bool InPers;  // the element is in the L file
    QString From, To;
    const char* Value;
  } cases[] = {
      // Z_SL
      {"IDCASE", false, "<IDCASE>1</IDCASE>", "<IDCASE>" + big + "</IDCASE>", "2147483648"},
      {"USL_OK", false, "<USL_OK>3</USL_OK>", "<USL_OK>65539</USL_OK>", "65539"},
      {"USL_OK", false, "<USL_OK>3</USL_OK>", "<USL_OK>-32769</USL_OK>", "-32769"},
      {"FOR_POM", false, "<FOR_POM>3</FOR_POM>", "<FOR_POM>" + big + "</FOR_POM>", "2147483648"},
      {"RSLT", false, "<RSLT>101</RSLT>", "<RSLT>65637</RSLT>", "65637"},
      {"RSLT", false, "<RSLT>101</RSLT>", "<RSLT>-32769</RSLT>", "-32769"},
      {"ISHOD", false, "<ISHOD>201</ISHOD>", "<ISHOD>65737</ISHOD>", "65737"},
      {"VIDPOM", false, "<FOR_POM>3</FOR_POM>", after("<FOR_POM>3</FOR_POM>", "<VIDPOM>" + big + "</VIDPOM>"), "2147483648"},
      {"KD_Z", false, "<FOR_POM>3</FOR_POM>", after("<FOR_POM>3</FOR_POM>", "<KD_Z>" + big + "</KD_Z>"), "2147483648"},
      // SL
      {"PROFIL", false, "<PROFIL>97</PROFIL>", "<PROFIL>65633</PROFIL>", "65633"},
      {"PROFIL_K", false, "<PROFIL>97</PROFIL>", after("<PROFIL>97</PROFIL>", "<PROFIL_K>" + big + "</PROFIL_K>"), "2147483648"},
      {"P_PER", false, "<PROFIL>97</PROFIL>", after("<PROFIL>97</PROFIL>", "<P_PER>" + big + "</P_PER>"), "2147483648"},
      {"PRVS", false, "<PRVS>76</PRVS>", "<PRVS>" + big + "</PRVS>", "2147483648"},
      {"VER_KSG", false, "<PRVS>76</PRVS>",
       after("<PRVS>76</PRVS>", "<KSG_KPG><N_KSG>st01.001</N_KSG><VER_KSG>" + big + "</VER_KSG></KSG_KPG>"), "2147483648"},
      // USL
      {"KOL_USL", false, "<KOL_USL>1</KOL_USL>", "<KOL_USL>1e17</KOL_USL>", "1e+17"},
      {"PROFIL", false, "<KOL_USL>1</KOL_USL>", after("<KOL_USL>1</KOL_USL>", "<PROFIL>" + big + "</PROFIL>"), "2147483648"},
      {"NPL", false, "<KOL_USL>1</KOL_USL>", after("<KOL_USL>1</KOL_USL>", "<NPL>" + big + "</NPL>"), "2147483648"},
      {"MR_N", false, "<KOL_USL>1</KOL_USL>", after("<KOL_USL>1</KOL_USL>", "<MR_USL_N><MR_N>" + big + "</MR_N></MR_USL_N>"),
       "2147483648"},
      {"PRVS", false, "<KOL_USL>1</KOL_USL>", after("<KOL_USL>1</KOL_USL>", "<MR_USL_N><PRVS>" + big + "</PRVS></MR_USL_N>"),
       "2147483648"},
      // PACIENT
      {"VPOLIS", false, "<VPOLIS>3</VPOLIS>", "<VPOLIS>" + big + "</VPOLIS>", "2147483648"},
      // PERS
      {"W", true, "<W>1</W>", "<W>" + big + "</W>", "2147483648"},
      {"W_P", true, "<W>1</W>", after("<W>1</W>", "<W_P>" + big + "</W_P>"), "2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.Field), QLatin1String(c.Value)).toStdString());
    const QString p = c.InPers ? QString(pers).replace(c.From, c.To) : pers;
    const QString z = c.InPers ? zap : QString(zap).replace(c.From, c.To);
    ASSERT_NE(p + z, pers + zap);
    QStringList lines;
    QString error;
    MsgRecorder boxes;
    EXPECT_FALSE(LoadPair(WritePair(p, z), lines, &error));
    const QString text = QStringLiteral("Недопустимое значение %1: %2").arg(QLatin1String(c.Field), QLatin1String(c.Value));
    // The record's first line (an element the reading gave up on is missed
    // after it); a person of the L file fails the load itself.
    EXPECT_EQ(lines.isEmpty() ? error : lines.front(), text) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ValueCommitted("SELECT (SELECT COUNT(*) FROM PERSON) + (SELECT COUNT(*) FROM VISITMED) FROM RDB$DATABASE").toInt(),
              0);
  }
  QStringList lines;
  QString error;
  EXPECT_TRUE(LoadOne(XmlZSl(1, 3, XmlSl(XmlUsl("1", "2024-03-01"))).replace("<RSLT>101</RSLT>", "<RSLT>32767</RSLT>"), lines,
                      &error))
      << error.toStdString();
  EXPECT_EQ(ValueCommitted("SELECT RSLTOBR_ID FROM VISITMED").toInt(), 32767);
}

// An "SL" without PODR and PROFIL (the examinations' format) names its
// department by LPU_1 alone, whatever branch code the department carries;
// two departments on that code are refused by their codes, none taken
// silently.
TEST_F(LoadXmlRoutes, DepartmentByItsFederalCodeAlone) {
  const QString sl = QStringLiteral("<SL><SL_ID>1</SL_ID><LPU_1>1001</LPU_1><NHISTORY>И-1</NHISTORY><DATE_1>2024-03-01</DATE_1>"
                                    "<DATE_2>2024-03-03</DATE_2><DS1>J06.9</DS1><PRVS>76</PRVS><IDDOKT>000000000012345</IDDOKT>"
                                    "%1</SL>")
                         .arg(XmlUsl("1", "2024-03-01"));
  ExecCommitted({"UPDATE PODR SET PODR_CD = '01' WHERE PODR_ID = 31",
                 "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD, PODR_CD) VALUES (32, 5, '1001', '02', '02')"});
  QStringList lines;
  QString error;
  MsgRecorder boxes;
  EXPECT_FALSE(LoadOne(XmlZSl(1, 3, sl), lines, &error));
  EXPECT_EQ(lines, QStringList{"Подразделение МО не определено однозначно: '1001' (PODR = ), подходят: 01, 02"})
      << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSON").toInt(), 0);
  ExecCommitted({"DELETE FROM PODR WHERE PODR_ID = 32"});
  lines.clear();
  ASSERT_TRUE(LoadOne(XmlZSl(1, 3, sl), lines, &error)) << error.toStdString() << lines.join('\n').toStdString();
  EXPECT_EQ(Rows("SELECT PODR_ID FROM PERSCRD"), QStringList({"31"}));
}

// A row that the write pass cannot write ends the load with the record's
// text; the lines of the rows written before it are dropped.
TEST_F(LoadXmlRoutes, WriteFailureNamesTheRecord) {
  MsgRecorder boxes;
  QStringList lines;
  QString error;
  const QString longNmb(60, QLatin1Char('9'));
  EXPECT_FALSE(LoadOne(XmlZSl(3, 1, XmlSl(rxOper("1", "2024-03-01"), "<NHISTORY>" + longNmb + "</NHISTORY>")), lines, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("(IDCASE = 3) Иванов Иван Иванович, 15.06.1980 "))) << error.toStdString();
  EXPECT_EQ(lines, QStringList{error});
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSON").toInt(), 0);
}
}  // namespace
