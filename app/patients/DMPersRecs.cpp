// TDtMdPers: the dated records of the patient (cards, policies, social
// statuses, privileges, districts, disabilities, institution attachments):
// their queries, new-row defaults, field rules, rules before post, the
// previous period, the overlap check and the writing inside the save.
#include "DMPers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "UnVarPrm.h"
#include "VarUtils.h"

#include <functional>

// The position of a kind in this enum is its index in the table of Kind and in the arrays of
// RecQuery and SetupRecords. Those orders must change together, or a kind would get another kind's
// query, statements and rules. riCount stays last because it sizes the arrays and ends the loops.
enum TRecIndex { riCrd, riIns, riScSt, riPrvlg, riUch, riInv, riLpu, riCount };

// Describes one kind of record, so that opening, default values, SQL and writing can share the
// same code. SetupRecords builds the statements from Table, Key and Cols, and RecUpdateRecord uses
// Key, Generator and Owner when it inserts.
struct TDtMdPers::TRecKind {
  const char* Name;
  const char* Table;
  const char* Key;        // empty for cards
  // Read in RecUpdateRecord when Key is not empty; it supplies the id of a new row.
  const char* Generator;
  // The column that holds the patient's id: PRS_ID for institution attachments, PRS_CD for the
  // other kinds.
  const char* Owner;
  const char* Prefix;     // of the dated columns, empty without periods
  const char* Label;      // of the update-error message
  const char* Select;
  // Each name serves as both the column and the parameter in the generated INSERT and UPDATE, so
  // it must match a field of Select. Joined display columns and the _DT_END_PRIOR columns are left
  // out, which keeps them from being written.
  QStringList Cols;       // written besides the key
  // Added as calculated text fields of 254 characters. A name listed here also needs a value set
  // in the OnCalcFields handler of its query.
  QStringList Calc;
};

namespace {
const QString cRequired = QStringLiteral("Не указано значение поля '%1'");
const QString cEndNotAfter = QStringLiteral("Конечная дата меньше или равна начальной");

[[noreturn]] void Required(const char* label) { throw Exception(cRequired.arg(QString::fromUtf8(label))); }
// Without the user's settings the computer's current date stands in for the working date.
QDate WorkDate() { return gPrivVar ? gPrivVar->DtWork : QDate::currentDate(); }
// Null, an unset variant and text made of spaces alone count as blank. IsNullField is stricter: a
// field holding spaces is not null for it.
bool Blank(const QVariant& v) { return VarIsNull(v) || !v.isValid() || VarToStr(v).trimmed().isEmpty(); }
bool IsNullField(TDataSet* ds, const char* name) { return VarIsNull(ds->FieldValue(QLatin1String(name))); }
QDate DateOf(TDataSet* ds, const QString& name) { return ds->FieldByName(name)->AsDate(); }

// Begin date required, the end (when given) after it.
void CheckPeriod(TDataSet* ds, const QString& prefix, bool endMayEqual) {
  // The begin date is checked first because the comparison below needs it. An empty end date means
  // the period is still open, so nothing is left to compare.
  if (ds->FieldByName(prefix + "_DT_BEG")->IsNull()) Required("Дата нач");
  if (ds->FieldByName(prefix + "_DT_END")->IsNull()) return;
  const QDate beg = DateOf(ds, prefix + "_DT_BEG"), end = DateOf(ds, prefix + "_DT_END");
  // With begin and end both on 01.05, the period passes when endMayEqual is true and is refused
  // when it is false.
  if (endMayEqual ? end < beg : end <= beg)
    throw Exception(endMayEqual ? QStringLiteral("Конечная дата меньше начальной даты") : cEndNotAfter);
}

// err is taken by reference on purpose: callers pass the check and its message variable in one
// call, and the check fills the variable while the arguments are evaluated. A copy could be made
// before that and come out empty.
void Validated(bool ok, const QString& err) {
  if (!ok) throw Exception(err);
}

// The message of a rule goes to the application's handler; the post stops silently.
template <class Fn>
void ReportedRules(TDataSet* ds, Fn rules) {
  // EAbort has to be caught before Exception, otherwise a stop that was meant to be silent would
  // be shown as an error. Other rule errors are shown once and then turned into EAbort, so the
  // post is cancelled without a second message.
  try {
    rules();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    AppHandleException(ds, e);
    throw EAbort();
  }
}

// Joins the two parts with a comma when both are present: "12" and "Name" give "12, Name". If one
// is empty, the other stands alone without a comma.
void SetDescr(TDataSet* ds, const char* field, const QString& a, const QString& b) {
  ds->FieldByName(field)->SetValue(a.isEmpty() ? b : b.isEmpty() ? a : a + ", " + b);
}
}  // namespace

