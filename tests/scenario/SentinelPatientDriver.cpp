// The patients', register's and visits' editors' drivers of the sentinel guard, each on its
// label's fixture: an outpatient card of the patient card, a district, an emergency notification,
// a dispensary record, a COVID-19 drug row; the patient card's policy.
#include "SentinelPatientDriver.h"

#include "ExtraNotifFixture.h"
#include "PersFixture.h"
#include "UchFixture.h"
#include "VisitRecordsFixture.h"

#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMDrugCOVID.h"
#include "DMPersDsp.h"
#include "DMUch.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "UnDrugCOVID.h"
#include "VarUtils.h"

namespace {

// The patient card of patient 100 (Иванова), one of its records edited and saved with the patient.
class TPatientCardBase : public TDriver<PersTest> {
public:
  void Open() override { ASSERT_NE(Dm->OpenPrsEdt(cIvanova), nullptr); }
  TGuardSave Save() override {
    Boxes.Clear();
    Errors.Messages.clear();
    const bool ok = Dm->SavePrs();
    return {ok, (Errors.Messages + Boxes.Texts()).join('|')};
  }
  std::vector<TGuardChild> Children() const override {
    return {{"PERSINS", "PRS_CD", 100}, {"PERSCRD", "PRS_CD", 100}, {"PERSLPU", "PRS_ID", 100}, {"PERSUCH", "PRS_CD", 100},
            {"PERSINV", "PRS_CD", 100}, {"PERSPRVLG", "PRS_CD", 100}, {"PERSSOCST", "PRS_CD", 100}};
  }

private:
  void AfterStart() override { gGarvioIntf->SetDBHandle(Db()->Handle()); }
};

// Her policy: its series (the dated records).
class TPolicyDriver : public TPatientCardBase {
public:
  void Up() override {
    TDriver::Up();
    ExecCommitted({"INSERT INTO PERSINS (PRS_CD, TPP_CD, INSC_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
                   "VALUES (100, 2, 2, 'АБ', '777', '01.01.2020')"});
  }
  void Edit(int round) override {
    TIBQuery* ins = Dm->IBqryPersInsEdt;
    ASSERT_TRUE(ins->Locate("PRS_CD", cIvanova));
    ins->Edit();
    ins->FieldByName("PRSINS_POLICY_SER")->SetValue(Code("С", round));
    ins->Post();
  }
  std::vector<TGuardRow> Rows() const override { return {{"PERSINS", "PRS_CD = 100"}, {"PERSON", "PRS_CD = 100"}}; }
};

// Her card "77" of department 11: put into the archive or taken back (the other of what was read).
class TPatientCardDriver : public TPatientCardBase {
public:
  void Up() override {
    TDriver::Up();
    AddCard(cIvanova, QStringLiteral("77"));
  }
  void Edit(int) override {
    TIBQuery* crd = Dm->IBqryPersCrdEdt;
    ASSERT_TRUE(crd->Locate("PRSCRD_NMB", QStringLiteral("77")));
    crd->Edit();
    crd->FieldByName("PRSCRD_IN_ARCHIVE")->SetValue(1 - crd->FieldByName("PRSCRD_IN_ARCHIVE")->AsInteger());
    crd->Post();
  }
  std::vector<TGuardRow> Rows() const override { return {{"PERSCRD", "PRS_CD = 100"}, {"PERSON", "PRS_CD = 100"}}; }
  // A card has no key: its save finds it by its department, number and suffix as read.
  std::vector<TGuardCheck> Checks() const override {
    const QString why = QStringLiteral("the card is found by its department, number and suffix as read: another's change "
                                       "of one of them makes it another card");
    return {{"PERSCRD.PODR_ID", why}, {"PERSCRD.PRSCRD_NMB", why}, {"PERSCRD.PRSCRD_SUFF_CD", why}};
  }
};

// The districts of institution 1: the name of district 5, written at its post.
class TDistrictDriver : public TDriver<UchTest> {
public:
  void Open() override {
    Uch->OpenUch(1, 5);
    ASSERT_EQ(Uch->IBqryUch->FieldByName("UCH_CD")->AsInteger(), 5);
  }
  void Edit(int round) override {
    Uch->IBqryUch->Edit();
    Uch->IBqryUch->FieldByName("UCH_NAME")->SetAsString(Code("Участок ", round));
  }
  TGuardSave Save() override {
    Boxes.Clear();
    Errors.Messages.clear();
    try {
      Uch->IBqryUch->Post();
    } catch (const std::exception& e) {
      return {false, ExceptionMessage(e) + '|' + (Errors.Messages + Boxes.Texts()).join('|')};
    }
    return {!Uch->IBqryUch->UpdatesPending(), (Errors.Messages + Boxes.Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"UCH", "UCH_CD = 5"}}; }

private:
  void AfterStart() override { gGarvioIntf->SetDBHandle(Db()->Handle()); }
};

// The emergency notification of patient 200 (Петров) stored on 01.06.2024: its number.
class TEmergencyNoticeDriver : public TDriver<ExtraNotifTest> {
public:
  void Up() override {
    TDriver::Up();
    Id = Store(cPetrov, "01.06.2024", "5");
  }
  void Open() override {
    Notif->SetPerson(Man.get());
    ASSERT_TRUE(Notif->OpenExtraNotif(Id));
    Notif->SetEdtMode(2);
  }
  void Edit(int round) override { F("EXNTF_NMB")->SetValue(Code("N", round)); }
  TGuardSave Save() override {
    Boxes.Clear();
    Errors.Messages.clear();
    const bool ok = Notif->ApplyExtraNotif();
    return {ok, (Errors.Messages + Boxes.Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"EXTRANOTIF", QStringLiteral("EXNTF_ID = %1").arg(Id)}}; }

private:
  void Close() override { Notif.reset(); }
  void AfterStart() override { gGarvioIntf->SetDBHandle(Db()->Handle()); }
  int Id = -1;
};

// The dispensary record 1 of the patient (opened by diagnosis 701): whether high-tech care is
// required, turned over.
class TDispensaryDriver : public TDriver<VisitRecordsTest> {
public:
  void Up() override {
    TDriver::Up();
    StoreDispensaryRecord();
  }
  void Open() override {
    Dm = std::make_unique<TDtMdPersDsp>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->OpenPrsDspEdt(1, VarNull(), 1));
  }
  void Edit(int) override {
    TField* req = Dm->IBqryPersDspEdt()->FieldByName("PRSDSP_HT_REQ");
    req->SetValue(1 - req->AsInteger());
  }
  TGuardSave Save() override {
    Boxes->Clear();
    Errors->Messages.clear();
    const bool ok = Dm->ApplyPrsDspEdt();
    return {ok, (Errors->Messages + Boxes->Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"PERSDISP", "PRSDSP_ID = 1"}}; }

private:
  void Close() override { Dm.reset(); }
  std::unique_ptr<TDtMdPersDsp> Dm;
};

