#include "DMPrsSlOncEdt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnOncMetsts.h"
#include "UnOncNode.h"
#include "UnOncStage.h"
#include "UnOncTumor.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {

const QStringList cPrsSlOncColumns = {
    "DSUN_CD",        "PRS_ID",           "PRSCS_ID",        "PRSSL_ID",          "PRSSLONC_DT",    "PRSSLONC_ID",
    "VISUSL_ID",      "ONCRSN_ID",        "ONCSTG_ID",       "ONCTMR_ID",         "ONCND_ID",       "ONCMTS_ID",
    "PRSSLONC_DOSE",  "PRSSLONC_FRAC_CNT", "PRSSLONC_WEIGHT", "PRSSLONC_HEIGHT",  "PRSSLONC_BSA",   "PRSSLONC_MTSS_RMT",
    "PRSSLONC_SUSP",  "VISUSL_ONCSUSP_END_ID", "PRSSL_ONCSUSP_END_ID", "PRSCS_ONCSUSP_END_ID"};

// The classifier of a class field: its prefix and whether it has a name.
struct TOncClassField {
  const char* Field;
  const char* Prefix;
  const char* Descr;
  bool WithName;
};
const TOncClassField cOncClassFields[] = {{"ONCSTG_ID", "ONCSTG", "C_ONCSTG_DESCR", false},
                                          {"ONCTMR_ID", "ONCTMR", "C_ONCTMR_DESCR", true},
                                          {"ONCND_ID", "ONCND", "C_ONCND_DESCR", true},
                                          {"ONCMTS_ID", "ONCMTS", "C_ONCMTS_DESCR", true}};

QString oncEdtDate(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("...") : DateToStr(v.toDate()); }

QVariant oncEdtValue(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  OncOpenQuery(q, sql, params);
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}

}  // namespace

TDtMdPrsSlOncEdt::TDtMdPrsSlOncEdt(QObject* owner, TDtMdObj* dtMdObj, int prsId, int prsSlOncId,
                                   const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId)
    : QObject(owner), FDtMdObj(dtMdObj), FVisUslId(visUslId), FPrsSlId(prsSlId), FPrsCsId(prsCsId),
      FPrsSlOncId(prsSlOncId), FPrsId(prsId) {
  FRefDate = Today();
  IBqryPrsSlOncEdt = new TIBQuery(this);
  IBqryPrsSlOncEdt->SetName(QStringLiteral("IBqryPrsSlOncEdt"));
  IBUpdPrsSlOnc = new TIBUpdateSQL(this);
  IBqryPrsSlOncEdt->SetUpdateObject(IBUpdPrsSlOnc);
  IBqryPrsSlOncEdt->SetCachedUpdates(true);
  UpdateSqlSetStatements(IBUpdPrsSlOnc, QStringLiteral("PERSSLONC"), cPrsSlOncColumns, {QStringLiteral("PRSSLONC_ID")});
  // A new case takes its key when it is written.
  IBqryPrsSlOncEdt->OnUpdateRecord = [this](TDataSet* ds, TUpdateKind kind, TUpdateAction& action) {
    if (kind == ukInsert) {
      const QVariant id =
          QryGetValue(FQry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_PRSSLONC_ID, 1) FROM RDB$DATABASE"), 0);
      if (VarIsClear(id)) throw EAbort();
      FPrsSlOncId = id.toInt();
      ds->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(FPrsSlOncId);
    }
    IBUpdPrsSlOnc->Apply(kind);
    action = uaApplied;
  };
  for (const TOncClassField& c : cOncClassFields)
    IBqryPrsSlOncEdt->AddField(QLatin1String(c.Descr), ftString, c.WithName ? 512 : 32, fkCalculated);
  IBqryPrsSlOncEdt->OnCalcFields = [this](TDataSet* ds) { CalcFields(ds); };
  IBqryPrsSlOncEdt->AfterOpen = [this](TDataSet* ds) { SetupFields(ds); };
  IBqryPrsSlOncEdt->OnNewRecord = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("PRSSLONC_ID"))->SetValue(-1);
    ds->FieldByName(QStringLiteral("PRSSLONC_DT"))->SetValue(FRefDate);
    ds->FieldByName(QStringLiteral("PRS_ID"))->SetValue(FPrsId);
    ds->FieldByName(QStringLiteral("PRSSLONC_MTSS_RMT"))->SetValue(0);
    ds->FieldByName(QStringLiteral("PRSSLONC_SUSP"))->SetValue(1);
  };
  FQry = new TDtMdQry(this, dtMdObj);
  FOncStage = new TOncStage(dtMdObj);
  FOncTumor = new TOncTumor(dtMdObj);
  FOncNode = new TOncNode(dtMdObj);
  FOncMetsts = new TOncMetsts(dtMdObj);
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdPrsSlOncEdt* TDtMdPrsSlOncEdt::CreateForDelete(QObject* owner, TDtMdObj* dtMdObj, const QVariant& visUslId,
                                                    const QVariant& prsSlId, const QVariant& prsCsId) {
  return new TDtMdPrsSlOncEdt(owner, dtMdObj, -1, -1, visUslId, prsSlId, prsCsId);
}