// The table is built once, on the first call, and its rows follow TRecIndex; the index is not
// checked. The selects share the parameter name PRS_CD so that OpenRecords can bind them alike.
// CAST(NULL AS DATE) adds a date column that comes back empty from the database and is filled by
// FindPriorPeriod while the user edits.
const TDtMdPers::TRecKind& TDtMdPers::Kind(int index) {
  static const TRecKind kinds[riCount] = {
      {"IBqryPersCrdEdt", "PERSCRD", "", "", "PRS_CD", "", "Карточка",
       "SELECT PrsCrd.PRS_CD, PrsCrd.PODR_ID, PrsCrd.PRSCRD_NMB, PrsCrd.PRSCRD_SUFF_CD, PrsCrd.PRSCRD_NMB_EXT, "
       "PrsCrd.PRSCRD_DT_BEG, PrsCrd.PRSCRD_IN_ARCHIVE, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Podr.PODR_CRD_PREF, "
       "Podr.PODR_AGE_BEG, Podr.PODR_AGE_END FROM PERSCRD PrsCrd LEFT OUTER JOIN PODR Podr "
       "ON (Podr.PODR_ID = PrsCrd.PODR_ID) WHERE PrsCrd.PRS_CD = :PRS_CD ORDER BY Podr.PODR_CD_JOIN",
       {"PRS_CD", "PODR_ID", "PRSCRD_NMB", "PRSCRD_SUFF_CD", "PRSCRD_NMB_EXT", "PRSCRD_DT_BEG", "PRSCRD_IN_ARCHIVE"},
       {"C_PRSCRD_NMB_EXT", "C_PRSCRD_IN_ARCHIVE"}},
      {"IBqryPersInsEdt", "PERSINS", "PRSINS_ID", "GEN_PRSINS_ID", "PRS_CD", "PRSINS", "Полис",
       "SELECT PrsIns.PRSINS_ID, PrsIns.PRS_CD, PrsIns.TPP_CD, PrsIns.INSC_CD, PrsIns.PRSINS_POLICY_SER, "
       "PrsIns.PRSINS_POLICY_NMB, PrsIns.PRSINS_DT_BEG, PrsIns.PRSINS_DT_END, PrsIns.PLCYTP_ID, InsComp.INSC_CDE, "
       "InsComp.INSC_NAME, InsComp.RGN_CD, Tpp.TPP_NAME, PlcyTp.PLCYTP_NAME, Rgn.RGN_NAME, Rgn.RGN_SOCR, "
       "CAST(NULL AS DATE) AS PRSINS_DT_END_PRIOR FROM PERSINS PrsIns "
       "LEFT OUTER JOIN INSCOMP InsComp ON (InsComp.INSC_CD = PrsIns.INSC_CD) "
       "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = PrsIns.TPP_CD) "
       "LEFT OUTER JOIN POLICYTP PlcyTp ON (PlcyTp.PLCYTP_ID = PrsIns.PLCYTP_ID) "
       "LEFT OUTER JOIN REGION Rgn ON (Rgn.RGN_CD = InsComp.RGN_CD) "
       "WHERE PrsIns.PRS_CD = :PRS_CD ORDER BY PrsIns.TPP_CD, PrsIns.PRSINS_DT_BEG DESC",
       {"PRS_CD", "TPP_CD", "INSC_CD", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB", "PRSINS_DT_BEG", "PRSINS_DT_END",
        "PLCYTP_ID"},
       {"C_INSC_DESCR"}},
      {"IBqryPersScStEdt", "PERSSOCST", "PRSSCST_ID", "GEN_PRSSCST_ID", "PRS_CD", "PRSSCST", "Социальный статус",
       "SELECT P.PRSSCST_ID, P.PRS_CD, P.SCST_ID, P.PRSSCST_DT_BEG, P.PRSSCST_DT_END, P.PRSSCST_SER, "
       "P.PRSSCST_NMB, P.JOB_ID, P.PRFS_ID, P.PRSSCST_JOB_NAME, P.PRSSCST_PRFS_NAME, P.PRSSCST_CLASS, "
       "ScSt.SCST_CD, ScSt.SCST_NAME, Job.JOB_CD_JOIN, Prfs.PRFS_CD, Prfs.PRFS_NAME, "
       "CAST(NULL AS DATE) AS PRSSCST_DT_END_PRIOR FROM PERSSOCST P "
       "LEFT OUTER JOIN SOCST ScSt ON (ScSt.SCST_ID = P.SCST_ID) LEFT OUTER JOIN JOB Job ON (Job.JOB_ID = P.JOB_ID) "
       "LEFT OUTER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = P.PRFS_ID) "
       "WHERE P.PRS_CD = :PRS_CD ORDER BY P.PRSSCST_DT_BEG DESC",
       {"PRS_CD", "SCST_ID", "PRSSCST_DT_BEG", "PRSSCST_DT_END", "PRSSCST_SER", "PRSSCST_NMB", "JOB_ID", "PRFS_ID",
        "PRSSCST_JOB_NAME", "PRSSCST_PRFS_NAME", "PRSSCST_CLASS"},
       {"C_SCST_NAME", "C_JOB_NAME", "C_PRFS_NAME", "C_PRSSCST_SER_NMB"}},
      {"IBqryPersPrvlgEdt", "PERSPRVLG", "PRSPRVLG_ID", "GEN_PRSPRVLG_ID", "PRS_CD", "PRSPRVLG", "Льгота",
       "SELECT P.PRSPRVLG_ID, P.PRS_CD, P.PRVLG_ID, P.PRSPRVLG_DT_BEG, P.PRSPRVLG_DT_END, P.PRSPRVLG_SER, "
       "P.PRSPRVLG_NMB, P.DCM_ID, P.PRSPRVLG_DD_PERIOD, Prvlg.PRVLG_CD, Prvlg.PRVLG_NAME, Dcm.DCM_NAME, "
       "CAST(NULL AS DATE) AS PRSPRVLG_DT_END_PRIOR FROM PERSPRVLG P "
       "LEFT OUTER JOIN PRVLG Prvlg ON (Prvlg.PRVLG_ID = P.PRVLG_ID) "
       "LEFT OUTER JOIN DOCUM Dcm ON (Dcm.DCM_ID = P.DCM_ID) WHERE P.PRS_CD = :PRS_CD ORDER BY P.PRSPRVLG_DT_BEG DESC",
       {"PRS_CD", "PRVLG_ID", "PRSPRVLG_DT_BEG", "PRSPRVLG_DT_END", "PRSPRVLG_SER", "PRSPRVLG_NMB", "DCM_ID",
        "PRSPRVLG_DD_PERIOD"},
       {}},
      {"IBqryPersUchEdt", "PERSUCH", "PRSUCH_ID", "GEN_PRSUCH_ID", "PRS_CD", "PRSUCH", "Участок",
       "SELECT P.PRSUCH_ID, P.PRS_CD, P.UCH_CD, P.PRSUCH_DT_BEG, P.PRSUCH_DT_END, P.PRSUCH_CAUSE_END, Uch.UCH_NAME, "
       "CAST(NULL AS DATE) AS PRSUCH_DT_END_PRIOR FROM PERSUCH P LEFT OUTER JOIN UCH Uch ON (Uch.UCH_CD = P.UCH_CD) "
       "WHERE P.PRS_CD = :PRS_CD ORDER BY P.PRSUCH_DT_BEG DESC",
       {"PRS_CD", "UCH_CD", "PRSUCH_DT_BEG", "PRSUCH_DT_END", "PRSUCH_CAUSE_END"},
       {}},
      {"IBqryPersInvEdt", "PERSINV", "PRSINV_ID", "GEN_PRSINV_ID", "PRS_CD", "PRSINV", "Инвалидность",
       "SELECT P.PRSINV_ID, P.PRS_CD, P.INV_ID, P.PRSINV_DT_BEG, P.PRSINV_DT_END, "
       "CAST(NULL AS DATE) AS PRSINV_DT_END_PRIOR FROM PERSINV P WHERE P.PRS_CD = :PRS_CD "
       "ORDER BY P.PRSINV_DT_BEG DESC",
       {"PRS_CD", "INV_ID", "PRSINV_DT_BEG", "PRSINV_DT_END"},
       {"C_INV_DESCR"}},
      {"IBQryPersLPUEdt", "PERSLPU", "PRSLPU_ID", "GEN_PRSLPU_ID", "PRS_ID", "", "ЛПУ прикрепления",
       "SELECT P.PRSLPU_ID, P.PRS_ID, P.LPU_ID, P.PRSLPU_DT_BEG, P.PRSLPU_DT_END, Lpu.LPU_CD, Lpu.LPU_NAME "
       "FROM PERSLPU P LEFT OUTER JOIN LPU Lpu ON (Lpu.LPU_ID = P.LPU_ID) WHERE P.PRS_ID = :PRS_CD",
       {"PRS_ID", "LPU_ID", "PRSLPU_DT_BEG", "PRSLPU_DT_END"},
       {"C_LPU_DESCR"}},
  };
  return kinds[index];
}

// The array is rebuilt on each call, so it picks up the current member pointers. It gives usable
// queries after SetupRecords has assigned them.
TIBQuery* TDtMdPers::RecQuery(int index) const {
  TIBQuery* const q[riCount] = {IBqryPersCrdEdt,  IBqryPersInsEdt, IBqryPersScStEdt, IBqryPersPrvlgEdt,
                                IBqryPersUchEdt, IBqryPersInvEdt, IBQryPersLPUEdt};
  return q[index];
}

