// The sentinel guard's drivers of the books saved through their own update
// routines: the doctors' card and time sheet (the booking fixture), the cash
// registers and the users (the main window's rows), the reference books (the
// reference books' fixture) and the institution's settings. Each opens the
// book's data module as its window does, edits one column of one row and
// saves it through the module's own routine.
#include "SentinelBookDriver.h"

#include "BookingFixture.h"
#include "CashUserRows.h"
#include "DMRefFixture.h"

#include "AppPublObj.h"
#include "AppType.h"
#include "DMOssidTpCrit.h"
#include "DMRefCRM.h"
#include "DMRefDiagns.h"
#include "DMRefInsCmp.h"
#include "DMRefMdSpc.h"
#include "DMRefTmplMedExm.h"
#include "DMRepName.h"
#include "DMUsGrant.h"
#include "ErrorCatcher.h"
#include "UnGlbVar.h"
#include "UnUsGrant.h"

#include <QTime>

namespace {

// A post of the current row (the modules write it at once): what it raised
// and the boxes shown; saved when nothing was raised or shown and nothing is
// left pending.
TGuardSave PostRow(TDataSet* ds, MsgRecorder& shown) {
  shown.Clear();
  QString raised;
  try {
    ds->Post();
  } catch (const EAbort&) {
    raised = QStringLiteral("(silent)");
  } catch (const std::exception& e) {
    raised = ExceptionMessage(e);
  }
  const bool ok = raised.isEmpty() && shown.Texts().isEmpty() && !ds->UpdatesPending() && ds->State() == dsBrowse;
  if (ds->State() != dsBrowse) ds->Cancel();
  return {ok, raised + '|' + shown.Texts().join('|')};
}

// ---------------------------------------------------------------- reference books

class TRefBookDriver : public TDriver<DMRefBooksTest> {
public:
  explicit TRefBookDriver(TBookEditor editor) : FEditor(editor) {}
  void Up() override {
    TDriver::Up();
    gDtMdRef = Dm.get();
    switch (FEditor) {
      case eInsurer: AddInsurers(); break;
      case eDiagnosis:
      case eDiagnosisCode: AddDiagnoses(); break;
      case eMedSpec: AddMedSpecs(); break;
      case eDiseaseCharacter: AddDiseaseCharacters(); break;
      case eSpecialCase: AddSpecialCases(); break;
      case ePrivilege: AddPrivileges(); break;
      case eReportName: AddReportNames(); break;
      case eMedExmKind:
      case eMedExmTemplate: AddMedExmTemplates(); break;
      case eOssidCriterion: {
        // The criteria as the window's defaults command writes them.
        TDtMdOssidTpCrit dm(nullptr, Db());
        ASSERT_TRUE(dm.LoadDefaults(false));
        break;
      }
      default: break;
    }
  }
  void Open() override {
    Close();
    switch (FEditor) {
      case eInsurer: {
        auto* dm = Own(new TDtMdRefInsCmp(nullptr, DtMdObj()));
        ASSERT_TRUE(dm->RefreshInsCmp(1, VarNull(), QString()));
        Ds = dm->IBqryInsCmp;
        ASSERT_TRUE(Ds->Locate("INSC_CD", 1));
        break;
      }
      case eDiagnosis:
      case eDiagnosisCode: {
        // The level below A00, as the window shows it after "level down".
        auto* dm = Own(new TDtMdRefDiagns(nullptr, DtMdObj()));
        dm->RefData->ParentId = 1;
        dm->RefData->ParentCd = QStringLiteral("A00");
        dm->RefData->Level = 1;
        const int id = FEditor == eDiagnosis ? 11 : 10;
        ASSERT_TRUE(dm->RefreshDiagns(id));
        Ds = dm->IBqryDiagns;
        ASSERT_TRUE(Ds->Locate("DS_ID", id));
        break;
      }
      case eMedSpec: {
        auto* dm = Own(new TDtMdRefMedSpec(nullptr, DtMdObj()));
        ASSERT_TRUE(dm->RefreshMedSpec(1, VarNull(), true, QString()));
        Ds = dm->IBqryMedSpec;
        ASSERT_TRUE(Ds->Locate("MDSPC_ID", 1));
        break;
      }
      case eDiseaseCharacter:
        Ds = Dm->IBqryDSChar;
        Ds->Close();
        Ds->Open();
        ASSERT_TRUE(Ds->Locate("DSCH_CD", 2));
        break;
      case eSpecialCase:
        ASSERT_TRUE(Dm->RefreshSpcOccur(VarNull(), VarNull(), QDate(2020, 1, 1), false, QString()));
        Ds = Dm->IBqrySpcOccur;
        ASSERT_TRUE(Ds->Locate("SPCOCCUR_ID", 1));
        break;
      case ePrivilege:
        Ds = Dm->IBqryPrvlg;
        Ds->Close();
        Ds->Open();
        ASSERT_TRUE(Ds->Locate("PRVLG_CD", "020"));
        break;
      case eReportName: {
        auto* dm = Own(new TDtMdRepName(nullptr, Db()));
        ASSERT_TRUE(dm->Open()) << dm->ErrMsg.toStdString();
        Ds = dm->IBqryRepName;
        ASSERT_TRUE(Ds->Locate("RPNM_FILE", "A.fr3"));
        break;
      }
      case eMedExmKind:
      case eMedExmTemplate: {
        auto* dm = Own(new TDtMdRefTmplMedExm(nullptr, DtMdObj()));
        ASSERT_TRUE(dm->RefreshMedExmTp(3, VarNull(), QString()));
        Ds = dm->IBqryMedExmTp;
        ASSERT_TRUE(Ds->Locate("MDEXMTP_ID", 3));
        if (FEditor == eMedExmTemplate) {
          // Service 902 of kind 3, with its ages.
          Ds = dm->IBqryTmplMedExm;
          ASSERT_TRUE(Ds->Locate("TMPLMDEXM_ID", 2));
        }
        break;
      }
      case eOssidCriterion: {
        auto* dm = Own(new TDtMdOssidTpCrit(nullptr, Db()));
        Criteria.clear();
        ASSERT_TRUE(dm->ReadCriteria(Criteria));
        Crit = dm;
        break;
      }
      default: break;
    }
  }
  void Edit(int round) override {
    if (FEditor == eOssidCriterion) {
      // Criterion 6's check mark turned over, the order as read.
      for (TOssidTpCritEntry& e : Criteria)
        if (e.Cd->Id == 6) e.Cd->Checked = !e.Cd->Checked;
      return;
    }
    ASSERT_NE(Ds, nullptr);
    Ds->Edit();
    switch (FEditor) {
      case eInsurer: Ds->FieldByName("INSC_NAME")->SetText(RoundCode("Страховая ", round)); break;
      case eDiagnosis: Ds->FieldByName("DS_NAME")->SetText(RoundCode("Тиф ", round)); break;
      case eDiagnosisCode: Ds->FieldByName("DS_CD")->SetText(round % 2 ? QStringLiteral("7") : QStringLiteral("8")); break;
      case eMedSpec: Ds->FieldByName("MDSPC_NAME")->SetText(RoundCode("Терапия ", round)); break;
      case eDiseaseCharacter: Ds->FieldByName("DSCH_NAME")->SetText(RoundCode("Хроническое ", round)); break;
      case eSpecialCase: Ds->FieldByName("SPCOCCUR_NAME")->SetText(RoundCode("Прежний ", round)); break;
      case ePrivilege: Ds->FieldByName("PRVLG_NAME")->SetText(RoundCode("Ветеран ", round)); break;
      case eReportName: Ds->FieldByName("RPNM_DESCR")->SetText(RoundCode("Направление ", round)); break;
      case eMedExmKind: Ds->FieldByName("MDEXMTP_NAME")->SetText(RoundCode("Диспансеризация ", round)); break;
      case eMedExmTemplate: Ds->FieldByName("TMPLMDEXM_GRP_NMB")->SetValue(3 + round % 50); break;
      default: break;
    }
  }
  TGuardSave Save() override {
    if (FEditor == eOssidCriterion) {
      Shown.Clear();
      std::vector<const TCd*> order;
      for (const TOssidTpCritEntry& e : Criteria) order.push_back(e.Cd.get());
      const bool ok = Crit->SaveCriteria(order);
      return {ok, Shown.Texts().join('|')};
    }
    return PostRow(Ds, Shown);
  }
  std::vector<TGuardRow> Rows() const override {
    switch (FEditor) {
      case eInsurer: return {{"INSCOMP", "INSC_CD = 1"}};
      case eDiagnosis: return {{"DIAGNS", "DS_ID = 11"}};
      // The row and the one below it, whose joined code follows.
      case eDiagnosisCode: return {{"DIAGNS", "DS_ID = 10"}, {"DIAGNS", "DS_ID = 100"}};
      case eMedSpec: return {{"MEDSPEC", "MDSPC_ID = 1"}};
      case eDiseaseCharacter: return {{"DSCHAR", "DSCH_CD = 2"}};
      // The flags a save sets are taken off the other rows: every row of the book.
      case eSpecialCase: return {{"SPCOCCURENCE", "SPCOCCUR_ID > 0"}};
      case ePrivilege: return {{"PRVLG", "PRVLG_ID = 2"}};
      case eReportName: return {{"REPNAME", "RPNM_FILE = 'A.fr3'"}};
      case eMedExmKind: return {{"MEDEXMTP", "MDEXMTP_ID = 3"}};
      case eMedExmTemplate: return {{"TMPLMEDEXM", "TMPLMDEXM_ID = 2"}};
      case eOssidCriterion: return {{"OSSIDTPCRIT", "OSSIDTPCRT_ID > 0"}};
      default: return {};
    }
  }
  // The referral templates printing with the report name follow a change of the name.
  std::vector<TGuardChild> Children() const override {
    if (FEditor == eReportName) return {{"MEDDIR", "RPNM_FILE", QStringLiteral("A.fr3")}};
    return {};
  }

private:
  void Down() override {
    TDriver::Down();
    gDtMdRef = nullptr;
  }
  template <class T>
  T* Own(T* module) {
    Module.reset(module);
    return module;
  }
  void Close() override {
    if (Ds && Ds->Active() && Ds->State() != dsBrowse) Ds->Cancel();
    Ds = nullptr;
    Crit = nullptr;
    Criteria.clear();
    Module.reset();
  }
  TBookEditor FEditor;
  MsgRecorder Shown;
  std::unique_ptr<QObject> Module;
  TDataSet* Ds = nullptr;
  TDtMdOssidTpCrit* Crit = nullptr;
  std::vector<TOssidTpCritEntry> Criteria;
};

// ---------------------------------------------------------------- doctors

// Doctor 1's card: the surname, written by the card's save.
class TDoctorDriver : public TDriver<BookingTest> {
public:
  void Open() override { ASSERT_TRUE(Dm->LoadDoct(1, 1)); }
  void Edit(int round) override {
    Dm->IBqryDoctEdt->Edit();
    Dm->IBqryDoctEdt->FieldByName("DOCT_SURNAME")->SetText(RoundCode("Акулова-", round));
  }
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Dm->Save();
    return {ok, Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"DOCT", "DOCT_ID = 1"}}; }

