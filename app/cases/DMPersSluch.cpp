#include "DMPersSluch.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcAcc.h"
#include "AppProcObj.h"
#include "ConvText.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OssidConst.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {

const char* const cPersSluchSelect =
    "SELECT DISTINCT PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, PrsSl.DSUN_CD, PrsSl.USL_CD, "
    "PrsSl.TPP_CD, PrsSl.OSSIDACCTP_ID, PrsSl.RSLTSLDSP_ID, PrsSl.CNTRCTANNX_ID, PrsSl.PRSSL_DT_CREATE, PrsSl.PODR_ID, "
    "PrsSl.VISGL_ID, PrsSl.PRSSL_USL_PAY, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, VisGl.VISGL_CD_V025, VisGl.VISGL_NAME, "
    "Prs.PRS_DT_BITH, U.USL_CD_JOIN, U.USLTP_ID, U.USL_NAME_JOIN, TpPay.TPP_NAME, SzQtty.SIZE_NAME_SH, OssidHItm.OSSIDHD_ID, "
    "OssidHItm.OSSIDHDITM_CLOSED, OssidHItm.OSSIDHDITM_EDIT_CLOSED, RsltSlDsp.RSLTSLDSP_NAME, GetSpc.SPCOCCUR_CD_SET, "
    "GetSpc.SPCOCCUR_NAME_SET, GetUslCl.RSLTOBR_ID, GetUslCl.ISHDZAB_ID, GetUslCl.PRFMD_ID, Qtty.PRSSL_UET_QTTY, "
    "(SELECT REESTR_ENABLED FROM USGRANT WHERE USER_NAME = CURRENT_USER) AS USER_REESTR_ENABLED\n"
    "FROM PERSSLUCH PrsSl\n"
    "LEFT OUTER JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = PrsSl.VISGL_ID)\n"
    "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD)\n"
    "LEFT OUTER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)\n"
    "LEFT OUTER JOIN TYPEPAY TpPay ON (TpPay.TPP_CD = PrsSl.TPP_CD)\n"
    "LEFT OUTER JOIN SIZEQTTY SzQtty ON (SzQtty.SIZE_ID = U.SIZE_ID_MAIN)\n"
    "LEFT OUTER JOIN OSSIDHDITM OssidHItm ON (OssidHItm.OSSIDHDITM_ID = PrsSl.OSSIDHDITM_ID)\n"
    "LEFT OUTER JOIN RSLTSLUCHDISP RsltSlDsp ON (RsltSlDsp.RSLTSLDSP_ID = PrsSl.RSLTSLDSP_ID)\n"
    "LEFT OUTER JOIN GET_PRSSLSPCOCCUR_CD_SET(PrsSl.PRSSL_ID) GetSpc ON (GetSpc.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN GET_DATA_USL_CLOSED(PrsSl.PRSSL_ID) GetUslCl ON (GetUslCl.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "LEFT OUTER JOIN GET_PRSSL_QTTY(PrsSl.PRSSL_ID) Qtty ON (Qtty.PRSSL_ID_OUT = PrsSl.PRSSL_ID)\n"
    "WHERE (PrsSl.LPU_ID = :LPU_ID) AND (PrsSl.PRS_CD = :PRS_CD)\n"
    "ORDER BY PrsSl.PRSSL_DT_CREATE";

const char* const cPersVisSluchSelect =
    "SELECT DISTINCT VisUsl.VISMD_CD, VisMed.PRS_CD, VisMed.VIS_DT, VisMed.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, "
    "VisUsl.PRSSL_ID, VisUsl.PRSSL_CLOSED, VisUsl.USL_CD, VisMed.RSLTOBR_ID, VisMed.ISHDZAB_ID, VisMed.PRFMD_ID, "
    "VisUsl.VISUSL_IN_OSSID, VisUsl.VISUSL_ID, VisUsl.OPER_ID, VisDS.DSUN_CD, RsltObr.RSLTOBR_NAME, U.USL_CD_JOIN, "
    "U.USL_NAME_JOIN, U.USLTP_ID, Op.OPER_CD, Op.OPER_NAME\n"
    "FROM VISITUSL VisUsl\n"
    "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)\n"
    "LEFT OUTER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD)\n"
    "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)\n"
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID)\n"
    "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = VisMed.RSLTOBR_ID)\n"
    "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = VisUsl.OPER_ID)\n"
    "WHERE (VisUsl.PRSSL_ID = :PRSSL_ID) AND ((VisDS.DSTP_CD = 1) OR (VisDS.DSTP_CD IS NULL))\n"
    "ORDER BY VisMed.VIS_DT, U.USL_CD_JOIN, Op.OPER_CD";

