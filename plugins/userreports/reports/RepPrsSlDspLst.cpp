// The examination patient lists: one main statement per list over the
// cases with their patient, name record, social status, contract,
// department and opening doctor; the per-case texts read on IBqryRead2.
#include "RepPrsSlDspLst.h"

#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "AppHandlers.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepPrm.h"
#include "VarUtils.h"

namespace {
// Trimming lets a column filled only with padding blanks count as empty in the isEmpty tests
// below.
QString prsSlDspLstText(TDataSet& row, const char* f) { return VarToStr(row.FieldValue(QLatin1String(f))).trimmed(); }

// Turns a database null into an empty variant and passes a real value on with its time of day.
QVariant prsSlDspLstDate(TDataSet& row, const char* f) {
  const QVariant v = row.FieldValue(QLatin1String(f));
  return VarIsClear(v) ? QVariant() : v;
}

// A list's fields: name, type, size.
void prsSlDspLstDefine(TClientDataSet& ds, const std::vector<TBrindleField>& fields) {
  // The sizes given here must agree with the cuts made where the texts are built, for example 160
  // in PrsDescr and 240 in PrsAddrDescr.
  for (const TBrindleField& f : fields) ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
}
}  // namespace

// ------------------------------------------------------ passed the examination

TRepPrsSlDspLst::TRepPrsSlDspLst(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd)
    : TRepPrsSlDspBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd) {}