private:
  MsgRecorder Shown;
};

// Doctor 1's reception segment 200 on 02.03.2020 (09:00-10:00): its end, written as the
// segment's row is posted.
class TDoctorTimeDriver : public TDriver<BookingSegmentTest> {
public:
  void Open() override {
    ASSERT_TRUE(Dm->LoadDoct(1, 1));
    ASSERT_TRUE(Dm->IBqryTimeTrackEdt->Locate("TMTR_ID", 100));
    ASSERT_TRUE(Dm->clDSTimeSegm->Locate("TMSGM_ID", 200));
  }
  void Edit(int round) override {
    Dm->clDSTimeSegm->Edit();
    Dm->clDSTimeSegm->FieldByName("TMSGM_TM_END")->SetValue(QTime(11, round % 60));
  }
  TGuardSave Save() override {
    TGuardSave s = PostRow(Dm->clDSTimeSegm, Shown);
    s.Ok = s.Ok && !Dm->IBqryTimeSegmEdt->UpdatesPending();
    return s;
  }
  std::vector<TGuardRow> Rows() const override { return {{"TIMESEGM", "TMSGM_ID = 200"}}; }

private:
  MsgRecorder Shown;
};

// Doctor 1's details, each row written as it is posted: day 100 (02.03.2020) of the time
// sheet, speciality 11, its link to department 10, service 100 and its coefficient.
class TDoctorDetailDriver : public TDriver<BookingSegmentTest> {
public:
  explicit TDoctorDetailDriver(TBookEditor editor) : FEditor(editor) {}
  void Up() override {
    TDriver::Up();
    AddDoctorDetails();
  }
  void Open() override {
    ASSERT_TRUE(Dm->LoadDoct(1, 1));
    switch (FEditor) {
      case eDoctorDay:
        Ds = Dm->IBqryTimeTrackEdt;
        ASSERT_TRUE(Ds->Locate("TMTR_ID", 100));
        break;
      case eDoctorSpec:
        Ds = Dm->IBqryDoctSpecEdt;
        ASSERT_TRUE(Ds->Locate("DOCTSPC_ID", 11));
        break;
      case eDoctorDept:
        ASSERT_TRUE(Dm->IBqryDoctSpecEdt->Locate("DOCTSPC_ID", 11));
        Ds = Dm->clDSDoctPodr;
        ASSERT_TRUE(Ds->Locate("PODR_ID", 10));
        break;
      case eDoctorService:
        Ds = Dm->IBqryDoctUslEdt;
        ASSERT_TRUE(Ds->Locate("USL_ID", 100));
        break;
      case eDoctorCoeff:
        ASSERT_TRUE(Dm->IBqryDoctUslEdt->Locate("USL_ID", 100));
        Ds = Dm->clDSDoctUslCf;
        ASSERT_EQ(Ds->RecordCount(), 1);
        break;
      default: break;
    }
  }
  void Edit(int round) override {
    Ds->Edit();
    switch (FEditor) {
      case eDoctorDay: Ds->FieldByName("TMTR_DT")->SetValue(QDate(2020, 3, 3).addDays(round % 20)); break;
      case eDoctorSpec: Ds->FieldByName("DOCTSPC_CAB_NMB")->SetText(RoundCode("К", round)); break;
      case eDoctorDept: Ds->FieldByName("DOCTPODR_DT_END")->SetValue(QDate(2030, 1, 1).addDays(round)); break;
      case eDoctorService: Ds->FieldByName("DOCTU_DT_END")->SetValue(QDate(2030, 1, 1).addDays(round)); break;
      case eDoctorCoeff: Ds->FieldByName("DOCTUSLCF_PREM")->SetValue(2 + round % 50); break;
      default: break;
    }
  }
  TGuardSave Save() override {
    TGuardSave s = PostRow(Ds, Shown);
    s.Ok = s.Ok && !Dm->DetailsPending();
    return s;
  }
  std::vector<TGuardRow> Rows() const override {
    switch (FEditor) {
      case eDoctorDay: return {{"TIMETRACK", "TMTR_ID = 100"}};
      case eDoctorSpec: return {{"DOCTSPEC", "DOCTSPC_ID = 11"}};
      case eDoctorDept: return {{"DOCTPODR", "DOCTSPC_ID = 11"}};
      case eDoctorService: return {{"DOCTUSL", "DOCT_ID = 1"}};
      case eDoctorCoeff: return {{"DOCTUSLCF", "DOCT_ID = 1"}};
      default: return {};
    }
  }
  // The link, service and coefficient rows have no key of their own: the save finds each by
  // the columns that name it as read, so another's change of one of them makes it another row.
  std::vector<TGuardCheck> Checks() const override {
    const QString why = QStringLiteral("the row, without a key, is found by the columns naming it as read: another's change "
                                       "of one of them makes it another row");
    switch (FEditor) {
      case eDoctorDept: return {{"DOCTPODR.PODR_ID", why}, {"DOCTPODR.DOCTPODR_DT_BEG", why}};
      case eDoctorService: return {{"DOCTUSL.USL_ID", why}};
      case eDoctorCoeff: return {{"DOCTUSLCF.USL_ID", why}, {"DOCTUSLCF.DOCTUSLCF_DT", why}};
      default: return {};
    }
  }

private:
  TBookEditor FEditor;
  MsgRecorder Shown;
  TDataSet* Ds = nullptr;
};

