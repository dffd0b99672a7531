/*
 * Lists one patient's oncology cases and describes in words where each was created. OpenList runs
 * the case query for a patient and moves to the case of a given owner; RefreshList goes through it
 * and then returns to the earlier row. While rows are read, CalcFields picks one of three
 * description methods by the owner column that is set. Those methods share the FQry read query, so
 * each builds its text and closes the query before returning.
 */
#include "DMPrsSlOnc.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnPerson.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

namespace {

const int cPrsSlOncDescrSize = 1024;

QString prsSlOncDate(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }

}  // namespace

TDtMdPrsSlOnc::TDtMdPrsSlOnc(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  IBqryPrsSlOnc = new TIBQuery(this);
  IBqryPrsSlOnc->SetName(QStringLiteral("IBqryPrsSlOnc"));
  IBqryPrsSlOnc->SetSQL(QStringLiteral(
      "SELECT PRSSLONC_ID, PRSSLONC_DT, PRSSLONC_SUSP, VISUSL_ID, PRSSL_ID, PRSCS_ID, VISUSL_ONCSUSP_END_ID, "
      "PRSSL_ONCSUSP_END_ID, PRSCS_ONCSUSP_END_ID FROM PERSSLONC WHERE PRS_ID = :PRS_ID ORDER BY PRSSLONC_DT"));
  // Calculated columns are filled by CalcFields and are not part of the SELECT; their size is the
  // limit to which it cuts the texts.
  for (const char* f : {"C_PRSSLONC_DESCR", "C_PRSSLONC_SUSP_END_DESCR"})
    IBqryPrsSlOnc->AddField(QLatin1String(f), ftString, cPrsSlOncDescrSize, fkCalculated);
  IBqryPrsSlOnc->OnCalcFields = [this](TDataSet* ds) { CalcFields(ds); };
  dSrcPrsSlOnc = new TDataSource(IBqryPrsSlOnc);
  FQry = new TDtMdQry(this, dtMdObj);
  FPerson = new TPerson(dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
}

// The list is closed while its data source still exists; the query itself is owned by this object
// and goes later with it.
TDtMdPrsSlOnc::~TDtMdPrsSlOnc() {
  IBqryPrsSlOnc->Close();
  delete dSrcPrsSlOnc;
  delete FPerson;
}

// Looks the service up by key. If no row is found, the text keeps its frame with empty parts, "РУ:
// //; ", and no field is read.
QString TDtMdPrsSlOnc::VisUslDescr(const QVariant& visUslId) {
  TIBQuery* q = OncOpenQuery(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT VisMd.VIS_DT, MdPrsSet.MDPRSSET_DESCR, U.USL_CDE, Op.OPER_CD FROM VISITUSL VisUsl INNER "
                     "JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON "
                     "(MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD) "
                     "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = VisUsl.OPER_ID) WHERE (VisUsl.VISUSL_ID = :ID)"),
      {{QStringLiteral("ID"), visUslId}});
  const bool any = !q->IsEmpty();
  auto t = [q, any](const char* f) { return any ? q->FieldByName(QLatin1String(f))->AsString() : QString(); };
  const QString s = QStringLiteral("РУ: %1/%2/%3; %4")
                        .arg(any ? prsSlOncDate(q->FieldValue(QStringLiteral("VIS_DT"))) : QString(), t("USL_CDE"),
                             t("OPER_CD"), t("MDPRSSET_DESCR"));
  q->Close();
  return s;
}

// Starts from the visit service marked as closing the case, because the staff set comes from that
// visit. Even the begin date stays empty without such a row, as the joins are inner.
QString TDtMdPrsSlOnc::PrsSlDescr(const QVariant& prsSlId) {
  // The closing visit service of the case: both parts empty while it is open.
  TIBQuery* q = OncOpenQuery(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT PrsSl.PRSSL_DT_BEG, MdPrsSet.MDPRSSET_DESCR FROM VISITUSL VisUsl INNER JOIN VISITMED VisMd "
                     "ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) INNER JOIN PERSSLUCH PrsSl ON (PrsSl.PRSSL_ID = "
                     "VisUsl.PRSSL_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = "
                     "VisMd.MDPRSSET_ID) WHERE (VisUsl.PRSSL_ID = :ID) AND (VisUsl.PRSSL_CLOSED = 1)"),
      {{QStringLiteral("ID"), prsSlId}});
  const bool any = !q->IsEmpty();
  const QString s =
      QStringLiteral("ЗС: %1; %2")
          .arg(any ? prsSlOncDate(q->FieldValue(QStringLiteral("PRSSL_DT_BEG"))) : QString(),
               any ? q->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->AsString() : QString());
  q->Close();
  return s;
}