TRepPrsSlDspLst::TRepPrsSlDspLst(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepPrsSlDspLst(prm->RepFileName.Get(), dtMdObj, PrmToDate(prm->DtBeg), PrmToDate(prm->DtEnd)) {
  IsPrmCntrctTpChecked = prm->IsPrmCntrctTpChecked;
  CntrctTpIdSet = prm->CntrctTpIdSet.Get();
  IsPrmMdExmTpChecked = prm->IsPrmMdExmTpChecked;
  MdExmTpIdSet = prm->MdExmTpIdSet.Get();
  IsJobChecked = prm->IsJobChecked;
  JobIdSet = prm->JobIdSet.Get();
}

// The common statement of the lists over cases. extraCols must begin with a comma and extraJoins
// with a space, since both are pasted in directly, and where can't be empty because WHERE is
// always written. DISTINCT acts on the chosen columns: a case with examination types 1 and 2 is
// one row as long as the type isn't selected, and two rows once extraCols asks for it.
QString TRepPrsSlDspLst::ListSql(const QString& extraCols, const QString& extraJoins, const QString& where) const {
  // Two enterprises take part: JCntrct is the contract's, J the patient's workplace from the
  // social status. The status is read as of the case's creation, the name record as of its
  // beginning. The outer joins keep a case that lacks a contract, status, department or doctor.
  return QStringLiteral(
             "SELECT DISTINCT PrsSl.PRS_CD, PrsSl.PRSSL_ID, PrsSl.RSLTSLDSP_ID, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, "
             "PrsSl.PRSSL_DT_CREATE, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, PrsSl.MDEXMOPTN_ID, "
             "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, "
             "Prs.PRS_DT_BITH, Prs.PRS_SNILS, Prs.PRS_PHONE_HOME, Prs.PRS_PHONE_WORK, %1, Cntrct.CNTRCTTP_ID, "
             "Cntrct.CNTRCT_ID, Cntrct.CNTRCT_NMB_REG, Cntrct.CNTRCT_DT_BEG, Cntrct.CNTRCT_DT_END, JCntrct.JOB_NAME, "
             "ScSt.SCST_NAME, J.JOB_CD_JOIN, J.JOB_NAME_JOIN, Prfs.PRFS_CD, Prfs.PRFS_NAME, CAST(CASE WHEN EXISTS "
             "(SELECT 1 FROM PERSSLUCHUSL PrsSlUsl WHERE PrsSlUsl.PRSSL_ID = PrsSl.PRSSL_ID) THEN 'Да' ELSE '' END AS "
             "VARCHAR(2)) AS SCHEME_EXISTS, Podr.PODR_CD_JOIN, Podr.PODR_NAME_JOIN, Doct.DOCT_CD, Doct.DOCT_SURNAME, "
             "Doct.DOCT_NAME, Doct.DOCT_PATRONYMIC, U.USL_CD_JOIN, U.USL_NAME_JOIN%2 FROM PERSSLUCH PrsSl%3 LEFT OUTER "
             "JOIN JOB JCntrct ON (JCntrct.JOB_ID = Cntrct.JOB_ID) LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, "
             "PrsSl.PRSSL_DT_CREATE) GetPrsScSt ON (GetPrsScSt.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN SOCST ScSt ON "
             "(ScSt.SCST_ID = GetPrsScSt.SCST_ID) LEFT OUTER JOIN JOB J ON (J.JOB_ID = GetPrsScSt.JOB_ID) LEFT OUTER "
             "JOIN PROFESS Prfs ON (Prfs.PRFS_ID = GetPrsScSt.PRFS_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = "
             "PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON "
             "(GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN PODR Podr ON (Podr.PODR_ID = PrsSl.PODR_ID) LEFT "
             "OUTER JOIN DOCTSPEC DS ON (DS.DOCTSPC_ID = PrsSl.DOCTSPC_ID_CREATE) LEFT OUTER JOIN DOCT Doct ON "
             "(Doct.DOCT_ID = DS.DOCT_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)%4 WHERE %5")
      .arg(BrindleAddrColsOf("Prs", "_REG"), extraCols, DspCaseJoins, extraJoins, where);
}

// Takes cases ended in the period plus those created in it and still open. For January to March, a
// case created in December and ended in January is in, one created in February without an end is
// in, and one created in February and ended in April is out. The case must also have an
// examination type or one of the two working-condition sets.
QString TRepPrsSlDspLst::PassedCond() const {
  return QStringLiteral("((%1) OR ((%2) AND (PrsSl.PRSSL_DT_END IS NULL))) AND ((PrsSlMdExmTp.MDEXMTP_ID IS NOT NULL) "
                        "OR (PrsSl.FCTHRMSET_ID IS NOT NULL) OR (PrsSl.WRKKNDSET_ID IS NOT NULL))")
      .arg(RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd),
           RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_CREATE"), DtBeg, DtEnd));
}

// Empty or starting with " AND ", so it goes after a main condition. The enterprise filter tests
// J, the patient's workplace, and not the contract's enterprise.
QString TRepPrsSlDspLst::FilterCond() const {
  return DspFilterCond(IsPrmCntrctTpChecked, CntrctTpIdSet, IsPrmMdExmTpChecked, MdExmTpIdSet) +
         RepIdListCond(QStringLiteral(" AND (J.JOB_ID IN (%1))"), IsJobChecked, JobIdSet);
}

// Returns IBqryRead1 open on its first row; the caller walks and closes it. Helpers called during
// the walk must use IBqryRead2, or they would end the list. The opening Close also clears up after
// a build that failed halfway.
TIBQuery& TRepPrsSlDspLst::OpenList(const QString& sql, const QVariant& cntrctTpId) {
  SqlText = sql;
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  q.SetSQL(sql);
  // The parameter exists only in a statement that names :CNTRCTTP_ID, so an invalid variant means
  // there is nothing to bind.
  if (cntrctTpId.isValid()) q.ParamByName(QStringLiteral("CNTRCTTP_ID")).SetAsVariant(cntrctTpId);
  q.Open();
  return q;
}

// The share of the case's planned services that were done. The outer join leaves USL_CD null for a
// planned service without a visit, and COUNT skips nulls: 10 planned and 8 of them found in visits
// give 80.0. Services done outside the plan don't join, so the result stays within 100.
QVariant TRepPrsSlDspLst::Percent(int prsSlId) {
  TIBQuery& q = *DtMdQry->IBqryRead2();
  q.Close();
  q.SetSQL(QStringLiteral("SELECT COUNT(DISTINCT PrsSlUsl.USL_ID) AS CNT_NORM, COUNT(DISTINCT VisUsl.USL_CD) AS "
                          "CNT_FACT FROM PERSSLUCHUSL PrsSlUsl LEFT OUTER JOIN VISITUSL VisUsl ON ((VisUsl.PRSSL_ID = "
                          "PrsSlUsl.PRSSL_ID) AND (VisUsl.USL_CD = PrsSlUsl.USL_ID)) WHERE PrsSlUsl.PRSSL_ID = :PRSSL_ID"));
  q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
  q.Open();
  const int norm = VarToIntDef(q.FieldValue(QStringLiteral("CNT_NORM")), 0);
  const int fact = VarToIntDef(q.FieldValue(QStringLiteral("CNT_FACT")), 0);
  q.Close();
  // A case without planned services gets null, not 0, which also avoids the division by zero.
  if (norm == 0) return QVariant();
  return double(fact) / double(norm) * 100.0;
}

// Joins the codes of the two working-condition sets into one text. Codes 1 and 2 in the first set
// and 7 in the second give "1; 2; 7". A null or empty set adds no part, so no stray separator
// appears. The row comes from the open list on IBqryRead1, hence the reads on IBqryRead2.
QString TRepPrsSlDspLst::WrkEnvCdSet(TDataSet& row) {
  QStringList parts;
  for (const char* f : {"FCTHRMSET_ID", "WRKKNDSET_ID"}) {
    const QVariant setId = row.FieldValue(QLatin1String(f));
    if (VarIsClear(setId)) continue;
    QStringList codes;
    BrindleEach(
        DtMdQry->IBqryRead2(),
        QStringLiteral("SELECT WrkEnv.WRKENV_CD FROM WORKENVSET WrkEnvSet INNER JOIN WORKENVSETITM WrkEnvSetItm ON "
                       "(WrkEnvSetItm.WRKENVSET_ID = WrkEnvSet.WRKENVSET_ID) INNER JOIN WORKENV WrkEnv ON "
                       "(WrkEnv.WRKENV_ID = WrkEnvSetItm.WRKENV_ID) WHERE (WrkEnvSet.WRKENVSET_ID = :WRKENVSET_ID) "
                       "ORDER BY WrkEnv.WRKENV_CD"),
        [&](TIBQuery* q) { q->ParamByName(QStringLiteral("WRKENVSET_ID")).SetAsVariant(setId.toInt()); },
        [&](TIBQuery* q) { codes << VarToStr(q->Field(0)->Value()).trimmed(); });
    if (!codes.isEmpty()) parts << codes.join(QStringLiteral("; "));
  }
  return parts.join(QStringLiteral("; ")).left(160);
}

// Gathers the examination types into one text of "id, name" pairs, which lets the passed list keep
// a case with several types on a single row.
QString TRepPrsSlDspLst::MdExmTpDescr(int prsSlId) {
  QStringList items;
  BrindleEach(
      DtMdQry->IBqryRead2(),
      QStringLiteral("SELECT DISTINCT PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME FROM PERSSLUCHMDEXMTP PrsSlMdExmTp "
                     "INNER JOIN MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) WHERE "
                     "PrsSlMdExmTp.PRSSL_ID = :PRSSL_ID"),
      [&](TIBQuery* q) { q->ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId); },
      [&](TIBQuery* q) {
        items << QStringLiteral("%1, %2").arg(q->Field(0)->AsInteger()).arg(VarToStr(q->Field(1)->Value()));
      });
  return items.join(QStringLiteral("; ")).left(320);
}