// ---------------------------------------------------------------- the administrator's books

// Cash-register device 2 with its code row: its description or the register's code of its
// code row, saved by the device's editor.
class TCashRegisterDriver : public TDriver<DbTest> {
public:
  explicit TCashRegisterDriver(bool code) : FCode(code) {}
  void Up() override {
    TDriver::Up();
    // The code rows' names come from the lookups, as in the program.
    FKeptLookup = gDtMdLookup;
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    FOwnLookup = true;
    AddCashRegistersAndUsers(Db());
  }
  void Open() override {
    Close();
    Crm = std::make_unique<TDtMdRefCRM>(nullptr, Db());
    Crm->OpenCRMDev();
    ASSERT_TRUE(Crm->IBqryCRMDev->Locate("CRMD_ID", 2));
    Crm->IBqryCRMDev->Edit();
    Crm->OpenCRMDevPrm(2);
  }
  void Edit(int round) override {
    if (!FCode) {
      Crm->IBqryCRMDev->FieldByName("CRMD_DESCR")->SetValue(RoundCode("Касса ", round));
      return;
    }
    TIBQuery* codes = Crm->PrmQuery(0);
    ASSERT_TRUE(codes->Locate("CRMDPRM_ID_APP", 1));
    codes->Edit();
    codes->FieldByName("CRMDPRM_ID_CRM")->SetValue(2 + round % 50);
    codes->Post();
  }
  TGuardSave Save() override {
    Shown.Clear();
    const bool ok = Crm->SaveCRMDev();
    return {ok, Crm->ErrMsg + '|' + Shown.Texts().join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"CRMDEV", "CRMD_ID = 2"}, {"CRMDEVPRM", "CRMD_ID = 2"}}; }

