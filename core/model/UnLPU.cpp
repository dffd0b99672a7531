/*
 * Holds one medical organisation: loads it by key or from an open dataset, finds it by code and
 * reports which tables still refer to it. Loading by key passes its query to the dataset loader,
 * so a single routine maps columns to fields. That routine accepts partial datasets and touches
 * only the columns it finds. The text for a value missing from a reference book is also defined
 * here and shared with the insurer search.
 */
#include "UnLPU.h"
#include "AppHandlers.h"

#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "RefInUse.h"
#include "UnModelSql.h"

#include <utility>
#include <vector>

namespace {
// The captions of the dependants message for the tables that refer to an
// institution; a referring table without one is named by itself.
const std::pair<const char*, const char*> cLpuRefCaptions[] = {
    {"CONTRACT", "Договор"},
    {"CONTRACTPRINTFORM", "Печатная форма договора для ЛПУ"},
    {"EPMR", "ЭПМЗ"},
    {"EXTRANOTIF", "Экстренные извещения"},
    {"HOSPSHEET", "Больничный лист"},
    {"HOSPSHEETITM", "Больничный лист (состав)"},
    {"LPULICENSE", "Лицензия ЛПУ"},
    {"MEDPERSSET", "Набор медперсонала"},
    {"MEDPERSSETITM", "Набор медперсонала (состав)"},
    {"PERSCERTIFPAY", "Справка об оплате медицинских услуг"},
    {"PERSCURS", "Курс лечения"},
    {"PERSDIR", "Направление"},
    {"PERSSLUCH", "ЗС лечения"},
    {"PODR", "Подразделение ЛПУ"},
    {"REQUEST", "Заявка на профосмотр"},
    {"TIMETRACK", "Запись на прием"},
    {"USLPRICE", "Стоимость услуги"},
    {"VISITMED", "Посещение"},
};

// PODR gives a line with its caption and the table name in brackets; a table missing from the list
// gives a line with the bare name, so no reference goes unreported.
QString LpuRefLine(const QString& table) {
  for (const auto& [t, caption] : cLpuRefCaptions)
    if (table == QLatin1String(t))
      return QStringLiteral("Существуют зависимые объекты в таблице: \"%1\" (%2)").arg(QString::fromUtf8(caption), table);
  return QStringLiteral("Существуют зависимые объекты в таблице: %1").arg(table);
}
}  // namespace

QString NotFoundInBookText(const QString& book) {
  // A single arg call fills both places marked %1.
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

// The return value tells only whether the check could run. The answer is in FHasDependents, and
// FLastError then carries the list of tables even though the method returns true.
bool TLPU::CheckDependents() {
  FHasDependents = false;
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  // Every table with a column that names the institution, from the
  // catalogue (the same list the delete with replacement moves).
  QString lines;
  try {
    for (const QString& table : RefInUseTables(FDtMdObj, QStringLiteral("LPU"), FId))
      lines += LpuRefLine(table) + QStringLiteral("\r\n");
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
  FHasDependents = !lines.isEmpty();
  FLastError = lines;
  return true;
}

bool TLPU::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
                             "SELECT LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_UR, LPU_KOEF_D, LPU_INN, LPU_KPP, LPU_TITLE_HEAD, "
                             "LPU_HEAD_SURNAME, LPU_HEAD_NAME, LPU_HEAD_PATRONYMIC FROM LPU WHERE LPU_ID = %1")
                             .arg(FId));
  if (!q) return false;
  // A key with no row counts as a successful load and leaves the fields unchanged.
  const bool ok = q->IsEmpty() || LoadFromDataSet(q);
  q->Close();
  return ok;
}

bool TLPU::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  // A dataset with LPU_ID describes a whole new record, so the old values are cleared first.
  // Without that column, as in the query of DoLoad, the present key stays and the columns found
  // are laid over the present values.
  const int id = ds->FindField("LPU_ID") ? ds->FieldByName("LPU_ID")->AsInteger() : FId;
  if (ds->FindField("LPU_ID")) Clear();
  // Assigned after Clear so that the reset cannot overwrite the key.
  FId = id;
  auto text = [ds](const char* name, QString& target) {
    if (TField* f = ds->FindField(QLatin1String(name))) target = f->AsString();
  };
  // A NULL number is skipped, so after a Clear LPU_KOEF_D stays 1 and LPU_UR stays 0.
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
  // Inside a running write transaction the write query is used, so an organisation added there but
  // not yet committed is found.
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
    // Only the key and the name are taken; the other attributes need a load by this key.
    FId = q->FieldByName("LPU_ID")->AsInteger();
    FLpuName = q->FieldByName("LPU_NAME")->AsString();
  }
  q->Close();
  if (FId != -1) return true;
  FLastError = NotFoundInBookText(QStringLiteral("ЛПУ"));
  return false;
}