void TDtMdPers::SetupRecords() {
  // These arrays hold the addresses of the members, not their values, because the loop below
  // creates the objects and stores them through these addresses.
  TIBQuery** queries[riCount] = {&IBqryPersCrdEdt, &IBqryPersInsEdt, &IBqryPersScStEdt, &IBqryPersPrvlgEdt,
                                 &IBqryPersUchEdt, &IBqryPersInvEdt, &IBQryPersLPUEdt};
  TIBUpdateSQL** updates[riCount] = {&IBupdPersCrd,  &IBupdPersIns, &IBupdPersScSt, &IBupdPersPrvlg,
                                     &IBupdPersUch, &IBupdPersInv, &IBUpdPersLPU};
  for (int i = 0; i < riCount; ++i) {
    const TRecKind& k = Kind(i);
    TIBQuery* q = NewQuery(QLatin1String(k.Name), QLatin1String(k.Select));
    const QString table = QLatin1String(k.Table), key = QLatin1String(k.Key);
    // The key goes into the INSERT but not into the SET list of the UPDATE. For PERSINV this gives
    // INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, ...) VALUES (:PRSINV_ID, :PRS_CD, :INV_ID,
    // ...), while the UPDATE sets PRS_CD, INV_ID and the dates and finds the row by
    // :OLD_PRSINV_ID. Cards have no key, so their UPDATE and DELETE stay empty here.
    QStringList insCols = k.Cols;
    if (!key.isEmpty()) insCols.prepend(key);
    QStringList ins;
    for (const QString& c : insCols) ins << ":" + c;
    QStringList sets;
    for (const QString& c : k.Cols) sets << c + " = :" + c;
    *updates[i] = NewUpdate(
        q, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, insCols.join(", "), ins.join(", ")),
        key.isEmpty() ? QString() : QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(table, sets.join(", "), key),
        key.isEmpty() ? QString() : QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, key));
    for (const QString& c : k.Calc) q->AddField(c, ftString, 254, fkCalculated);
    // The handlers capture i by value, so each query keeps its own kind after the loop has moved
    // on.
    q->OnNewRecord = [this, i](TDataSet* ds) { RecNewRecord(i, ds); };
    q->BeforePost = [this, i](TDataSet* ds) { RecBeforePost(i, ds); };
    q->OnUpdateRecord = [this, i](TDataSet* ds, TUpdateKind kind, TUpdateAction&) { RecUpdateRecord(i, ds, int(kind)); };
    q->OnUpdateError = [i](TDataSet* ds, const std::exception& e, TUpdateKind, TUpdateAction& action) {
      // The failure is set before the message is shown. ApplyRecords then gets an exception from
      // ApplyUpdates and replaces it with a silent EAbort, relying on this handler to have told
      // the user.
      action = uaFail;
      const QString label = QString::fromUtf8(Kind(i).Label);
      if (i == riCrd) {
        const Exception err(QStringLiteral("<%1> %2").arg(label, ExceptionMessage(e)));
        ShowExceptionMsg(ds, &err, err.Message());
      } else {
        AppHandleException(ds, Exception(QStringLiteral("<%1>%2").arg(label, ExceptionMessage(e))));
      }
    };
    *queries[i] = q;
  }
  // Must follow the loop: it needs the card update object created there and fills in the two
  // statements left empty for cards.
  SetupCardStatements();
  // The description is built from the joined insurer and region columns, which the OnChange of
  // INSC_CD also refreshes, so the text follows an edit before anything is saved. No insurer code
  // gives an empty text rather than stray punctuation.
  IBqryPersInsEdt->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_INSC_DESCR")
        ->SetValue(IsNullField(ds, "INSC_CD")
                       ? QString()
                       : QStringLiteral("%1 %2; %3 %4 %5")
                             .arg(VarToStr(ds->FieldValue("INSC_CDE")), VarToStr(ds->FieldValue("INSC_NAME")),
                                  VarToStr(ds->FieldValue("RGN_CD")), VarToStr(ds->FieldValue("RGN_NAME")),
                                  VarToStr(ds->FieldValue("RGN_SOCR"))));
  };
  IBqryPersScStEdt->OnCalcFields = [](TDataSet* ds) {
    auto v = [ds](const char* n) { return VarToStr(ds->FieldValue(QLatin1String(n))); };
    SetDescr(ds, "C_SCST_NAME", v("SCST_CD"), v("SCST_NAME"));
    // The job and profession names come from the text stored in the record itself, not from the
    // reference tables, so a name typed without a code is shown too.
    SetDescr(ds, "C_JOB_NAME", v("JOB_CD_JOIN"), v("PRSSCST_JOB_NAME"));
    SetDescr(ds, "C_PRFS_NAME", v("PRFS_CD"), v("PRSSCST_PRFS_NAME"));
    ds->FieldByName("C_PRSSCST_SER_NMB")
        ->SetValue(v("PRSSCST_SER").isEmpty() ? v("PRSSCST_NMB") : v("PRSSCST_SER") + " " + v("PRSSCST_NMB"));
  };
  IBqryPersInvEdt->OnCalcFields = [](TDataSet* ds) {
    QString name;
    // Without the lookup module the description stays empty.
    if (gDtMdLookup) gDtMdLookup->GetInvName(ds->FieldValue("INV_ID"), name);
    ds->FieldByName("C_INV_DESCR")->SetValue(name);
  };
  // The code and name are joined and cut to 254 characters, the size given to calculated fields in
  // the loop above.
  IBQryPersLPUEdt->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_LPU_DESCR")
        ->SetValue(IsNullField(ds, "LPU_ID") ? QString()
                                             : QStringLiteral("%1, %2")
                                                   .arg(VarToStr(ds->FieldValue("LPU_CD")),
                                                        VarToStr(ds->FieldValue("LPU_NAME")))
                                                   .left(254));
  };
  IBqryPersCrdEdt->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName("C_PRSCRD_NMB_EXT")->SetValue(PrsCrdNmbExt(ds));
    // A null archive flag counts as not archived; the value 1 alone marks the card as being in the
    // archive.
    const QVariant arch = ds->FieldValue("PRSCRD_IN_ARCHIVE");
    ds->FieldByName("C_PRSCRD_IN_ARCHIVE")
        ->SetValue(!VarIsNull(arch) && arch.toInt() == 1 ? QStringLiteral("В архиве") : QStringLiteral("В картотеке"));
  };
  // The history keeps its own surname, name, patronymic and sex, while the birth date and SNILS
  // come from the present PERSON row. An entry whose user is absent from USGRANT is still listed,
  // because that join is an outer one.
  IBqryPersHist = NewQuery(QStringLiteral("IBqryPersHist"),
                           "SELECT PrsHist.PRSHIST_ID, PrsHist.PRS_ID, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, "
                           "PrsHist.PRS_PATRONYMIC, PrsHist.PRS_SEX, PrsHist.PRS_DT_UPDATE, Prs.PRS_DT_BITH, "
                           "Prs.PRS_SNILS, UsGr.USER_NAME FROM PERSHIST PrsHist INNER JOIN PERSON Prs "
                           "ON (Prs.PRS_CD = PrsHist.PRS_ID) LEFT OUTER JOIN USGRANT UsGr "
                           "ON (UsGr.USER_ID = PrsHist.USER_ID) WHERE PrsHist.PRS_ID = :PRS_CD "
                           "ORDER BY PrsHist.PRS_DT_UPDATE DESC");
  IBqryPersHist->SetReadOnly(true);
}