private:
  void Close() override { Crm.reset(); }
  void Down() override {
    TDriver::Down();
    if (!FOwnLookup) return;
    FOwnLookup = false;
    delete gDtMdLookup;
    gDtMdLookup = FKeptLookup;
  }
  bool FCode;
  bool FOwnLookup = false;
  TDtMdLookup* FKeptLookup = nullptr;
  MsgRecorder Shown;
  std::unique_ptr<TDtMdRefCRM> Crm;
};

// User DOC (2): the description, saved by the user editor's save on the server as SYSDBA.
class TUserGrantDriver : public TDriver<DbTest> {
public:
  void Up() override {
    TDriver::Up();
    FKept = *gPrivVar;
    *gPrivVar = TPrivVar();
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    AddCashRegistersAndUsers(Db());
  }
  void Open() override {
    Close();
    Dm = std::make_unique<TDtMdUsGrant>(nullptr, DtMdObj());
    ASSERT_TRUE(Dm->UsGrant->SetId(2)->Load()) << Dm->UsGrant->LastError().toStdString();
    Dm->NoteUsGrantRead();
  }
  void Edit(int round) override { Dm->UsGrant->SetUserDescr(RoundCode("Врач ", round)); }
  TGuardSave Save() override {
    Shown.Clear();
    Errors.Messages.clear();
    const bool ok = Dm->SaveUser(TDtMdUsGrant::cModeEdit);
    return {ok, (Shown.Texts() + Errors.Messages).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"USGRANT", "USER_ID = 2"}}; }

