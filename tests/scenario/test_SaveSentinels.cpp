// Every editor's save, made while another workstation wrote into the rows it
// read: what the other one wrote stands, or the save is refused. One driver
// per editor (its fixture, its real data module, one unrelated edit); the
// guard (SentinelGuard) places the sentinels and reads them back.
#include "SentinelGuard.h"
#include "SentinelBookDriver.h"
#include "SentinelClinicalDriver.h"
#include "SentinelContractDriver.h"
#include "SentinelModelDriver.h"
#include "SentinelPatientDriver.h"
#include "SentinelPickerDriver.h"
#include "SentinelPlaces.h"
#include "SentinelRefBookDriver.h"
#include "SentinelRequestDriver.h"
#include "SentinelVisit024Driver.h"

#include "BookingFixture.h"
#include "CaseEdtFixture.h"
#include "CertifPayFixture.h"
#include "CoursesFixture.h"
#include "EPMRMapFixture.h"
#include "EPMRTpFixture.h"
#include "MdExmFixture.h"
#include "PersFixture.h"

#include "AppPublObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DMEPMRTpEdt.h"
#include "ErrorCatcher.h"
#include "DMPersVisEdt.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "ServerPair.h"
#include "UnEPMRTp.h"
#include "UnDiagns.h"
#include "UnEPMRTpGrp.h"
#include "UnMedPrepPrice.h"
#include "UnMedPrepSch.h"
#include "UnEPMRInd.h"
#include "UnJob.h"
#include "UnOperation.h"
#include "UnOperationCombined.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnPersInsWarr.h"
#include "UnPersPar.h"
#include "UnPrsIns.h"
#include "UnPrsScSt.h"
#include "UnProfess.h"
#include "UnUslOperation.h"
#include "UnUslPodr.h"
#include "UnVisitMed.h"
#include "UnPersSlOncUsl.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "UnVisitUslOper.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <memory>

namespace {

// The visit editor on the stored visit 500: the card number of the visit row, the quantity of
// its service 600, or the character of that service's second diagnosis 701.
class TVisitDriver : public TDriver<VisitsTest> {
public:
  // Picks which of the three datasets Edit changes: clDSVisMed for eCard, clDSVisUsl for
  // eQuantity, clDSVisDgns for eDiagnosis. Each value has its own row in cDrivers, so the one
  // stored visit is saved after three unrelated edits, one per test case.
  enum TEdit { eCard, eQuantity, eDiagnosis };
  explicit TVisitDriver(TEdit edit) : FEdit(edit) {}
  // Both Dm and Prm start afresh here, so nothing of an earlier opening is carried over. SetPrm
  // and OpenVisEdt get the address of Prm, which is why it is a member and not a local: it has to
  // stay in place for as long as the module may look at it.
  void Open() override {
    Dm = std::make_unique<TDtMdPersVisEdt>(nullptr, DtMdObj());
    Prm = TPrmPrsVisEdt();
    Prm.PrsId = cPrsId;
    Prm.OnDate = cWorkDate;
    Prm.VisMdId = cVisMdId;
    Dm->SetPrm(&Prm);
    EXPECT_TRUE(Dm->OpenVisEdt(0, 0, 1, 1, 1, &Prm)) << Dm->LastError().toStdString();
  }
  // Makes one small change whose value is worked out from the round, so that the next round has
  // something different to save. The ASSERT macros only leave this method: when a row is not found
  // the test is marked failed and the dataset stays untouched.
  void Edit(int round) override {
    TClientDataSet* ds = Dm->clDSVisMed();
    if (FEdit == eQuantity) ds = Dm->clDSVisUsl();
    if (FEdit == eDiagnosis) ds = Dm->clDSVisDgns();
    if (FEdit == eQuantity) {
      // Edit() below works on the row the dataset stands on, so the cursor must be on the wanted
      // service first. Without this the quantity would go into whichever row happened to be
      // current.
      ASSERT_TRUE(ds->Locate("VISUSL_ID", int(cVisUslFirst)));
    }
    if (FEdit == eDiagnosis) {
      ASSERT_TRUE(ds->Locate("VISDS_ID", 701));
    }
    ds->Edit();
    if (FEdit == eCard) ds->FieldByName("PRSCRD_NMB")->SetValue(Code("К-", round));
    // The quantity runs from 2 to 51: round 0 gives 2, round 49 gives 51 and round 50 is back at
    // 2. Two rounds in a row never give the same quantity.
    if (FEdit == eQuantity) ds->FieldByName("VISUSL_QTY")->SetValue(round % 50 + 2);
    // An odd round writes 1, an even one writes an empty QVariant, that is NULL. Setting and
    // clearing the column by turns tries both directions of the change, and neighbouring rounds
    // differ.
    if (FEdit == eDiagnosis) ds->FieldByName("DSCH_CD")->SetValue(round % 2 ? QVariant(1) : QVariant());
    ds->Post();
  }
  // The recorder is cleared first, so that the text handed back holds only what this save showed.
  // The module's own error and the shown messages are joined with '|' because a refusal may be
  // told in either place.
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Dm->SaveVis();
    return {ok, Dm->LastError() + '|' + Shown.Texts().join('|')};
  }
  // Names each guarded row by its table and a WHERE condition. Service 601 and diagnosis 700 are
  // listed although no edit here touches them: the visit's save has read them as well, and what
  // another workstation wrote there has to stand too.
  std::vector<TGuardRow> Rows() const override {
    return {{"VISITMED", "VISMD_CD = 500"}, {"VISITUSL", "VISUSL_ID = 600"}, {"VISITUSL", "VISUSL_ID = 601"},
            {"VISITDS", "VISDS_ID = 700"},  {"VISITDS", "VISDS_ID = 701"}};
  }
  // Each entry gives a child table, its key column and the key's value. VISITDS appears here by
  // VISUSL_ID and in Rows by VISDS_ID: there as single stored rows, here as the list belonging to
  // service 600.
  std::vector<TGuardChild> Children() const override {
    return {{"VISUSLSPCOCCUR", "VISUSL_ID", 600}, {"VISITDS", "VISUSL_ID", 600}, {"VISUSLRS", "VISUSL_ID", 600},
            {"PERSUSLITM", "VISUSL_ID", 600}};
  }
  // The main diagnosis of a service: the sentinels in the type of diagnosis 700 or in the service
  // it belongs to take service 600's main diagnosis away, and a service without one is refused.
  std::vector<TGuardCheck> Checks() const override {
    const QString why = QStringLiteral("service 600 is left without its main diagnosis, which a visit's save requires");
    // The first text is matched letter for letter with the name the guard reports for a refusal.
    // Both entries must really cause one: the test fails for a check that refused nothing, just as
    // it does for a refusal without a check.
    return {{"VISITDS.DSTP_CD", why}, {"VISITDS.VISUSL_ID", why}};
  }

private:
  void Close() override { Dm.reset(); }
  TEdit FEdit;
  MsgRecorder Shown;
  TPrmPrsVisEdt Prm;
  // Declared after Prm and therefore destroyed before it, so the module never outlives the
  // parameters it was given by address.
  std::unique_ptr<TDtMdPersVisEdt> Dm;
};