void TDtMdPers::OpenRecords(const QVariant& prsCd) {
  for (int i = 0; i < riCount; ++i) {
    // The parameter is called PRS_CD for attachments as well, although their column is PRS_ID.
    RecQuery(i)->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
    RecQuery(i)->Open();
  }
  IBqryPersHist->ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(prsCd);
  IBqryPersHist->Open();
  // The rules are attached to fields looked up by name in the queries, so this comes after they
  // are open. It runs on each opening and assigns the handlers anew.
  SetRecFieldRules();
}

bool TDtMdPers::OpenPrsRecEdt(int prsCd) {
  try {
    // Closing first lets the method be called again for another patient. If, say, the third query
    // fails to open, the handler closes the first two as well, so the records are either open as a
    // whole or closed.
    CloseRecords();
    OpenRecords(prsCd);
    return true;
  } catch (const std::exception& e) {
    CloseRecords();
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPers::ClosePrsRecEdt() { CloseRecords(); }

void TDtMdPers::CloseRecords() {
  for (int i = 0; i < riCount; ++i) RecQuery(i)->Close();
  IBqryPersHist->Close();
}

void TDtMdPers::RecNewRecord(int index, TDataSet* ds) {
  const TRecKind& k = Kind(index);
  // A placeholder for the key; RecUpdateRecord replaces it with a generated id when the row is
  // inserted in the database.
  if (*k.Key) ds->FieldByName(QLatin1String(k.Key))->SetValue(-1);
  ds->FieldByName(QLatin1String(k.Owner))->SetValue(Person->Id());
  // A new policy gets no begin date, so the user has to enter it; InsBeforePost refuses the row
  // without one.
  if (index == riIns) return;
  // Cards and attachments have an empty Prefix in the table, so the prefix of their begin date is
  // given here.
  const QString beg = index == riCrd ? QStringLiteral("PRSCRD") : index == riLpu ? QStringLiteral("PRSLPU")
                                                                                 : QLatin1String(k.Prefix);
  ds->FieldByName(beg + "_DT_BEG")->SetValue(WorkDate());
  if (index != riCrd) return;
  ds->FieldByName("PRSCRD_IN_ARCHIVE")->SetValue(0);
  // With numbering type 0 the patient's own id becomes the card number. Setting it also runs the
  // OnChange of PRSCRD_NMB, which copies the number to an empty PRSCRD_NMB_EXT.
  if (gGlbVar && gGlbVar->PrscrdNmbTp == 0) ds->FieldByName("PRSCRD_NMB")->SetValue(QString::number(Person->Id()));
}

void TDtMdPers::SetRecFieldRules() {
  // Binds a check of the validation module to a field. A failed check throws, so the value is
  // refused. The checks leave what they found in PrmVar, and the OnChange handlers below copy it
  // into the row; another check run between the two would make them copy the wrong data.
  auto validator = [this](TDataSet* ds, const char* field, auto check) {
    ds->FieldByName(QLatin1String(field))->OnValidate = [this, check](TField* f) {
      QString err;
      Validated(check(f->Value(), err), err);
    };
  };
  // The pointer is copied into the handlers, so they keep using the validation module that was
  // current when the records were opened.
  TDtMdValidate* v = gDtMdValidate;
  // Dates of policies, social statuses and privileges take the user's date mask.
  const QString dtMask = gPrivVar ? gPrivVar->DtEditMask : QStringLiteral("!99/99/0000;1;_");
  for (int i : {riIns, riScSt, riPrvlg})
    for (const char* end : {"_DT_BEG", "_DT_END"})
      RecQuery(i)->FieldByName(QLatin1String(Kind(i).Prefix) + QLatin1String(end))->SetEditMask(dtMask);
  // Policies.
  TDataSet* ins = IBqryPersInsEdt;
  for (const char* c : {"PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"})
    ins->FieldByName(c)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  validator(ins, "INSC_CD", [this, v](const QVariant& c, QString& e) { return v->ValidateInsCmpCd(c, false, PrmVar, e); });
  ins->FieldByName("INSC_CD")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    // These are joined columns, not written to PERSINS. They are refreshed so that the description
    // shows the new insurer and InsBeforePost applies the number length rules to its region and
    // code, not to those of the previous one.
    ds->FieldByName("INSC_CDE")->SetValue(PrmVar.InsCCde);
    ds->FieldByName("INSC_NAME")->SetValue(PrmVar.InsCName);
    ds->FieldByName("RGN_CD")->SetValue(PrmVar.RgnCd);
    ds->FieldByName("RGN_NAME")->SetValue(PrmVar.RgnName);
    ds->FieldByName("RGN_SOCR")->SetValue(PrmVar.RgnSocr);
  };
  // Social statuses.
  TDataSet* sc = IBqryPersScStEdt;
  validator(sc, "SCST_CD", [this, v](const QVariant& c, QString& e) { return v->ValidateScStCd(c, true, PrmVar, e); });
  sc->FieldByName("SCST_CD")->OnChange = [this](TField* f) {
    // The user edits the code, but the table stores SCST_ID. Without this line a changed code
    // would show on screen while the old status was saved.
    f->DataSet()->FieldByName("SCST_ID")->SetValue(PrmVar.ScStId);
    f->DataSet()->FieldByName("SCST_NAME")->SetValue(PrmVar.ScStName);
  };
  validator(sc, "JOB_CD_JOIN", [this, v](const QVariant& c, QString& e) { return v->ValidateJobCd(c, false, PrmVar, e); });
  sc->FieldByName("JOB_CD_JOIN")->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName("JOB_ID")->SetValue(PrmVar.JobId);
    // When this setting is on, the name follows the code and is cut to the field size. When it is
    // off, the name is free text and a change of code leaves it alone.
    if (gPrivVar && gPrivVar->IsPrsScStInCode) {
      TField* name = f->DataSet()->FieldByName("PRSSCST_JOB_NAME");
      name->SetValue(VarIsNull(PrmVar.JobNameJoin) ? VarNull() : QVariant(VarToStr(PrmVar.JobNameJoin).left(name->Size())));
    }
  };
  validator(sc, "PRFS_CD", [this, v](const QVariant& c, QString& e) { return v->ValidatePrfsCd(c, false, PrmVar, e); });
  sc->FieldByName("PRFS_CD")->OnChange = [this](TField* f) {
    f->DataSet()->FieldByName("PRFS_ID")->SetValue(PrmVar.PrfsId);
    // Unlike the job name above, an empty profession name in PrmVar leaves the text already in the
    // record untouched.
    if (gPrivVar && gPrivVar->IsPrsScStInCode && !VarIsNull(PrmVar.PrfsName)) {
      TField* name = f->DataSet()->FieldByName("PRSSCST_PRFS_NAME");
      name->SetValue(VarToStr(PrmVar.PrfsName).left(name->Size()));
    }
  };
  for (const auto& [text, code] : {std::pair{"PRSSCST_JOB_NAME", "JOB_CD_JOIN"}, std::pair{"PRSSCST_PRFS_NAME", "PRFS_CD"}})
    sc->FieldByName(text)->OnSetText = [code = code](TField* f, const QString& t) {
      // The text is stored first, then the code is cleared if names are free text. Clearing the
      // code runs its own OnChange, which does not write the name while the setting is off, so the
      // typed text survives.
      f->SetValue(TextToVarOrNull(t));
      // A free-text name stands without a code (the cleared code clears its key).
      if (!(gPrivVar && gPrivVar->IsPrsScStInCode)) f->DataSet()->FieldByName(QLatin1String(code))->SetValue(VarNull());
    };
  // Privileges.
  TDataSet* pr = IBqryPersPrvlgEdt;
  validator(pr, "PRVLG_CD", [this, v](const QVariant& c, QString& e) { return v->ValidatePrvlgCd(c, true, PrmVar, e); });
  pr->FieldByName("PRVLG_CD")->OnChange = [this](TField* f) {
    // PRVLG_ID is the stored column; the code and the name are for display and come from the
    // joined table.
    f->DataSet()->FieldByName("PRVLG_ID")->SetValue(PrmVar.PrvlgId);
    f->DataSet()->FieldByName("PRVLG_NAME")->SetValue(PrmVar.PrvlgName);
  };
  validator(pr, "DCM_ID", [this, v](const QVariant& c, QString& e) { return v->ValidateDcmId(c, false, PrmVar, e); });
  pr->FieldByName("DCM_ID")->OnChange = [this](TField* f) { f->DataSet()->FieldByName("DCM_NAME")->SetValue(PrmVar.DcmName); };
  pr->FieldByName("PRSPRVLG_DD_PERIOD")->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  // Districts.
  TDataSet* uch = IBqryPersUchEdt;
  validator(uch, "UCH_CD", [this, v](const QVariant& c, QString& e) { return v->ValidateUchCd(c, true, PrmVar, e); });
  uch->FieldByName("UCH_CD")->OnChange = [this](TField* f) { f->DataSet()->FieldByName("UCH_NAME")->SetValue(PrmVar.UchName); };
  // Institution attachments.
  TField* lpu = IBQryPersLPUEdt->FieldByName("LPU_ID");
  // Attachments differ from the other kinds: ValidateLpu fills the code and name itself, so there
  // is no OnChange handler here.
  lpu->OnValidate = [this](TField* f) { ValidateLpu(f); };
  // End dates: the empty mask text stores Null.
  for (TDataSet* ds : {pr, uch, static_cast<TDataSet*>(IBqryPersInvEdt), static_cast<TDataSet*>(IBQryPersLPUEdt)})
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Field(i)->FieldName().endsWith(QLatin1String("_DT_END")))
        ds->Field(i)->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, DtMdObj);
  // The previous period is proposed when a begin date changes.
  for (int i : {riIns, riScSt, riPrvlg, riUch, riInv}) {
    // Cards and attachments are absent from this loop because their selects have no _DT_END_PRIOR
    // column to fill. An emptied begin date starts no search and leaves the earlier proposal in
    // place.
    const QString table = QLatin1String(Kind(i).Table);
    RecQuery(i)->FieldByName(QLatin1String(Kind(i).Prefix) + "_DT_BEG")->OnChange = [this, table](TField* f) {
      if (!f->IsNull()) FindPriorPeriod(f->DataSet(), table, f->AsDate());
    };
  }
  // Cards.
  TDataSet* crd = IBqryPersCrdEdt;
  validator(crd, "PODR_CD_JOIN", [this, v](const QVariant& c, QString& e) {
    // Passes -1 as the institution when the global settings are not loaded.
    return v->ValidatePodrCd(gGlbVar ? gGlbVar->LpuId : -1, c, true, PrmVar, e);
  });
  crd->FieldByName("PODR_CD_JOIN")->OnChange = [this](TField* f) {
    TDataSet* ds = f->DataSet();
    // PODR_ID is the stored column. The prefix is used by PrsCrdNmbExt and the age limits by
    // CrdBeforePost, so stale values here would give a wrong number on screen and an age check
    // against the previous department.
    ds->FieldByName("PODR_ID")->SetValue(PrmVar.PodrId);
    ds->FieldByName("PODR_NAME_JOIN")->SetValue(PrmVar.PodrNameJoin);
    ds->FieldByName("PODR_CRD_PREF")->SetValue(PrmVar.PodrCrdPref);
    ds->FieldByName("PODR_AGE_BEG")->SetValue(PrmVar.PodrAgeBeg);
    ds->FieldByName("PODR_AGE_END")->SetValue(PrmVar.PodrAgeEnd);
  };
  crd->FieldByName("PRSCRD_NMB")->OnSetText = [](TField* f, const QString& t) {
    // The apostrophe is rejected with a message and a plain return: the field keeps its former
    // value and no exception is raised.
    if (t.contains(QLatin1Char('\''))) {
      ShowErrorMsg(QStringLiteral("Недопустимый символ \"'\""));
      return;
    }
    f->SetValue(t.isEmpty() ? VarNull() : QVariant(t));
  };
  crd->FieldByName("PRSCRD_NMB")->OnChange = [](TField* f) {
    // The external number follows the card number just once, while it is blank. Entering 15 fills
    // it with 15; changing the card number to 16 later leaves 15 there.
    TField* ext = f->DataSet()->FieldByName("PRSCRD_NMB_EXT");
    if (Blank(ext->Value())) ext->SetValue(f->Value());
  };
  for (const char* c : {"PRSCRD_SUFF_CD", "PRSCRD_NMB_EXT"})
    crd->FieldByName(c)->OnSetText = [](TField* f, const QString& t) { f->SetValue(t.isEmpty() ? VarNull() : QVariant(t)); };
}