private:
  void AfterStart() override { Publ.Install(); }
  void Close() override { Dm.reset(); }
  void Down() override {
    TDriver::Down();
    *gPrivVar = FKept;
  }
  TAppPublObj Publ;
  TPrivVar FKept;
  MsgRecorder Shown;
  ErrorCatcher Errors;
  std::unique_ptr<TDtMdUsGrant> Dm;
};

// ---------------------------------------------------------------- settings

// Institution 4's settings, made by the settings' own sync: the minutes' step.
class TSettingsDriver : public TDriver<DbTest> {
public:
  void Up() override {
    TDriver::Up();
    TGlbVar g(DtMdObj());
    ASSERT_TRUE(g.SyncLpuKeys(4));
  }
  void Open() override {
    Close();
    G = std::make_unique<TGlbVar>(DtMdObj());
    ASSERT_TRUE(G->LoadLpuKeys(4));
  }
  void Edit(int round) override { G->MmStep = quint8(41 + round % 50); }
  TGuardSave Save() override {
    Errors.Messages.clear();
    Shown.Clear();
    const bool ok = G->SaveLpuKeys(4);
    return {ok, (Errors.Messages + Shown.Texts()).join('|')};
  }
  std::vector<TGuardRow> Rows() const override { return {{"GLBVAR", "LPU_ID = 4"}}; }

private:
  void Close() override { G.reset(); }
  MsgRecorder Shown;
  ErrorCatcher Errors;
  std::unique_ptr<TGlbVar> G;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeBookDriver(TBookEditor editor) {
  switch (editor) {
    case eDoctor: return std::make_unique<TDoctorDriver>();
    case eDoctorTime: return std::make_unique<TDoctorTimeDriver>();
    case eDoctorDay:
    case eDoctorSpec:
    case eDoctorDept:
    case eDoctorService:
    case eDoctorCoeff: return std::make_unique<TDoctorDetailDriver>(editor);
    case eCashRegister: return std::make_unique<TCashRegisterDriver>(false);
    case eCashRegisterCode: return std::make_unique<TCashRegisterDriver>(true);
    case eUserGrant: return std::make_unique<TUserGrantDriver>();
    case eSettings: return std::make_unique<TSettingsDriver>();
    default: return std::make_unique<TRefBookDriver>(editor);
  }
}
