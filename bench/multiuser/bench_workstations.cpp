// Many workstations on one Firebird server. The driver makes a fresh database
// from the reference script with reference rows and patients, serves it on a
// free port of 127.0.0.1 (scripts/fbserver.sh), and starts N workstation
// processes of this program, each with its own attachment (ConnectParams) and
// the program's data modules: it registers new patients, edits patients'
// cards (a read-modify-write counter, so a lost update shows), draws document
// numbers (GetNextDocNmb), books a doctor's minutes through the booking
// sheet, opens and closes a case, records a visit of two services in the
// visit editor, and saves a contract with an item
// (numbered from the same counter) and its payment; workstations 1 and 2 also edit a few shared cards and
// cases (the case module), the others' cards spread over all patients;
// every commit is journalled. One more
// workstation is killed (SIGKILL) while its card save holds the row. The
// visits of the first third of the run go into the registry month (a
// generated month of the workstations' institution); then the month is
// closed and a statistician process runs its registry calculation (the
// registry library's module) while the load goes on, and once more on the
// quiet database afterwards. Then the
// checks: every journalled patient, booking, contract and payment is there
// once with its values and nothing else is, every card's and case's counter
// equals the edits committed to it, no number was drawn twice nor skipped, no
// two bookings share a minute, every other workstation kept working, the
// calculation under load gave the rows of the quiet one. Prints the figures,
// exits 1 when a check fails.
// Usage: bench_workstations [workstations=4] [seconds=20] [patients=20000] [operations per workstation=0: no limit]
#include "AppDef.h"
#include "AppProc.h"
#include "AppPublObj.h"
#include "CRMPrm.h"
#include "DMAppointments.h"
#include "CntrctNew.h"
#include "ModalDriver.h"
#include "DllProc.h"
#include "PrmPrintCheck.h"
#include "UnLPU.h"
#include "UnPersCertifPay.h"
#include "UnUsGrant.h"
#include "DMCntrct.h"
#include "BenchDb.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMOssidIB.h"
#include "CheckErr.h"
#include "DMDataCheckIB.h"
#include "PlugInPrm.h"
#include "DMPers.h"
#include "DMPersSluchEdt.h"
#include "DMPersVisEdt.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "FieldAccess.h"
#include "FbTestServer.h"
#include "GarvioProc.h"
#include "IBQuery.h"
#include "IntfGarvio.h"
#include "OssidCalcRef.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPrsUsl.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "VisitMonth.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <signal.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int cSharedCards = 5;  // the cards every workstation edits (patients 1..5)
constexpr int cSharedCases = 3;  // the cases every workstation edits (1..3, of patients 1..3)
constexpr int cNumberKind = 1;   // the contract counter of institution 1, year 2024
constexpr int cFirstCase = 900001;  // the shared cases, of institution 1, out of the registry month
constexpr int cMonthLpu = 1;        // the institution of the registry month: the workstations' own
const QDate cNumberDate(2024, 5, 6);
const QString cCounterColumn = QStringLiteral("PRS_PHONE_WORK");     // the shared cards' edit counter
const QString cCaseCounterColumn = QStringLiteral("PRSSL_WORK_LENGTH");  // the shared cases' edit counter
constexpr int cSharedGroup = 2;     // workstations 1..2 edit the shared cards and cases; the others spread
constexpr int cFirst = 900;         // the doctors' days of the bookings, 03.06.2024, of institution 1: doctor,
constexpr int cDoctors = 20;        // day and its one segment 08:00-20:00 have the ids 900...919
constexpr int cSlot = 5;            // a booking's minutes
constexpr int cNewCases = 1000000;  // the cases the workstations open have ids beyond
const QDate cBookingDate(2024, 6, 3);
constexpr int cCrmDev = 100;        // the workstations' cash registers: device rows 100 + workstation
constexpr qint16 cUslTp = 1;        // the paid services' kind, the one the certificates cover
const QDate cContractDate(2024, 6, 1);  // the work date; its year's contract counter is the one drawn
const QDate cMonthBeg(2024, 3, 1);       // the registry month's first day
const QString cMonthClosed = QStringLiteral("month-closed");  // the driver's sign: no more visits of the month

// A surname of Cyrillic letters only that names the workstation and the operation.
QString Surname(int ws, int seq) {
  const QString digits = QStringLiteral("абвгдежзик");
  QString s = QStringLiteral("Станция");
  for (QChar c : QString::number(ws) + QStringLiteral("н") + QString::number(seq)) s += c.isDigit() ? digits[c.digitValue()] : c;
  return s;
}

// ------------------------------------------------------------------ workstation

class TWorkstation {
public:
  TWorkstation(int id, const QString& entry, const QString& password, const QString& journal, bool hang, int patients)
      : FId(id), FHang(hang), FPatients(patients), FJournal(journal), FRandom(quint32(id) * 7919u + 17u) {
    FDb.SetDatabaseName(entry);
    FDb.Params() = ConnectParams(QStringLiteral("SYSDBA"), password);
    FDb.Open();
    FObj = std::make_unique<TDtMdObj>(nullptr, &FDb);
    gPrivVar = new TPrivVar();
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    gPrivVar->DtWork = QDate(2024, 6, 1);
    GlbVarGet(FObj.get());
    gGlbVar->TppCdOms = 1;
    gGlbVar->LpuId = 1;
    gDtMdValidate = new TDtMdValidate(nullptr, FObj.get());
    gDtMdLookup = new TDtMdLookup(nullptr, FObj.get());
    GarvioIntfCreate(&CREATEGARVIOINTF, &FDb);
    FPers = std::make_unique<TDtMdPers>(nullptr, FObj.get());
    FCase = std::make_unique<TDtMdPersSluchEdt>(nullptr, FObj.get());
    FCntrct = std::make_unique<TDtMdCntrct>(nullptr, FObj.get());
    // The workstation's own cash register: the cash-register library over its emulated register (a state
    // file of its own), device row cCrmDev + id.
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    qputenv("CORVINA_CRM_EMULATOR", QFile::encodeName(QFileInfo(journal).dir().filePath(QStringLiteral("crm%1.json").arg(id))));
    gCRMPrm.DriverVersion = 1;
    gCRMPrm.CRMDevId = cCrmDev + id;
    // The registrar's booking sheet of the doctor's day, as the booking window shows it.
    FAppt = std::make_unique<TDtMdAppointments>(nullptr, FObj.get());
    FSheetHost = std::make_unique<QWidget>();
    FSheet = new TTmSheet(FSheetHost.get(), FObj.get());
    FSheet->SetDtMdAppointments(FAppt.get());
    FSheet->Load(1, QStringLiteral("-1"), QDate(2024, 6, 1), QDate(2024, 6, 30), QStringLiteral("-1"), -1);
    FSheet->ApplyFilter(1, -1, -1, cBookingDate, -1);
    // The program's handler of exceptions (translated into the message box), as the program installs it.
    FAppPubl.Install();
    // A workstation has no one to answer its message boxes: each goes to the journal.
    SetMsgHandler([this](TMsgKind, const QString&, const QString& text) {
      Write(QStringLiteral("box 0 0 %1").arg(QString(text).replace('\n', ' ')));
      return true;
    });
    FJournal.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    FMonthClosedSign = QFileInfo(journal).dir().filePath(cMonthClosed);
  }