TDtMdPrsSlOncEdt::~TDtMdPrsSlOncEdt() {
  IBqryPrsSlOncEdt->Close();
  delete FOncStage;
  delete FOncTumor;
  delete FOncNode;
  delete FOncMetsts;
}

QString TDtMdPrsSlOncEdt::Binding(QVariant& key) const {
  const bool v = !VarIsClear(FVisUslId), s = !VarIsClear(FPrsSlId), c = !VarIsClear(FPrsCsId);
  if (v && !s && !c) {
    key = FVisUslId;
    return QStringLiteral("VISUSL_ID");
  }
  if (!v && s && !c) {
    key = FPrsSlId;
    return QStringLiteral("PRSSL_ID");
  }
  if (!v && !s && c) {
    key = FPrsCsId;
    return QStringLiteral("PRSCS_ID");
  }
  key = VarNull();
  return QString();
}

bool TDtMdPrsSlOncEdt::OpenCase(int prsSlOncId, const QVariant& visUslId, const QVariant& prsSlId,
                                const QVariant& prsCsId, TStringList& dgnsLst) {
  try {
    FPrsSlOncId = prsSlOncId;
    FVisUslId = visUslId;
    FPrsSlId = prsSlId;
    FPrsCsId = prsCsId;
    StringsFreeObjects(dgnsLst);
    dgnsLst.Clear();
    QVariant key;
    const QString binding = Binding(key);
    TAppProcObj procs(FDtMdObj);
    const TSqlParams byKey = {{QStringLiteral("ID"), key}};
    QVariant ref;
    TIBQuery* q = FQry->IBqryRead1();
    if (binding == QLatin1String("VISUSL_ID")) {
      procs.FillVisUslOncDgnsLst(key.toInt(), true, dgnsLst);
      ref = oncEdtValue(q, QStringLiteral("SELECT VisMd.VIS_DT FROM VISITMED VisMd INNER JOIN VISITUSL VisUsl ON "
                                          "(VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisUsl.VISUSL_ID = :ID)"),
                        byKey);
    } else if (binding == QLatin1String("PRSSL_ID")) {
      procs.FillPrsSlOncDgnsLst(key.toInt(), true, dgnsLst);
      ref = oncEdtValue(q, QStringLiteral("SELECT MIN(VisMd.VIS_DT) AS VIS_DT FROM VISITMED VisMd INNER JOIN VISITUSL "
                                          "VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) WHERE (VisUsl.PRSSL_ID = :ID)"),
                        byKey);
    } else if (binding == QLatin1String("PRSCS_ID")) {
      procs.FillPrsCsOncDgnsLst(key.toInt(), true, dgnsLst);
      ref = oncEdtValue(q, QStringLiteral("SELECT PrsCs.PRSCS_DT_BEG AS VIS_DT FROM PERSCURS PrsCs WHERE "
                                          "(PrsCs.PRSCS_CD = :ID)"),
                        byKey);
    }
    FRefDate = VarIsClear(ref) ? Today() : ref.toDate();
    TIBQuery* c = IBqryPrsSlOncEdt;
    c->Close();
    c->SetSQL(QStringLiteral(
        "SELECT PrsSlOnc.PRSSLONC_ID, PrsSlOnc.PRS_ID, PrsSlOnc.PRSSLONC_DT, PrsSlOnc.DSUN_CD, PrsSlOnc.ONCRSN_ID, "
        "PrsSlOnc.ONCSTG_ID, PrsSlOnc.ONCTMR_ID, PrsSlOnc.ONCND_ID, PrsSlOnc.ONCMTS_ID, PrsSlOnc.PRSSLONC_DOSE, "
        "PrsSlOnc.PRSSLONC_FRAC_CNT, PrsSlOnc.PRSSLONC_WEIGHT, PrsSlOnc.PRSSLONC_HEIGHT, PrsSlOnc.PRSSLONC_BSA, "
        "PrsSlOnc.PRSSLONC_MTSS_RMT, PrsSlOnc.PRSSLONC_SUSP, PrsSlOnc.VISUSL_ID, PrsSlOnc.PRSSL_ID, PrsSlOnc.PRSCS_ID, "
        "PrsSlOnc.VISUSL_ONCSUSP_END_ID, PrsSlOnc.PRSSL_ONCSUSP_END_ID, PrsSlOnc.PRSCS_ONCSUSP_END_ID, OncStg.ONCSTG_CD, "
        "OncStg.ONCSTG_DT_BEG, OncStg.ONCSTG_DT_END, OncTmr.ONCTMR_CD, OncTmr.ONCTMR_NAME, OncTmr.ONCTMR_DT_BEG, "
        "OncTmr.ONCTMR_DT_END, OncNd.ONCND_CD, OncNd.ONCND_NAME, OncNd.ONCND_DT_BEG, OncNd.ONCND_DT_END, "
        "OncMts.ONCMTS_CD, OncMts.ONCMTS_NAME, OncMts.ONCMTS_DT_BEG, OncMts.ONCMTS_DT_END FROM PERSSLONC PrsSlOnc "
        "LEFT OUTER JOIN ONCSTAGE OncStg ON (OncStg.ONCSTG_ID = PrsSlOnc.ONCSTG_ID) LEFT OUTER JOIN ONCTUMOR OncTmr ON "
        "(OncTmr.ONCTMR_ID = PrsSlOnc.ONCTMR_ID) LEFT OUTER JOIN ONCNODE OncNd ON (OncNd.ONCND_ID = PrsSlOnc.ONCND_ID) "
        "LEFT OUTER JOIN ONCMETSTS OncMts ON (OncMts.ONCMTS_ID = PrsSlOnc.ONCMTS_ID) WHERE PrsSlOnc.PRSSLONC_ID = :ID"));
    c->ParamByName(QStringLiteral("ID")).SetAsInteger(prsSlOncId);
    c->Open();
    if (c->IsEmpty()) {
      c->Append();
      c->FieldByName(QStringLiteral("VISUSL_ID"))->SetValue(VarIsClear(FVisUslId) ? VarNull() : FVisUslId);
      c->FieldByName(QStringLiteral("PRSSL_ID"))->SetValue(VarIsClear(FPrsSlId) ? VarNull() : FPrsSlId);
      c->FieldByName(QStringLiteral("PRSCS_ID"))->SetValue(VarIsClear(FPrsCsId) ? VarNull() : FPrsCsId);
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdPrsSlOncEdt::SetupFields(TDataSet* ds) {
  for (const TOncClassField& c : cOncClassFields) {
    TField* f = ds->FieldByName(QLatin1String(c.Field));
    f->OnValidate = [this](TField* s) { ClassValidate(s); };
    f->OnChange = [this](TField* s) { ClassChange(s); };
  }
}

// A set class loads its classifier row; a failed load refuses the value.
void TDtMdPrsSlOncEdt::ClassValidate(TField* f) {
  const QString name = f->FieldName();
  TOncRefRow* row = name == QLatin1String("ONCSTG_ID")   ? static_cast<TOncRefRow*>(FOncStage)
                    : name == QLatin1String("ONCTMR_ID") ? static_cast<TOncRefRow*>(FOncTumor)
                    : name == QLatin1String("ONCND_ID")  ? static_cast<TOncRefRow*>(FOncNode)
                                                         : static_cast<TOncRefRow*>(FOncMetsts);
  if (f->IsNull()) {
    row->Clear();
    row->SetId(-1);
    return;
  }
  // Cleared first: a key missing from the classifier shows no earlier row's texts.
  row->Clear();
  row->SetId(f->AsInteger());
  if (!row->Load()) throw Exception(row->LastError());
}

void TDtMdPrsSlOncEdt::ClassChange(TField* f) {
  TDataSet* ds = f->DataSet();
  for (const TOncClassField& c : cOncClassFields) {
    if (f->FieldName() != QLatin1String(c.Field)) continue;
    TOncRefRow* row = c.Prefix == QLatin1String("ONCSTG")   ? static_cast<TOncRefRow*>(FOncStage)
                      : c.Prefix == QLatin1String("ONCTMR") ? static_cast<TOncRefRow*>(FOncTumor)
                      : c.Prefix == QLatin1String("ONCND")  ? static_cast<TOncRefRow*>(FOncNode)
                                                            : static_cast<TOncRefRow*>(FOncMetsts);
    const QString p = QLatin1String(c.Prefix);
    const bool none = f->IsNull();
    ds->FieldByName(p + "_CD")->SetValue(none ? VarNull() : QVariant(row->Cd()));
    if (c.WithName) ds->FieldByName(p + "_NAME")->SetValue(none ? VarNull() : QVariant(row->Name()));
    ds->FieldByName(p + "_DT_BEG")->SetValue(none || !row->DtBeg().isValid() ? VarNull() : QVariant(row->DtBeg()));
    ds->FieldByName(p + "_DT_END")->SetValue(none ? VarNull() : row->DtEnd());
  }
}

void TDtMdPrsSlOncEdt::CalcFields(TDataSet* ds) {
  for (const TOncClassField& c : cOncClassFields) {
    TField* d = ds->FieldByName(QLatin1String(c.Descr));
    if (ds->FieldByName(QLatin1String(c.Field))->IsNull()) {
      d->SetAsString(QString());
      continue;
    }
    const QString p = QLatin1String(c.Prefix);
    const QString dates = QStringLiteral("(%1 - %2)").arg(oncEdtDate(ds->FieldValue(p + "_DT_BEG")),
                                                          oncEdtDate(ds->FieldValue(p + "_DT_END")));
    const QString cd = ds->FieldByName(p + "_CD")->AsString();
    d->SetAsString((c.WithName ? QStringLiteral("%1, %2; %3").arg(cd, ds->FieldByName(p + "_NAME")->AsString(), dates)
                               : QStringLiteral("%1; %2").arg(cd, dates))
                       .left(d->Size()));
  }
}

bool TDtMdPrsSlOncEdt::ValidateCase() {
  FLastError.clear();
  TDataSet* c = IBqryPrsSlOncEdt;
  if (!c->Active() || VarToIntDef(c->FieldValue(QStringLiteral("PRSSLONC_SUSP")), 0) == 1) return true;
  try {
    const QVariant age = oncEdtValue(FQry->IBqryRead1(),
                                     QStringLiteral("SELECT CALCVISAGE(PRS_DT_BITH, :DT) AS PRS_AGE FROM PERSON WHERE "
                                                    "PRS_CD = :PRS_CD"),
                                     {{QStringLiteral("DT"), FRefDate}, {QStringLiteral("PRS_CD"), c->FieldValue("PRS_ID")}});
    const int reason = int(VarToIntDef(c->FieldValue(QStringLiteral("ONCRSN_ID")), 0));
    auto need = [c](const char* field) { return c->FieldByName(QLatin1String(field))->IsNull(); };
    if (reason >= 0 && reason <= 2 && need("ONCSTG_ID")) {
      FLastError = QStringLiteral("Не указано значение 'Стадия заболевания'!");
      return false;
    }
    if (reason == 0 && VarToIntDef(age, 0) > 18) {
      const std::pair<const char*, const char*> rules[] = {
          {"ONCTMR_ID", "Опухоль"}, {"ONCND_ID", "Узлы"}, {"ONCMTS_ID", "Метастазы"}};
      for (const auto& [field, title] : rules)
        if (need(field)) {
          FLastError = QStringLiteral("Не указано значение '%1'!").arg(QString::fromUtf8(title));
          return false;
        }
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

bool TDtMdPrsSlOncEdt::SaveCase() {
  if (!ValidateCase()) return false;
  return PostAndApplyUpdates(FDtMdObj->IBTrWrite(), IBqryPrsSlOncEdt);
}

bool TDtMdPrsSlOncEdt::IsSuspEnded() const {
  TDataSet* c = IBqryPrsSlOncEdt;
  if (!c->Active()) return false;
  for (const char* f : {"VISUSL_ONCSUSP_END_ID", "PRSSL_ONCSUSP_END_ID", "PRSCS_ONCSUSP_END_ID"})
    if (!c->FieldByName(QLatin1String(f))->IsNull()) return true;
  return false;
}

void TDtMdPrsSlOncEdt::SetSuspEnd(bool value) {
  try {
    TDataSet* c = IBqryPrsSlOncEdt;
    DataSetEnsureEdit(c);
    auto put = [c, value](const char* field, const QVariant& v) {
      c->FieldByName(QLatin1String(field))->SetValue(value && !VarIsClear(v) ? v : VarNull());
    };
    put("VISUSL_ONCSUSP_END_ID", FVisUslId);
    put("PRSSL_ONCSUSP_END_ID", FPrsSlId);
    put("PRSCS_ONCSUSP_END_ID", FPrsCsId);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

bool TDtMdPrsSlOncEdt::CheckNoDirs(int prsSlOncId) {
  FLastError.clear();
  // Inside the delete's transaction its own reads; alone, the read transaction.
  TIBQuery* on = FDtMdObj->IBTrWrite()->InTransaction() ? FQry->IBqryWrite1() : FQry->IBqryRead1();
  TIBQuery* q = OncOpenQuery(on, QStringLiteral("SELECT PRSDIR_CD FROM PERSDIR WHERE PRSSLONC_ID = :ID ORDER BY PRSDIR_CD"),
                             {{QStringLiteral("ID"), prsSlOncId}});
  QStringList keys;
  for (q->First(); !q->Eof(); q->Next()) keys << q->Field(0)->AsString();
  q->Close();
  if (keys.isEmpty()) return true;
  FLastError = QStringLiteral("Случай ЗНО имеет оформленные направления с кодами: '%1'.Для удаления данных случая ЗНО "
                              "сначала удалите направления самостоятельно!")
                   .arg(keys.join(QStringLiteral(", ")));
  return false;
}

bool TDtMdPrsSlOncEdt::DeleteCase() {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    QVariant key;
    const QString binding = Binding(key);
    if (binding.isEmpty()) return true;
    QStringList cond;
    for (const char* col : {"VISUSL_ID", "PRSSL_ID", "PRSCS_ID"})
      cond << (binding == QLatin1String(col) ? QStringLiteral("(%1 = :KEY)").arg(QLatin1String(col))
                                             : QStringLiteral("(%1 IS NULL)").arg(QLatin1String(col)));
    const QVariant id = oncEdtValue(FQry->IBqryWrite1(),
                                    QStringLiteral("SELECT PRSSLONC_ID FROM PERSSLONC WHERE %1").arg(cond.join(" AND ")),
                                    {{QStringLiteral("KEY"), key}});
    if (VarIsClear(id)) return true;
    if (!CheckNoDirs(id.toInt())) throw Exception(FLastError);
    // The injections of the case's medicines go first (the schema has no reference rules).
    const char* const deletes[] = {
        "DELETE FROM PERSSLONCUSLMEDINJ WHERE PRSSLONCUSLMD_ID IN (SELECT PrsSlOncUslMd.PRSSLONCUSLMD_ID FROM "
        "PERSSLONCUSLMED PrsSlOncUslMd INNER JOIN PERSSLONCUSL PrsSlOncUsl ON (PrsSlOncUsl.PRSSLONCUSL_ID = "
        "PrsSlOncUslMd.PRSSLONCUSL_ID) WHERE PrsSlOncUsl.PRSSLONC_ID = :ID)",
        "DELETE FROM PERSSLONCUSLMED WHERE PRSSLONCUSL_ID IN (SELECT DISTINCT PrsSlOncUsl.PRSSLONCUSL_ID FROM "
        "PERSSLONCUSL PrsSlOncUsl WHERE PrsSlOncUsl.PRSSLONC_ID = :ID)",
        "DELETE FROM PERSSLONCUSL WHERE PRSSLONC_ID = :ID", "DELETE FROM PERSSLONCCONSIL WHERE PRSSLONC_ID = :ID",
        "DELETE FROM PERSSLONCCNTR WHERE PRSSLONC_ID = :ID", "DELETE FROM PERSSLONCDIAGNST WHERE PRSSLONC_ID = :ID",
        "DELETE FROM PERSSLONC WHERE PRSSLONC_ID = :ID"};
    TIBSQL* s = FDtMdObj->IBSQLWrite();
    for (const char* sql : deletes) {
      s->Close();
      s->SetSQL(QLatin1String(sql));
      s->ParamByName(QStringLiteral("ID")).SetAsVariant(id);
      s->ExecQuery();
      s->Close();
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