const char* const cPersVisMedSelect =
    "SELECT DISTINCT VisUsl.VISMD_CD, VisMed.PRS_CD, VisMed.VIS_DT, VisMed.MDPRSSET_ID, MdPrsSet.MDPRSSET_DESCR, "
    "VisUsl.PRSSL_ID, VisUsl.PRSSL_CLOSED, VisUsl.USL_CD, VisMed.RSLTOBR_ID, VisMed.ISHDZAB_ID, VisMed.PRFMD_ID, "
    "VisUsl.VISUSL_IN_OSSID, VisUsl.VISUSL_ID, VisUsl.OPER_ID, VisDS.DSUN_CD, RsltObr.RSLTOBR_NAME, U.USL_CD_JOIN, "
    "U.USL_NAME_JOIN, U.USLTP_ID, Op.OPER_CD, Op.OPER_NAME, VisUsl.TPP_CD, TpPay.TPP_NAME, VisMed.MDHLPFRM_ID, "
    "OssidHItm.OSSIDHD_ID\n"
    "FROM VISITMED VisMed\n"
    "LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD)\n"
    "LEFT OUTER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID)\n"
    "LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = VisMed.MDPRSSET_ID)\n"
    "LEFT OUTER JOIN RSLTOBR RsltObr ON (RsltObr.RSLTOBR_ID = VisMed.RSLTOBR_ID)\n"
    "LEFT OUTER JOIN OSSIDHDITM OssidHItm ON (OssidHItm.OSSIDHDITM_ID = VisUsl.OSSIDHDITM_ID)\n"
    "LEFT OUTER JOIN USL U ON (U.USL_CD = VisUsl.USL_CD)\n"
    "LEFT OUTER JOIN TYPEPAY TpPay ON (TpPay.TPP_CD = VisUsl.TPP_CD)\n"
    "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = VisUsl.OPER_ID)\n"
    "WHERE (VisMed.LPU_ID = :LPU_ID) AND (VisMed.PRS_CD = :PRS_CD) AND (VisUsl.PRSSL_ID IS NULL) AND "
    "((OssidHItm.OSSIDHDITM_CLOSED = 0) OR (OssidHItm.OSSIDHDITM_CLOSED IS NULL)) AND "
    "((VisDS.DSTP_CD = 1) OR (VisDS.DSTP_CD IS NULL))\n"
    "ORDER BY VisMed.VIS_DT, U.USL_CD_JOIN, Op.OPER_CD";

QString TppDescr(TDataSet* ds) {
  return Fld(ds, "TPP_CD")->IsNull() ? QString() : QStringLiteral("%1, %2").arg(Txt(ds, "TPP_CD"), Txt(ds, "TPP_NAME"));
}

int ToId(const QString& text) {
  const auto id = StrToInt(text.trimmed());
  if (!id) throw EConvertError(NotIntMsg(text));
  return *id;
}

// The first column of the first row, Null without a row; raises with the query's error.
QVariant FirstValue(TIBQuery* q, const QString& sql) {
  QString err;
  if (!QryOpenSql(q, sql, err)) throw Exception(err);
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

// A registry period as "0000.00".
QString OssidHdText(const QVariant& id) {
  return QStringLiteral("%1").arg(VarToIntDef(id, 0) / 100.0, 7, 'f', 2, QLatin1Char('0'));
}
}  // namespace