  int Run(int seconds, int maxOps) {
    QElapsedTimer t;
    t.start();
    for (int seq = 1; t.elapsed() < seconds * 1000 && (maxOps <= 0 || seq <= maxOps); ++seq) {
      const int pick = int(FRandom.bounded(10));
      QElapsedTimer op;
      op.start();
      if (FHang) HangInCardSave(op);
      if (FInMonth && QFile::exists(FMonthClosedSign)) {
        FInMonth = false;
        Write(QStringLiteral("monthclosed 0 0"));
      }
      if (FId <= cSharedGroup) {
        if (pick < 2) EditCard(1 + int(FRandom.bounded(cSharedCards)), op);
        else if (pick < 3) EditSharedCase(op);
        else if (pick < 4) EditCard(SpreadPatient(), op);
        else if (pick < 5) NewPatient(seq, op);
        else if (pick < 6) TakeNumber(op);
        else if (pick < 7) Book(op);
        else if (pick < 8) OpenAndCloseCase(op);
        else if (pick < 9) NewVisit(op);
        else ContractWithPayment(op);
      } else {
        if (pick < 3) EditCard(SpreadPatient(), op);
        else if (pick < 4) NewPatient(seq, op);
        else if (pick < 5) TakeNumber(op);
        else if (pick < 7) Book(op);
        else if (pick < 8) OpenAndCloseCase(op);
        else if (pick < 9) NewVisit(op);
        else ContractWithPayment(op);
      }
    }
    Write(QStringLiteral("done 0 %1").arg(t.elapsed()));
    return 0;
  }

private:
  void Write(const QString& line) {
    QTextStream(&FJournal) << line << '\n';
    FJournal.flush();
  }

  // One of the patients beyond the shared cards; not every seventh, whom the registry month gives
  // two open policies of one kind (a card save refuses them, rightly).
  int SpreadPatient() {
    for (;;)
      if (const int p = cSharedCards + 1 + int(FRandom.bounded(FPatients - cSharedCards)); p % 7 != 0) return p;
  }

  // Edits the counter of a card: read, add one, save; a refused save is
  // refreshed and tried again a few times, as a user would.
  void EditCard(int card, QElapsedTimer& op) {
    for (int attempt = 1; attempt <= 20; ++attempt) {
      TIBQuery* q = FPers->OpenPrsEdt(card);
      if (!q) return;
      const int count = q->FieldByName(cCounterColumn)->AsString().toInt();
      q->Edit();
      q->FieldByName(cCounterColumn)->SetValue(QString::number(count + 1));
      if (FPers->SavePrs()) {
        Write(QStringLiteral("card %1 %2 %3").arg(card).arg(op.nsecsElapsed() / 1e6).arg(attempt - 1));
        return;
      }
      Write(QStringLiteral("conflict %1 0").arg(card));
      FPers->IBqryPersEdt->Cancel();
      QThread::msleep(20 + FRandom.bounded(50));
    }
  }

  // The same for a shared case: its counter read, one added, saved; refused, refreshed and tried again.
  void EditSharedCase(QElapsedTimer& op) {
    const int prsSl = cFirstCase + int(FRandom.bounded(cSharedCases));
    for (int attempt = 1; attempt <= 20; ++attempt) {
      TIBQuery* q = FCase->OpenPrsSl(prsSl);
      if (!q) return;
      const int count = q->FieldByName(cCaseCounterColumn)->AsInteger();
      q->Edit();
      q->FieldByName(cCaseCounterColumn)->SetValue(count + 1);
      q->Post();
      QVariant id;
      if (FCase->SavePrsSl(id)) {
        Write(QStringLiteral("case %1 %2 %3").arg(prsSl).arg(op.nsecsElapsed() / 1e6).arg(attempt - 1));
        return;
      }
      Write(QStringLiteral("conflict %1 0").arg(prsSl));
      QThread::msleep(20 + FRandom.bounded(50));
    }
  }

  // A new patient is typed into a card window of its own (a module of its own, as the window has).
  void NewPatient(int seq, QElapsedTimer& op) {
    const QString surname = Surname(FId, seq);
    TDtMdPers dm(nullptr, FObj.get());
    op.restart();
    if (!dm.OpenPrsEdt(-1)) return;
    dm.IBqryPersEdt->Insert();
    dm.Person->SetDataSetState(dssInsert);
    TPrsHist* h = dm.Person->Hist();
    h->SetSurname(surname);
    h->SetName(QStringLiteral("Иван"));
    h->SetPatronymic(QStringLiteral("Иванович"));
    h->SetSex(QStringLiteral("М"));
    dm.IBqryPersEdt->FieldByName("PRS_DT_BITH")->SetValue(QDate(1960, 1, 1).addDays(seq % 9000));
    if (dm.SavePrs())
      Write(QStringLiteral("patient %1 %2 %3").arg(dm.Person->Id()).arg(op.nsecsElapsed() / 1e6).arg(surname));
  }

  // Books five minutes of a doctor's day for a patient, as the
  // registrar does in the sheet: the segment read again, a free-looking
  // start chosen, the box saved; its save re-checks the segment and refuses
  // minutes another registrar took meanwhile.
  void Book(QElapsedTimer& op) {
    TTimeSegm* segm = FSheet->FindTrack(cFirst + int(FRandom.bounded(cDoctors)))->Segms()[0];
    if (!segm->LoadPrsUsl()) return;
    QSet<int> taken;
    for (TPrsUsl* b : segm->Boxes()) taken.insert(b->MMBeg());
    const int places = (segm->MMEnd() - segm->MMBeg()) / cSlot;
    int mm = segm->MMBeg() + cSlot * int(FRandom.bounded(places));
    for (int k = 0; k < places && taken.contains(mm); ++k)
      mm = segm->MMBeg() + (mm - segm->MMBeg() + cSlot) % (places * cSlot);
    if (taken.contains(mm)) return;  // the segment is full
    const int prs = SpreadPatient();
    TPrsUsl* box = nullptr;
    if (!segm->AddPrsUsl(box)) return;
    box->SetMMBeg(mm);
    box->SetMMCnt(cSlot);
    box->SetPrsId(prs);
    box->SetPrsSurname(QStringLiteral("Записанный"));
    box->SetPrsName(QStringLiteral("Пациент"));
    if (box->Save())
      Write(QStringLiteral("booking %1 %2 %3 %4 %5").arg(box->PrsUslId()).arg(op.nsecsElapsed() / 1e6)
                .arg(segm->TmSgmId()).arg(mm).arg(prs));
    else
      Write(QStringLiteral("bookrefused %1 %2").arg(segm->TmSgmId()).arg(mm));
    delete box;
  }

  // A contract of a patient with one item of two services, numbered by its
  // save from the counter the numbers are drawn from, then the payment of
  // its annex in cash, as the cashier takes it.
  void ContractWithPayment(QElapsedTimer& op) {
    TDtMdCntrct* dm = FCntrct.get();
    const int prs = SpreadPatient();
    if (!cntrcttest::OpenNewCntrct(dm, cContractDate, 1, prs)) return;
    TIBQuery* r = dm->IBqryCntrctEdt;
    TIBQuery* itm = dm->IBqryCntrctItmEdt;
    for (const char* usl : {"П.1", "П.2"}) {
      itm->Append();
      Fld(itm, "CNTRCTANNX_NMB")->SetValue(1);
      Fld(itm, "USL_CD_JOIN")->SetAsString(QString::fromUtf8(usl));
      Fld(itm, "CNTRCTITM_QTTY")->SetValue(1);
      itm->Post();
    }
    if (!dm->ApplyCntrct()) {
      Write(QStringLiteral("contractfail 0"));
      return;
    }
    const int annx = Fld(itm, "CNTRCTANNX_ID")->AsInteger();
    Write(QStringLiteral("contract %1 %2 %3 %4 %5").arg(dm->CntrctId()).arg(op.nsecsElapsed() / 1e6)
              .arg(Fld(r, "CNTRCT_NMB")->AsInteger()).arg(prs).arg(annx));
    QElapsedTimer pay;
    pay.start();
    dm->SetPayAnnxId(annx);
    if (!dm->OpenCntrctPayEdt(-1)) return;
    TIBQuery* p = dm->IBqryCntrctPayEdt;
    p->Insert();
    Fld(p, "CHECKTP_ID")->SetValue(1);
    if (!dm->FillPayItmFromAnnx(annx, -1, dm->IBqryCntrctPayItmEdt)) return;
    const double sum = dm->GetCntrctPayRest();
    TIBQuery* part = dm->IBqryCntrctPaySmItmEdt;
    part->Append();
    Fld(part, "PYMODE_ID")->SetValue(1);
    Fld(part, "CNTRCTPYSI_SM")->SetValue(sum);
    part->Post();
    Fld(p, "CNTRCTPY_SM_CASH")->SetValue(sum);
    if (!dm->CheckCntrctPay() || !dm->ApplyCntrctPay()) {
      Write(QStringLiteral("paymentfail %1").arg(annx));
      return;
    }
    const int payId = Fld(p, "CNTRCTPY_ID")->AsInteger();
    Write(QStringLiteral("payment %1 %2 %3 %4").arg(payId).arg(pay.nsecsElapsed() / 1e6).arg(annx).arg(sum));
    // The check on the register, as the cashier presses "Пробить чек" and confirms its dialog.
    QElapsedTimer print;
    print.start();
    OnModal<TfrmPrmPrintCheck>([](TfrmPrmPrintCheck* d) { d->btnOk->click(); });
    if (dm->PrintCntrctPayCheck(true))
      Write(QStringLiteral("check %1 %2 %3 %4").arg(payId).arg(print.nsecsElapsed() / 1e6)
                .arg(Fld(p, "CNTRCTPY_CHECK_NMB")->AsInteger()).arg(Fld(p, "CRM_SESSION_ID")->AsInteger()));
    else
      Write(QStringLiteral("checkfail %1").arg(payId));
    PaymentCertificate(prs);
  }