// The validation library's check of an institution; without the library the
// id is taken as it is. An empty id is accepted.
void TDtMdPers::ValidateLpu(TField* f) {
  TDataSet* ds = f->DataSet();
  if (f->IsNull() || !gGarvioIntf) return;
  GarvioValidateLPU(f->AsInteger());
  // The library leaves its answer in gVarPrm, where -1 stands for no institution. In that case the
  // code and name are emptied, but the id itself is not refused.
  const bool none = gVarPrm.LPUId == -1;
  ds->FieldByName("LPU_CD")->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUCd.Get()));
  ds->FieldByName("LPU_NAME")->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUName.Get()));
}

// ---------------------------------------------------------------- rules before post

void TDtMdPers::RecBeforePost(int index, TDataSet* ds) {
  switch (index) {
    // The kinds differ in how a broken rule reaches the user. Policies and privileges report it
    // here and stop with EAbort, cards show their own failure message first, and the other kinds
    // let the exception go on to the caller of Post.
    case riIns: ReportedRules(ds, [&] { InsBeforePost(ds); }); break;
    case riScSt: ScStBeforePost(ds); break;
    case riPrvlg: ReportedRules(ds, [&] { PrvlgBeforePost(ds); }); break;
    case riUch: UchBeforePost(ds); break;
    case riInv: CheckPeriod(ds, QStringLiteral("PRSINV"), false); break;
    case riLpu: LpuBeforePost(ds); break;
    default:
      try {
        CrdBeforePost(ds);
      } catch (const EAbort&) {
        throw;
      } catch (const Exception& e) {
        ShowFailureMsg(QStringLiteral("Не удалось проверить запись"), e);
        throw EAbort();
      }
  }
}

// The first other patient a search finds, -1 when none.
int TDtMdPers::FindOtherOwner(const QString& sql, const QList<QPair<QString, QVariant>>& params) {
  // This is a shared query, so the text is set anew on each call and the query is closed before
  // returning. The caller's SQL must select the patient code as its first column and contain each
  // parameter in the list.
  TIBQuery* q = Qry->IBqryRead1();
  q->SetSQL(sql);
  for (const auto& [name, value] : params) q->ParamByName(name).SetAsVariant(value);
  q->Open();
  const int found = q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
  q->Close();
  return found;
}