// Workplace and profession are added only if their code is present; a name without a code is left
// out. With both, the text has the form "status; code, workplace; (code, profession)".
QString TRepPrsSlDspLst::ScStDescr(TDataSet& row) {
  QString text = prsSlDspLstText(row, "SCST_NAME");
  const QString jobCd = prsSlDspLstText(row, "JOB_CD_JOIN");
  if (!jobCd.isEmpty()) text += QStringLiteral("; %1, %2").arg(jobCd, prsSlDspLstText(row, "JOB_NAME_JOIN"));
  const QString prfsCd = prsSlDspLstText(row, "PRFS_CD");
  if (!prfsCd.isEmpty()) text += QStringLiteral("; (%1, %2)").arg(prfsCd, prsSlDspLstText(row, "PRFS_NAME"));
  return text.left(2024);
}

// A null option becomes 0 and so, like an unknown number, gives an empty text.
QString TRepPrsSlDspLst::MdExmOptnDescr(const QVariant& optn) {
  switch (VarToIntDef(optn, 0)) {
    case 1: return QStringLiteral("1, Предварительный");
    case 2: return QStringLiteral("2, Периодический");
    default: return QString();
  }
}

// The telephones come after the address, so a long address loses them first when the text is cut
// to 240. With one number only, the blank for the other remains.
QString TRepPrsSlDspLst::PrsAddrDescr(TDataSet& row) {
  QString text = BrindleAddrText(&row, "_REG");
  const QString home = prsSlDspLstText(row, "PRS_PHONE_HOME"), work = prsSlDspLstText(row, "PRS_PHONE_WORK");
  if (!home.isEmpty() || !work.isEmpty()) text += QStringLiteral(", тел: %1 %2").arg(home, work);
  return text.left(240);
}

// Lists that have a PRS_DT_BITH field of their own pass false; the others pass true and carry the
// birth date in the text. The description is a sort field of these lists, so it has to start with
// the surname, and the birth date then tells namesakes apart.
QString TRepPrsSlDspLst::PrsDescr(TDataSet& row, bool withBirth) {
  QString text = QStringLiteral("%1 %2 %3, %4")
                     .arg(prsSlDspLstText(row, "PRS_SURNAME"), prsSlDspLstText(row, "PRS_NAME"),
                          prsSlDspLstText(row, "PRS_PATRONYMIC"), prsSlDspLstText(row, "PRS_SEX"));
  if (withBirth) {
    const QVariant bith = row.FieldValue(QStringLiteral("PRS_DT_BITH"));
    text += QStringLiteral(", ") + (VarIsClear(bith) ? QString() : DateToStr(bith.toDate()));
  }
  return text.left(160);
}