  // The patient's payment certificate of the year, as the certificate window
  // saves a new one: the payments of the paid services' kind, their sum, the
  // number drawn from the certificates' counter in the save's transaction.
  void PaymentCertificate(int prs) {
    QElapsedTimer op;
    op.start();
    TPersCertifPay c(FObj.get());
    c.SetDataSetState(dssInsert);
    c.LPU()->SetId(1);
    c.UsGrant()->SetId(1);
    c.Person()->SetId(prs);
    c.PersonPar()->SetId(-1);
    c.SetDt(cContractDate);
    c.SetYearRep(quint16(cContractDate.year()));
    c.SetTaxInspCd(QStringLiteral("7201"));
    if (!c.LoadPayItmCandidates(cUslTp)) {
      Write(QStringLiteral("certiffail 0 %1").arg(QString(c.LastError()).replace('\n', ' ')));
      return;
    }
    for (int i = 0; i < c.PayItmCandLst()->Count(); ++i) c.AddPayItm(*c.PayItmCandLst()->Item(i));
    c.SetSm1(c.GetPayItmSum(cUslTp));
    if (!c.CheckSmAndTaxInsp()) {
      Write(QStringLiteral("certiffail 0 %1").arg(QString(c.LastError()).replace('\n', ' ')));
      return;
    }
    try {
      TWriteScope trans(FObj->IBTrWrite());
      if (c.Post(nullptr) && c.StoreNextNmb()) {
        trans.Commit();
        Write(QStringLiteral("certif %1 %2 %3 %4").arg(c.Id()).arg(op.nsecsElapsed() / 1e6).arg(c.Nmb()).arg(prs));
        return;
      }
      trans.Rollback();
      Write(QStringLiteral("certiffail 0 %1").arg(QString(c.LastError()).replace('\n', ' ')));
    } catch (const std::exception& e) {
      Write(QStringLiteral("certiffail 0 %1").arg(QString::fromUtf8(e.what()).replace('\n', ' ')));
    }
  }

  // A case of a patient opened on the work date, saved, opened again in a
  // window of its own and closed the same day, as a doctor does.
  void OpenAndCloseCase(QElapsedTimer& op) {
    const int prs = SpreadPatient();
    QVariant id;
    {
      TDtMdPersSluchEdt dm(nullptr, FObj.get());
      TIBQuery* q = dm.OpenPrsSl(-1);
      if (!q) return;
      const std::pair<const char*, QVariant> values[] = {
          {"PRS_CD", prs}, {"PRSSL_DT_BEG", cContractDate}, {"RGNSELTP_ID", 0}, {"OSSIDACCTP_ID", 0}, {"PRSSL_USL_PAY", 0}};
      if (q->State() != dsInsert && q->State() != dsEdit) q->Edit();
      for (const auto& [field, v] : values) q->FieldByName(QLatin1String(field))->SetValue(v);
      q->Post();
      if (!dm.SavePrsSl(id)) {
        Write(QStringLiteral("casefail 0"));
        return;
      }
    }
    Write(QStringLiteral("caseopen %1 %2 %3").arg(id.toInt()).arg(op.nsecsElapsed() / 1e6).arg(prs));
    QElapsedTimer close;
    close.start();
    TDtMdPersSluchEdt dm(nullptr, FObj.get());
    TIBQuery* q = dm.OpenPrsSl(id.toInt());
    if (!q) return;
    q->Edit();
    q->FieldByName(QStringLiteral("PRSSL_DT_END"))->SetValue(cContractDate);
    q->Post();
    QVariant same;
    if (dm.SavePrsSl(same)) Write(QStringLiteral("caseclose %1 %2").arg(id.toInt()).arg(close.nsecsElapsed() / 1e6));
    else Write(QStringLiteral("casefail %1").arg(id.toInt()));
  }

  // A visit of a patient with two services, typed into the visit editor and
  // saved, as the doctor's nurse does: a day of the registry month until the
  // driver closes the month, then the work date.
  void NewVisit(QElapsedTimer& op) {
    const int prs = SpreadPatient();
    const QDate day = FInMonth ? cMonthBeg.addDays(int(FRandom.bounded(cMonthBeg.daysInMonth()))) : cContractDate;
    TPrmPrsVisEdt prm;
    prm.PrsId = prs;
    prm.OnDate = day;
    prm.VisMdId = -1;
    TDtMdPersVisEdt dm(nullptr, FObj.get());
    dm.SetPrm(&prm);
    if (!dm.OpenVisEdt(0, 0, 0, 0, 0, &prm)) {
      Write(QStringLiteral("visitfail 0"));
      return;
    }
    const auto set = [](TClientDataSet* ds, const char* name, const QVariant& v) {
      if (ds->State() != dsInsert && ds->State() != dsEdit) ds->Edit();
      ds->FieldByName(QLatin1String(name))->SetValue(v);
      ds->Post();
    };
    // A minute of the day of its own, so that the visit is no second one at the same time.
    const QTime at = QTime(8, 0).addSecs(60 * int(FRandom.bounded(600)));
    try {
      set(dm.clDSVisMed(), "VIS_DT", QDateTime(day, at));
      set(dm.clDSVisMed(), "PODR_CD_JOIN", QStringLiteral("01"));
      set(dm.clDSVisMed(), "MDPRSSET_ID", cFirst);
      TClientDataSet* usl = dm.clDSVisUsl();
      for (const char* code : {"П.1", "П.2"}) {
        usl->Append();
        usl->FieldByName(QStringLiteral("USL_CD_JOIN"))->SetValue(QString::fromUtf8(code));
        usl->FieldByName(QStringLiteral("TPP_ID"))->SetValue(cVisitMonthBudget);
        usl->Post();
        TClientDataSet* dgns = dm.clDSVisDgns();  // the service's main diagnosis
        dgns->Append();
        dgns->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(QStringLiteral("J069"));
        dgns->FieldByName(QStringLiteral("DSCH_CD"))->SetValue(1);
        dgns->FieldByName(QStringLiteral("DSTP_CD"))->SetValue(1);
        dgns->Post();
      }
    } catch (const std::exception& e) {  // a value the editor refuses, as it would show it
      Write(QStringLiteral("visitfail %1").arg(QString::fromUtf8(e.what()).replace('\n', ' ')));
      return;
    }
    if (dm.SaveVis())
      Write(QStringLiteral("visit %1 %2 %3 %4 %5").arg(prm.VisMdId).arg(op.nsecsElapsed() / 1e6).arg(prs)
                .arg(day.toString(QStringLiteral("dd.MM.yyyy")), at.toString(QStringLiteral("HH:mm"))));
    else
      Write(QStringLiteral("visitfail %1").arg(QString(dm.LastError()).replace('\n', ' ')));
  }

