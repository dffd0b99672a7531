#include "UnLPU.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "UnModelSql.h"

namespace {
// Tables that refer to an institution: the selected key column, one or two
// institution columns and the caption of the dependants message.
struct TLpuRef {
  const char* Table;
  const char* KeyColumn;
  const char* Column1;
  const char* Column2;
  const char* Caption;
};
const TLpuRef cLpuRefs[] = {
    {"CONTRACT", "CNTRCT_ID", "LPU_ID", "LPU_ID_CUST", "Договор"},
    {"CONTRACTPRINTFORM", "LPU_ID", "LPU_ID", nullptr, "Печатная форма договора для ЛПУ"},
    {"EPMR", "LPU_ID", "LPU_ID", nullptr, "ЭПМЗ"},
    {"EXTRANOTIF", "EXNTF_ID", "LPU_ID_FIND", "LPU_ID_CONF", "Экстренные извещения"},
    {"HOSPSHEET", "HSPSH_ID", "LPU_ID_END", nullptr, "Больничный лист"},
    {"HOSPSHEETITM", "HSPSH_ID", "LPU_ID", nullptr, "Больничный лист (состав)"},
    {"LPULICENSE", "LPU_ID", "LPU_ID", nullptr, "Лицензия ЛПУ"},
    {"MEDPERSSET", "MDPRSSET_ID", "LPU_ID", nullptr, "Набор медперсонала"},
    {"MEDPERSSETITM", "MDPRSSET_ID", "LPU_ID", nullptr, "Набор медперсонала (состав)"},
    {"PERSCERTIFPAY", "PRSCRTFP_ID", "LPU_ID", nullptr, "Справка об оплате медицинских услуг"},
    {"PERSCURS", "PRSCS_CD", "LPU_ID", "LPU_ID_OUT", "Курс лечения"},
    {"PERSDIR", "PRSDIR_CD", "LPU_ID", "LPU_ID_TO", "Направление"},
    {"PERSSLUCH", "PRSSL_ID", "LPU_ID", nullptr, "ЗС лечения"},
    {"PODR", "PODR_ID", "LPU_ID", nullptr, "Подразделение ЛПУ"},
    {"REQUEST", "RQST_ID", "LPU_ID", nullptr, "Заявка на профосмотр"},
    {"TIMETRACK", "TMTR_ID", "LPU_ID", nullptr, "Запись на прием"},
    {"USLPRICE", "USLPR_ID", "LPU_ID", nullptr, "Стоимость услуги"},
    {"VISITMED", "VISMD_CD", "LPU_ID", nullptr, "Посещение"},
};

QString LpuRefSql(const TLpuRef& r, int id) {
  QString cond = QStringLiteral("%1 = %2").arg(QLatin1String(r.Column1)).arg(id);
  if (r.Column2) cond += QStringLiteral(" OR %1 = %2").arg(QLatin1String(r.Column2)).arg(id);
  return QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT %1 FROM %2 WHERE (%3))")
      .arg(QLatin1String(r.KeyColumn), QLatin1String(r.Table), cond);
}
}  // namespace

QString NotFoundInBookText(const QString& book) {
  return QStringLiteral("Значение поля '%1' не найдено в справочнике '%1'").arg(book);
}

TLPU::TLPU(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TLPU::Clear(); }

void TLPU::Clear() {
  TObjModel::Clear();
  FLpuCd.clear();
  FLpuName.clear();
  FLpuUr = 0;
  FLpuKoefD = 1;
  FLpuNameSh.clear();
  FLpuInn.clear();
  FLpuKpp.clear();
  FLpuTitleHead.clear();
  FLpuHeadSurname.clear();
  FLpuHeadName.clear();
  FLpuHeadPatronymic.clear();
}

bool TLPU::CheckDependents() {
  FHasDependents = false;
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  QString lines;
  for (const TLpuRef& r : cLpuRefs) {
    TIBQuery* q = OpenRead(LpuRefSql(r, FId));
    if (!q) return false;
    const bool hit = !q->IsEmpty() && !q->Field(0)->IsNull();
    q->Close();
    if (hit)
      lines += QStringLiteral("Существуют зависимые объекты в таблице: \"%1\" (%2)\r\n")
                   .arg(QString::fromUtf8(r.Caption), QLatin1String(r.Table));
  }
  FHasDependents = !lines.isEmpty();
  FLastError = lines;
  return true;
}

bool TLPU::Load() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
                             "SELECT LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_UR, LPU_KOEF_D, LPU_INN, LPU_KPP, LPU_TITLE_HEAD, "
                             "LPU_HEAD_SURNAME, LPU_HEAD_NAME, LPU_HEAD_PATRONYMIC FROM LPU WHERE LPU_ID = %1")
                             .arg(FId));
  if (!q) return false;
  const bool ok = q->IsEmpty() || LoadFromDataSet(q);
  q->Close();
  return ok;
}

bool TLPU::LoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  const int id = ds->FindField("LPU_ID") ? ds->FieldByName("LPU_ID")->AsInteger() : FId;
  if (ds->FindField("LPU_ID")) Clear();
  FId = id;
  auto text = [ds](const char* name, QString& target) {
    if (TField* f = ds->FindField(QLatin1String(name))) target = f->AsString();
  };
  auto number = [ds](const char* name, double& target) {
    TField* f = ds->FindField(QLatin1String(name));
    if (f && !f->IsNull()) target = f->AsFloat();
  };
  text("LPU_CD", FLpuCd);
  text("LPU_NAME", FLpuName);
  text("LPU_NAME_SH", FLpuNameSh);
  number("LPU_UR", FLpuUr);
  number("LPU_KOEF_D", FLpuKoefD);
  text("LPU_INN", FLpuInn);
  text("LPU_KPP", FLpuKpp);
  text("LPU_TITLE_HEAD", FLpuTitleHead);
  text("LPU_HEAD_SURNAME", FLpuHeadSurname);
  text("LPU_HEAD_NAME", FLpuHeadName);
  text("LPU_HEAD_PATRONYMIC", FLpuHeadPatronymic);
  return true;
}

bool TLPU::FindByCd() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* qry = FDtMdObj->IBTrWrite()->InTransaction() ? FQry->IBqryWrite1() : FQry->IBqryRead1();
  QString err;
  // Bound, and cast so that a code longer than the column is not found
  // rather than refused by the server.
  TIBQuery* q = QryOpenSql(qry, QStringLiteral("SELECT LPU_ID, LPU_NAME FROM LPU WHERE LPU_CD = CAST(:LPU_CD AS VARCHAR(240))"),
                           {{QStringLiteral("LPU_CD"), FLpuCd}}, err);
  if (!q) {
    FLastError = err;
    return false;
  }
  if (!q->IsEmpty()) {
    FId = q->FieldByName("LPU_ID")->AsInteger();
    FLpuName = q->FieldByName("LPU_NAME")->AsString();
  }
  q->Close();
  if (FId != -1) return true;
  FLastError = NotFoundInBookText(QStringLiteral("ЛПУ"));
  return false;
}