// A COVID-19 drug row of the stored visit (the group with drug details, saved once by the row
// itself), filled as the visit's frame fills its editor from its list: the dose.
class TCovidDrugDriver : public TDriver<VisitRecordsTest> {
public:
  void Up() override {
    TDriver::Up();
    TDrugCOVID row(DtMdObj());
    row.SetVisMdId(cVisMdId);
    Fill(row);
    ASSERT_TRUE(row.Save()) << row.LastError().toStdString();
    Id = row.Id();
  }
  // The row as the frame's edit fills it from the visit's list.
  void Open() override {
    List = std::make_unique<TDtMdDrugCOVID>(nullptr, DtMdObj());
    TIBQuery* q = List->OpenDrugCOVID(cVisMdId, VarNull(), Id);
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(q->Locate("DRGCVD_ID", Id));
    const auto id = [q](const char* f) { return q->FieldByName(QLatin1String(f))->AsInteger(); };
    Row = std::make_unique<TDrugCOVID>(DtMdObj());
    Row->SetId(id("DRGCVD_ID"));
    Row->SetDrgGrpSchId(id("DRGGRPSCH_ID"));
    Row->SetDtInj(q->FieldByName("DRGCVD_DT_INJ")->AsDate());
    if (!q->FieldByName("MDPREP_ID")->IsNull()) Row->SetMdPrepId(id("MDPREP_ID"));
    if (!q->FieldByName("SIZE_ID")->IsNull()) Row->SetSizeId(id("SIZE_ID"));
    if (!q->FieldByName("DRGCVD_CNT_INJ")->IsNull()) Row->SetCntInj(id("DRGCVD_CNT_INJ"));
    if (!q->FieldByName("DRGCVD_DOSE")->IsNull()) Row->SetDose(q->FieldByName("DRGCVD_DOSE")->AsFloat());
    if (!q->FieldByName("MTHINJ_ID")->IsNull()) Row->SetMthInjId(id("MTHINJ_ID"));
    Row->NoteRead();
  }
  void Edit(int round) override { Row->SetDose(3 + 0.25 * (round % 20)); }
  TGuardSave Save() override {
    Errors->Messages.clear();
    const bool ok = Row->Save();
    return {ok, Row->LastError() + '|' + Errors->Messages.join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"DRUGCOVID", QStringLiteral("DRGCVD_ID = %1").arg(Id)}}; }

private:
  static void Fill(TDrugCOVID& row) {
    row.SetDrgGrpSchId(cSchGrpMnn);
    row.SetDtInj(QDate(2024, 3, 10));
    row.SetMdPrepId(cPrepFavi);
    row.SetSizeId(cSizeMg);
    row.SetMthInjId(cMthIv);
    row.SetDose(2.5);
    row.SetCntInj(3);
  }
  void Close() override {
    Row.reset();
    List.reset();
  }
  int Id = -1;
  std::unique_ptr<TDtMdDrugCOVID> List;
  std::unique_ptr<TDrugCOVID> Row;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakePatientDriver(TPatientEditor editor) {
  switch (editor) {
    case TPatientEditor::Policy: return std::make_unique<TPolicyDriver>();
    case TPatientEditor::CardRecord: return std::make_unique<TPatientCardDriver>();
    case TPatientEditor::District: return std::make_unique<TDistrictDriver>();
    case TPatientEditor::EmergencyNotice: return std::make_unique<TEmergencyNoticeDriver>();
    case TPatientEditor::DispensaryRecord: return std::make_unique<TDispensaryDriver>();
    case TPatientEditor::CovidDrug: return std::make_unique<TCovidDrugDriver>();
  }
  return nullptr;
}