  void TakeNumber(QElapsedTimer& op) {
    QString err;
    try {
      TWriteScope trans(FObj->IBTrWrite());
      const int n = GetNextDocNmb(1, cNumberKind, FObj->IBTrWrite(), err, cNumberDate);
      if (n < 0) {
        trans.Rollback();
        Write(QStringLiteral("numberfail 0 %1 %2").arg(op.nsecsElapsed() / 1e6).arg(QString(err).replace('\n', ' ')));
        return;
      }
      trans.Commit();
      Write(QStringLiteral("number %1 %2").arg(n).arg(op.nsecsElapsed() / 1e6));
    } catch (const std::exception& e) {
      Write(QStringLiteral("numberfail 0 0 %1").arg(QString::fromUtf8(e.what())));
    }
  }

  // The killed workstation: its save of shared card 1 stops at the first
  // statement after the row was written while the save's transaction is open
  // (the row written, uncommitted, locked) and says so. A save that ends
  // without such a statement is journalled as any other, and it tries again.
  void HangInCardSave(QElapsedTimer& op) {
    bool written = false;
    TIBSQL::SetExecObserver([this, written](const TIBSQL& s) mutable {
      if (written && FObj->IBTrWrite()->InTransaction()) {
        Write(QStringLiteral("hanging 1 0"));
        for (;;) QThread::sleep(1);
      }
      written = s.SQL().startsWith(QStringLiteral("UPDATE PERSON SET"));
    });
    TIBQuery* q = FPers->OpenPrsEdt(1);
    if (!q) return;
    const int count = q->FieldByName(cCounterColumn)->AsString().toInt();
    q->Edit();
    q->FieldByName(cCounterColumn)->SetValue(QString::number(count + 1));
    if (FPers->SavePrs()) Write(QStringLiteral("card 1 %1 0").arg(op.nsecsElapsed() / 1e6));
    else FPers->IBqryPersEdt->Cancel();
    TIBSQL::SetExecObserver({});
    op.restart();
  }

  TAppPublObj FAppPubl;
  int FId;
  bool FInMonth = true;
  QString FMonthClosedSign;
  bool FHang;
  int FPatients;
  QFile FJournal;
  QRandomGenerator FRandom;
  TIBDatabase FDb;
  std::unique_ptr<TDtMdObj> FObj;
  std::unique_ptr<TDtMdPers> FPers;
  std::unique_ptr<TDtMdPersSluchEdt> FCase;
  std::unique_ptr<TDtMdCntrct> FCntrct;
  std::unique_ptr<TDtMdAppointments> FAppt;
  std::unique_ptr<QWidget> FSheetHost;
  TTmSheet* FSheet = nullptr;
};

// ------------------------------------------------------------------ statistician

// The registry calculation of the month's three items, as the statistician
// runs it from the registry window; its time, result and the rows' checksum
// go to the file: "calc <ms> <1 done | 0 refused> <checksum> | <errors>".
// Then the data check of the month, the checks of the visits' diagnoses,
// policies, results and days selected, without corrections, through the service library's data-check module as
// its operation runs it: "check <ms> <1 done | 0 failed> <lines> <hash> | <error>".
int RunStatistician(const QString& entry, const QString& password, const QString& out) {
  TIBDatabase db;
  db.SetDatabaseName(entry);
  db.Params() = ConnectParams(QStringLiteral("SYSDBA"), password);
  db.Open();
  TDtMdObj obj(nullptr, &db);
  TGlbVar* glb = GlbVarGet(&obj);
  glb->TppCdOms = cVisitMonthOms;
  glb->TppCdBudget = cVisitMonthBudget;
  TDtMdOssidIB module(nullptr, &obj);
  QStringList errors;
  QElapsedTimer t;
  t.start();
  const bool done = module.CalcOssidHdItmLst(QStringLiteral("1,2,3"), true, errors);
  const double ms = t.nsecsElapsed() / 1e6;
  QFile f(out);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 1;
  QTextStream(&f) << "calc " << ms << ' ' << (done ? 1 : 0) << ' ' << OssidItemsChecksum(obj, QStringLiteral("1, 2, 3"))
                  << " | " << errors.join(QStringLiteral("; ")).replace('\n', ' ') << '\n';
  TReportPrm prm;
  prm.LPUId = cMonthLpu;
  prm.DtBeg = DateToPrm(cMonthBeg);
  prm.DtEnd = DateToPrm(cMonthBeg.addMonths(1).addDays(-1));
  prm.DoctIdSet.Set("-1");
  prm.CorrDataChecked = false;
  TCheckErrLst catalogue;  // groups 1-4: diagnoses, policies, results, visits on days off
  for (int g = 0; g < catalogue.Count(); ++g)
    for (int d = 0; d < catalogue.Grp(g)->Count(); ++d) catalogue.Grp(g)->Det(d)->Checked = catalogue.Grp(g)->Nmb <= 4;
  TDtMdDataCheckIB checks(nullptr, &obj);
  QStringList lines;
  t.restart();
  const bool checked = checks.ExecChecks(&prm, &catalogue, lines);
  QTextStream(&f) << "check " << t.nsecsElapsed() / 1e6 << ' ' << (checked ? 1 : 0) << ' ' << lines.size() << ' '
                  << QCryptographicHash::hash(lines.join('\n').toUtf8(), QCryptographicHash::Md5).toHex() << " | "
                  << QString(checks.LastErrMsg).replace('\n', ' ') << '\n';
  return 0;
}

// ------------------------------------------------------------------ driver

struct TJournal {
  QList<QStringList> Lines;
  bool Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) Lines << l.split(' ');
    return true;
  }
  QList<QStringList> Of(const QString& kind) const {
    QList<QStringList> out;
    for (const QStringList& l : Lines)
      if (l.value(0) == kind) out << l;
    return out;
  }
};

