// The summary text of the patient card: the ten headings, the entries of
// each section as the data module holds them (pending rows included), and
// the look of headings and section texts.
#include "PersFixture.h"

#include "DMLookup.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UframePrsInfo.h"
#include "UnAddr.h"

#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class PrsInfoTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    Frame.SetDtMdPers(Dm.get());
  }
  // The lines of the text after opening the patient with the rows of sql.
  QStringList Lines(const QStringList& sql, int prsCd = cPetrov) {
    if (!sql.isEmpty()) ExecCommitted(sql);
    EXPECT_NE(Dm->OpenPrsEdt(prsCd), nullptr);
    return Built();
  }
  QStringList Built() {
    Frame.BuildInfo();
    return Frame.rEdPrsInfo->toPlainText().split(QLatin1Char('\n'));
  }
  TframePrsInfo Frame;
};

// The headings, each section's lines under it and a blank line after a section with text.
QStringList With(const QMap<QString, QStringList>& sections) {
  QStringList lines;
  for (const QString& h : TframePrsInfo::Headings()) {
    lines << h;
    if (sections.contains(h)) lines << sections[h] << QString();
  }
  return lines;
}

TEST_F(PrsInfoTest, APatientWithNothingRecordedShowsTheTenHeadingsAlone) {
  EXPECT_EQ(Lines({}), TframePrsInfo::Headings());
  EXPECT_EQ(TframePrsInfo::Headings().size(), 10);
}