// Defines the result fields, opens the list and turns each of its rows into one result row, asking
// IBqryRead2 for the texts that need further reads. An exception at any step goes to BuildFailed
// and the caller gets null.
TDataSet* TRepPrsSlDspLst::BuildDataSet() {
  try {
    StartIndic(2);
    DefineSel([](TClientDataSet& ds) {
      prsSlDspLstDefine(ds, {{"PRS_CD", ftInteger, 0},          {"PRSSL_ID", ftInteger, 0},
                             {"RSLTSLDSP_ID", ftInteger, 0},    {"PRSSL_DT_BEG", ftDateTime, 0},
                             {"PRSSL_DT_END", ftDateTime, 0},   {"PRSSL_DT_CREATE", ftDateTime, 0},
                             {"PRS_DESCR", ftString, 160},      {"PRS_DT_BITH", ftDateTime, 0},
                             {"PRS_SNILS", ftString, 14},       {"PRS_ADDR_DESCR", ftString, 240},
                             {"GRP_ID", ftSmallint, 0},         {"CNTRCTTP_ID", ftSmallint, 0},
                             {"CNTRCTTP_NAME", ftString, 40},   {"CNTRCT_ID", ftInteger, 0},
                             {"CNTRCT_DESCR", ftString, 480},   {"WRKENV_CD_SET", ftString, 160},
                             {"C_SCST_DESCR", ftString, 2024},  {"SCHEME_EXISTS", ftString, 2},
                             {"C_PODR_DESCR", ftString, 240},   {"C_DOCT_DESCR", ftString, 64},
                             {"C_PERCENT", ftFloat, 0},         {"C_MDEXMOPTN_DESCR", ftString, 32},
                             {"C_MDEXMTP_DESCR", ftString, 320}});
    });
    // No extra columns are asked for, so the examination type isn't selected and a case with
    // several types isn't repeated.
    TIBQuery& q = OpenList(ListSql(QString(), QString(), PassedCond() + FilterCond()));
    frmIndic->StepIt();
    for (; !q.Eof(); q.Next()) {
      const int prsSlId = q.FieldValue(QStringLiteral("PRSSL_ID")).toInt();
      QVariant cntrct;
      QString cntrctDescr;
      // Here the contract description ends with the patient's workplace; the lists by examination
      // type pass JOB_NAME, the contract's enterprise.
      DspCntrctGroup(q, QStringLiteral("JOB_NAME_JOIN"), cntrct, cntrctDescr);
      const QVariant kind = q.FieldValue(QStringLiteral("CNTRCTTP_ID"));
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q, {"PRS_CD", "PRSSL_ID", "RSLTSLDSP_ID", "PRS_SNILS", "CNTRCTTP_ID"});
      BrindleSet(*clDSSel, "SCHEME_EXISTS", prsSlDspLstText(q, "SCHEME_EXISTS"));
      for (const char* f : {"PRSSL_DT_BEG", "PRSSL_DT_END", "PRSSL_DT_CREATE", "PRS_DT_BITH"})
        BrindleSet(*clDSSel, f, prsSlDspLstDate(q, f));
      BrindleSet(*clDSSel, "PRS_DESCR", PrsDescr(q, false));
      BrindleSet(*clDSSel, "PRS_ADDR_DESCR", PrsAddrDescr(q));
      // 0 for a case still open, 1 for an ended one. PassedCond lets in both, and the sort below
      // puts the open ones first within a contract.
      BrindleSet(*clDSSel, "GRP_ID", VarIsClear(q.FieldValue(QStringLiteral("PRSSL_DT_END"))) ? 0 : 1);
      BrindleSet(*clDSSel, "CNTRCTTP_NAME", DspCntrctTpName(kind));
      // DspCntrctGroup leaves this null for contract kind 3, so all such cases fall into one
      // group, whatever their contract.
      BrindleSet(*clDSSel, "CNTRCT_ID", cntrct);
      BrindleSet(*clDSSel, "CNTRCT_DESCR", cntrctDescr);
      BrindleSet(*clDSSel, "WRKENV_CD_SET", WrkEnvCdSet(q));
      BrindleSet(*clDSSel, "C_SCST_DESCR", ScStDescr(q));
      // Without a department code the field stays null, which avoids a text made of the bare
      // separator.
      if (!prsSlDspLstText(q, "PODR_CD_JOIN").isEmpty())
        BrindleSet(*clDSSel, "C_PODR_DESCR",
                   QStringLiteral("%1; %2").arg(prsSlDspLstText(q, "PODR_CD_JOIN"), prsSlDspLstText(q, "PODR_NAME_JOIN"))
                       .left(240));
      // Given name and patronymic are cut to one letter each. The test on the code keeps a case
      // without an opening doctor from showing only commas and dots.
      if (!prsSlDspLstText(q, "DOCT_CD").isEmpty())
        BrindleSet(*clDSSel, "C_DOCT_DESCR",
                   QStringLiteral("%1, %2 %3. %4.")
                       .arg(prsSlDspLstText(q, "DOCT_CD"), prsSlDspLstText(q, "DOCT_SURNAME"),
                            prsSlDspLstText(q, "DOCT_NAME").left(1), prsSlDspLstText(q, "DOCT_PATRONYMIC").left(1))
                       .left(64));
      // This call and MdExmTpDescr below each run a statement of their own for the case, so the
      // cost of the list grows with its rows.
      BrindleSet(*clDSSel, "C_PERCENT", Percent(prsSlId));
      BrindleSet(*clDSSel, "C_MDEXMOPTN_DESCR", MdExmOptnDescr(q.FieldValue(QStringLiteral("MDEXMOPTN_ID"))));
      BrindleSet(*clDSSel, "C_MDEXMTP_DESCR", MdExmTpDescr(prsSlId));
      clDSSel->Post();
    }
    q.Close();
    // The rows were appended in the order of the statement, which has no ORDER BY; the grouping
    // relies on these sort fields: contract kind, contract, open or ended, patient.
    return SelReady(QStringLiteral("CNTRCTTP_ID;CNTRCT_ID;GRP_ID;PRS_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspLst::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов, прошедших медицинское обследование за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspLst::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид договора: %1; Вид обследования: %2; Предприятие / место работы: %3")
              .arg(RepFilterDescr(*AppProcObj, 1, IsPrmCntrctTpChecked, CntrctTpIdSet),
                   RepFilterDescr(*AppProcObj, 21, IsPrmMdExmTpChecked, MdExmTpIdSet),
                   RepFilterDescr(*AppProcObj, 16, IsJobChecked, JobIdSet));
}

// ------------------------------------------------------ started the examination

TDataSet* TRepPrsSlDspLstBeg::BuildDataSet() {
  // Works like the passed list, but the rows are grouped by examination type and opening doctor,
  // and the cases are chosen by their creation date.
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      prsSlDspLstDefine(ds, {{"MDEXMTP_ID", ftSmallint, 0},      {"MDEXMTP_NAME", ftString, 80},
                             {"CNTRCTTP_ID", ftSmallint, 0},     {"CNTRCTTP_NAME", ftString, 40},
                             {"DOCT_CD", ftString, 8},           {"DOCT_DESCR", ftString, 120},
                             {"PRS_ID", ftInteger, 0},           {"PRS_DESCR", ftString, 160},
                             {"PRS_DT_BITH", ftDateTime, 0},     {"PRS_ADDR_DESCR", ftString, 240},
                             {"PRS_SNILS", ftString, 14},        {"USL_DESCR", ftString, 320},
                             {"WRKENV_CD_SET", ftString, 160},   {"JOB_DESCR", ftString, 2024},
                             {"PRSSL_ID", ftInteger, 0},         {"PRSSL_DT_CREATE", ftDateTime, 0},
                             {"PRSSL_DT_BEG", ftDateTime, 0},    {"PRSSL_DT_END", ftDateTime, 0}});
    });
    frmIndic->StepIt();
    // Only the creation date has to lie in the period; whether or when the case ended doesn't
    // matter. A case created in February and ended in April is therefore listed for January to
    // March, unlike in PassedCond. The EXISTS part also asks for at least one planned service.
    const QString where =
        RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_CREATE"), DtBeg, DtEnd) + FilterCond() +
        QStringLiteral(" AND ((PrsSlMdExmTp.MDEXMTP_ID IS NOT NULL) OR (PrsSl.FCTHRMSET_ID IS NOT NULL) OR "
                       "(PrsSl.WRKKNDSET_ID IS NOT NULL)) AND EXISTS (SELECT 1 FROM PERSSLUCHUSL PrsSlUsl WHERE "
                       "PrsSlUsl.PRSSL_ID = PrsSl.PRSSL_ID)");
    // The type is selected here, so a case with two types appears once under each.
    TIBQuery& q = OpenList(ListSql(QStringLiteral(", PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME"), QString(), where));
    frmIndic->StepIt();
    for (; !q.Eof(); q.Next()) {
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q, {"MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "DOCT_CD", "PRS_SNILS", "PRSSL_ID"});
      for (const char* f : {"PRSSL_DT_BEG", "PRSSL_DT_END", "PRSSL_DT_CREATE", "PRS_DT_BITH"})
        BrindleSet(*clDSSel, f, prsSlDspLstDate(q, f));
      BrindleSet(*clDSSel, "CNTRCTTP_NAME", DspCntrctTpName(q.FieldValue(QStringLiteral("CNTRCTTP_ID"))));
      // The full name is written without a test on the code because it is a sort field: rows
      // without a doctor get the same blank text and stay together.
      BrindleSet(*clDSSel, "DOCT_DESCR",
                 QStringLiteral("%1 %2 %3")
                     .arg(prsSlDspLstText(q, "DOCT_SURNAME"), prsSlDspLstText(q, "DOCT_NAME"),
                          prsSlDspLstText(q, "DOCT_PATRONYMIC"))
                     .left(120));
      // The result field is PRS_ID, the source column PRS_CD, so BrindleCopy, which uses one name
      // for both sides, can't serve here.
      BrindleSet(*clDSSel, "PRS_ID", q.FieldValue(QStringLiteral("PRS_CD")));
      BrindleSet(*clDSSel, "PRS_DESCR", PrsDescr(q, false));
      BrindleSet(*clDSSel, "PRS_ADDR_DESCR", PrsAddrDescr(q));
      if (!prsSlDspLstText(q, "USL_CD_JOIN").isEmpty())
        BrindleSet(*clDSSel, "USL_DESCR",
                   QStringLiteral("%1, %2").arg(prsSlDspLstText(q, "USL_CD_JOIN"), prsSlDspLstText(q, "USL_NAME_JOIN"))
                       .left(320));
      BrindleSet(*clDSSel, "WRKENV_CD_SET", WrkEnvCdSet(q));
      QString job;
      if (!prsSlDspLstText(q, "JOB_CD_JOIN").isEmpty())
        job = QStringLiteral("%1, %2").arg(prsSlDspLstText(q, "JOB_CD_JOIN"), prsSlDspLstText(q, "JOB_NAME_JOIN"));
      // The profession is added to the workplace text built just above. All three values go in by
      // one arg call, so a percent sign in the workplace name isn't read as a placeholder.
      if (!prsSlDspLstText(q, "PRFS_CD").isEmpty())
        job = QStringLiteral("%1; (%2, %3)").arg(job, prsSlDspLstText(q, "PRFS_CD"), prsSlDspLstText(q, "PRFS_NAME"));
      BrindleSet(*clDSSel, "JOB_DESCR", job.left(2024));
      clDSSel->Post();
    }
    q.Close();
    // Examination type leads the sort, then contract kind, doctor and patient.
    return SelReady(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;DOCT_DESCR;PRS_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspLstBeg::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов начавших обследование за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// ------------------------------------------------------ one row per visit service

TRepPrsSlDspLstExt::TRepPrsSlDspLstExt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                       const QDate& dtEnd, const QString& cntrctTpIdSet, const QString& mdExmTpIdSet)
    : TRepPrsSlDspLst(repFileName, dtMdObj, dtBeg, dtEnd) {
  // No flags are passed in: a list that is empty or blank means that its filter is off.
  CntrctTpIdSet = cntrctTpIdSet;
  MdExmTpIdSet = mdExmTpIdSet;
  IsPrmCntrctTpChecked = !cntrctTpIdSet.trimmed().isEmpty();
  IsPrmMdExmTpChecked = !mdExmTpIdSet.trimmed().isEmpty();
}

// Lists the diagnoses of one service within one visit, each in the form "I10, Вид: 1, Хар: 2". A
// null kind shows as 0 and a null character as nothing. Lines are parted by a carriage return
// alone, and the whole is cut to 128 characters, the width of DS_DESCR_LST.
QString TRepPrsSlDspLstExt::DsDescrLst(int visMdCd, const QVariant& uslCd) {
  QStringList lines;
  BrindleEach(
      DtMdQry->IBqryRead2(),
      QStringLiteral("SELECT VisDS.DSUN_CD, VisDS.DSTP_CD, VisDS.DSCH_CD FROM VISITDS VisDS INNER JOIN VISITUSL VisUsl "
                     "ON (VisUsl.VISUSL_ID = VisDS.VISUSL_ID) WHERE (VisUsl.VISMD_CD = :VISMD_CD) AND (VisUsl.USL_CD = "
                     ":USL_CD) ORDER BY DSUN_CD"),
      [&](TIBQuery* q) {
        q->ParamByName(QStringLiteral("VISMD_CD")).SetAsVariant(visMdCd);
        q->ParamByName(QStringLiteral("USL_CD")).SetAsVariant(uslCd);
      },
      [&](TIBQuery* q) {
        lines << QStringLiteral("%1, Вид: %2, Хар: %3")
                     .arg(VarToStr(q->Field(0)->Value()).trimmed())
                     .arg(VarToIntDef(q->Field(1)->Value(), 0))
                     .arg(VarToStr(q->Field(2)->Value()));
      });
  return lines.join(QChar(13)).left(128);
}

// Turns the passed list into one row per visit service and examination type: a case with 3
// different services and 2 types gives 6 rows.
TDataSet* TRepPrsSlDspLstExt::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      prsSlDspLstDefine(ds, {{"PRS_CD", ftInteger, 0},           {"PRSSL_ID", ftInteger, 0},
                             {"RSLTSLDSP_ID", ftInteger, 0},     {"PRSSL_DT_BEG", ftDateTime, 0},
                             {"PRSSL_DT_END", ftDateTime, 0},    {"PRSSL_DT_CREATE", ftDateTime, 0},
                             {"VISMD_CD", ftInteger, 0},         {"VIS_DT", ftDateTime, 0},
                             {"MDPRSSET_ID", ftInteger, 0},      {"MDPRSSET_DESCR", ftString, 1024},
                             {"DS_DESCR_LST", ftString, 128},    {"USL_CD_JOIN_VIS", ftString, 32},
                             {"USL_NAME_JOIN_VIS", ftString, 320}, {"C_USL_IN_OTHER_LPU", ftString, 32},
                             {"PRS_DESCR", ftString, 160},       {"GRP_ID", ftSmallint, 0},
                             {"MDEXMTP_ID", ftSmallint, 0},      {"MDEXMTP_NAME", ftString, 80},
                             {"CNTRCTTP_ID", ftSmallint, 0},     {"CNTRCTTP_NAME", ftString, 40},
                             {"CNTRCT_ID", ftInteger, 0},        {"CNTRCT_DESCR", ftString, 480},
                             {"SCST_NAME", ftString, 40},        {"SCHEME_EXISTS", ftString, 2}});
    });
    frmIndic->StepIt();
    // The added joins are outer, so a case without any visit service still yields a row with empty
    // visit fields. The visit's service columns get the suffix _VIS because the common part
    // already selects USL_CD_JOIN and USL_NAME_JOIN for the case's own service.
    TIBQuery& q = OpenList(
        ListSql(QStringLiteral(", PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, VisMed.VISMD_CD, VisMed.VIS_DT, "
                               "VisMed.MDPRSSET_ID, MPS.MDPRSSET_DESCR, VisUsl.USL_CD AS USL_CD_VIS, UVis.USL_CD_JOIN AS "
                               "USL_CD_JOIN_VIS, UVis.USL_NAME_JOIN AS USL_NAME_JOIN_VIS, VisUsl.USL_IN_OTHER_LPU"),
                QStringLiteral(" LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) LEFT OUTER JOIN "
                               "VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN MEDPERSSET MPS ON "
                               "(MPS.MDPRSSET_ID = VisMed.MDPRSSET_ID) LEFT OUTER JOIN USL UVis ON (UVis.USL_CD = "
                               "VisUsl.USL_CD)"),
                PassedCond() + FilterCond()));
    frmIndic->StepIt();
    for (; !q.Eof(); q.Next()) {
      QVariant cntrct;
      QString cntrctDescr;
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, cntrctDescr);
      const QVariant vis = q.FieldValue(QStringLiteral("VISMD_CD"));
      // A missing visit is stored as 0. The diagnoses below test the raw value, so they aren't
      // read for a visit that doesn't exist.
      const int visMdCd = VarToIntDef(vis, 0);
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q,
                  {"PRS_CD", "PRSSL_ID", "RSLTSLDSP_ID", "MDPRSSET_ID", "MDPRSSET_DESCR", "USL_CD_JOIN_VIS",
                   "USL_NAME_JOIN_VIS", "MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID", "SCST_NAME"});
      BrindleSet(*clDSSel, "SCHEME_EXISTS", prsSlDspLstText(q, "SCHEME_EXISTS"));
      for (const char* f : {"PRSSL_DT_BEG", "PRSSL_DT_END", "PRSSL_DT_CREATE", "VIS_DT"})
        BrindleSet(*clDSSel, f, prsSlDspLstDate(q, f));
      BrindleSet(*clDSSel, "VISMD_CD", visMdCd);
      BrindleSet(*clDSSel, "DS_DESCR_LST",
                 VarIsClear(vis) ? QString() : DsDescrLst(visMdCd, q.FieldValue(QStringLiteral("USL_CD_VIS"))));
      // Only the value 1 gives the mark; null and other values leave the text empty.
      BrindleSet(*clDSSel, "C_USL_IN_OTHER_LPU",
                 VarToIntDef(q.FieldValue(QStringLiteral("USL_IN_OTHER_LPU")), 0) == 1 ? QStringLiteral("Другое ЛПУ")
                                                                                      : QString());
      BrindleSet(*clDSSel, "PRS_DESCR", PrsDescr(q, true));
      BrindleSet(*clDSSel, "GRP_ID", VarIsClear(q.FieldValue(QStringLiteral("PRSSL_DT_END"))) ? 0 : 1);
      BrindleSet(*clDSSel, "CNTRCTTP_NAME", DspCntrctTpName(q.FieldValue(QStringLiteral("CNTRCTTP_ID"))));
      BrindleSet(*clDSSel, "CNTRCT_ID", cntrct);
      BrindleSet(*clDSSel, "CNTRCT_DESCR", cntrctDescr);
      clDSSel->Post();
    }
    q.Close();
    // Within a patient the rows go by visit date, then service, then staff set.
    return SelReady(
        QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;GRP_ID;PRS_DESCR;VIS_DT;USL_CD_JOIN_VIS;MDPRSSET_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspLstExt::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов прошедших медицинское обследование за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// Replaces the inherited filter text by an empty one, even when filters are set.
void TRepPrsSlDspLstExt::GetRepPrmDescr(QString& descr) { descr.clear(); }

// ------------------------------------------------------ sent to the second stage

TRepPrsSlDspLstSecondStage::TRepPrsSlDspLstSecondStage(const QString& repFileName, TDtMdObj* dtMdObj,
                                                       const QDate& dtBeg, const QDate& dtEnd, qint16 cntrctTpId,
                                                       const QString& mdExmTpIdSet)
    : TRepPrsSlDspLst(repFileName, dtMdObj, dtBeg, dtEnd), CntrctTpId(cntrctTpId) {
  // The type filter is on exactly when its list isn't blank. The contract kind is kept apart as
  // one number, not as an id list.
  MdExmTpIdSet = mdExmTpIdSet;
  IsPrmMdExmTpChecked = !mdExmTpIdSet.trimmed().isEmpty();
}

// Lists ended cases whose result is one of a fixed set of codes, one row per examination type. It
// keeps no GRP_ID, since each case must have an end date in the period.
TDataSet* TRepPrsSlDspLstSecondStage::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      prsSlDspLstDefine(ds, {{"PRS_CD", ftInteger, 0},         {"PRSSL_ID", ftInteger, 0},
                             {"PRSSL_DT_BEG", ftDateTime, 0},  {"PRSSL_DT_END", ftDateTime, 0},
                             {"PRSSL_DT_CREATE", ftDateTime, 0}, {"PRS_DESCR", ftString, 160},
                             {"MDEXMTP_ID", ftSmallint, 0},    {"MDEXMTP_NAME", ftString, 80},
                             {"CNTRCTTP_ID", ftSmallint, 0},   {"CNTRCTTP_NAME", ftString, 40},
                             {"CNTRCT_ID", ftInteger, 0},      {"CNTRCT_DESCR", ftString, 480}});
    });
    frmIndic->StepIt();
    // The result codes also appear in DspAddRsltCounters: 12 under PRSSL_CNT_2, 14, 15 and 19
    // under PRSSL_CNT_3, 17 under PRSSL_CNT_4 and 18 under PRSSL_CNT_5. The contract-kind filter
    // is passed as off because the kind is added below as a parameter.
    QString where = RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_END"), DtBeg, DtEnd) +
                    QStringLiteral(" AND (PrsSl.RSLTSLDSP_ID IN (12, 14, 15, 17, 18, 19))") +
                    DspFilterCond(false, QString(), IsPrmMdExmTpChecked, MdExmTpIdSet);
    // Stays invalid for -1, which stands for no restriction. OpenList then binds nothing, in step
    // with the condition, which is left out as well.
    QVariant kind;
    if (CntrctTpId != -1) {
      where += QStringLiteral(" AND (Cntrct.CNTRCTTP_ID = :CNTRCTTP_ID)");
      kind = int(CntrctTpId);
    }
    TIBQuery& q = OpenList(ListSql(QStringLiteral(", PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME"), QString(), where),
                           kind);
    frmIndic->StepIt();
    for (; !q.Eof(); q.Next()) {
      QVariant cntrct;
      QString cntrctDescr;
      DspCntrctGroup(q, QStringLiteral("JOB_NAME"), cntrct, cntrctDescr);
      clDSSel->Append();
      BrindleCopy(*clDSSel, &q, {"PRS_CD", "PRSSL_ID", "MDEXMTP_ID", "MDEXMTP_NAME", "CNTRCTTP_ID"});
      for (const char* f : {"PRSSL_DT_BEG", "PRSSL_DT_END", "PRSSL_DT_CREATE"}) BrindleSet(*clDSSel, f, prsSlDspLstDate(q, f));
      // The birth date goes into the text, as this list has no field for it.
      BrindleSet(*clDSSel, "PRS_DESCR", PrsDescr(q, true));
      BrindleSet(*clDSSel, "CNTRCTTP_NAME", DspCntrctTpName(q.FieldValue(QStringLiteral("CNTRCTTP_ID"))));
      BrindleSet(*clDSSel, "CNTRCT_ID", cntrct);
      BrindleSet(*clDSSel, "CNTRCT_DESCR", cntrctDescr);
      clDSSel->Post();
    }
    q.Close();
    // Type, contract kind and contract form the groups; contracts of kind 3 share a null key.
    return SelReady(QStringLiteral("MDEXMTP_ID;CNTRCTTP_ID;CNTRCT_ID;PRS_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsSlDspLstSecondStage::GetRepTitle(QString& title) {
  title = QStringLiteral("Список пациентов, направленных на 2-ой этап диспансеризации за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepPrsSlDspLstSecondStage::GetRepPrmDescr(QString& descr) { descr.clear(); }

// ------------------------------------------------------ the patients of a request

TRepPrsSlPrsCrdBegLst::TRepPrsSlPrsCrdBegLst(const QString& repFileName, TDtMdObj* dtMdObj, int rqstId,
                                             const QDate& dtBeg, const QDate& dtEnd)
    : TRepPrsSlDspBase(repFileName, dtMdObj), RqstId(rqstId), DtBeg(dtBeg), DtEnd(dtEnd) {}

// Unlike the lists above, this one defines no fields: BrindleLoadTable fills clDSSel straight from
// the query, so the columns and their order come from the statement. A new column in the SELECT is
// enough to add a field.
TDataSet* TRepPrsSlPrsCrdBegLst::BuildDataSet() {
  try {
    // PRSSL_GRP_ID is 0 for an open case and 1 for an ended one, and it leads the ORDER BY, so
    // open cases come first. The period tests the date PRSSL_DT_PRSCRD_BEG, not the beginning of
    // the case. Both working-condition sets are joined outer, so a case without them stays with
    // null descriptions.
    SqlText = QStringLiteral(
        "SELECT PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, PrsSl.PRSSL_DT_PRSCRD_BEG, "
        "PrsSl.PRSSL_DT_PRSCRD_END, PrsSl.DSUN_CD, Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, "
        "GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
        "GetPrsScSt.PRFS_CD, GetPrsScSt.PRFS_NAME, CASE WHEN (PrsSl.PRSSL_DT_END IS NULL) THEN CAST(0 AS SMALLINT) "
        "ELSE CAST(1 AS SMALLINT) END AS PRSSL_GRP_ID, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, "
        "WrkKnd.WRKENVSET_DESCR AS WRKKNDSET_DESCR FROM PERSSLUCH PrsSl INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = "
        "PrsSl.RQST_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
        "GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = PrsSl.PRS_CD) LEFT "
        "OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE) GetPrsScSt ON (GetPrsScSt.PRS_ID_OUT = "
        "PrsSl.PRS_CD) LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm ON (FctHrm.WRKENVSET_ID_OUT = "
        "PrsSl.FCTHRMSET_ID) LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON "
        "(WrkKnd.WRKENVSET_ID_OUT = PrsSl.WRKKNDSET_ID) WHERE (PrsSl.RQST_ID = :RQST_ID) AND %1 ORDER BY "
        "PRSSL_GRP_ID, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
                  .arg(RepPeriodCond(QStringLiteral("PrsSl.PRSSL_DT_PRSCRD_BEG"), DtBeg, DtEnd));
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("RQST_ID")).SetAsVariant(RqstId);
    q.Open();
    BrindleLoadTable(*clDSSel, &q);
    // The caller gets the set at its first row, already sorted by the statement.
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// The title needs the number and date of the request, so it reads them itself on IBqryRead2 and
// leaves IBqryRead1, the list's query, alone. If the request isn't found, the title stays empty.
void TRepPrsSlPrsCrdBegLst::GetRepTitle(QString& title) {
  title.clear();
  try {
    TIBQuery& q = *DtMdQry->IBqryRead2();
    q.Close();
    q.SetSQL(QStringLiteral("SELECT RQST_NMB, RQST_DT FROM REQUEST WHERE RQST_ID = :RQST_ID"));
    q.ParamByName(QStringLiteral("RQST_ID")).SetAsVariant(RqstId);
    q.Open();
    if (!q.Eof()) {
      const QVariant dt = q.Field(1)->Value();
      // A request without a date leaves that place in the title blank.
      title = QStringLiteral("Список пациентов по заявке (№ %1 от %2) начавших обследование за период: %3 - %4")
                  .arg(VarToStr(q.Field(0)->Value()), VarIsClear(dt) ? QString() : DateToStr(dt.toDate()),
                       DateToStr(DtBeg), DateToStr(DtEnd));
    }
    q.Close();
  } catch (const std::exception&) {
    // A read error isn't reported; the caller just gets an empty title, as for an unknown request.
    title.clear();
  }
}