// The numbers drawn from one counter that stood at 10: each once, and every one up to the counter's last.
struct TDrawn {
  QSet<int> Set;
  int Twice = 0, Max = 10;
  void Add(int nmb) {
    if (Set.contains(nmb)) ++Twice;
    Set.insert(nmb);
    Max = std::max(Max, nmb);
  }
  bool NoGapUpTo(int last) const { return last == Max && int(Set.size()) == Max - 10; }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int Failures = 0;
void Check(bool ok, const QString& what) {
  std::printf("%s %s\n", ok ? "ok    " : "FAILED", qPrintable(what));
  if (!ok) ++Failures;
}

// The registry month (its books, patients 1..patients with policies, visit
// services and cases of institution 5, its three items), a name record and a
// birth date for every patient (the cards need them), and the rows the
// workstations need: the user, institution 1, its contract and certificate counters, the shared cases, a cash
// register of each workstation.
void FillReference(TIBDatabase& db, int patients, int workstations) {
  TDtMdObj obj(nullptr, &db);
  FillVisitMonth(obj, VisitBooksSql(patients) + VisitMonthSql(cMonthLpu, 1, patients / 2, patients) +
                          CaseMonthSql(cMonthLpu, 1, patients / 50, patients, 300000) + VisitMonthItemsSql(cMonthLpu));
  QStringList rows{
      // Surnames of 100 stems and a number, as the other benchmarks' patients have (a name search finds few).
      QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_DT_UPDATE, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, "
                     "PRS_SEX) SELECT PRS_CD, PRS_CD, '01.01.2000', TRIM(SUBSTRING('АБВГДЕЖЗИК' FROM MOD(PRS_CD, 10) + 1 "
                     "FOR 1) || SUBSTRING('аеиоу' FROM MOD(PRS_CD / 10, 5) + 1 FOR 1) || SUBSTRING('бм' FROM "
                     "MOD(PRS_CD / 50, 2) + 1 FOR 1) || 'ов' || MOD(PRS_CD, 997)), 'Имя', 'Отчество', 'М' FROM PERSON"),
      QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = DATEADD(MOD(PRS_CD, 30000) DAY TO DATE '01.01.1940'), "
                     "PRS_ANONIM = 0 WHERE PRS_DT_BITH IS NULL"),
      QStringLiteral("SET GENERATOR GEN_PRS_CD TO %1").arg(patients),
      QStringLiteral("SET GENERATOR GEN_PRSHIST_ID TO %1").arg(patients),
      QStringLiteral("INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'SYSDBA', 'Кассир')"),
      QStringLiteral("INSERT INTO USGRCRM (USER_ID, CRM_PASSWORD) VALUES (1, '30')"),
      QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (1, '720001', 'Поликлиника', '72')"),
      QStringLiteral("INSERT INTO DOCNMB (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMB_VAL_LAST, DNMB_SQNTL) VALUES (1, %1, 2024, 10, 1)")
          .arg(cNumberKind),
      QStringLiteral("INSERT INTO DOCNMB (LPU_ID, DNMBTP_ID, DNMB_YEAR, DNMB_VAL_LAST, DNMB_SQNTL) VALUES (1, %1, 2024, 10, 1)")
          .arg(TPersCertifPay::cDocKind),
      // The paid services of institution 1: a department, two services with their prices, a payment kind.
      QStringLiteral("INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN) "
                     "VALUES (50, 1, '01', '01', 'Платное', 'Платное')"),
      QStringLiteral("INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'J069', "
                     "'J06.9', 'Острая инфекция', 1)"),
      QStringLiteral("INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME, DSCH_DT_BEG) VALUES (1, '+', 'Острое', "
                     "'01.01.2020')"),
      QStringLiteral("INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1, 'Полная')"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, "
                     "NDS_ID, USL_DT_BEG, SELR_CD, USLTP_ID) VALUES (800, 'П1', 'П.1', 'Осмотр', 'Осмотр', 1, 2, 5, "
                     "'01.01.2020', 1, 1)"),
      QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_IS_MED, USLGRP_CD, "
                     "NDS_ID, USL_DT_BEG, SELR_CD, USLTP_ID) VALUES (801, 'П2', 'П.2', 'Анализ', 'Анализ', 1, 2, 5, "
                     "'01.01.2020', 1, 1)"),
      QStringLiteral("INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (800, 800, 50, '01.01.2020')"),
      QStringLiteral("INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (801, 801, 50, '01.01.2020')"),
      QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
                     "VALUES (800, 800, 1, 3, 1, '01.01.2020', 500)"),
      QStringLiteral("INSERT INTO USLPRICE (USLPR_ID, USL_CD, LPU_ID, TPP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) "
                     "VALUES (801, 801, 1, 3, 1, '01.01.2020', 200)"),
      QStringLiteral("SET GENERATOR GEN_CNTRCT_ID TO 100"),
      QStringLiteral("SET GENERATOR GEN_PRSSL_ID TO %1").arg(cNewCases),
      QStringLiteral("SET GENERATOR GEN_VISMD_CD TO %1").arg(cNewCases),
      QStringLiteral("SET GENERATOR GEN_VISUSL_ID TO %1").arg(cNewCases),
      QStringLiteral("SET GENERATOR GEN_VISDS_ID TO 50000000"),  // beyond the month's diagnoses
      QStringLiteral("SET GENERATOR GEN_CNTRCTANNX_ID TO 100"),
      // The doctors' days of the bookings; each doctor's staff set of one, in the paid department.
      QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                     "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (:I, :I, 'Приёмова', 'Анна'); "
                     "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (:I * 10, :I, 1); "
                     "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, TMTR_DT, LPU_ID) VALUES (:I, :I, '%3', 1); "
                     "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END, MDSPC_ID) "
                     "VALUES (:I, :I, '08:00', '20:00', 1); "
                     "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (:I * 10, 50, '01.01.2020'); "
                     "INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (:I, 1, 'Приёмова А.'); "
                     "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, PODR_ID, LPU_ID) "
                     "VALUES (:I, :I * 10, 1, 50, 1); I = I + 1; END END")
          .arg(cFirst).arg(cFirst + cDoctors).arg(cBookingDate.toString(QStringLiteral("dd.MM.yyyy")))};
  for (int ws = 0; ws <= workstations; ++ws)
    rows << QStringLiteral("INSERT INTO CRMDEV (CRMD_ID, CRMD_PORT_NUMBER, CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, "
                           "CRMD_SYSADM_PASSWORD) VALUES (%1, 1005, 0, 'A', 'S')").arg(cCrmDev + ws)
         << QStringLiteral("INSERT INTO CRMDEVPRM VALUES (%1, 0, 1, 1)").arg(cCrmDev + ws)
         << QStringLiteral("INSERT INTO CRMDEVPRM VALUES (%1, 1, 1, 0)").arg(cCrmDev + ws);
  for (int k = 0; k < cSharedCases; ++k)
    rows << QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, LPU_ID, PRSSL_USL_PAY, OSSIDACCTP_ID, RGNSELTP_ID, "
                           "PRSSL_WORK_LENGTH) VALUES (%1, %2, 1, 0, 0, 0, 0)").arg(cFirstCase + k).arg(k + 1);
  obj.IBTrWrite()->StartTransaction();
  ExecVisitSql(obj.IBTrWrite(), rows);
  obj.IBTrWrite()->Commit();
}

// A line of the statistician's file ("calc" or "check"): time, done, checksum.
struct TCalcRun {
  double Ms = 0;
  bool Done = false;
  QString Sum, Errors;
  bool Read(const QString& path, const QString& kind) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
      const QStringList head = line.section(QStringLiteral(" | "), 0, 0).split(' ');
      if (head.value(0) != kind) continue;
      Ms = head.value(1).toDouble();
      Done = head.value(2) == QLatin1String("1");
      Sum = head.mid(3).join(' ');
      Errors = line.section(QStringLiteral(" | "), 1);
      return true;
    }
    return false;
  }
};

