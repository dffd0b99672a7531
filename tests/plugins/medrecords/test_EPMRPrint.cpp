// The record print through "EPMR.fr3": the description and data rows the
// template shows, the sections chosen, the assigned examinations of child
// records, and the refusals (no template, Cancel).
#include "EPMRFrameFixture.h"
#include "AppProc.h"
#include "CheckListBox.h"
#include "DMEPMRPrint.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "UframeChLstBox.h"
#include "RepPages.h"
#include "RepPrmCheckLst.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "UnEPMRPrint.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"

#include <QDir>

namespace {
// A test loads a record with Load, sets values on R, calls Print, and then reads the result back:
// Descr and Data query the rows caught by Rec, and Pages holds the laid-out pages the show handler
// received. Map works on the record owned by R, so the two are replaced together. Dialogs go
// through the ExecDialog hook, where the test presses the buttons itself.
class EPMRPrintTest : public EPMRFrameFixture {
protected:
  void SetUp() override {
    EPMRFrameFixture::SetUp();
    SetReportDir(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/"));
    RepSetRecorder(&Rec);
    FPrevShow = RepSetShowHandler([this](TfrxReport& r) { Pages = r.PreparedPages(); });
  }
  // The show handler captures this and the recorder is a member, so both are detached before the
  // fixture is destroyed. Map goes before R because it was built on R's raw pointer.
  void TearDown() override {
    RepSetShowHandler(FPrevShow);
    RepSetRecorder(nullptr);
    SetReportDir(QString());
    Map.reset();
    R.reset();
    EPMRFrameFixture::TearDown();
  }
  // Without an argument a new record is loaded; a record passed in with its Id set is read from
  // the database. A failed ASSERT leaves this helper alone, and the calling test runs on.
  void Load(std::unique_ptr<TEPMR> r = nullptr) {
    R = r ? std::move(r) : NewRecord();
    Map = std::make_unique<TEPMRMap>(DtMdObj(), R.get());
    Map->LoadTpFixFields();
    QString msg;
    ASSERT_TRUE(Map->LoadEPMR(msg)) << msg.toStdString();
  }
  // Prints with the section choice answered by `choose` (nullptr: all).
  void Print(const std::function<void(TfrmRepPrmCheckLst*)>& choose = nullptr) {
    // Clearing both first means that a print which shows nothing leaves zero Shows and no pages,
    // instead of those of the print before.
    Rec.Clear();
    Pages.clear();
    // Key -1 asks for the section choice; a real section key skips it.
    TEPMRPrint p(DtMdObj(), -1, Map.get(), R.get());
    p.ExecDialog = [&](QDialog* d) {
      auto* c = static_cast<TfrmRepPrmCheckLst*>(d);
      // The dialog is shown without a modal loop, so the click inside sets the result before it is
      // returned.
      c->show();
      if (choose) choose(c);
      else c->btnOk->click();
      return c->result();
    };
    // The result is 1 for a cancelled choice and for a missing template too, so those tests look
    // at Shows and the message boxes.
    EXPECT_EQ(p.Execute(), 1);
  }
  // Reads the first row only. A missing link, an empty one or an unknown field gives an invalid
  // QVariant, which reads as an empty string.
  QVariant Descr(const char* field) const {
    const TRepRecordedLink* l = Rec.Link("frxDBDSDescr");
    if (!l || l->Rows.empty()) return QVariant();
    const int i = l->Fields.indexOf(QLatin1String(field));
    return i < 0 ? QVariant() : l->Rows[0].value(i);
  }
  QStringList Data() const {
    QStringList out;
    if (const TRepRecordedLink* l = Rec.Link("frxDBDSData"))
      for (const QVariantList& row : l->Rows) out << row.value(0).toString();
    return out;
  }

  TRepRecorder Rec;
  TRepPreparedPages Pages;
  TRepShowHandler FPrevShow;
  std::unique_ptr<TEPMR> R;
  std::unique_ptr<TEPMRMap> Map;
};
}  // namespace

TEST_F(EPMRPrintTest, TheDescriptionRow) {
  MsgRecorder msgs;
  Load();
  R->HeightAgeId = 3;
  R->Notes = "x";
  R->DgnsText = "ОРВИ\r\nлегкое";
  auto d = std::make_unique<TEPMRDgns>();
  d->DsunCd = "J00";
  d->DstpText = "1, Основной";
  d->DsNameJoin = "J00 Назофарингит";
  R->Dgnss.Add(std::move(d));
  Print();
  ASSERT_EQ(Rec.TemplatePath, QDir::cleanPath(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/EPMR.fr3")));
  EXPECT_EQ(Descr("EPMR_NAME").toString(), "Осмотр");
  // 22 characters reach just past the patient's key: 15 for the tagged label, 3 spaces and 4 for
  // "300,".
  EXPECT_EQ(Descr("PRS_DESCR").toString().left(22), "<b>Пациент:</b>   300,");
  // Without fixed fields: no fixed text and no band lines.
  EXPECT_EQ(Descr("FIXFLD_DESCR").toString(), "");
  EXPECT_EQ(Descr("DOCT_DESCR").toString(), "<b>Врач:</b> _________________________ Иванов И.И.");
  // The type "1, Основной" loses its number and stands in brackets, and the line break of DgnsText
  // comes out as a single \r.
  EXPECT_EQ(Descr("DGNS_DESCR").toString(), "\r<b>Диагноз:</b>   J00 (Основной) J00 Назофарингит\rОРВИ\rлегкое\r");
  ASSERT_FALSE(Pages.empty());
  EXPECT_FALSE(Pages[0].FindText("Назофарингит").empty());
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Last().toStdString();

  // The fixed part: 36.6 inside its text, the pressures missing, the bands after it.
  SetFixFields({1, 4, 6, 7, 11, 12});
  // The fixed fields are read by LoadTpFixFields inside Load, so the new set needs a new map.
  Load();
  R->Temperature = 36.6;
  R->HeightAgeId = 3;
  R->NPRId = 5;
  Print();
  // The height has no value yet and is left out altogether, while the missing pressure is printed
  // as "Не указано".
  EXPECT_EQ(Descr("FIXFLD_DESCR").toString(),
            "<b>Температура:</b> 36.6 (град С)  <b>АД:</b> Не указано\r<b>Родничок:</b> Не указано\r\r"
            "\r\r<b>Рост/возраст:</b> (-1+1 SDS) Норма\r<b>Нервно-психическое развитие:</b> 2 группа, 1 степень");
  R->BPSys = 120;
  R->BPDia = 80;
  R->SetHeight(120);
  Print();
  EXPECT_TRUE(Descr("FIXFLD_DESCR").toString().startsWith(
      "<b>Рост:</b>  120.0 (см)  <b>Температура:</b> 36.6 (град С)  <b>АД:</b> 120/80 (мм рт. ст.)\r"));
}

TEST_F(EPMRPrintTest, SectionsAndTheirRows) {
  MsgRecorder msgs;
  Load();
  Itm(*R, 501)->SetValNum(72);
  Itm(*R, 502)->SetValTxt(QString(5000, QChar(u'ж')));
  Itm(*R, 511)->SetValTxt("Здоров");
  // A record not saved (a template test) prints the texts built from its
  // chosen values and clears them afterwards.
  Print();
  EXPECT_TRUE(Data().value(4).startsWith("     <b><u>Заключение:</u></b> \r<i>")) << Data().value(4).toStdString();
  EXPECT_TRUE(Itm(*R, 511)->ValTxt().isEmpty());
  // The print above cleared the texts, so they are set again before saving.
  Itm(*R, 502)->SetValTxt(QString(5000, QChar(u'ж')));
  Itm(*R, 511)->SetValTxt("Здоров");
  int id = -1;
  ASSERT_TRUE(Map->Save(id));
  // With its Id set the record counts as saved, and the later prints show the stored text "Здоров"
  // instead of one built from values.
  R->Id = id;
  ASSERT_EQ(R->Hdrs.Count(), 2);
  // All sections: in their order.
  Print([](TfrmRepPrmCheckLst* c) {
    EXPECT_EQ(c->frameChLstBox->lblHead->text(), "Раздел:");
    EXPECT_FALSE(c->chBxCompositeReport->isVisible());
    c->btnOk->click();
  });
  const QStringList all = Data();
  ASSERT_EQ(all.size(), 5);
  EXPECT_EQ(all[0], "<b><u>ОСМОТР</u></b>");
  EXPECT_EQ(all[1], "     <b><u>Пульс:</u></b> 72 (уд/мин)");
  // The limit covers the whole row: 27 characters of indent, markup and heading count along with
  // the 5000 typed.
  EXPECT_EQ(all[2].length(), TDtMdEPMRPrint::cTextMaxLen);
  EXPECT_TRUE(all[2].startsWith("     <b><u>Жалобы:</u></b> жжж"));
  EXPECT_EQ(all[3], "<b><u>ИТОГ</u></b>");
  EXPECT_EQ(all[4], "     <b><u>Заключение:</u></b> Здоров");
  // The second section alone.
  Print([](TfrmRepPrmCheckLst* c) {
    // The boxes start checked, so unchecking the first leaves two of the five rows.
    c->frameChLstBox->chLstBox->SetChecked(0, false);
    c->btnOk->click();
  });
  EXPECT_EQ(Data(), (QStringList{"<b><u>ИТОГ</u></b>", "     <b><u>Заключение:</u></b> Здоров"}));
  // A given section prints without the choice.
  Rec.Clear();
  // Section 500 gives three rows: its heading and its two items.
  TEPMRPrint one(DtMdObj(), 500, Map.get(), R.get());
  one.ExecDialog = [](QDialog*) -> int {
    ADD_FAILURE() << "no choice for a given section";
    return 0;
  };
  one.Execute();
  EXPECT_EQ(Data().size(), 3);
  // Cancel prints nothing.
  Print([](TfrmRepPrmCheckLst* c) { c->btnCancel->click(); });
  EXPECT_EQ(Rec.Shows, 0);
  EXPECT_TRUE(Pages.empty());
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Last().toStdString();
}

TEST_F(EPMRPrintTest, AssignedExaminationsOfChildRecords) {
  MsgRecorder msgs;
  Load();
  int id = -1;
  ASSERT_TRUE(Map->Save(id));
  // The child points to the saved record through EPMR_ID_PAR and carries the value 1 for item 520,
  // which becomes the assigned examination.
  ExecCommitted({QStringLiteral("INSERT INTO EPMR (EPMR_ID, EPMR_ID_PAR, EPMRTP_ID, PRS_ID, USER_ID, EPMR_DTTM_BEG) VALUES "
                                "(9000, %1, 2, 300, 1, '02.03.2026 10:00')")
                     .arg(id),
                 "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_NUM) VALUES (9000, 520, 1)"});
  auto again = NewRecord();
  again->Id = id;
  Load(std::move(again));
  Print();
  const QStringList rows = Data();
  ASSERT_GE(rows.size(), 3);
  // The rows are counted from the end because the assigned examinations follow the record's own
  // sections. The indent grows by level: 0, 5 and 10 spaces.
  EXPECT_EQ(rows[rows.size() - 3], "<b><u>НАЗНАЧЕННЫЕ ОБСЛЕДОВАНИЯ</u></b>");
  EXPECT_EQ(rows[rows.size() - 2], "     <u>Лаборатория:</u>");
  EXPECT_EQ(rows[rows.size() - 1], "          Пульс");
  ASSERT_FALSE(Pages.empty());
  bool found = false;
  for (const TRepPreparedPage& p : Pages) found = found || !p.FindText("НАЗНАЧЕННЫЕ ОБСЛЕДОВАНИЯ").empty();
  EXPECT_TRUE(found);
  EXPECT_TRUE(msgs.Boxes().empty()) << msgs.Last().toStdString();
}

TEST_F(EPMRPrintTest, AMissingTemplatePrintsNothing) {
  MsgRecorder msgs;
  Load();
  // The directory is changed after loading, so the print is the step that meets the missing file.
  SetReportDir(TempDir() + "/noreports/");
  Print();
  EXPECT_EQ(Rec.Shows, 0);
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(msgs.Last().contains("EPMR.fr3")) << msgs.Last().toStdString();
}