TDtMdPersSluch::TDtMdPersSluch(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdPersSluch"));
  IBqryPersSluch = NewQuery("IBqryPersSluch", QString::fromUtf8(cPersSluchSelect));
  dSrcPersSluch = new TDataSource(IBqryPersSluch);
  IBqryPersVisSluch = NewQuery("IBqryPersVisSluch", QString::fromUtf8(cPersVisSluchSelect));
  IBqryPersVisSluch->SetDataSource(dSrcPersSluch);
  IBqryPersVisMed = NewQuery("IBqryPersVisMed", QString::fromUtf8(cPersVisMedSelect));
  IBqryPrsSlMdExmTp =
      NewQuery("IBqryPrsSlMdExmTp", QStringLiteral("SELECT MDEXMTP_ID FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = :PRSSL_ID"));
  IBqryPrsSlMdExmTp->SetDataSource(dSrcPersSluch);
  IBqryTmpltMdExm = NewQuery("IBqryTmpltMdExm", QString());

  TIBQuery* q = IBqryPersSluch;
  q->AddField(QStringLiteral("DSUN_CD"), ftUnknown)->SetEditMask(QStringLiteral("aaa.aaaa;0;_"));
  q->AddField(QStringLiteral("USL_CD_JOIN"), ftUnknown, 32);
  q->AddField(QStringLiteral("USL_NAME_JOIN"), ftUnknown, 800);
  const std::pair<const char*, int> calc[] = {{"C_OSSIDACCTP_NAME", 24},   {"C_TPP_DESCR", 48},   {"C_USLTP_NAME", 24},
                                              {"C_SPCOCCUR_SET_DESCR", 1024}, {"C_VISGL_DESCR", 72}, {"C_PRSSL_DESCR", 400},
                                              {"C_OSSIDHD_ID", 7},         {"C_RGNTP_NAME", 32}};
  for (const auto& [name, size] : calc) q->AddField(QLatin1String(name), ftString, size, fkCalculated);
  q->OnCalcFields = [this](TDataSet* ds) { PersSluchCalcFields(ds); };
  MakeVisUslFields(IBqryPersVisSluch);
  MakeVisUslFields(IBqryPersVisMed);
  IBqryPersVisMed->AddField(QStringLiteral("C_TPP_DESCR"), ftString, 48, fkCalculated);
  IBqryPersVisMed->AddField(QStringLiteral("C_OSSIDHD_ID"), ftString, 7, fkCalculated);
  IBqryPersVisSluch->AfterOpen = [](TDataSet* ds) { ds->Last(); };

  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, FDtMdObj->IBTrWrite());
  FQry = new TDtMdQry(this, FDtMdObj);
  FAppProcObj = new TAppProcObj(FDtMdObj);
}

TDtMdPersSluch::~TDtMdPersSluch() {
  for (TDataSet* d : {IBqryTmpltMdExm, IBqryPrsSlMdExmTp, IBqryPersVisMed, IBqryPersVisSluch, IBqryPersSluch}) d->Close();
  // The details let go of their master before the queries go, in any order.
  IBqryPersVisSluch->SetDataSource(nullptr);
  IBqryPrsSlMdExmTp->SetDataSource(nullptr);
  delete FAppProcObj;
  delete dSrcPersSluch;
}

TIBQuery* TDtMdPersSluch::NewQuery(const char* name, const QString& sql) {
  auto* q = new TIBQuery(this);
  q->SetName(QLatin1String(name));
  q->SetSQL(sql);
  q->SetReadOnly(true);
  return q;
}

void TDtMdPersSluch::MakeVisUslFields(TIBQuery* q) {
  q->AddField(QStringLiteral("VIS_DT"), ftUnknown)->SetDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
  for (const char* f : {"PRSSL_CLOSED", "VISUSL_IN_OSSID"})
    q->AddField(QLatin1String(f), ftUnknown)->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  q->AddField(QStringLiteral("DSUN_CD"), ftUnknown)->SetEditMask(QStringLiteral("AAA.aaaa;0;_"));
  q->AddField(QStringLiteral("OPER_CD"), ftUnknown, 19);
  q->AddField(QStringLiteral("MDPRSSET_DESCR"), ftUnknown, 1024);
  q->AddField(QStringLiteral("C_USLTP_NAME"), ftString, 24, fkCalculated);
  q->AddField(QStringLiteral("C_USL_OPER"), ftString, 52, fkCalculated);
  q->AddField(QStringLiteral("C_USL_DESCR"), ftString, 1041, fkCalculated);
  const bool free = q == IBqryPersVisMed;
  q->OnCalcFields = [free](TDataSet* ds) {
    QString tpName;
    if (gDtMdLookup) gDtMdLookup->GetUslTpName(Val(ds, "USLTP_ID"), tpName);
    Fld(ds, "C_USLTP_NAME")->SetAsString(tpName);
    QString code, name;
    if (Fld(ds, "USL_CD")->IsNull()) {
      code = Txt(ds, "OPER_CD");
      name = Txt(ds, "OPER_NAME");
    } else {
      const QString sep = Fld(ds, "OPER_CD")->IsNull() ? QString() : QStringLiteral("/");
      code = Txt(ds, "USL_CD_JOIN") + sep + Txt(ds, "OPER_CD");
      name = Txt(ds, "USL_NAME_JOIN") + sep + Txt(ds, "OPER_NAME");
    }
    SetCut(Fld(ds, "C_USL_OPER"), code);
    SetCut(Fld(ds, "C_USL_DESCR"), name);
    if (!free) return;
    Fld(ds, "C_TPP_DESCR")->SetAsString(TppDescr(ds));
    SetOssidHdDescrField(ds);
  };
}