QString TDtMdPrsSlOnc::PrsCsDescr(const QVariant& prsCsId) {
  // The course's begin date and its staff set, as for a completed case.
  TIBQuery* q = OncOpenQuery(FQry->IBqryRead1(),
                             QStringLiteral("SELECT PrsCs.PRSCS_DT_BEG, MdPrsSet.MDPRSSET_DESCR FROM PERSCURS PrsCs LEFT "
                                            "OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = "
                                            "PrsCs.MDPRSSET_ID) WHERE (PrsCs.PRSCS_CD = :ID)"),
                             {{QStringLiteral("ID"), prsCsId}});
  const bool any = !q->IsEmpty();
  const QString s =
      QStringLiteral("КС/ДС: %1; %2")
          .arg(any ? prsSlOncDate(q->FieldValue(QStringLiteral("PRSCS_DT_BEG"))) : QString(),
               any ? q->FieldByName(QStringLiteral("MDPRSSET_DESCR"))->AsString() : QString());
  q->Close();
  return s;
}

// Runs a further query for each description, so calculating a long list costs one or two reads per
// row.
void TDtMdPrsSlOnc::CalcFields(TDataSet* ds) {
  auto v = [ds](const char* f) { return ds->FieldValue(QLatin1String(f)); };
  const QVariant vu = v("VISUSL_ID"), sl = v("PRSSL_ID"), cs = v("PRSCS_ID");
  QString descr;
  // A text is built only when exactly one owner column is set; with none or several, descr stays
  // empty.
  if (!VarIsClear(vu) && VarIsClear(sl) && VarIsClear(cs))
    descr = VisUslDescr(vu);
  else if (VarIsClear(vu) && !VarIsClear(sl) && VarIsClear(cs))
    descr = PrsSlDescr(sl);
  else if (VarIsClear(vu) && VarIsClear(sl) && !VarIsClear(cs))
    descr = PrsCsDescr(cs);
  ds->FieldByName(QStringLiteral("C_PRSSLONC_DESCR"))->SetAsString(descr.left(cPrsSlOncDescrSize));
  const QVariant endVu = v("VISUSL_ONCSUSP_END_ID");
  QString end;
  if (!VarIsClear(endVu) && VarIsClear(v("PRSSL_ONCSUSP_END_ID")) && VarIsClear(v("PRSCS_ONCSUSP_END_ID")))
    end = VisUslDescr(endVu);
  ds->FieldByName(QStringLiteral("C_PRSSLONC_SUSP_END_DESCR"))->SetAsString(end.left(cPrsSlOncDescrSize));
}

// The course key comes before the completed case key here, while the case editor takes them the
// other way round. Both are QVariant, so swapped arguments would compile and search the wrong
// column.
TIBQuery* TDtMdPrsSlOnc::OpenList(int prsId, const QVariant& visUslId, const QVariant& prsCsId,
                                  const QVariant& prsSlId) {
  try {
    IBqryPrsSlOnc->Close();
    IBqryPrsSlOnc->ParamByName(QStringLiteral("PRS_ID")).SetAsVariant(prsId);
    IBqryPrsSlOnc->Open();
    // With only prsCsId set the flags are v = false, s = false, c = true, and the search goes by
    // PRSCS_ID. Its result is not checked, so an owner without a case in the list is no error.
    const bool v = !VarIsClear(visUslId), s = !VarIsClear(prsSlId), c = !VarIsClear(prsCsId);
    if (v && !s && !c)
      IBqryPrsSlOnc->Locate(QStringLiteral("VISUSL_ID"), visUslId);
    else if (!v && s && !c)
      IBqryPrsSlOnc->Locate(QStringLiteral("PRSSL_ID"), prsSlId);
    else if (!v && !s && c)
      IBqryPrsSlOnc->Locate(QStringLiteral("PRSCS_ID"), prsCsId);
    return IBqryPrsSlOnc;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
}

TIBQuery* TDtMdPrsSlOnc::RefreshList(int prsId) {
  // The key has to be read before OpenList closes the query. A closed or empty list gives null,
  // and then no move is made below.
  const QVariant key = IBqryPrsSlOnc->Active() && !IBqryPrsSlOnc->IsEmpty()
                           ? IBqryPrsSlOnc->FieldValue(QStringLiteral("PRSSLONC_ID"))
                           : VarNull();
  // Three nulls keep OpenList from moving the cursor, which leaves the move to the saved key.
  // After an error q is nullptr, hence the test before Locate.
  TIBQuery* q = OpenList(prsId, VarNull(), VarNull(), VarNull());
  if (q && !VarIsClear(key)) q->Locate(QStringLiteral("PRSSLONC_ID"), key);
  return q;
}
