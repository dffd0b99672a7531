// The patient description sheet: the patient's row, then the representative
// from the patient link or, without one, from the contract.
#include "RepPrsDescr.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnCntrct.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {
// The columns both statements read of a PERSON row aliased P with its name
// record H and document kind D.
const QString cPrsDescrCols = QStringLiteral(
    "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH, P.PRS_PHONE_HOME, P.PRS_PHONE_WORK, "
    "P.PRS_PASP_SER, P.PRS_PASP_NMB, P.PRS_PASP_DT, P.PRS_PASP_DESCR, D.DCMPRS_NAME, P.ADDR_ID_REG, P.STRT_ID_REG, "
    "P.PRS_ADDR_REG, P.PRS_HS_NMB_REG, P.PRS_HS_LIT_REG, P.PRS_CRPS_NMB_REG, P.PRS_CRPS_LIT_REG, P.PRS_STRN_NMB_REG, "
    "P.PRS_STRN_LIT_REG, P.PRS_KV_REG");
// Both joins are outer, so a person without a name record or identity document still gives a row.
// GET_PERSHIST already takes P.PRS_CD, which is why its join condition can be constant. It is
// asked for CURRENT_DATE, so the sheet shows the name as it stands on the day of printing, not on
// the consent date.
const QString cPrsDescrJoins = QStringLiteral(
    "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) "
    "LEFT OUTER JOIN DOCUMPERS D ON (D.DCMPRS_ID = P.DCMPRS_ID)");

// The cut at 160 matches the width of PRS_DESCR and PRS_DESCR_PAR. The spaces are part of the
// pattern, so an empty patronymic leaves a space at the end.
QString prsDescrName(const QVariant& surname, const QVariant& name, const QVariant& patronymic) {
  return QStringLiteral("%1 %2 %3").arg(VarToStr(surname), VarToStr(name), VarToStr(patronymic)).left(160);
}

// The person's fields of the row from the query, with the suffix of the
// row's fields ("" or "_PAR").
void prsDescrFill(TClientDataSet& ds, TIBQuery& q, const QString& sfx) {
  // Reads by the plain column name. Both statements select cPrsDescrCols, so the same names work
  // for the patient and the representative.
  const auto v = [&](const char* f) { return q.FieldValue(QLatin1String(f)); };
  const auto set = [&](const char* f, const QVariant& value) {
    // The suffix goes on the target field, never on the query column: "PRS_PASP_DT" with "_PAR"
    // writes PRS_PASP_DT_PAR. A name passed here must therefore be defined in InitDataSet both
    // with and without the suffix.
    ds.FieldByName(QLatin1String(f) + sfx)->SetValue(value);
  };
  // Keeps a null value null instead of turning it into an empty text, and shortens the rest to the
  // field's width. The sizes given below repeat those in InitDataSet, so change them together.
  const auto cut = [&](const char* f, int size) {
    const QVariant x = v(f);
    return VarIsClear(x) ? QVariant() : QVariant(VarToStr(x).left(size));
  };
  set("PRS_DESCR", prsDescrName(v("PRS_SURNAME"), v("PRS_NAME"), v("PRS_PATRONYMIC")));
  set("PRS_DT_BITH", v("PRS_DT_BITH"));
  set("PRS_ADDR_DESCR", gDtMdAddr ? gDtMdAddr->GetPrsAddrText(&q, QStringLiteral("_REG"), true).left(240) : QString());
  set("PRS_PHONE_HOME", cut("PRS_PHONE_HOME", 16));
  set("PRS_PHONE_WORK", cut("PRS_PHONE_WORK", 16));
  set("DCMPRS_NAME", cut("DCMPRS_NAME", 160));
  set("PRS_PASP_SER", cut("PRS_PASP_SER", 10));
  set("PRS_PASP_NMB", cut("PRS_PASP_NMB", 24));
  set("PRS_PASP_DESCR", cut("PRS_PASP_DESCR", 128));
  set("PRS_PASP_DT", v("PRS_PASP_DT"));
}
}  // namespace

// Keeps the parameters only; the database is not read until BuildDataSet.
TRepPrsDescr::TRepPrsDescr(const QString& repFileName, TDtMdObj* dtMdObj, int prsId, int prsIdPar,
                           const QDate& dtConsent, const QVariant& cntrctId)
    : TRepBase(repFileName, dtMdObj), PrsId(prsId), PrsIdPar(prsIdPar), DtConsent(dtConsent), CntrctId(cntrctId) {}