// The case editor on case 50: its diagnosis.
class TCaseDriver : public TDriver<casetest::DMPrsSlTest> {
public:
  void Up() override {
    TDriver::Up();
    ExpectBoxes = true;
  }
  // The query is put into edit state here, once per opening, so Edit only has to set the field.
  // When OpenPrsSl returns null the ASSERT leaves the method before q is used.
  void Open() override {
    TIBQuery* q = Dm->OpenPrsSl(50);
    ASSERT_NE(q, nullptr) << Dm->LastError().toStdString();
    q->Edit();
  }
  // The round becomes part of the diagnosis code, with \".0\" added behind it, so the new code
  // follows the round and not what the case held before.
  void Edit(int round) override { Set(Dm->IBqryPrsSlEdt, "DSUN_CD", Code("Z", round) + ".0"); }
  TGuardSave Save() override {
    Boxes->Clear();
    // SavePrsSl needs a variable for the id; the driver does not read it afterwards, since Rows
    // and Children name case 50 directly.
    QVariant id;
    const bool ok = Dm->SavePrsSl(id);
    return {ok, Dm->LastError() + '|' + Boxes->Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"PERSSLUCH", "PRSSL_ID = 50"}}; }
  std::vector<TGuardChild> Children() const override {
    return {{"PERSSLUCHSPCOCCUR", "PRSSL_ID", 50}, {"PERSSLUCHMDEXMTP", "PRSSL_ID", 50}, {"PERSSLUCHATTR", "PRSSL_ID", 50},
            {"PERSSLUCHUSL", "PRSSL_ID", 50}, {"PERSSLDIR", "PRSSL_ID", 50}};
  }
};

// The examination results of case 50: row A02 dated; service 81 of visit 80 left as loaded.
class TMdExmDriver : public TDriver<MdExmTest> {
public:
  void Up() override {
    TDriver::Up();
    ExpectBoxes = true;
  }
  void Open() override { ASSERT_TRUE(Load()) << Boxes->Texts().join('|').toStdString(); }
  // The date moves by 0 to 13 days from the first one: round 0 gives the first date, round 13 the
  // last, and round 14 starts again. The date also decides which visit the service lies in, so
  // this edit can touch more than the row itself.
  void Edit(int round) override { SetRow("A02", QDate(2024, 3, 6).addDays(round % 14), 8); }
  TGuardSave Save() override {
    Boxes->Clear();
    // The class name in front is needed: a plain Save() would find this override and call itself
    // without end.
    const bool ok = MdExmTest::Save();
    return {ok, Boxes->Texts().join('|')};
  }
  // Service 81 and its visit, left as loaded; the moved service A02 and the visit it lies in.
  std::vector<TGuardRow> Rows() const override {
    // Service A02 is looked up by case and service code and its visit by a subquery, not by fixed
    // numbers. The save may put the service into another visit when the date changes, and a fixed
    // visit number would then point at the wrong row.
    return {{"VISITMED", "VISMD_CD = 80"},
            {"VISITUSL", "VISUSL_ID = 81"},
            {"VISITUSL", "PRSSL_ID = 50 AND USL_CD = 901"},
            {"VISITMED", "VISMD_CD IN (SELECT U.VISMD_CD FROM VISITUSL U WHERE U.PRSSL_ID = 50 AND U.USL_CD = 901)"}};
  }
  std::vector<TGuardChild> Children() const override {
    return {{"VISITDS", "VISUSL_ID", 81}, {"VISUSLSPCOCCUR", "VISUSL_ID", 81}};
  }
  // The row's date places service A02 in the case's visit of that date, as read: another's move of
  // a visit's date changes which visit that is, and the save is refused.
  std::vector<TGuardCheck> Checks() const override {
    return {{"VISITMED.VIS_DT", "the results row's date picks the visit its service goes into by the visits' dates as read"}};
  }
};

// The treatment course 800: its history number.
class TCourseDriver : public TDriver<CoursesTest> {
public:
  void Up() override {
    TDriver::Up();
    CompleteStoredCourse();
  }
  // Written with the fixture's name because the override without parameters hides the fixture's
  // Open(4); a plain Open(4) would not compile.
  void Open() override { ASSERT_TRUE(CoursesTest::Open(4)) << Dm->LastError().toStdString(); }
  void Edit(int round) override {
    Cs()->Edit();
    Cs()->FieldByName("PRSCS_HIST_NMB")->SetValue(Code("И-", round));
    Cs()->Post();
  }
  // Message boxes and caught errors are kept in two separate lists, so both are emptied before the
  // save and joined after it. Leaving one uncleared would report an earlier round's text as the
  // reason for this one.
  TGuardSave Save() override {
    Boxes->Clear();
    Errors->Messages.clear();
    const bool ok = Dm->ApplyPrsCs();
    return {ok, Dm->LastError() + '|' + (Boxes->Texts() + Errors->Messages).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"PERSCURS", "PRSCS_CD = 800"}}; }
  std::vector<TGuardChild> Children() const override { return {{"PERSCURSDIAGNSEND", "PRSCS_ID", 800}}; }

private:
  void Close() override { Dm.reset(); }
};

// The registrar's sheet on booking 500: its home phone, the booking saved with its services.
class TBookingDriver : public TDriver<BookingSegmentTest> {
public:
  // Sheets left from an earlier opening are freed before booking 500 is opened again. Box is a
  // plain pointer that this driver does not own, so it is never deleted here, only replaced or set
  // to null.
  void Open() override {
    FreeSheets();
    Box = Booking(DtMdObj(), 500);
    ASSERT_NE(Box, nullptr);
  }
  void Edit(int round) override { Box->SetPhoneHome(Code("22-", round)); }
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Box->Save();
    return {ok, Shown.Texts().join('|')};
  }
  // PERSUSLITM is taken by PRSUSL_ID, so the condition covers all service rows of the booking and
  // not one chosen row.
  std::vector<TGuardRow> Rows() const override { return {{"PERSUSL", "PRSUSL_ID = 500"}, {"PERSUSLITM", "PRSUSL_ID = 500"}}; }
  std::vector<TGuardChild> Children() const override { return {{"PERSUSLITM", "PRSUSL_ID", 500}}; }
  // The registrar who saved the booking.
  QStringList Stamps() const override { return {"PERSUSL.USER_DESCR"}; }