// Checks run from the required fields to the dates, and the database search for the same policy
// comes last, so a row that breaks a simple rule costs no query.
void TDtMdPers::InsBeforePost(TDataSet* ds) {
  const QVariant tpp = ds->FieldValue("TPP_CD"), type = ds->FieldValue("PLCYTP_ID");
  const QVariant ser = ds->FieldValue("PRSINS_POLICY_SER"), nmb = ds->FieldValue("PRSINS_POLICY_NMB");
  if (VarIsNull(tpp)) Required("Вид оплаты");
  // Being true also proves that gGlbVar is set, which the region check further down relies on.
  const bool oms = gGlbVar && tpp.toInt() == gGlbVar->TppCdOms;
  // A series or a number alone is enough to count as having a policy; both must be blank for
  // noPolicy.
  const bool noPolicy = Blank(ser) && Blank(nmb), noType = VarIsNull(type), noInsurer = IsNullField(ds, "INSC_CD");
  // For the payment kind TppCdOms the fields go together: without a policy both its type and the
  // insurer must be empty, and with one both are required. For other payment kinds the type is not
  // checked, but a series or number still needs an insurer.
  if (oms && !noType && noPolicy)
    throw Exception(QStringLiteral("Для пациента без полиса 'Вид полиса' не указывается!"));
  if (oms && noType && noPolicy && !noInsurer)
    throw Exception(QStringLiteral("Для пациента без полиса 'Код СМО' не указывается!"));
  if (!noPolicy && noInsurer) Required("Код СМО");
  if (oms && noType && !noPolicy) Required("Вид полиса");
  // The length rules apply to insurers of the main region alone. With type 3 a number of 15
  // characters is refused and one of 16 passes; type 2 needs exactly 9. For type 1 there is an
  // upper limit of 7, and just for the two insurer codes named here.
  if (oms && !noType && VarToStr(ds->FieldValue("RGN_CD")) == gGlbVar->RgnCdMain) {
    const int len = int(VarToStr(nmb).size());
    const QString cde = VarToStr(ds->FieldValue("INSC_CDE"));
    const int t = type.toInt();
    if (t == 1 && (cde == QLatin1String("72001") || cde == QLatin1String("72008")) && len > 7)
      throw Exception(QStringLiteral("Длина поля '№ полиса' больше 7 символов"));
    if (t == 2 && len != 9) throw Exception(QStringLiteral("Длина поля '№ полиса' должна быть равна 9 символов"));
    if (t == 3 && len != 16) throw Exception(QStringLiteral("Длина поля '№ полиса' должна быть равна 16 символов"));
  }
  if (ds->FieldByName("PRSINS_DT_BEG")->IsNull()) Required("Дата нач");
  if (!ds->FieldByName("PRSINS_DT_END")->IsNull() && DateOf(ds, "PRSINS_DT_END") <= DateOf(ds, "PRSINS_DT_BEG"))
    throw Exception(cEndNotAfter);
  // A policy with a series but no number is not searched for among other patients.
  if (Blank(nmb)) return;
  // Parameters are listed to match the SQL below. SER is added just when the text contains :SER;
  // with a blank series the condition becomes IS NULL, because in SQL a comparison with = never
  // matches a null.
  QList<QPair<QString, QVariant>> params{{"NMB", nmb}, {"PRS_CD", Person->Id()}, {"TPP_CD", tpp}};
  if (!Blank(ser)) params << QPair<QString, QVariant>("SER", ser);
  const int other = FindOtherOwner(
      QStringLiteral("SELECT PRS_CD FROM PERSINS WHERE (PRSINS_POLICY_SER %1) AND (PRSINS_POLICY_NMB = :NMB) "
                     "AND (PRS_CD <> :PRS_CD) AND (TPP_CD = :TPP_CD)")
          .arg(Blank(ser) ? QStringLiteral("IS NULL") : QStringLiteral("= :SER")),
      params);
  if (other != -1)
    throw Exception(QStringLiteral("Полис Серия: %1 №: %2 уже существует у пациента с кодом: %3")
                        .arg(VarToStr(ser), VarToStr(nmb)).arg(other));
}

void TDtMdPers::ScStBeforePost(TDataSet* ds) {
  CheckPeriod(ds, QStringLiteral("PRSSCST"), false);
  QString err;
  // The codes are checked again at the post because OnValidate runs on a change of the field: a
  // new row whose status code was never touched would otherwise get through.
  Validated(gDtMdValidate->ValidateScStCd(ds->FieldValue("SCST_CD"), true, PrmVar, err), err);
  Validated(gDtMdValidate->ValidateJobCd(ds->FieldValue("JOB_CD_JOIN"), false, PrmVar, err), err);
  Validated(gDtMdValidate->ValidatePrfsCd(ds->FieldValue("PRFS_CD"), false, PrmVar, err), err);
}

void TDtMdPers::PrvlgBeforePost(TDataSet* ds) {
  QString err;
  Validated(gDtMdValidate->ValidatePrvlgCd(ds->FieldValue("PRVLG_CD"), true, PrmVar, err), err);
  // A privilege may begin and end on the same day, hence the true here; social statuses and
  // disabilities must end on a later day.
  CheckPeriod(ds, QStringLiteral("PRSPRVLG"), true);
}

void TDtMdPers::UchBeforePost(TDataSet* ds) {
  if (ds->FieldByName("PRSUCH_DT_BEG")->IsNull()) throw Exception(QStringLiteral("Не указана дата постановки"));
  const QDate beg = DateOf(ds, "PRSUCH_DT_BEG");
  // The birth date comes from the patient row being edited, so a corrected date counts before it
  // is saved.
  TField* birth = IBqryPersEdt->FieldByName("PRS_DT_BITH");
  if (!birth->IsNull() && beg < birth->AsDate())
    throw Exception(QStringLiteral("Дата постановки на участок меньше даты рождения"));
  if (IsNullField(ds, "UCH_CD")) throw Exception(QStringLiteral("Не определен участок"));
  // The previous period must have ended before this one begins. With a previous end of 31.03, a
  // begin of 31.03 is refused and 01.04 passes. The value is the one FindPriorPeriod put in the
  // row, so it is empty until a begin date has been changed.
  if (!IsNullField(ds, "PRSUCH_DT_END_PRIOR") && DateOf(ds, "PRSUCH_DT_END_PRIOR") >= beg)
    throw Exception(QStringLiteral("Дата снятия с предыдущего учета больше или равна даты постановки на учет"));
  const bool hasEnd = !IsNullField(ds, "PRSUCH_DT_END"), hasCause = !Blank(ds->FieldValue("PRSUCH_CAUSE_END"));
  // A newly added row may not have an end date and skips the checks below. Once it is edited
  // again, the end date and the cause must be given together or both left empty.
  if (ds->State() == dsInsert) {
    if (hasEnd) throw Exception(QStringLiteral("При постановке на участок дата снятия не указывается"));
    return;
  }
  if (hasEnd && DateOf(ds, "PRSUCH_DT_END") <= beg)
    throw Exception(QStringLiteral("Дата снятия с учета меньше или равна дате постановки на учет"));
  if (hasEnd && !hasCause) throw Exception(QStringLiteral("Не указана причина снятия с учета"));
  if (hasCause && !hasEnd) throw Exception(QStringLiteral("Не указана дата снятия с учета"));
}