void TDtMdPersSluch::PersSluchCalcFields(TDataSet* ds) {
  Fld(ds, "C_OSSIDACCTP_NAME")
      ->SetAsString(Fld(ds, "OSSIDACCTP_ID")->IsNull() ? QString() : OssidAccTp().GetName(Fld(ds, "OSSIDACCTP_ID")->AsInteger()));
  Fld(ds, "C_TPP_DESCR")->SetAsString(TppDescr(ds));
  QString tpName;
  if (gDtMdLookup) gDtMdLookup->GetUslTpName(Val(ds, "USLTP_ID"), tpName);
  Fld(ds, "C_USLTP_NAME")->SetAsString(tpName);
  SetCut(Fld(ds, "C_SPCOCCUR_SET_DESCR"),
         Fld(ds, "SPCOCCUR_CD_SET")->IsNull()
             ? QString()
             : QStringLiteral("%1; %2").arg(Txt(ds, "SPCOCCUR_CD_SET"), Txt(ds, "SPCOCCUR_NAME_SET")));
  SetCut(Fld(ds, "C_VISGL_DESCR"), Fld(ds, "VISGL_ID")->IsNull() ? QString()
                                                                  : QStringLiteral("%1, (%2) %3")
                                                                        .arg(Txt(ds, "VISGL_ID"), Txt(ds, "VISGL_CD_V025"),
                                                                             Txt(ds, "VISGL_NAME")));
  QString descr;
  if (VarToIntDef(Val(ds, "PRSSL_USL_PAY"), 0) == 1)
    descr = QStringLiteral("%1, %2").arg(Txt(ds, "USL_CD_JOIN"), Txt(ds, "USL_NAME_JOIN"));
  else if (Fld(ds, "FCTHRMSET_ID")->IsNull() && Fld(ds, "WRKKNDSET_ID")->IsNull())
    descr = QStringLiteral("Обследование по шаблону");
  else
    descr = QStringLiteral("Обследование по факторам вредности или условиям труда");
  SetCut(Fld(ds, "C_PRSSL_DESCR"), descr);
  SetOssidHdDescrField(ds);
}

// ---------------------------------------------------------------- the lists