private:
  // FreeSheets comes first and the pointer is cleared after it, so that no later call can reach a
  // freed sheet through Box.
  void Close() override {
    FreeSheets();
    Box = nullptr;
  }
  void AfterStart() override { Publ.Install(); }
  TAppPublObj Publ;
  MsgRecorder Shown;
  TPrsUsl* Box = nullptr;
};

// The working-condition exclusions of case 50: node 102 excluded or taken back.
class TWorkEnvExclDriver : public TDriver<casetest::DMPrsSlTest> {
public:
  void Up() override {
    TDriver::Up();
    ExpectBoxes = true;
    ExecCommitted(casetest::cWrkEnv);
  }
  // A new list is made for each opening, so the marks flipped in an earlier one are gone and the
  // list shows what is stored for case 50.
  void Open() override {
    List = std::make_unique<TStringList>(true);
    ASSERT_TRUE(Dm->FillWrkEnvExclLst(50, List.get()));
  }
  // The round is not needed: flipping the mark is a change in itself. From not excluded, the first
  // call excludes node 102, the second takes it back, the third excludes it again. If the node
  // were not in the list, nothing would change.
  void Edit(int) override {
    for (int i = 0; i < List->Count(); ++i)
      if (auto* item = dynamic_cast<TPrsSlWorkEnvExcl*>(List->Objects(i)); item->WrkEnvId == 102) item->Excluded = !item->Excluded;
  }
  TGuardSave Save() override {
    Boxes->Clear();
    const bool ok = Dm->SaveWrkEnvExcl(50, List.get());
    return {ok, Dm->LastError() + '|' + Boxes->Texts().join('|')};
  }
  // The same table is given as rows and as children, because the exclusions are the whole of what
  // this editor saves: a stored exclusion can be changed by the other workstation, and one can be
  // added to the case.
  std::vector<TGuardRow> Rows() const override { return {{"PERSSLWORKENVEXCL", "PRSSL_ID = 50"}}; }
  std::vector<TGuardChild> Children() const override { return {{"PERSSLWORKENVEXCL", "PRSSL_ID", 50}}; }

private:
  void Close() override { List.reset(); }
  std::unique_ptr<TStringList> List;
};

// The medical record template editor (the medical records library) on template 1: its name.
class TRecordTemplateDriver : public TDriver<EPMRTpFixture> {
public:
  void Open() override {
    Dm = std::make_unique<TDtMdEPMRTpEdt>(nullptr, DtMdObj(), &Cat);
    ASSERT_TRUE(Dm->Open(1, 1)) << Said();
  }
  // StoreHeader takes the whole header at once, so everything but the name is passed with the same
  // values in each round. The flags hold one entry per catalogue item in the catalogue's order.
  // With ids 1, 2 and 3 in that order they are true, true, false.
  void Edit(int round) override {
    std::vector<bool> checked;
    for (int i = 0; i < Cat.Count(); ++i) checked.push_back(Cat.GetItem(i)->Id() == 1 || Cat.GetItem(i)->Id() == 2);
    Dm->StoreHeader(Code("Осмотр ", round), 3, QDate(2024, 2, 1), QVariant(), false, checked);
  }
  TGuardSave Save() override {
    Boxes.Clear();
    Errors.Messages.clear();
    const bool ok = Dm->Save();
    return {ok, QString::fromStdString(Said())};
  }
  std::vector<TGuardRow> Rows() const override { return {{"EPMRTP", "EPMRTP_ID = 1"}}; }
  std::vector<TGuardChild> Children() const override { return {{"EPMRTPFIXFIELD", "EPMRTP_ID", 1}}; }

private:
  void Close() override { Dm.reset(); }
  // Declared before Dm, which is given its address in Open: members are destroyed in reverse
  // order, so the catalogue is still there while the module is being destroyed.
  TEPMRTpFixFieldLst Cat{true};
  std::unique_ptr<TDtMdEPMRTpEdt> Dm;
};

// The payment certificate of the patient, saved once with one item: its second sum.
class TCertificateDriver : public TDriver<CertifPayTest> {
public:
  // The fixture has no certificate of its own to edit, so one is built and saved here. Every step
  // is asserted, because the rest of the driver works on the stored certificate; its number is
  // known only after Save and is taken over last.
  void Up() override {
    TDriver::Up();
    auto cert = NewCertif();
    ASSERT_TRUE(cert->LoadPayItmCandidates(1));
    cert->AddPayItm(*cert->PayItmCandLst()->Item(0));
    cert->SetNmb(5);
    ASSERT_TRUE(cert->Save()) << cert->LastError().toStdString();
    Id = cert->Id();
  }
  void Open() override {
    Cert = std::make_unique<TPersCertifPay>(DtMdObj());
    Cert->SetId(Id);
    ASSERT_TRUE(Cert->Load()) << Cert->LastError().toStdString();
    // Set by hand after the load, so that the sum changed by Edit and the save that follows meet a
    // certificate in edit state.
    Cert->SetDataSetState(dssEdit);
  }
  // Grows by 100 with each round and does not wrap: round 1 gives 5100, round 2 gives 5200. No two
  // rounds share a sum.
  void Edit(int round) override { Cert->SetSm2(5000 + round * 100); }
  TGuardSave Save() override {
    const bool ok = Cert->Save();
    return {ok, Cert->LastError()};
  }
  // The condition is built from the number Up stored, so this and Children are of use only after
  // Up. Before that the number is -1.
  std::vector<TGuardRow> Rows() const override { return {{"PERSCERTIFPAY", QStringLiteral("PRSCRTFP_ID = %1").arg(Id)}}; }
  std::vector<TGuardChild> Children() const override { return {{"PERSCERTIFPAYITM", "PRSCRTFP_ID", Id}}; }

private:
  void Close() override { Cert.reset(); }
  int Id = -1;
  std::unique_ptr<TPersCertifPay> Cert;
};