void TDtMdPers::LpuBeforePost(TDataSet* ds) {
  if (IsNullField(ds, "LPU_ID")) Required("ЛПУ");
  CheckPeriod(ds, QStringLiteral("PRSLPU"), false);
}

void TDtMdPers::CrdBeforePost(TDataSet* ds) {
  if (IsNullField(ds, "PODR_ID")) Required("Подразд");
  if (Blank(ds->FieldValue("PRSCRD_NMB"))) Required("№ амбулаторной карты");
  const QVariant ageBeg = ds->FieldValue("PODR_AGE_BEG"), ageEnd = ds->FieldValue("PODR_AGE_END");
  // The age check needs both limits and the card's begin date; if one is missing it is skipped
  // altogether.
  if (!VarIsNull(ageBeg) && !VarIsNull(ageEnd) && !IsNullField(ds, "PRSCRD_DT_BEG")) {
    // Age is counted in full years on the day the card begins, not today. Limits are inclusive:
    // for 0 to 17, a patient aged 17 passes and one aged 18 is refused. If no age can be computed,
    // 0 is compared.
    const int age = FullYears(Person->BirthDate(), DateOf(ds, "PRSCRD_DT_BEG")).value_or(0);
    // Person keeps this age after the check, even when the range test then refuses the card.
    Person->SetAge(short(age));
    if (age < ageBeg.toInt() || age > ageEnd.toInt())
      throw Exception(QStringLiteral("Возраст пациента: %1 лет, выходит за диапазон возрастов %2 - %3 лет для подразделения %4")
                          .arg(age).arg(ageBeg.toInt()).arg(ageEnd.toInt()).arg(VarToStr(ds->FieldValue("PODR_CD_JOIN"))));
  }
  // The search looks for the same number and suffix in the same department under another patient.
  // Cards of this patient are excluded by PRS_CD, so the row being edited cannot match itself.
  const QVariant nmb = ds->FieldValue("PRSCRD_NMB"), suff = ds->FieldValue("PRSCRD_SUFF_CD");
  QList<QPair<QString, QVariant>> params{{"PRS_CD", Person->Id()}, {"PODR_ID", ds->FieldValue("PODR_ID")}, {"NMB", nmb}};
  if (!Blank(suff)) params << QPair<QString, QVariant>("SUFF", suff);
  const int other = FindOtherOwner(
      QStringLiteral("SELECT PRS_CD FROM PERSCRD WHERE (PRS_CD <> :PRS_CD) AND (PODR_ID = :PODR_ID) AND "
                     "(PRSCRD_NMB = :NMB) AND (PRSCRD_SUFF_CD %1)")
          .arg(Blank(suff) ? QStringLiteral("IS NULL") : QStringLiteral("= :SUFF")),
      params);
  if (other != -1)
    throw Exception(QStringLiteral("Аналогичная карточка с № %1 найдена у пациента с кодом: %2").arg(VarToStr(nmb)).arg(other));
}

// ---------------------------------------------------------------- previous period

void TDtMdPers::FindPriorPeriod(TDataSet* edited, const QString& table, const QDate& d) {
  // These prefixes repeat those in Kind for the five tables that have a _DT_END_PRIOR column; a
  // new dated table has to be added in both places.
  static const QMap<QString, QString> prefixes{{"PERSINS", "PRSINS"},   {"PERSSOCST", "PRSSCST"},
                                               {"PERSPRVLG", "PRSPRVLG"}, {"PERSUCH", "PRSUCH"},
                                               {"PERSINV", "PRSINV"}};
  const QString p = prefixes.value(table);
  // The result is cleared before the search, so if nothing is found no earlier row stays marked as
  // the previous period.
  PriorPeriodId = VarNull();
  PriorPeriodDtEnd = VarNull();
  PriorPeriodRow = TBookmark{};
  PriorPeriodQry = nullptr;
  TDataSet* list = clDSTmp;
  const bool policy = table == QLatin1String("PERSINS");
  // The search runs over the rows of clDSTmp, not over the edited query. When that list is closed
  // nothing is found and the proposal is emptied.
  if (list->Active()) {
    const int beg = list->FieldByName(p + "_DT_BEG")->Index(), end = list->FieldByName(p + "_DT_END")->Index();
    const int id = list->FieldByName(p + "_ID")->Index();
    const int tpp = policy ? list->FieldByName("TPP_CD")->Index() : -1;
    const QVariant tppCd = policy ? edited->FieldValue("TPP_CD") : QVariant();
    for (int r = 0; r < list->RecordCount(); ++r) {
      const QVariant b = list->RowValue(r, beg);
      // Rows without a begin date, or beginning on day d or later, are passed over. The first row
      // left is taken, so the list has to run from the newest begin date to the oldest for it to
      // be the nearest one.
      if (VarIsNull(b) || !b.isValid() || b.toDate() >= d) continue;
      // Policies are compared within one payment kind, because policies of different kinds may run
      // side by side.
      if (policy && list->RowValue(r, tpp) != tppCd) continue;
      const QVariant e = list->RowValue(r, end);
      PriorPeriodDtEnd = e.isValid() ? e : VarNull();
      PriorPeriodId = list->RowValue(r, id);
      // A bookmark to the row is kept only if the edited dataset is the one the list was made
      // from; row r of the list then matches entry r of FClDSRows.
      if (edited == FClDSQry && r < int(FClDSRows.size())) {
        PriorPeriodRow = FClDSRows[size_t(r)];
        PriorPeriodQry = edited;
      }
      break;
    }
  }
  TField* prior = edited->FieldByName(p + "_DT_END_PRIOR");
  // Three outcomes: no earlier period empties the proposal, a closed one gives its own end date,
  // and an open one gives the day before the new begin. For a new begin of 10.03.2024 and an open
  // earlier period, 09.03.2024 is proposed, while PriorPeriodDtEnd stays null to show that the
  // period was still open.
  if (VarIsNull(PriorPeriodId) || !PriorPeriodId.isValid()) prior->SetValue(VarNull());
  else if (!VarIsNull(PriorPeriodDtEnd)) prior->SetValue(PriorPeriodDtEnd);
  else prior->SetValue(d.addDays(-1));
}

// ---------------------------------------------------------------- overlap check

bool TDtMdPers::CheckListPeriods(TIBQuery* qry, const QString& prefix, const QString& caption, const QVariant& tppCd) {
  // Collects the periods from the query's rows, unsaved edits included, and hands them to
  // DtBegDtEndListCheck. A null end is passed on as null, meaning a period still open. The caption
  // must contain %1, which takes the text of the check.
  std::vector<TDtBegDtEnd> periods;
  const int beg = qry->FieldByName(prefix + "_DT_BEG")->Index(), end = qry->FieldByName(prefix + "_DT_END")->Index();
  // An unset tppCd turns the filter off; -1 then marks that rows are not compared by payment kind.
  const int tpp = tppCd.isValid() ? qry->FieldByName("TPP_CD")->Index() : -1;
  for (int r = 0; r < qry->RecordCount(); ++r) {
    if (tpp >= 0 && qry->RowValue(r, tpp) != tppCd) continue;
    const QVariant e = qry->RowValue(r, end);
    periods.emplace_back(qry->RowValue(r, beg).toDate(), e.isValid() ? e : VarNull());
  }
  QString msg;
  if (DtBegDtEndListCheck(periods, msg)) return true;
  ShowErrorMsg(caption.arg(msg));
  return false;
}