TEST_F(PrsInfoTest, EachSectionListsItsEntries) {
  QString invName;
  gDtMdLookup->GetInvName(1, invName);
  struct Case {
    const char* what;
    QStringList sql;
    QString heading;
    QStringList lines;
  } cases[] = {
      {"open district",
       {"INSERT INTO PERSUCH (PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (200, 5, '01.02.2020')"},
       "Участок",
       {"    5, Участок 5, 01.02.2020"}},
      {"closed district with its cause",
       {"INSERT INTO PERSUCH (PRS_CD, UCH_CD, PRSUCH_DT_BEG, PRSUCH_DT_END, PRSUCH_CAUSE_END) "
        "VALUES (200, 6, '01.02.2020', '01.03.2021', 'переезд')"},
       "Участок",
       {"    6, Участок 6, Причина снятия: переезд, 01.02.2020 - 01.03.2021"}},
      {"policy without kind and series, open",
       {"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (200, 1, 1, '123456', '01.01.2020')"},
       "Полис",
       {"    Вид оплаты: ОМС,  №: 123456, СМО: 72001 (72), СМО Первая, 01.01.2020 - "}},
      {"policy with kind and series, closed",
       {"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
        "PRSINS_DT_BEG, PRSINS_DT_END) VALUES (200, 2, 2, 1, 'АБ', '77', '01.01.2019', '31.12.2019')"},
       "Полис",
       {"    Вид оплаты: ДМС, Вид полиса: 1, Сер: АБ №: 77, СМО: 72005 (72), СМО Вторая, 01.01.2019 - 31.12.2019"}},
      {"card",
       {"INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG, PRSCRD_IN_ARCHIVE) "
        "VALUES (200, 11, '15', '01.01.2020', 1)"},
       "Карточка",
       {"    Подр: 02, №: 15, Дата оформления: 01.01.2020, Находится: В архиве"}},
      {"social status with a workplace",
       {"INSERT INTO PERSSOCST (PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_JOB_NAME) "
        "VALUES (200, 1, '01.01.2020', 'Завод')"},
       "Социальный статус",
       {"    Статус: 01, Работающий, Место работы: Завод, 01.01.2020"}},
      {"privilege with series, closed",
       {"INSERT INTO PERSPRVLG (PRS_CD, PRVLG_ID, PRSPRVLG_SER, PRSPRVLG_DT_BEG, PRSPRVLG_DT_END) "
        "VALUES (200, 1, 'А', '01.01.2020', '01.01.2021')"},
       "Льгота",
       {"    Льгота: 010, Ветеран труда, Сер: А, 01.01.2020 - 01.01.2021"}},
      {"disability",
       {"INSERT INTO PERSINV (PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (200, 1, '01.01.2020')"},
       "Инвалидность",
       {"    " + invName + ", 01.01.2020"}},
      {"document",
       {"UPDATE PERSON SET DCMPRS_ID = 14, PRS_PASP_SER = '12 34', PRS_PASP_NMB = '567890', "
        "PRS_PASP_DESCR = 'УВД', PRS_PASP_DT = '01.02.2010' WHERE PRS_CD = 200"},
       "Документ",
       {"    Док: 14, Паспорт Сер: 12 34 №: 567890, Кем выдан: УВД, Дата выдачи: 01.02.2010"}},
      {"additional",
       {"UPDATE PERSON SET PRS_PHONE_WORK = '111', PRS_WEIGHT_BITH = 3500, PRS_SRVCE_DT_BEG = '01.01.2020', "
        "PRS_PHONE_HOME = NULL WHERE PRS_CD = 200"},
       "Дополнительно",
       {"    Тел раб: 111", "    Дата нач обслуж: 01.01.2020", "    Вес при рождении: 3500 г"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecCommitted({"DELETE FROM PERSUCH", "DELETE FROM PERSINS", "DELETE FROM PERSCRD", "DELETE FROM PERSSOCST",
                   "DELETE FROM PERSPRVLG", "DELETE FROM PERSINV",
                   "UPDATE PERSON SET DCMPRS_ID = NULL, PRS_PHONE_WORK = NULL, PRS_WEIGHT_BITH = NULL, "
                   "PRS_SRVCE_DT_BEG = NULL WHERE PRS_CD = 200"});
    EXPECT_EQ(Lines(c.sql), With({{c.heading, c.lines}}));
  }
}

TEST_F(PrsInfoTest, PendingRowsAppearAndEachListKeepsItsRow) {
  ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (200, 1, 1, '1', '01.01.2019')",
                 "INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                 "VALUES (200, 1, 1, '2', '01.01.2018')"});
  ASSERT_NE(Dm->OpenPrsEdt(cPetrov), nullptr);
  Dm->IBqryPersEdt->Edit();
  TDataSet* ins = Dm->IBqryPersInsEdt;
  ins->Append();
  Set(ins, {{"TPP_CD", 2}, {"TPP_NAME", "ДМС"}, {"INSC_CD", 2}, {"PRSINS_POLICY_NMB", "3"},
            {"PRSINS_DT_BEG", QDate(2021, 1, 1)}});
  ins->Post();
  ins->SetRecNo(2);
  const QStringList lines = Built();
  EXPECT_EQ(ins->RecNo(), 2);
  EXPECT_TRUE(lines.contains("    Вид оплаты: ДМС,  №: 3, СМО: 72005 (72), СМО Вторая, 01.01.2021 - ")) << lines.join("|").toStdString();
  EXPECT_EQ(lines.filter("    Вид оплаты:").size(), 3);
  EXPECT_EQ(Count("PERSINS", "PRS_CD = 200"), 2);
}

TEST_F(PrsInfoTest, HeadingsAreBoldNavyAndIdenticalAddressesAreBothShownInRegularBlack) {
  ASSERT_NE(Dm->OpenPrsEdt(cPetrov), nullptr);
  Dm->AddrReg->AddrText = Dm->AddrPlc->AddrText = "г. Тюмень, ул. Мира, д. 1";
  const QStringList lines = Built();
  EXPECT_EQ(lines, With({{"Адрес регистрации", {"г. Тюмень, ул. Мира, д. 1"}},
                         {"Адрес места жительства", {"г. Тюмень, ул. Мира, д. 1"}}}));
  int headings = 0, texts = 0;
  for (QTextBlock b = Frame.rEdPrsInfo->document()->begin(); b.isValid(); b = b.next()) {
    if (b.text().isEmpty()) continue;
    const QTextCharFormat f = b.begin().fragment().charFormat();
    const bool heading = TframePrsInfo::Headings().contains(b.text());
    SCOPED_TRACE(b.text().toStdString());
    EXPECT_EQ(f.fontWeight() == QFont::Bold, heading);
    EXPECT_EQ(f.foreground().color(), heading ? QColor(0, 0, 128) : QColor(Qt::black));
    (heading ? headings : texts)++;
  }
  EXPECT_EQ(headings, 10);
  EXPECT_EQ(texts, 2);
  EXPECT_TRUE(Frame.rEdPrsInfo->isReadOnly());
  EXPECT_EQ(Frame.rEdPrsInfo->textCursor().position(), 0);
  EXPECT_FALSE(Frame.rEdPrsInfo->textCursor().hasSelection());
}

}  // namespace