// The medical record 40 of visit 300 (its template preventive, so that its development
// indicators are read too): the number of item 501.
class TRecordDriver : public TDriver<EPMRMapTest> {
public:
  // The value of item 501; or the fixed field of the days of illness, given or cleared (a row of
  // the record's fixed values added or removed).
  enum TEdit { eItemValue, eIllDays };
  explicit TRecordDriver(TEdit edit = eItemValue) : FEdit(edit) {}
  void Up() override {
    TDriver::Up();
    // The record's row goes in before the values, fixed fields, directions and diagnosis that
    // carry its EPMR_ID 40, since they refer to it. Item 501 gets a number and item 502 both a
    // text and a chosen value, so the record has each kind of value stored when it is opened.
    ExecCommitted({
        "UPDATE EPMRTP SET EPMRTP_PROF_EXAM = 1 WHERE EPMRTP_ID = 1",
        "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, USER_ID, MDPRSSET_ID, VISMD_ID, EPMR_DTTM_BEG, EPMR_NOTES) VALUES (40, 1, 1, 5, "
        "300, '02.03.2026 09:15', 'Жалоб нет')",
        "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_NUM) VALUES (40, 501, 70)",
        "INSERT INTO EPMRINDVAL (EPMR_ID, EPMRTPITM_ID, EPMRINDV_TXT) VALUES (40, 502, 'Кашель')",
        "INSERT INTO EPMRINDVALSET (EPMR_ID, EPMRTPITM_ID, EPMRTPIV_ID) VALUES (40, 502, 900)",
        "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (40, 1, 160)",
        "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (40, 2, 50)",
        "INSERT INTO EPMRNPR (EPMR_ID, PKZNPR_ID) VALUES (40, 1)",
        "INSERT INTO EPMRNPR46 (EPMR_ID, EPMRNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID) VALUES (40, 1, 3, 43)",
        "INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSTP_CD, EPMR_ID) VALUES (700, 'K091', 1, 40)",
    });
  }
  void Open() override { Rec.Open(DtMdObj(), 40); }
  void Edit(int round) override {
    if (FEdit == eItemValue) Itm(*Rec.Record, 501)->SetValNum(100 + round);
    // -1 stands for no days given. From -1, round 5 stores 3 + 5 = 8; the next call finds 8 and
    // goes back to -1. Given days lie between 3 and 22, so they can never be mistaken for -1. The
    // turn depends on the record's present state and not on the round.
    if (FEdit == eIllDays) Rec.Record->IllDays = Rec.Record->IllDays == -1 ? std::int16_t(3 + round % 20) : std::int16_t(-1);
  }
  TGuardSave Save() override {
    Shown.Clear();
    Errors.Messages.clear();
    // Save is given a variable for the record's number; what it holds afterwards is not used, as
    // Rows and Children keep to record 40.
    int id = 40;
    const bool ok = Rec.Map->Save(id);
    return {ok, (Errors.Messages + Shown.Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override {
    return {{"EPMR", "EPMR_ID = 40"},         {"EPMRINDVAL", "EPMR_ID = 40"}, {"EPMRFIXFIELD", "EPMR_ID = 40"},
            {"EPMRNPR46", "EPMR_ID = 40"},    {"VISITDS", "EPMR_ID = 40"},
            // The record's visit, whose result the record's save writes back.
            {"VISITMED", "VISMD_CD IN (SELECT E.VISMD_ID FROM EPMR E WHERE E.EPMR_ID = 40)"}};
  }
  // The lists keyed by the record (EPMRINDVALSET and EPMRNPR among its declared children).
  std::vector<TGuardChild> Children() const override { return {{"VISITDS", "EPMR_ID", 40}}; }

private:
  // The map is released before the record: Map->Save is handed only a number, yet it writes what
  // Edit changed in Rec.Record, so the map works on that object and must not be left without it.
  void Close() override {
    Rec.Map.reset();
    Rec.Record.reset();
  }
  TEdit FEdit;
  TOpenRecord Rec;
  MsgRecorder Shown;
  ErrorCatcher Errors;
};

}  // namespace

// SentinelAccountDriver.cpp
std::unique_ptr<TGuardedEditor> MakeAccountDriver();

namespace {

// One row per guarded edit. The row holds a function that makes the driver and not the driver
// itself, so no fixture or data module is built while the static table is set up, only when the
// row's own test runs.
struct TDriverRow {
  // This text also becomes the test's name and the key for cNotYetConverted. Googletest does not
  // accept two parameters with the same name, so the texts must still differ after punctuation is
  // turned into underscores: \"a, b\" and \"a b\" would clash.
  const char* Editor;
  // The places of the sources (SentinelPlaces) whose saves the row drives: source files as their
  // path without the extension, entity classes by name; separated by spaces.
  const char* Covers;
  // Called once by the test of its row. Several rows may share what they cover and differ only
  // here, in the edit they ask for.
  std::function<std::unique_ptr<TGuardedEditor>()> Make;
};

// The editors whose saves are guarded: a new editor adds its row.
const TDriverRow cDrivers[] = {
    {"visit editor, the visit row", "app/visits/DMPersVisEdtSave", [] { return std::make_unique<TVisitDriver>(TVisitDriver::eCard); }},
    {"visit editor, a service row", "app/visits/DMPersVisEdtSave", [] { return std::make_unique<TVisitDriver>(TVisitDriver::eQuantity); }},
    {"visit editor, a diagnosis", "app/visits/DMPersVisEdtSave", [] { return std::make_unique<TVisitDriver>(TVisitDriver::eDiagnosis); }},
    {"case editor", "app/cases/DMPersSluchEdt", [] { return std::make_unique<TCaseDriver>(); }},
    {"examination results", "app/cases/DMPersSluchEdtMdExm", [] { return std::make_unique<TMdExmDriver>(); }},
    {"patient card, a policy", "app/patients/DMPers", [] { return MakePatientDriver(TPatientEditor::Policy); }},
    {"treatment course", "app/visits/DMPersCursEdtSave", [] { return std::make_unique<TCourseDriver>(); }},
    {"booking", "app/booking/UnPrsUsl", [] { return std::make_unique<TBookingDriver>(); }},
    {"case editor, working-condition exclusions", "app/cases/DMPersSluchEdtDir", [] { return std::make_unique<TWorkEnvExclDriver>(); }},
    {"visit picker, complaints", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eComplaints); }},
    {"visit picker, directions", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eDirections); }},
    {"visit picker, development", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eDevelopment); }},
    {"visit picker, development at 4-6", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eDevelopment46); }},
    {"visit picker, behaviour", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eBehaviour); }},
    {"visit picker, status praesens", "app/visits/DMGetVisSet", [] { return MakePickerDriver(eStatusPraesens); }},
    {"medical record template", "plugins/medrecords/DMEPMRTpEdt", [] { return std::make_unique<TRecordTemplateDriver>(); }},
    {"medical record", "plugins/medrecords/UnEPMRMap", [] { return std::make_unique<TRecordDriver>(); }},
    {"medical record, days of illness given or cleared", "plugins/medrecords/UnEPMRMap",
     [] { return std::make_unique<TRecordDriver>(TRecordDriver::eIllDays); }},
    {"registry account", "app/registries/OssidAcc", MakeAccountDriver},
    {"payment certificate", "app/register/certif/UnPersCertifPay TPersCertifPay", [] { return std::make_unique<TCertificateDriver>(); }},
    // The entity classes: one generic driver, the class on its stored row, one column edited.
    {"oncology service", "TPrsSlOncUsl", [] {
       // The three parts are the way to get the stored entity, the edit for a round, and the table
       // with the condition of its row. The number in the first part and the one in the condition
       // must name the same row, or the guard would watch a row the save does not write.
       return MakeModelDriver({StoredEntity<TPrsSlOncUsl>(50),
                               EntityEdit<TPrsSlOncUsl>([](TPrsSlOncUsl* e, int round) { e->SetPptr(round % 2 != 0); }),
                               {"PERSSLONCUSL", "PRSSLONCUSL_ID = 50"}});
     }},
    {"oncology service's medicine", "TPrsSlOncUslMed", [] {
       // Odd rounds choose medicine 1, even rounds medicine 2, so each round changes the reference
       // whatever number it starts from.
       return MakeModelDriver({StoredEntity<TPrsSlOncUslMed>(60),
                               EntityEdit<TPrsSlOncUslMed>([](TPrsSlOncUslMed* e, int round) { e->SetMdPrepId(round % 2 ? 1 : 2); }),
                               {"PERSSLONCUSLMED", "PRSSLONCUSLMD_ID = 60"}});
     }},
    {"medicine's injection", "TPrsSlOncUslMedInj", [] {
       return MakeModelDriver({StoredEntity<TPrsSlOncUslMedInj>(70),
                               EntityEdit<TPrsSlOncUslMedInj>([](TPrsSlOncUslMedInj* e, int round) { e->SetInpQtty(2 + round % 50); }),
                               {"PERSSLONCUSLMEDINJ", "PRSSLONCUSLMDINJ_ID = 70"}});
     }},
    {"name history", "TPrsHist", [] {
       // The fourth part lists columns the save stamps itself: here the user who wrote the history
       // record, which changes though the edit sets only the name.
       return MakeModelDriver({StoredEntity<TPrsHist>(80),
                               EntityEdit<TPrsHist>([](TPrsHist* e, int round) { e->SetName(RoundCode("Имя", round)); }),
                               {"PERSHIST", "PRSHIST_ID = 80"},
                               {"PERSHIST.USER_ID"}});
     }},
    {"visit service's operation", "TVisUslOperAdd core/model/UnVisitUslOper", [] {
       // This entity is fetched with two numbers, and the guarded row is the one with the first,
       // 91. The count is worked out as int and stays between 2 and 51, so the cast to qint16
       // loses nothing.
       return MakeModelDriver({StoredEntity<TVisUslOperAdd>(91, 90),
                               EntityEdit<TVisUslOperAdd>([](TVisUslOperAdd* e, int round) { e->SetUetCnt(qint16(2 + round % 50)); }),
                               {"VISITUSL", "VISUSL_ID = 91"}});
     }},
    {"profession", "TProfess", [] {
       return MakeModelDriver({StoredEntity<TProfess>(10),
                               EntityEdit<TProfess>([](TProfess* e, int round) {
                                 // The code is the same in every round; only the name below
                                 // carries the round.
                                 e->SetCd(QStringLiteral("000010"));
                                 e->SetName(RoundCode("Токарь ", round));
                               }),
                               {"PROFESS", "PRFS_ID = 10"}});
     }},
    {"employer", "TJob", [] {
       return MakeModelDriver({StoredEntity<TJob>(20),
                               EntityEdit<TJob>([](TJob* e, int round) { e->SetChiefTitle(RoundCode("Директор ", round)); }),
                               {"JOB", "JOB_ID = 20"}});
     }},
    {"operation", "TOper", [] {
       return MakeModelDriver({StoredEntity<TOper>(1),
                               EntityEdit<TOper>([](TOper* e, int round) { e->SetName(RoundCode("Операция ", round)); }),
                               {"OPERATION", "OPER_ID = 1"}});
     }},
    {"combined operation", "TOperCombined", [] {
       return MakeModelDriver({StoredEntity<TOperCombined>(30),
                               EntityEdit<TOperCombined>([](TOperCombined* e, int round) {
                                 // The end date moves on by one day per round and never comes back
                                 // to an earlier value.
                                 e->SetDtEnd(QDate(2025, 1, 1).addDays(round));
                               }),
                               {"OPERATIONCOMBINED", "OPERCMBN_ID = 30"}});
     }},
    {"service's operation", "TUslOper", [] {
       return MakeModelDriver({StoredEntity<TUslOper>(40),
                               EntityEdit<TUslOper>([](TUslOper* e, int round) { e->SetDtEnd(QDate(2025, 1, 1).addDays(round)); }),
                               {"USLOPERATION", "USLOPER_ID = 40"}});
     }},
    {"service's department", "TUslPodr", [] {
       return MakeModelDriver({StoredEntity<TUslPodr>(42),
                               EntityEdit<TUslPodr>([](TUslPodr* e, int round) { e->SetDtEnd(QDate(2025, 1, 1).addDays(round)); }),
                               {"USLPODR", "USLPODR_ID = 42"}});
     }},
    {"record indicator", "TEPMRInd", [] {
       return MakeModelDriver({StoredEntity<TEPMRInd>(45),
                               EntityEdit<TEPMRInd>([](TEPMRInd* e, int round) { e->SetName(RoundCode("Рост ", round)); }),
                               {"EPMRIND", "EPMRIND_ID = 45"}});
     }},
    {"diagnosis", "TDiagns", [] {
       return MakeModelDriver({StoredEntity<TDiagns>(55),
                               EntityEdit<TDiagns>([](TDiagns* e, int round) { e->SetName(RoundCode("Болезнь ", round)); }),
                               {"DIAGNS", "DS_ID = 55"}});
     }},
    {"visit's patient", "TVisMd", [] {
       // Only the case editor's visit (update only) is written by the entity.
       return MakeModelDriver({[](TDtMdObj* obj) {
                                 // StoredEntity gives back a function, not an entity, so it is
                                 // called with obj at once. The wrapping lambda is there to set
                                 // one more property on the entity before the driver gets it.
                                 auto e = StoredEntity<TVisMd>(85)(obj);
                                 // The pointer is of the common base type. The cast down holds
                                 // because the line above has just made the object as a TVisMd;
                                 // change the two types together.
                                 static_cast<TVisMd*>(e.get())->SetUpdateOnly(true);
                                 return e;
                               },
                               EntityEdit<TVisMd>([](TVisMd* e, int round) { e->SetPrsId(round % 2 ? 100 : 101); }),
                               {"VISITMED", "VISMD_CD = 85"}});
     }},
    {"visit service's case", "TVisUsl", [] {
       // The case editor's visit service (update only): its case.
       return MakeModelDriver({[](TDtMdObj* obj) {
                                 auto e = StoredEntity<TVisUsl>(90)(obj);
                                 static_cast<TVisUsl*>(e.get())->SetUpdateOnly(true);
                                 return e;
                               },
                               EntityEdit<TVisUsl>([](TVisUsl* e, int round) { e->SetPrsSlId(round % 2 ? 50 : 51); }),
                               {"VISITUSL", "VISUSL_ID = 90"}});
     }},
    {"patient's policy (a keyed child of the patient)", "TPrsChild", [] {
       return MakeModelDriver({StoredEntity<TPrsIns>(7),
                               EntityEdit<TPrsIns>([](TPrsIns* e, int round) {
                                 // The policy is changed through its column name and not a setter,
                                 // so a misspelt column would show only when the test runs, not
                                 // when it is compiled.
                                 e->SetValue(QStringLiteral("PRSINS_POLICY_NMB"), RoundCode("П-", round));
                               }),
                               {"PERSINS", "PRSINS_ID = 7"}});
     }},
    {"patient's social status", "TPrsScSt", [] {
       return MakeModelDriver({StoredEntity<TPrsScSt>(65),
                               EntityEdit<TPrsScSt>([](TPrsScSt* e, int round) {
                                 e->SetValue(QStringLiteral("PRSSCST_DT_END"), QDate(2025, 1, 1).addDays(round));
                               }),
                               {"PERSSOCST", "PRSSCST_ID = 65"}});
     }},
    {"guarantee letter", "TPrsInsW", [] {
       return MakeModelDriver({StoredEntity<TPrsInsW>(75),
                               EntityEdit<TPrsInsW>([](TPrsInsW* e, int round) { e->SetNotes(RoundCode("Письмо ", round)); }),
                               {"PERSINSWARR", "PRSINSW_ID = 75"}});
     }},
    {"medicine's scheme code", "TMedPrepSch", [] {
       return MakeModelDriver({StoredEntity<TMedPrepSch>(1),
                               EntityEdit<TMedPrepSch>([](TMedPrepSch* e, int round) { e->SetCdExt(RoundCode("X", round)); }),
                               {"MEDPREPSCH", "MDPREPSCH_ID = 1"}});
     }},
    {"medicine's price", "TMedPrepPrice", [] {
       return MakeModelDriver({StoredEntity<TMedPrepPrice>(3),
                               EntityEdit<TMedPrepPrice>([](TMedPrepPrice* e, int round) { e->SetPrice(11 + round % 50); }),
                               {"MEDPREPPRICE", "MDPREPPR_ID = 3"}});
     }},
    {"group of record templates", "TEPMRTpGrp", [] {
       return MakeModelDriver({StoredEntity<TEPMRTpGrp>(4),
                               EntityEdit<TEPMRTpGrp>([](TEPMRTpGrp* e, int round) { e->SetName(RoundCode("Осмотры ", round)); }),
                               {"EPMRTPGRP", "EPMRTPGRP_ID = 4"}});
     }},
    {"patient", "TPerson", [] {
       // The patient's row needs more than the others: seven columns that change without the edit,
       // and the rows of PERSHIST for patient 100 guarded besides the person's own. A new column
       // kept up by a trigger belongs in the list of columns, or its change would be taken for a
       // loss.
       return MakeModelDriver({StoredEntity<TPerson>(100),
                               EntityEdit<TPerson>([](TPerson* e, int round) { e->SetKvReg(QString::number(10 + round)); }),
                               {"PERSON", "PRS_CD = 100"},
                               // The record's status and day of change; the copy of the latest name
                               // record, kept by the name history's triggers on every write of it.
                               {"PERSON.REC_STATUS", "PERSON.REC_DT_CHANGE", "PERSON.PRS_CUR_SURNAME_UP",
                                "PERSON.PRS_CUR_NAME_UP", "PERSON.PRS_CUR_PATRONYMIC_UP", "PERSON.PRS_CUR_DT_UPDATE",
                                "PERSON.PRS_CUR_CNT"},
                               true,
                               {{"PERSHIST", "PRS_ID = 100"}}});
     }},
    // The reference books.
    {"service card", "app/refbooks/services/DMRefUsl", [] { return MakeRefBookDriver(eServiceCard); }},
    {"service price", "app/refbooks/services/DMRefUslLists", [] { return MakeRefBookDriver(eServicePrice); }},
    {"CSG coefficient", "app/refbooks/classifiers/DMRefCSG", [] { return MakeRefBookDriver(eCsgCoefficient); }},
    {"work-environment node", "app/refbooks/UnWorkEnv", [] { return MakeRefBookDriver(eWorkEnvNode); }},
    {"department", "app/refbooks/DMRefPodr", [] { return MakeRefBookDriver(eDepartment); }},
    // The clinical editors.
    {"oncology case, a consilium", "app/clinical/DMPrsSlOncEdt", [] { return MakeClinicalDriver(eOncologyCase); }},
    {"sick-leave certificate, a period", "app/clinical/DMHospSheet", [] { return MakeClinicalDriver(eSickLeaveCertificate); }},
    {"contract, its note", "app/contracts/DMCntrct", MakeContractDriver},
    {"request, its description", "app/cases/DMRequestEdt", MakeRequestDriver},
    {"024 visit, its temperature", "app/visits/DMPersVis024", MakeVisit024Driver},
    // The contracts', patients', register's, visits' and registry's editors and their entity classes.
    {"contract, an item's quantity", "app/contracts/DMCntrctItm", MakeContractItemDriver},
    {"contract, a row of its additional realisation", "app/contracts/DMCntrctCrAdd", MakeContractCrAddDriver},
    {"contract, a payment's cash received", "app/contracts/DMCntrctPay", MakeContractPayDriver},
    {"patient card, an outpatient card", "app/patients/DMPersRecs", [] { return MakePatientDriver(TPatientEditor::CardRecord); }},
    {"district", "app/patients/DMUch", [] { return MakePatientDriver(TPatientEditor::District); }},
    {"emergency notification", "app/register/DMExtraNotif", [] { return MakePatientDriver(TPatientEditor::EmergencyNotice); }},
    {"character of disease", "app/register/DMPrsDSChar", MakeDiseaseCharacterDriver},
    {"dispensary record", "app/visits/DMPersDsp", [] { return MakePatientDriver(TPatientEditor::DispensaryRecord); }},
    {"COVID-19 drug row", "core/model/UnDrugCOVID", [] { return MakePatientDriver(TPatientEditor::CovidDrug); }},
    {"registry item's date exception", "plugins/registry/OssidHdItm", MakeRegistryExceptDriver},
    {"patient's representative", "TPersPar", [] {
       return MakeModelDriver({[](TDtMdObj* obj) {
                                 // This row is known by two numbers together, the patient and the
                                 // representative, so the entity is built here and given both
                                 // keys. They must agree with the two parts of the condition
                                 // below.
                                 auto e = std::make_unique<TPersPar>(obj);
                                 e->SetPrsCd(100);
                                 e->SetPrsCdPar(101);
                                 // Turned into a pointer to the base, the type the generic driver
                                 // works with; the move hands over ownership, leaving e empty.
                                 return std::unique_ptr<TObjModel>(std::move(e));
                               },
                               EntityEdit<TPersPar>([](TPersPar* e, int) { e->SetFamRelId(e->FamRelId() == 1 ? 2 : 1); }),
                               {"PERSPAR", "PRS_CD = 100 AND PRS_CD_PAR = 101"}});
     }},
    {"record template's item", "TEPMRTpItm", [] {
       return MakeModelDriver({StoredEntity<TEPMRTpItm>(7),
                               EntityEdit<TEPMRTpItm>([](TEPMRTpItm* e, int round) { e->SetName(RoundCode("Жалобы ", round)); }),
                               {"EPMRTPITM", "EPMRTPITM_ID = 7"},
                               // The sort text and level, built again from the order number and the
                               // parent's by every save of an item.
                               {"EPMRTPITM.EPMRTPITM_N_REC_JOIN", "EPMRTPITM.EPMRTPITM_LEV"}});
     }},
    // The books saved through their own routines: doctors, the administrator's books, reference books, settings.
    {"doctor's card, the surname", "app/booking/DMRefDoct", [] { return MakeBookDriver(eDoctor); }},
    {"doctor's reception segment, its end", "app/booking/DMRefDoctTime", [] { return MakeBookDriver(eDoctorTime); }},
    {"doctor's day of reception, its date", "app/booking/DMRefDoctTime", [] { return MakeBookDriver(eDoctorDay); }},
    {"doctor's speciality, its room", "app/booking/DMRefDoct", [] { return MakeBookDriver(eDoctorSpec); }},
    {"speciality's department link, its end", "app/booking/DMRefDoct", [] { return MakeBookDriver(eDoctorDept); }},
    {"doctor's service, its end", "app/booking/DMRefDoct", [] { return MakeBookDriver(eDoctorService); }},
    {"service's pay coefficient, the bonus", "app/booking/DMRefDoct", [] { return MakeBookDriver(eDoctorCoeff); }},
    {"cash-register device, its description", "app/mainwindow/DMRefCRM", [] { return MakeBookDriver(eCashRegister); }},
    {"cash-register device, a code row", "app/mainwindow/DMRefCRM", [] { return MakeBookDriver(eCashRegisterCode); }},
    {"user of the program, the description", "app/mainwindow/DMUsGrant", [] { return MakeBookDriver(eUserGrant); }},
    {"insurer, its name", "app/refbooks/DMRefInsCmp", [] { return MakeBookDriver(eInsurer); }},
    {"registry criteria, a check mark", "app/refbooks/classifiers/DMOssidTpCrit", [] { return MakeBookDriver(eOssidCriterion); }},
    {"diagnosis, its name", "app/refbooks/classifiers/DMRefDiagns", [] { return MakeBookDriver(eDiagnosis); }},
    {"diagnosis with one below it, its code", "app/refbooks/classifiers/DMRefDiagns", [] { return MakeBookDriver(eDiagnosisCode); }},
    {"medical speciality, its name", "app/refbooks/classifiers/DMRefMdSpc", [] { return MakeBookDriver(eMedSpec); }},
    {"disease character, its name", "app/refbooks/common/DMRefCase", [] { return MakeBookDriver(eDiseaseCharacter); }},
    {"special case carrying a flag, its name", "app/refbooks/common/DMRefCase", [] { return MakeBookDriver(eSpecialCase); }},
    {"privilege, its name", "app/refbooks/common/DMRefPers", [] { return MakeBookDriver(ePrivilege); }},
    {"report name, its description", "app/refbooks/doctorbooks/DMRepName", [] { return MakeBookDriver(eReportName); }},
    {"examination kind, its name", "app/refbooks/services/DMRefTmplMedExm", [] { return MakeBookDriver(eMedExmKind); }},
    {"examination kind's service row, its group", "app/refbooks/services/DMRefTmplMedExm", [] { return MakeBookDriver(eMedExmTemplate); }},
    {"institution's settings, the minutes' step", "core/foundation/settings/UnGlbVar", [] { return MakeBookDriver(eSettings); }},
};