// Exceptions stop here and become a false result, which BuildDataSet raises again so that all
// failures end in its one handler.
bool TRepPrsDescr::InitDataSet() {
  try {
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("PRS_DESCR", ftString, 160);
      ds.FieldDefs.Add("PRS_DT_BITH", ftDateTime);
      ds.FieldDefs.Add("PRS_SEX", ftString, 1);
      ds.FieldDefs.Add("PRS_ADDR_DESCR", ftString, 240);
      ds.FieldDefs.Add("PRS_PHONE_HOME", ftString, 16);
      ds.FieldDefs.Add("PRS_PHONE_WORK", ftString, 16);
      ds.FieldDefs.Add("DCMPRS_NAME", ftString, 160);
      ds.FieldDefs.Add("PRS_PASP_SER", ftString, 10);
      ds.FieldDefs.Add("PRS_PASP_NMB", ftString, 24);
      ds.FieldDefs.Add("PRS_PASP_DESCR", ftString, 128);
      ds.FieldDefs.Add("PRS_PASP_DT", ftDateTime);
      // Has no counterpart for the patient, so BuildDataSet fills it outside prsDescrFill.
      ds.FieldDefs.Add("FAMREL_NAME_PAR", ftString, 16);
      ds.FieldDefs.Add("PRS_DESCR_PAR", ftString, 160);
      ds.FieldDefs.Add("PRS_DT_BITH_PAR", ftDateTime);
      ds.FieldDefs.Add("PRS_ADDR_DESCR_PAR", ftString, 240);
      ds.FieldDefs.Add("PRS_PHONE_HOME_PAR", ftString, 16);
      ds.FieldDefs.Add("PRS_PHONE_WORK_PAR", ftString, 16);
      ds.FieldDefs.Add("DCMPRS_NAME_PAR", ftString, 160);
      ds.FieldDefs.Add("PRS_PASP_SER_PAR", ftString, 10);
      ds.FieldDefs.Add("PRS_PASP_NMB_PAR", ftString, 24);
      ds.FieldDefs.Add("PRS_PASP_DESCR_PAR", ftString, 128);
      ds.FieldDefs.Add("PRS_PASP_DT_PAR", ftDateTime);
      // The columns of the paid-services consent, which the contract printing
      // binds under the same name: the patient's name parts, the address and
      // the contract's number and start date (empty without a contract).
      ds.FieldDefs.Add("PRS_SURNAME", ftString, 40);
      ds.FieldDefs.Add("PRS_NAME", ftString, 40);
      ds.FieldDefs.Add("PRS_PATRONYMIC", ftString, 40);
      ds.FieldDefs.Add("C_PRS_ADDR_DESCR_REG", ftString, 240);
      ds.FieldDefs.Add("CNTRCT_NMB_REG", ftString, 32);
      ds.FieldDefs.Add("CNTRCT_DT_BEG", ftDateTime);
    });
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// Appends one row for the patient, then reopens that row with Edit for the contract and again for
// the representative. All statements go through the same query object, which is why each result is
// closed before the next text is set. The returned pointer is still owned by clDSSel; a failure
// gives nullptr.
TDataSet* TRepPrsDescr::BuildDataSet() {
  try {
    if (!InitDataSet()) throw Exception(ErrMsg);
    TIBQuery& q = *DtMdQry->IBqryRead1();
    SqlText = QStringLiteral("SELECT %1 FROM PERSON P %2 WHERE (P.PRS_CD = :PRS_CD)").arg(cPrsDescrCols, cPrsDescrJoins);
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(PrsId);
    q.Open();
    // An unknown patient still gives the one row, its texts empty.
    clDSSel->Append();
    prsDescrFill(*clDSSel, q, QString());
    // There is no PRS_SEX_PAR field, so the sex cannot be set in prsDescrFill, which writes each
    // name with either suffix.
    clDSSel->FieldByName(QStringLiteral("PRS_SEX"))->SetValue(q.FieldValue(QStringLiteral("PRS_SEX")));
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"})
      clDSSel->FieldByName(QLatin1String(f))->SetValue(q.FieldValue(QLatin1String(f)));
    // Copies the address from the row being built, so it has to come after prsDescrFill has
    // written PRS_ADDR_DESCR.
    clDSSel->FieldByName(QStringLiteral("C_PRS_ADDR_DESCR_REG"))
        ->SetValue(clDSSel->FieldValue(QStringLiteral("PRS_ADDR_DESCR")));
    clDSSel->Post();
    q.Close();
    if (!VarIsClear(CntrctId)) {
      q.SetSQL(QStringLiteral("SELECT CNTRCT_NMB_REG, CNTRCT_DT_BEG FROM CONTRACT WHERE CNTRCT_ID = :CNTRCT_ID"));
      q.ParamByName(QStringLiteral("CNTRCT_ID")).SetAsVariant(CntrctId);
      q.Open();
      // A contract that is not found leaves the number and the start date empty; the sheet is
      // still built.
      if (!q.Eof()) {
        clDSSel->Edit();
        clDSSel->FieldByName(QStringLiteral("CNTRCT_NMB_REG"))->SetValue(q.FieldValue(QStringLiteral("CNTRCT_NMB_REG")));
        clDSSel->FieldByName(QStringLiteral("CNTRCT_DT_BEG"))->SetValue(q.FieldValue(QStringLiteral("CNTRCT_DT_BEG")));
        clDSSel->Post();
      }
      q.Close();
    }
    // An explicit representative takes precedence. Only with -1 is the contract asked for one, and
    // without a contract the _PAR fields stay empty.
    if (PrsIdPar == -1) {
      if (!VarIsClear(CntrctId)) {
        TCntrctRec rec(DtMdObj);
        // The contract supplies the name, address, relation and identity document's series,
        // number, issuer text and date. Birth date, phones and document kind of the representative
        // stay empty on this path.
        if (rec.LoadRepres(CntrctId.toInt())) {
          clDSSel->Edit();
          const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
          set("PRS_DESCR_PAR", prsDescrName(rec.Surname, rec.Name, rec.Patronymic));
          set("PRS_ADDR_DESCR_PAR", VarToStr(rec.AddrDescr).left(240));
          set("FAMREL_NAME_PAR", VarToStr(rec.FamRelName).left(16));
          set("PRS_PASP_SER_PAR", VarToStr(rec.PaspSer).left(10));
          set("PRS_PASP_NMB_PAR", VarToStr(rec.PaspNmb).left(24));
          set("PRS_PASP_DESCR_PAR", VarToStr(rec.PaspDescr).left(128));
          set("PRS_PASP_DT_PAR", rec.PaspDt);
          clDSSel->Post();
        }
      }
    } else {
      // P is the representative here, joined through the link row, so the shared columns and joins
      // describe that person. Both ids are tested: a person who exists but is not linked to this
      // patient gives no row.
      SqlText = QStringLiteral(
                    "SELECT %1, F.FAMREL_NAME FROM PERSPAR PP INNER JOIN PERSON P ON (P.PRS_CD = PP.PRS_CD_PAR) %2 "
                    "LEFT OUTER JOIN FAMREL F ON (F.FAMREL_ID = PP.FAMREL_ID) WHERE (PP.PRS_CD = :PRS_CD) AND "
                    "(PP.PRS_CD_PAR = :PRS_CD_PAR)")
                    .arg(cPrsDescrCols, cPrsDescrJoins);
      q.SetSQL(SqlText);
      q.ParamByName(QStringLiteral("PRS_CD")).SetAsVariant(PrsId);
      q.ParamByName(QStringLiteral("PRS_CD_PAR")).SetAsVariant(PrsIdPar);
      q.Open();
      // Without a link the patient's data are printed alone, with the _PAR fields left empty.
      if (!q.Eof()) {
        clDSSel->Edit();
        prsDescrFill(*clDSSel, q, QStringLiteral("_PAR"));
        clDSSel->FieldByName(QStringLiteral("FAMREL_NAME_PAR"))
            ->SetValue(VarToStr(q.FieldValue(QStringLiteral("FAMREL_NAME"))).left(16));
        clDSSel->Post();
      }
      q.Close();
    }
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

// The base class answers first and the names below then overwrite its value, so they win where
// both know a name. Without gGlbVar the institution's names come out as empty texts.
void TRepPrsDescr::frxReportGetValue(const QString& varName, QVariant& value) {
  TRepBase::frxReportGetValue(varName, value);
  if (varName == u"LPUName") value = gGlbVar ? gGlbVar->LpuName : QString();
  else if (varName == u"LPUNameSh") value = gGlbVar ? gGlbVar->LpuNameSh : QString();
  else if (varName == u"DtConsent") value = DateToStr(DtConsent);
  // The paid-services consent prints the date it is signed on.
  else if (varName == u"DtWork") value = DateToStr(DtConsent.isValid() ? DtConsent : Today());
}