bool TDtMdPers::OpenPrsInsEdt() {
  TIBQuery* ins = IBqryPersInsEdt;
  // Nothing is opened here; policies that are not open have nothing to check and count as correct.
  if (!ins->Active()) return true;
  QVariantList kinds;
  const int tpp = ins->FieldByName("TPP_CD")->Index();
  // Gathers the distinct payment kinds, so that each is checked by itself and overlapping policies
  // of different kinds are allowed. The first kind with an error ends the check, which gives one
  // message for policies.
  for (int r = 0; r < ins->RecordCount(); ++r)
    if (!kinds.contains(ins->RowValue(r, tpp))) kinds << ins->RowValue(r, tpp);
  for (const QVariant& kind : kinds)
    if (!CheckListPeriods(ins, QStringLiteral("PRSINS"), QStringLiteral("Полис: %1"), kind)) return false;
  return true;
}

bool TDtMdPers::CheckPrsPeriods() {
  // The result is remembered instead of returned at once, so the other lists are still checked and
  // the user sees the errors of each in one go. Disabilities, attachments and cards take no part
  // in this check.
  bool ok = OpenPrsInsEdt();
  const std::pair<TIBQuery*, const char*> lists[] = {{IBqryPersScStEdt, "Социальный статус: %1"},
                                                     {IBqryPersPrvlgEdt, "Льгота: %1"},
                                                     {IBqryPersUchEdt, "Участок: %1"}};
  for (const auto& [q, caption] : lists)
    if (q->Active()) {
      const int i = q == IBqryPersScStEdt ? riScSt : q == IBqryPersPrvlgEdt ? riPrvlg : riUch;
      if (!CheckListPeriods(q, QLatin1String(Kind(i).Prefix), QString::fromUtf8(caption), QVariant())) ok = false;
    }
  return ok;
}

// ---------------------------------------------------------------- writing

void TDtMdPers::ApplyRecords() {
  for (int i = 0; i < riCount; ++i) {
    TIBQuery* q = RecQuery(i);
    if (!q->Active()) continue;
    // A row still being edited is posted first, or its changes would be missing from the update.
    // The post stands outside the try block, so an error from the rules before post keeps its own
    // message.
    if (q->State() != dsBrowse) q->Post();
    try {
      q->ApplyUpdates();
    } catch (const std::exception&) {
      throw EAbort();  // the kind's error handler has reported it
    }
  }
}

void TDtMdPers::RecUpdateRecord(int index, TDataSet* ds, int kind) {
  const TRecKind& k = Kind(index);
  if (kind == ukInsert) {
    // The owner is set again at the time of writing, replacing the id that RecNewRecord put in
    // when the row was added.
    ds->FieldByName(QLatin1String(k.Owner))->SetValue(Person->Id());
    if (*k.Key) {
      TIBQuery* q = Qry->IBqryWrite1();
      // RDB$DATABASE has exactly one row, so the generator advances by one. Firebird generators
      // are not rolled back with a transaction, so a failed save leaves a gap in the ids, which
      // does no harm.
      q->SetSQL(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(k.Generator)));
      q->Open();
      const int id = q->Field(0)->AsInteger();
      q->Close();
      // The id must be in the row before Apply below, because the INSERT takes the key from this
      // field in place of the -1.
      ds->FieldByName(QLatin1String(k.Key))->SetValue(id);
    }
  }
  TIBUpdateSQL* update = RecQuery(index)->UpdateObject();
  // For a changed or deleted card the statement text is kept in SqlText before it is run, so it is
  // there even if Apply fails.
  if (index == riCrd && kind != ukInsert) SqlText = kind == ukModify ? update->ModifySQL() : update->DeleteSQL();
  update->Apply(TUpdateKind(kind));
}

// A card has no key of its own: it is found by its old values, an empty
// value matching an empty one. The values are bound.
void TDtMdPers::SetupCardStatements() {
  // The old values matter when the number itself is edited: changing 12 to 15 must look for the
  // row with 12 and set 15. IS NOT DISTINCT FROM treats two nulls as equal; with a plain = a card
  // without a suffix would not be found, and its update would change nothing.
  const QString where = QStringLiteral(
      "(PODR_ID IS NOT DISTINCT FROM :OLD_PODR_ID) AND (PRS_CD IS NOT DISTINCT FROM :OLD_PRS_CD) AND "
      "(PRSCRD_NMB IS NOT DISTINCT FROM :OLD_PRSCRD_NMB) AND (PRSCRD_SUFF_CD IS NOT DISTINCT FROM :OLD_PRSCRD_SUFF_CD)");
  IBupdPersCrd->SetModifySQL(
      QStringLiteral("UPDATE PERSCRD SET PODR_ID = :PODR_ID, PRS_CD = :PRS_CD, PRSCRD_DT_BEG = :PRSCRD_DT_BEG, "
                     "PRSCRD_IN_ARCHIVE = :PRSCRD_IN_ARCHIVE, PRSCRD_NMB = :PRSCRD_NMB, PRSCRD_NMB_EXT = :PRSCRD_NMB_EXT, "
                     "PRSCRD_SUFF_CD = :PRSCRD_SUFF_CD WHERE %1")
          .arg(where));
  IBupdPersCrd->SetDeleteSQL(QStringLiteral("DELETE FROM PERSCRD WHERE %1").arg(where));
}

// ---------------------------------------------------------------- card numbers

int TDtMdPers::GetNewPrsCrdNmb(int podrId) {
  int nmb = -1;
  // The counter is raised and read back by one statement in its own transaction, so two users
  // asking at the same time cannot get the same number. A null counter counts as 0 and gives 1.
  const bool ok = InOwnTransaction([&](TIBSQL& q) {
    q.SetSQL(QStringLiteral("UPDATE PODR SET PRSCRD_NMB = COALESCE(PRSCRD_NMB, 0) + 1 WHERE (PODR_ID = :PODR_ID) "
                            "RETURNING PRSCRD_NMB"));
    q.ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(podrId);
    q.ExecQuery();
    // An unknown department updates no row, so nmb stays -1.
    if (!q.Eof() && !q.Fields(0).IsNull()) nmb = q.Fields(0).AsInteger();
    q.Close();
  });
  // The number is given out only if the transaction succeeded; otherwise the raised counter was
  // not kept and the same number could be issued again.
  return ok ? nmb : -1;
}

QString TDtMdPers::PrsCrdNmbExt(TDataSet* ds) {
  // The dots belong to the prefix and the suffix and disappear with them: prefix "A", number "15"
  // and suffix "2" give "A.15.2", and the number alone gives "15".
  const QString pref = VarToStr(ds->FieldValue("PODR_CRD_PREF")).trimmed();
  const QString suff = VarToStr(ds->FieldValue("PRSCRD_SUFF_CD")).trimmed();
  return (pref.isEmpty() ? QString() : pref + ".") + VarToStr(ds->FieldValue("PRSCRD_NMB")) +
         (suff.isEmpty() ? QString() : "." + suff);
}