// Places found that need no driver of their own, with why in words.
struct TNoDriver {
  // Written in the same way as a place in TDriverRow's Covers, but one place per entry: this text
  // is not split at spaces.
  const char* Place;
  const char* Why;
};
const TNoDriver cNoDriverNeeded[] = {};

// Saves not yet writing only what they changed: what the guard finds in their tables is shown,
// not failed; an entry whose table the guard no longer finds anything in fails, to be taken off.
struct TNotYetConverted {
  // Must be the same text as the Editor of a row in cDrivers, letter for letter; an entry with any
  // other text is compared with no test's failures and so has no effect.
  const char* Editor;
  // The bare table name. It is looked for in a failure line with a space before it and a dot or a
  // space after it, so VISITUSL does not match a longer name that merely begins with it.
  const char* Table;
  const char* Why;
};
// While this is empty, every line the guard reports as a failure fails its test. A vector can be
// empty and still be measured and walked through by the test below.
const std::vector<TNotYetConverted> cNotYetConverted = {};

// One case per driver, named after its editor, so that a failure names the editor and each
// editor runs as a test of its own.
class EverySaveKeepsWhatAnotherWorkstationWrote : public ::testing::TestWithParam<size_t> {};

// Googletest allows only letters, digits and underscores in such names, so each run of other
// characters becomes one underscore, and none is left at either end. \"patient's policy (a keyed
// child of the patient)\" becomes \"patient_s_policy_a_keyed_child_of_the_patient\": the closing
// bracket's underscore is taken off again.
std::string DriverCaseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  for (const char c : std::string(cDrivers[info.param].Editor)) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The parameter is an index into cDrivers, from 0 up to but not including its size, so a new row
// gets its test with no change here. A row put in the middle shifts the indexes, while the test
// names stay as they are.
INSTANTIATE_TEST_SUITE_P(SaveSentinels, EverySaveKeepsWhatAnotherWorkstationWrote,
                         ::testing::Range(size_t(0), std::size(cDrivers)), DriverCaseName);

}  // namespace