int Drive(const QString& self, int n, int seconds, int patients, int maxOps) {
  QTemporaryDir dir;
  SetFirebirdRoot();
  const QString path = dir.path() + QStringLiteral("/multiuser.fdb");
  QElapsedTimer t;
  t.start();
  {
    const QString script = ReferenceScriptPath();
    if (script.isEmpty()) {
      std::printf("reference script not found\n");
      return 2;
    }
    CreateDatabaseFromScript(path, "SYSDBA", QString(), script);
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Params() = ConnectParams(QStringLiteral("SYSDBA"));
    db.Open();
    FillReference(db, patients, n);
    db.Close();
  }
  std::printf("database with %d patients, %d visit services and %d cases of the registry month made in %.1f s\n",
              patients, patients / 2, patients / 50, t.elapsed() / 1000.0);
  TFbTestServer server;
  QString error;
  if (!server.Start(dir.path(), error)) {
    std::printf("FAILED no Firebird server could be started on 127.0.0.1: %s\n", qPrintable(error));
    return 1;
  }
  const QString entry = server.ServeCopy(path);
  std::printf("server on 127.0.0.1:%d, %d workstations for %d s\n", server.Port, n, seconds);

  // Workstation 0 is the one killed in the middle of a card save.
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int ws = 0; ws <= n; ++ws) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(self, {QStringLiteral("--workstation"), QString::number(ws), entry, server.Password,
                    QString::number(ws == 0 ? 60 : seconds), QString::number(maxOps),
                    dir.path() + QStringLiteral("/journal%1.txt").arg(ws), ws == 0 ? "hang" : "run",
                    QString::number(patients)});
    procs.push_back(std::move(p));
  }
  const QString calcUnderLoad = dir.path() + QStringLiteral("/calc-load.txt");
  const QString calcQuiet = dir.path() + QStringLiteral("/calc-quiet.txt");
  const QStringList statArgs{QStringLiteral("--statistician"), entry, server.Password};
  QElapsedTimer run;
  run.start();
  bool killed = false;
  for (int i = 0; i < 200 && !killed; ++i) {  // at most 20 s for it to reach the save
    QThread::msleep(100);
    TJournal j;
    if (j.Read(dir.path() + QStringLiteral("/journal0.txt")) && !j.Of(QStringLiteral("hanging")).isEmpty()) {
      ::kill(pid_t(procs[0]->processId()), SIGKILL);
      killed = true;
    }
  }
  const double killedAt = run.elapsed() / 1000.0;
  procs[0]->waitForFinished(5000);
  // A third of the run writes visits into the registry month; then the month is closed, and once
  // every workstation has seen it the statistician calculates the month while the load goes on.
  while (run.elapsed() < seconds * 1000 / 3) QThread::msleep(50);
  QFile(dir.filePath(cMonthClosed)).open(QIODevice::WriteOnly);
  for (int i = 0; i < 600; ++i) {
    int seen = 0;
    for (int ws = 1; ws <= n; ++ws) {
      TJournal j;
      if (j.Read(dir.path() + QStringLiteral("/journal%1.txt").arg(ws)) &&
          !(j.Of(QStringLiteral("monthclosed")).isEmpty() && j.Of(QStringLiteral("done")).isEmpty()))
        ++seen;
    }
    if (seen == n) break;
    QThread::msleep(50);
  }
  const double calcFrom = run.elapsed() / 1000.0;
  QProcess statistician;
  statistician.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  statistician.start(self, statArgs + QStringList{calcUnderLoad});
  bool allExited = true;
  for (int ws = 1; ws <= n; ++ws) {
    const bool ok = procs[size_t(ws)]->waitForFinished((seconds + 60) * 1000) &&
                    procs[size_t(ws)]->exitStatus() == QProcess::NormalExit && procs[size_t(ws)]->exitCode() == 0;
    allExited = allExited && ok;
  }
  const double elapsed = run.elapsed() / 1000.0;
  const bool statisticianDone = statistician.waitForFinished(300000) && statistician.exitCode() == 0;
  // The same calculation again on the quiet database, the data as the load left it.
  QProcess quiet;
  quiet.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  quiet.start(self, statArgs + QStringList{calcQuiet});
  const bool quietDone = quiet.waitForFinished(300000) && quiet.exitCode() == 0;
  TCalcRun loadRun, quietRun, loadCheck, quietCheck;
  const bool calcRead = statisticianDone && quietDone && loadRun.Read(calcUnderLoad, QStringLiteral("calc")) &&
                        quietRun.Read(calcQuiet, QStringLiteral("calc"));
  const bool checkRead = calcRead && loadCheck.Read(calcUnderLoad, QStringLiteral("check")) &&
                         quietCheck.Read(calcQuiet, QStringLiteral("check"));

  // The journals against the database, through a client attachment of the driver.
  TIBDatabase db;
  db.SetDatabaseName(entry);
  db.Params() = ConnectParams(QStringLiteral("SYSDBA"), server.Password);
  db.Open();
  TIBTransaction tr;
  tr.SetDefaultDatabase(&db);
  tr.Params() << "read_committed" << "rec_version" << "nowait";
  const auto value = [&tr](const QString& sql) {
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL(sql);
    if (!tr.InTransaction()) tr.StartTransaction();
    q.ExecQuery();
    const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
    q.Close();
    return v;
  };
  std::vector<TJournal> journals(size_t(n) + 1);
  for (int ws = 0; ws <= n; ++ws) journals[size_t(ws)].Read(dir.path() + QStringLiteral("/journal%1.txt").arg(ws));

  QMap<QString, std::vector<double>> times;
  QMap<int, int> cardEdits, caseEdits;
  TDrawn numbers, certifNumbers;  // the contract counter's numbers, the certificates'
  int missingPatients = 0, patientsSaved = 0, conflicts = 0, retried = 0, boxes = 0, numberFails = 0;
  int bookings = 0, bookRefused = 0, contracts = 0, payments = 0, missingRows = 0, failedSaves = 0, casesOpened = 0, visits = 0;
  int monthVisits = 0;
  QMap<int, int> openedCases;  // case -> patient
  QSet<int> closedCases;
  bool othersWorkedAfterKill = true;
  // Each register's check numbers in print order, the certificates' numbers.
  int checks = 0, checkGaps = 0, certifs = 0;
  for (int ws = 0; ws <= n; ++ws) {
    const TJournal& j = journals[size_t(ws)];
    // An edit's time runs from its first opening to its save, refused tries and refreshes included;
    // "first try" counts only the edits saved at their first try.
    // A card beyond the shared ones is a spread card edit.
    const auto edits = [&](const char* kind, const QString& label, QMap<int, int>& counts) {
      for (const QStringList& l : j.Of(QLatin1String(kind))) {
        const int key = l.value(1).toInt();
        ++counts[key];
        const QString name = key > cSharedCards && key < cFirstCase ? label : QStringLiteral("shared ") + label;
        times[name].push_back(l.value(2).toDouble());
        if (l.value(3).toInt() > 0) ++retried;
        else times[name + QStringLiteral(", first try")].push_back(l.value(2).toDouble());
      }
    };
    edits("card", QStringLiteral("card edit"), cardEdits);
    edits("case", QStringLiteral("case edit"), caseEdits);
    for (const QStringList& l : j.Of(QStringLiteral("booking"))) {
      ++bookings;
      times[QStringLiteral("booking")].push_back(l.value(2).toDouble());
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM PERSUSL WHERE PRSUSL_ID = %1 AND TMSGM_ID = %2 AND "
                                             "PRSUSL_MM_BEG = %3 AND PRS_ID = %4")
                                  .arg(l.value(1).toInt()).arg(l.value(3).toInt()).arg(l.value(4).toInt())
                                  .arg(l.value(5).toInt())).toInt();
      if (found != 1) ++missingRows;
    }
    bookRefused += int(j.Of(QStringLiteral("bookrefused")).size());
    for (const QStringList& l : j.Of(QStringLiteral("contract"))) {
      ++contracts;
      times[QStringLiteral("contract")].push_back(l.value(2).toDouble());
      const int nmb = l.value(3).toInt();
      numbers.Add(nmb);
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM CONTRACT C INNER JOIN CONTRACTANNX A ON "
                                             "(A.CNTRCT_ID = C.CNTRCT_ID) WHERE C.CNTRCT_ID = %1 AND C.CNTRCT_NMB = %2 "
                                             "AND C.PRS_ID = %3 AND A.CNTRCTANNX_ID = %4 AND (SELECT COUNT(*) FROM "
                                             "CONTRACTITM I WHERE I.CNTRCTANNX_ID = A.CNTRCTANNX_ID) = 2")
                                  .arg(l.value(1).toInt()).arg(nmb).arg(l.value(4).toInt()).arg(l.value(5).toInt()))
                            .toInt();
      if (found != 1) ++missingRows;
    }
    for (const QStringList& l : j.Of(QStringLiteral("payment"))) {
      ++payments;
      times[QStringLiteral("payment")].push_back(l.value(2).toDouble());
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM CONTRACTPAY P INNER JOIN CONTRACTPAYSMITM S ON "
                                             "(S.CNTRCTPY_ID = P.CNTRCTPY_ID) WHERE P.CNTRCTPY_ID = %1 AND "
                                             "P.CNTRCTANNX_ID = %2 AND S.CNTRCTPYSI_SM = %3")
                                  .arg(l.value(1).toInt()).arg(l.value(3).toInt()).arg(l.value(4).toDouble()))
                            .toInt();
      if (found != 1) ++missingRows;
    }
    for (const QStringList& l : j.Of(QStringLiteral("caseopen"))) {
      ++casesOpened;
      times[QStringLiteral("case opened")].push_back(l.value(2).toDouble());
      openedCases[l.value(1).toInt()] = l.value(3).toInt();
    }
    for (const QStringList& l : j.Of(QStringLiteral("caseclose"))) {
      times[QStringLiteral("case closed")].push_back(l.value(2).toDouble());
      closedCases.insert(l.value(1).toInt());
    }
    for (const QStringList& l : j.Of(QStringLiteral("visit"))) {
      ++visits;
      if (QDate::fromString(l.value(4), QStringLiteral("dd.MM.yyyy")) < cContractDate) ++monthVisits;
      times[QStringLiteral("visit")].push_back(l.value(2).toDouble());
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM VISITMED V WHERE V.VISMD_CD = %1 AND V.PRS_CD = %2 AND "
                                             "V.VIS_DT = '%3 %4' AND (SELECT LIST(U.USL_CD) FROM (SELECT USL_CD FROM "
                                             "VISITUSL WHERE VISMD_CD = V.VISMD_CD ORDER BY USL_CD) U) = '800,801'")
                                  .arg(l.value(1).toInt()).arg(l.value(3).toInt())
                                  .arg(l.value(4), l.value(5)))
                            .toInt();
      if (found != 1) ++missingRows;
    }
    for (const QStringList& l : j.Of(QStringLiteral("visitfail"))) std::printf("  visit refused: %s\n", qPrintable(l.mid(1).join(' ')));
    failedSaves += int(j.Of(QStringLiteral("contractfail")).size() + j.Of(QStringLiteral("paymentfail")).size() +
                       j.Of(QStringLiteral("casefail")).size() + j.Of(QStringLiteral("visitfail")).size() +
                       j.Of(QStringLiteral("checkfail")).size() + j.Of(QStringLiteral("certiffail")).size());
    for (const QStringList& l : j.Of(QStringLiteral("patient"))) {
      ++patientsSaved;
      times[QStringLiteral("new patient")].push_back(l.value(2).toDouble());
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM PERSON P INNER JOIN PERSHIST H ON (H.PRS_ID = P.PRS_CD) "
                                             "WHERE P.PRS_CD = %1 AND H.PRS_SURNAME = '%2'")
                                  .arg(l.value(1).toInt())
                                  .arg(l.value(3)))
                            .toInt();
      if (found != 1) ++missingPatients;
    }
    for (const QStringList& l : j.Of(QStringLiteral("number"))) {
      const int nmb = l.value(1).toInt();
      numbers.Add(nmb);
      times[QStringLiteral("number")].push_back(l.value(2).toDouble());
    }
    numberFails += int(j.Of(QStringLiteral("numberfail")).size());
    // A register numbers its checks 1, 2, ... in its shift; each stored on its payment as printed.
    int expected = 0;
    for (const QStringList& l : j.Of(QStringLiteral("check"))) {
      ++checks;
      times[QStringLiteral("check printed")].push_back(l.value(2).toDouble());
      if (l.value(3).toInt() != ++expected || l.value(4).toInt() != 1) ++checkGaps;
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM CONTRACTPAY WHERE CNTRCTPY_ID = %1 AND CNTRCTPY_RSLT_CD = 0 "
                                             "AND CNTRCTPY_CHECK_NMB = %2 AND CRM_SESSION_ID = %3 AND CRMD_ID = %4")
                                  .arg(l.value(1).toInt()).arg(l.value(3).toInt()).arg(l.value(4).toInt()).arg(cCrmDev + ws))
                            .toInt();
      if (found != 1) ++missingRows;
    }
    for (const QStringList& l : j.Of(QStringLiteral("certif"))) {
      ++certifs;
      times[QStringLiteral("certificate")].push_back(l.value(2).toDouble());
      const int nmb = l.value(3).toInt();
      certifNumbers.Add(nmb);
      const int found = value(QStringLiteral("SELECT COUNT(*) FROM PERSCERTIFPAY C WHERE C.PRSCRTFP_ID = %1 AND "
                                             "C.PRSCRTFP_NMB = %2 AND C.PRS_ID = %3 AND C.LPU_ID = 1 AND C.PRSCRTFP_SM_1 > 0 "
                                             "AND EXISTS (SELECT * FROM PERSCERTIFPAYITM I WHERE I.PRSCRTFP_ID = C.PRSCRTFP_ID)")
                                  .arg(l.value(1).toInt()).arg(nmb).arg(l.value(4).toInt()))
                            .toInt();
      if (found != 1) ++missingRows;
    }
    for (const QStringList& l : j.Of(QStringLiteral("certiffail")) + j.Of(QStringLiteral("checkfail")))
      std::printf("  %s\n", qPrintable(l.join(' ')));
    conflicts += int(j.Of(QStringLiteral("conflict")).size());
    boxes += int(j.Of(QStringLiteral("box")).size());
    if (ws > 0 && j.Lines.size() < 2) othersWorkedAfterKill = false;
  }
  int lostCards = 0;
  for (int card = 1; card <= cSharedCards; ++card) cardEdits[card] += 0;
  for (auto it = cardEdits.cbegin(); it != cardEdits.cend(); ++it) {
    const int card = it.key();
    const int stored = value(QStringLiteral("SELECT %1 FROM PERSON WHERE PRS_CD = %2").arg(cCounterColumn).arg(card)).toString().toInt();
    if (stored != cardEdits.value(card)) {
      ++lostCards;
      std::printf("  card %d: counter %d, edits committed %d\n", card, stored, cardEdits.value(card));
    }
  }
  for (int prsSl = cFirstCase; prsSl < cFirstCase + cSharedCases; ++prsSl) {
    const int stored = value(QStringLiteral("SELECT %1 FROM PERSSLUCH WHERE PRSSL_ID = %2").arg(cCaseCounterColumn).arg(prsSl)).toInt();
    if (stored != caseEdits.value(prsSl)) {
      ++lostCards;
      std::printf("  case %d: counter %d, edits committed %d\n", prsSl, stored, caseEdits.value(prsSl));
    }
  }
  // Each opened case of its patient, open or closed as journalled.
  for (auto it = openedCases.cbegin(); it != openedCases.cend(); ++it) {
    const bool closed = closedCases.contains(it.key());
    const int found = value(QStringLiteral("SELECT COUNT(*) FROM PERSSLUCH WHERE PRSSL_ID = %1 AND PRS_CD = %2 AND LPU_ID = 1 "
                                           "AND PRSSL_DT_BEG = '%3' AND PRSSL_DT_END IS %4")
                                .arg(it.key()).arg(it.value()).arg(cContractDate.toString(QStringLiteral("dd.MM.yyyy")))
                                .arg(closed ? QStringLiteral("NOT DISTINCT FROM '%1'").arg(cContractDate.toString(QStringLiteral("dd.MM.yyyy")))
                                            : QStringLiteral("NULL")))
                          .toInt();
    if (found != 1) ++missingRows;
  }
  // Nothing but the journalled rows: no booking, contract, payment or case that a workstation rolled back.
  const int storedRows = value(QStringLiteral("SELECT (SELECT COUNT(*) FROM PERSUSL WHERE TMSGM_ID BETWEEN %1 AND %2) + "
                                              "(SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID > 100) + (SELECT COUNT(*) "
                                              "FROM CONTRACTPAY) + (SELECT COUNT(*) FROM PERSSLUCH WHERE PRSSL_ID > %3) + "
                                              "(SELECT COUNT(*) FROM VISITMED WHERE VISMD_CD > %3) FROM RDB$DATABASE")
                                 .arg(cFirst).arg(cFirst + cDoctors - 1).arg(cNewCases))
                             .toInt();
  const int overlaps = value(QStringLiteral("SELECT COUNT(*) FROM PERSUSL A INNER JOIN PERSUSL B ON (B.TMSGM_ID = A.TMSGM_ID) "
                                            "AND (B.PRSUSL_ID > A.PRSUSL_ID) WHERE A.PRSUSL_MM_BEG < B.PRSUSL_MM_BEG + "
                                            "B.PRSUSL_MM_CNT AND B.PRSUSL_MM_BEG < A.PRSUSL_MM_BEG + A.PRSUSL_MM_CNT"))
                           .toInt();
  // The rows the calculation made of the workstations' visits.
  const int mixRows = value(QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE OSSIDHDITM_ID IN (1, 2, 3) AND VISMD_CD > %1")
                                .arg(cNewCases)).toInt();
  const int lastCertif = value(QStringLiteral("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 1 AND DNMBTP_ID = %1 "
                                              "AND DNMB_YEAR = 2024").arg(TPersCertifPay::cDocKind)).toInt();
  // Printed checks and certificates in the database: only the journalled ones, no check number twice.
  const int storedPrinted = value(QStringLiteral("SELECT (SELECT COUNT(*) FROM CONTRACTPAY WHERE CNTRCTPY_RSLT_CD = 0) + "
                                                 "(SELECT COUNT(*) FROM PERSCERTIFPAY) FROM RDB$DATABASE")).toInt();
  const int checkTwice = value(QStringLiteral("SELECT COUNT(*) FROM (SELECT CRMD_ID, CRM_SESSION_ID, CNTRCTPY_CHECK_NMB FROM "
                                              "CONTRACTPAY WHERE CNTRCTPY_RSLT_CD = 0 GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"))
                               .toInt();
  const int lastNumber = value(QStringLiteral("SELECT DNMB_VAL_LAST FROM DOCNMB WHERE LPU_ID = 1 AND DNMBTP_ID = %1 "
                                              "AND DNMB_YEAR = 2024").arg(cNumberKind)).toInt();
  const int unexpectedBoxes = [&] {
    int k = 0;
    for (const TJournal& j : journals)
      for (const QStringList& l : j.Of(QStringLiteral("box"))) {
        const QString text = l.mid(3).join(' ');
        // The translator's texts of a row changed meanwhile, a lock and an update conflict.
        const bool conflict = text.contains(QStringLiteral("Запись изменена или удалена другим пользователем")) ||
                              text.contains(QStringLiteral("Конфликт блокировок на транзакции без ожидания")) ||
                              text.contains(QStringLiteral("В данный момент запись изменяется другим пользователем!")) ||
                              // minutes another registrar booked meanwhile
                              text.contains(QStringLiteral("Невозможно сформировать запись с MM:"));
        if (!conflict)
          ++k, std::printf("  box: %s\n", qPrintable(text));
      }
    return k;
  }();
  tr.Commit();
  db.Close();
  server.Stop();

  int ops = 0;
  for (auto it = times.cbegin(); it != times.cend(); ++it)
    if (!it.key().endsWith(QLatin1String("first try"))) ops += int(it.value().size());
  std::printf("\n%d workstations, %.1f s: %d operations, %.1f per second, %.2f per second per workstation\n", n,
              elapsed, ops, ops / elapsed, ops / elapsed / n);
  std::printf("%-22s %8s %10s %10s\n", "operation", "count", "median ms", "p95 ms");
  for (auto it = times.cbegin(); it != times.cend(); ++it)
    std::printf("%-22s %8zu %10.1f %10.1f\n", qPrintable(it.key()), it.value().size(), Percentile(it.value(), 0.5),
                Percentile(it.value(), 0.95));
  std::printf("registry calculation: %.0f ms under load, %.0f ms quiet (%s)\n", loadRun.Ms, quietRun.Ms,
              qPrintable(quietRun.Sum));
  std::printf("data check of the month: %.0f ms under load, %.0f ms quiet (lines, hash: %s)\n", loadCheck.Ms,
              quietCheck.Ms, qPrintable(quietCheck.Sum));
  std::printf("conflicts shown %d, card and case saves that needed a retry %d, numbers refused %d, bookings refused %d, "
              "contract or payment saves refused %d\n\n", conflicts, retried, numberFails, bookRefused, failedSaves);

  Check(allExited, QStringLiteral("every workstation ran to its end and exited cleanly"));
  Check(killed, QStringLiteral("workstation 0 killed (SIGKILL) in the middle of its card save at %1 s").arg(killedAt));
  Check(othersWorkedAfterKill, QStringLiteral("every other workstation kept working"));
  Check(missingPatients == 0, QStringLiteral("every journalled new patient is in the database once, with his name "
                                             "(%1 saved, %2 missing)").arg(patientsSaved).arg(missingPatients));
  Check(lostCards == 0, QStringLiteral("no lost update: each card's and shared case's counter equals the edits "
                                       "committed to it (%1 cards; the killed save not among them)").arg(cardEdits.size()));
  Check(missingRows == 0 && storedRows == bookings + contracts + payments + casesOpened + visits,
        QStringLiteral("every journalled booking, contract, payment, case and visit is in the database once with its "
                       "values, and nothing else (%1 bookings, %2 contracts, %3 payments, %4 cases of which %5 closed, "
                       "%6 visits of two services; %7 missing, %8 stored)")
            .arg(bookings).arg(contracts).arg(payments).arg(casesOpened).arg(closedCases.size()).arg(visits)
            .arg(missingRows).arg(storedRows));
  Check(bookings > 0 && overlaps == 0, QStringLiteral("no two bookings share a minute (%1 overlapping pairs)").arg(overlaps));
  Check(numbers.Twice == 0, QStringLiteral("no document or contract number drawn twice (%1 drawn)").arg(numbers.Set.size()));
  Check(numbers.NoGapUpTo(lastNumber),
        QStringLiteral("the counter stands at the last number drawn (%1), no gap").arg(lastNumber));
  Check(checks > 0 && checks == payments && checkGaps == 0 && checkTwice == 0 && storedPrinted == checks + certifs,
        QStringLiteral("every payment's check printed on its workstation's register, numbered 1, 2, ... in its shift "
                       "(no number twice, no gap) and stored on the payment as printed (%1 checks)").arg(checks));
  Check(certifs > 0 && certifNumbers.Twice == 0 && certifNumbers.NoGapUpTo(lastCertif),
        QStringLiteral("no certificate number given twice, the certificates' counter stands at the last one (%1), no "
                       "gap (%2 certificates)").arg(lastCertif).arg(certifs));
  Check(calcRead && quietRun.Done && (loadRun.Done ? loadRun.Sum == quietRun.Sum : !loadRun.Errors.isEmpty()),
        QStringLiteral("the registry calculation under load (from %1 s) gave the rows of the quiet one (%2)")
            .arg(calcFrom, 0, 'f', 1).arg(loadRun.Done ? loadRun.Sum : QStringLiteral("refused: ") + loadRun.Errors));
  Check(monthVisits > 0 && mixRows > 0, QStringLiteral("the calculated month holds the workstations' visits (%1 visits "
                                                       "of the month saved, %2 rows of them calculated)")
                                            .arg(monthVisits).arg(mixRows));
  Check(checkRead && loadCheck.Done && quietCheck.Done && loadCheck.Sum == quietCheck.Sum,
        QStringLiteral("the data check of the month under load found the lines of the quiet one (%1 | %2)")
            .arg(loadCheck.Sum, loadCheck.Errors + quietCheck.Errors));
  Check(unexpectedBoxes == 0, QStringLiteral("every message shown was the Russian conflict text (%1 shown)").arg(boxes));
  return Failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The workstations' windows (the booking sheet) are never shown on a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.value(1) == QLatin1String("--workstation")) {
    SetFirebirdRoot();
    TWorkstation ws(args.value(2).toInt(), args.value(3), args.value(4), args.value(7), args.value(8) == "hang",
                    args.value(9).toInt());
    return ws.Run(args.value(5).toInt(), args.value(6).toInt());
  }
  if (args.value(1) == QLatin1String("--statistician")) {
    SetFirebirdRoot();
    return RunStatistician(args.value(2), args.value(3), args.value(4));
  }
  const int n = std::max(1, args.value(1, "4").toInt());
  const int seconds = std::max(1, args.value(2, "20").toInt());
  const int patients = std::max(100, args.value(3, "20000").toInt());
  const int maxOps = args.value(4, "0").toInt();
  return Drive(app.applicationFilePath(), n, seconds, patients, maxOps);
}