bool TDtMdPersSluch::OpenCases(int lpuId, int prsCd, const QString& orderText) {
  try {
    if (IBqryPersVisSluch->Active()) IBqryPersVisSluch->Close();
    TIBQuery* q = IBqryPersSluch;
    const QVariant current = q->Active() && !q->IsEmpty() ? Val(q, "PRSSL_ID") : VarNull();
    q->Close();
    if (!orderText.isEmpty()) {
      const QString sql = q->SQL();
      const QString key = QStringLiteral("ORDER BY");
      const int at = sql.indexOf(key);
      if (at >= 0) q->SetSQL(sql.left(at + key.size()) + QLatin1Char(' ') + orderText);
    }
    q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    q->Open();
    if (VarIsClear(current) || !q->Locate(QStringLiteral("PRSSL_ID"), current)) q->Last();
    IBqryPersVisSluch->Open();
    IBqryPersVisMed->Close();
    IBqryPersVisMed->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
    IBqryPersVisMed->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCd);
    IBqryPersVisMed->Open();
    IBqryPersVisMed->Last();
    if (IBqryPrsSlMdExmTp->Active()) IBqryPrsSlMdExmTp->Close();
    IBqryPrsSlMdExmTp->Open();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersSluch::CloseAll() {
  try {
    for (TDataSet* d : {IBqryTmpltMdExm, IBqryPrsSlMdExmTp, IBqryPersVisMed, IBqryPersVisSluch, IBqryPersSluch}) d->Close();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPersSluch::Exec(const QString& sql) {
  FSqlText = sql;
  QString err;
  if (!SqlExec(FDtMdObj->IBSQLWrite(), sql, err)) throw Exception(err);
}

// ---------------------------------------------------------------- binding

bool TDtMdPersSluch::LinkVisitServices(const QStringList& visUslIds, int prsSlId, QString& error) {
  error.clear();
  try {
    const int prsSlTpp = int(VarToIntDef(IBqryPersSluch->Active() ? Val(IBqryPersSluch, "TPP_CD") : VarNull(), -1));
    const bool hasKinds = IBqryPrsSlMdExmTp->Active() && !IBqryPrsSlMdExmTp->IsEmpty();
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (const QString& text : visUslIds) LinkOne(ToId(text), prsSlId, prsSlTpp, hasKinds);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    FLastError = error;
    return false;
  }
}

bool TDtMdPersSluch::LinkOne(int visUslId, int prsSlId, int prsSlTpp, bool hasKinds) {
  QString err;
  TIBQuery* q = QryOpenSql(FQry->IBqryWrite1(),
                           QStringLiteral("SELECT VisMd.PRS_CD, VisMd.VIS_DT, VisMd.MDHLPFRM_ID, VisUsl.TPP_CD, VisUsl.USL_CD, "
                                          "U.USL_IN_PRSSL, U.USL_CD_JOIN, MdPrsSet.MDPRSSET_DESCR FROM VISITMED VisMd INNER JOIN "
                                          "VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) LEFT OUTER JOIN USL U ON "
                                          "(U.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON "
                                          "(MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) WHERE (VisUsl.VISUSL_ID = %1)")
                               .arg(visUslId),
                           err);
  if (!q) throw Exception(err);
  if (q->IsEmpty()) {
    q->Close();
    return false;
  }
  // Each service is judged by its own payment kind (-1 without one).
  const int visTpp = int(VarToIntDef(Val(q, "TPP_CD"), -1));
  const bool includable = Fld(q, "USL_CD")->IsNull() || VarToIntDef(Val(q, "USL_IN_PRSSL"), 0) == 1;
  const int prsCd = Fld(q, "PRS_CD")->AsInteger();
  const QDate visDt = Fld(q, "VIS_DT")->AsDate();
  const QString uslCd = Txt(q, "USL_CD_JOIN"), staff = Txt(q, "MDPRSSET_DESCR");
  const bool emergency = VarToIntDef(Val(q, "MDHLPFRM_ID"), -1) == 1;
  q->Close();
  if (emergency) throw Exception(QStringLiteral("Посещения с экстренной помощью нельзя включать в законченный случай"));
  if (!includable) throw Exception(QStringLiteral("В посещение входит услуга, не включаемая в законченный случай"));
  const int tppOms = gGlbVar ? gGlbVar->TppCdOms : -1, tppBudget = gGlbVar ? gGlbVar->TppCdBudget : -1;
  if (prsSlTpp == tppOms || prsSlTpp == tppBudget) {
    const int tpp = visTpp == tppBudget || visTpp == -1 ? tppOms : visTpp;
    TIBSQL* policy = FDtMdObj->RunShared(
        QStringLiteral("SELECT PRSINS_POLICY_SER, PRSINS_POLICY_NMB FROM GET_PRS_POLICY(:PRS_CD, :TPP_CD, :DT)"),
        {{QStringLiteral("PRS_CD"), prsCd},
         {QStringLiteral("TPP_CD"), tpp},
         {QStringLiteral("DT"), visDt.isValid() ? QVariant(visDt) : VarNull()}},
        true);
    const bool none = policy->Eof() || (policy->Fields(0).IsNull() && policy->Fields(1).IsNull());
    policy->Close();
    if (none) throw Exception(QStringLiteral("У пациента отсутствует полис с видом оплаты %1!").arg(tpp));
  }
  if (!hasKinds &&
      !VarIsClear(FirstValue(FQry->IBqryWrite1(),
                              QStringLiteral("SELECT VisUsl.VISUSL_ID FROM VISITUSL VisUsl WHERE (VisUsl.VISUSL_ID = %1) AND NOT "
                                             "EXISTS (SELECT VisDS.VISDS_ID FROM VISITDS VisDS WHERE (VisDS.VISUSL_ID = "
                                             "VisUsl.VISUSL_ID) AND (VisDS.DSTP_CD = 1))")
                                  .arg(visUslId))))
    throw Exception(QStringLiteral("Не указан основной диагноз: Дата: %1, Мед перс: %2, Услуга: %3")
                        .arg(DateToStr(visDt), staff, uslCd));
  q = QryOpenSql(FQry->IBqryWrite1(),
                 QStringLiteral("SELECT DISTINCT VisUsl.OSSIDHDITM_ID, OssidHItm.OSSIDHD_ID, OssidHItm.OSSIDHDITM_EDIT_CLOSED, "
                                "(SELECT REESTR_ENABLED FROM USGRANT WHERE USER_NAME = CURRENT_USER) AS USER_REESTR_ENABLED FROM "
                                "VISITUSL VisUsl LEFT OUTER JOIN OSSIDHDITM OssidHItm ON (OssidHItm.OSSIDHDITM_ID = "
                                "VisUsl.OSSIDHDITM_ID) WHERE (VisUsl.VISUSL_ID = %1)")
                     .arg(visUslId),
                 err);
  if (!q) throw Exception(err);
  const bool closedPeriod = !q->IsEmpty() && !Fld(q, "OSSIDHDITM_ID")->IsNull() &&
                            VarToIntDef(Val(q, "OSSIDHDITM_EDIT_CLOSED"), 0) != 0;
  const bool right = !q->IsEmpty() && VarToIntDef(Val(q, "USER_REESTR_ENABLED"), 0) == 1;
  const QVariant ossidHd = q->IsEmpty() ? VarNull() : Val(q, "OSSIDHD_ID");
  q->Close();
  if (closedPeriod) {
    const QString text = QStringLiteral("Услуга: %1 с датой: %2 уже принадлежит отчетному периоду: %3 с запретом редактирования.")
                             .arg(uslCd, DateToStr(visDt), OssidHdText(ossidHd));
    if (!right) throw Exception(text);
    if (!AskYesNo(text + QStringLiteral("\rПривязать услугу?"))) return false;
  }
  if (visTpp != prsSlTpp &&
      !AskYesNo(QStringLiteral("Услуга: %1 с датой: %2 имеет вид оплаты отличный от вида оплаты ЗС.%3Привязать услугу?")
                    .arg(uslCd, DateToStr(visDt), QStringLiteral("\r"))))
    return false;
  Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = %1, OSSIDHDITM_ID = NULL WHERE (VISUSL_ID = %2)").arg(prsSlId).arg(visUslId));
  return true;
}

bool TDtMdPersSluch::UnlinkVisitServices(const QStringList& visUslIds, QString& error) {
  error.clear();
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (const QString& text : visUslIds)
      Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_ID = NULL WHERE (VISUSL_ID = %1)").arg(ToId(text)));
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    FLastError = error;
    return false;
  }
}

// ---------------------------------------------------------------- deleting and reopening

bool TDtMdPersSluch::DeleteCase(int prsSlId) {
  if (!FAppProcObj->CheckTablePriv(QStringLiteral("PERSSLUCH"), QStringLiteral("D"))) return false;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    const QVariant bound =
        FirstValue(FQry->IBqryWrite1(), QStringLiteral("SELECT COUNT(*) FROM VISITUSL WHERE PRSSL_ID = %1").arg(prsSlId));
    if (VarToIntDef(bound, 0) > 0)
      throw Exception(QStringLiteral("Удаление невозможно. К случаю %1 привязаны услуги посещений (%2)!")
                          .arg(prsSlId)
                          .arg(VarToIntDef(bound, 0)));
    // Everything that hangs on the case goes with it.
    for (const char* table : {"PERSSLDIR", "PERSSLUCHANSWRSLT", "PERSSLUCHANSW", "PERSSLUCHATTR", "PERSSLUCHMDEXMTP",
                              "PERSSLUCHSPCOCCUR", "PERSSLUCHUSL", "PERSSLWORKENVEXCL", "PERSSLUCH"})
      Exec(QStringLiteral("DELETE FROM %1 WHERE PRSSL_ID = %2").arg(QLatin1String(table)).arg(prsSlId));
    Exec(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSSLUCH', 'D', %1, %2);")
             .arg(prsSlId)
             .arg(FPerson ? FPerson->Id() : -1));
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdPersSluch::CanUncloseCase(int prsSlId) {
  try {
    // A user without a grant row or with an empty right has no right.
    const QVariant closed = FirstValue(
        FQry->IBqryRead1(),
        QStringLiteral("SELECT DISTINCT PrsSl.PRSSL_ID FROM PERSSLUCH PrsSl WHERE (PrsSl.PRSSL_ID = %1) AND "
                       "(PrsSl.PRSSL_EDIT_CLOSED = 1) AND (COALESCE((SELECT UGr.REESTR_ENABLED FROM USGRANT UGr WHERE "
                       "UGr.USER_NAME = CURRENT_USER), 0) <> 1)")
            .arg(prsSlId));
    return VarIsClear(closed);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