// Runs one editor through the guard and sorts the verdict. Reported failures fail the test unless
// listed as not yet converted, refusals fail it unless the driver names the check behind them, and
// skipped sentinels are only printed. Both lists of exceptions are also tested the other way
// round, so an entry that no longer applies fails as well.
TEST_P(EverySaveKeepsWhatAnotherWorkstationWrote, Driver) {
  {
    const TDriverRow& d = cDrivers[GetParam()];
    // Kept for the whole block, because its Checks() are asked for after the guard has finished
    // with it.
    std::unique_ptr<TGuardedEditor> editor = d.Make();
    const TGuardVerdict v = GuardEditor(QString::fromUtf8(d.Editor), *editor);
    // Printed for a passing test too: the counts show how much was really tried, which a bare pass
    // would not. An editor whose columns or rows drop to none can be noticed here.
    std::cout << d.Editor << ": " << v.Columns << " columns, " << v.ChildRows << " child rows, " << v.DeletedRows
              << " deleted rows, " << v.DerivedRows << " rows found by the dry run, removes [" << v.Removed.join(", ").toStdString()
              << "], adds [" << v.Added.join(", ").toStdString() << "], " << v.Rounds
              << " rounds; the save writes " << v.Written.join(", ").toStdString()
              << (v.Retried.isEmpty() ? std::string() : "; saved again after B held " + v.Retried.toStdString()) << '\n';
    // One flag per list entry, set when a failure line matches it. Entries of this editor whose
    // flag is still false at the end are out of date.
    std::vector<bool> listedSeen(std::size(cNotYetConverted), false);
    for (const QString& line : v.Failures) {
      bool listed = false;
      for (size_t i = 0; i < std::size(cNotYetConverted); ++i) {
        const TNotYetConverted& n = cNotYetConverted[i];
        const QString table = QString::fromUtf8(n.Table);
        // Both the editor and the table must match. For the table VISITDS, a line with \"
        // VISITDS.DSTP_CD\" fits by the dot, and one with \"row of VISITDS \" by the words around
        // it.
        if (QString::fromUtf8(n.Editor) == QString::fromUtf8(d.Editor) &&
            (line.contains(" " + table + ".") || line.contains(" " + table + " ") || line.contains("row of " + table + " "))) {
          // The search goes on after a match, so when two entries fit the same line both are
          // marked as seen and neither is wrongly called out of date.
          listed = listedSeen[i] = true;
          std::cout << "  not yet converted (" << n.Why << "): " << line.toStdString() << '\n';
        }
      }
      if (!listed) ADD_FAILURE() << line.toStdString();
    }
    // Entries of other editors are passed over, since their flags can be set only in those
    // editors' own tests.
    for (size_t i = 0; i < std::size(cNotYetConverted); ++i)
      if (QString::fromUtf8(cNotYetConverted[i].Editor) == QString::fromUtf8(d.Editor) && !listedSeen[i])
        ADD_FAILURE() << d.Editor << ": nothing lost in " << cNotYetConverted[i].Table
                      << " any more: take it off the not-yet-converted list";
    // A refusal counts only where the driver names the check that makes it, and why.
    const std::vector<TGuardCheck> checks = editor->Checks();
    std::vector<bool> checkSeen(checks.size(), false);
    // Refused and RefusedWhat run side by side: position r in one belongs to position r in the
    // other. The first is the text to show, the second the name to compare with a check's What.
    for (qsizetype r = 0; r < v.Refused.size(); ++r) {
      const auto c = std::find_if(checks.begin(), checks.end(), [&](const TGuardCheck& k) { return k.What == v.RefusedWhat[r]; });
      if (c == checks.end()) {
        ADD_FAILURE() << d.Editor << ": refused with the sentinel of " << v.Refused[r].toStdString()
                      << ", a change the edit did not make, and the driver names no check for it";
        // c is the end iterator here, so the lines below, which read through it, must not be
        // reached.
        continue;
      }
      // The distance from the start is the check's index: for the visit editor, a refusal over
      // VISITDS.VISUSL_ID gives 1 and marks the second check.
      checkSeen[size_t(c - checks.begin())] = true;
      std::cout << "  refused with the sentinel of " << v.Refused[r].toStdString() << " (" << c->Why.toStdString() << ")\n";
    }
    for (size_t i = 0; i < checks.size(); ++i)
      if (!checkSeen[i])
        ADD_FAILURE() << d.Editor << ": the check of " << checks[i].What.toStdString()
                      << " refused nothing: take it off the driver";
    // A place where no sentinel could be put is no failure, but it is shown, so that a pass is not
    // read as covering it.
    for (const QString& line : v.Skipped) std::cout << "  no sentinel: " << line.toStdString() << '\n';
  }
}

// Every place of the sources writing rows through the changed-columns mechanism by a routine of
// its own, and every entity class with an update text of its own, has a driver above (or an entry
// saying why it needs none); every driver's and entry's place is still found.
TEST(SaveSentinels, EveryFoundEditorHasADriver) {
  // Compares the driver table with what a scan of the source tree finds, in both directions: a
  // place named in the table but not found is stale, a place found but not named lacks a driver.
  // No editor is run here.
  const TSentinelPlaces places = SentinelPlaces(SourceFiles());
  // These lower limits guard against a scan that read little or nothing. A half-read tree would
  // find fewer places, and the missing drivers of the unread part would go unnoticed. As ASSERTs
  // they stop the test with that one cause.
  ASSERT_GT(places.FilesRead, 500) << "the source tree was not read";
  ASSERT_GT(places.Files.size(), 20);
  ASSERT_GT(places.Classes.size(), 10);
  // Files and entity classes are kept in separate lists but named in one Covers text, so a name
  // counts as found when either list has it.
  const auto found = [&places](const QString& p) { return places.Files.contains(p) || places.Classes.contains(p); };
  QSet<QString> covered;
  for (const TDriverRow& d : cDrivers)
    for (const QString& p : QString::fromUtf8(d.Covers).split(' ', Qt::SkipEmptyParts)) {
      // A stale name is reported and still added to the set below. That hides nothing, because the
      // missing places are picked only from those that were found.
      if (!found(p)) ADD_FAILURE() << d.Editor << ": " << p.toStdString() << " is no place the guard finds (stale)";
      covered << p;
    }
  for (const TNoDriver& n : cNoDriverNeeded) {
    const QString p = QString::fromUtf8(n.Place);
    if (!found(p)) ADD_FAILURE() << p.toStdString() << " (" << n.Why << ") is no place the guard finds (stale)";
    covered << p;
  }
  // Coverage goes by place and not by routine: a file with several saves counts as covered as soon
  // as one row names it. A second save in the same file therefore needs its own row added by hand.
  QStringList missing;
  for (const QString& p : places.Files + places.Classes)
    if (!covered.contains(p)) missing << p;
  std::cout << places.Files.size() << " files, " << places.Classes.size() << " entity classes found; "
            << missing.size() << " without a driver\n";
  // For information only: these classes are neither counted as missing nor made to fail.
  for (const QString& p : places.ClassesWithoutUpdate) std::cout << "  entity class writing no update: " << p.toStdString() << '\n';
  // One failure for each place, and none of them stops the loop, so a single run names all that
  // lack a driver.
  for (const QString& p : missing) ADD_FAILURE() << p.toStdString() << ": its save has no driver";
}
