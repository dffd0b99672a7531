#include "UnUsGrant.h"

#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {
// Role membership rows of a login in the system tables.
QString RoleSql(const QString& login, const char* tail) {
  return QStringLiteral("SELECT RDB$RELATION_NAME AS ROLE_NAME FROM RDB$USER_PRIVILEGES "
                        "WHERE (RDB$USER = %1) AND (RDB$PRIVILEGE = 'M')%2")
      .arg(SqlQuotedOrNull(login), QLatin1String(tail));
}
bool IsOne(const QVariant& v) { return !VarIsNull(v) && v.toInt() == 1; }
}  // namespace

TUsGrant::TUsGrant(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) { TUsGrant::Clear(); }

void TUsGrant::Clear() {
  TObjModel::Clear();
  FUserDescr.clear();
  FRoleName.clear();
  FUserName.clear();
  FPasswordConfirm.clear();
  FPassword.clear();
  FDtEnd = VarNull();
  FDtBeg = Today();
  FReestrEnabled = FReferenceEnabled = FReportEnabled = FAnonimEnabled = false;
  FUserInn.clear();
  FLpuRepresFtr.clear();
  FCrmPassword.clear();
  FUsgrSurname.clear();
  FUsgrPatronymic.clear();
  FUsgrName.clear();
}

bool TUsGrant::DoLoad() {
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral(
      "SELECT G.USER_NAME, G.USER_DESCR, G.REESTR_ENABLED, G.REPORT_ENABLED, G.REFERENCE_ENABLED, G.ANONIM_ENABLED, "
      "G.USGR_DT_BEG, G.USGR_DT_END, G.USER_INN, G.LPU_REPRES_FTR, Crm.CRM_PASSWORD, G.USGR_SURNAME, G.USGR_NAME, "
      "G.USGR_PATRONYMIC FROM USGRANT G LEFT OUTER JOIN GET_CRM_PASSWORD(G.USER_ID) Crm ON (1 = 1) "
      "WHERE (G.USER_ID = %1)").arg(FId));
  if (!q) return false;
  if (q->IsEmpty()) {
    q->Close();
    return true;
  }
  auto s = [q](const char* n) { return VarToStr(q->FieldValue(n)).trimmed(); };
  FUserName = s("USER_NAME");
  FUserDescr = s("USER_DESCR");
  FReestrEnabled = IsOne(q->FieldValue("REESTR_ENABLED"));
  FReportEnabled = IsOne(q->FieldValue("REPORT_ENABLED"));
  FReferenceEnabled = IsOne(q->FieldValue("REFERENCE_ENABLED"));
  FAnonimEnabled = IsOne(q->FieldValue("ANONIM_ENABLED"));
  const QVariant beg = q->FieldValue("USGR_DT_BEG");
  if (!VarIsNull(beg)) FDtBeg = beg.toDate();
  FDtEnd = q->FieldValue("USGR_DT_END");
  FUserInn = s("USER_INN");
  FLpuRepresFtr = s("LPU_REPRES_FTR");
  FCrmPassword = s("CRM_PASSWORD");
  FUsgrSurname = s("USGR_SURNAME");
  FUsgrName = s("USGR_NAME");
  FUsgrPatronymic = s("USGR_PATRONYMIC");
  q->Close();
  QString role;
  if (!GetRoleName(FUserName, role)) return false;
  if (!role.trimmed().isEmpty()) FRoleName = role.trimmed();
  return true;
}

bool TUsGrant::FindIdByName(const QString& login, int& id) {
  id = -1;
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(QStringLiteral("SELECT USER_ID FROM USGRANT WHERE (UPPER(USER_NAME) = UPPER(%1))")
                             .arg(SqlQuotedOrNull(login)));
  if (!q) return false;
  if (!q->IsEmpty()) id = q->Field(0)->Value().toInt();
  q->Close();
  return true;
}

bool TUsGrant::GetRoleName(const QString& login, QString& role) {
  role.clear();
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(RoleSql(login, ""));
  if (!q) return false;
  if (!q->IsEmpty()) role = VarToStr(q->Field(0)->Value()).trimmed();
  q->Close();
  return true;
}

bool TUsGrant::GetRoleList(const QString& login, TStringList& list) {
  list.Clear();
  FLastError.clear();
  if (!CheckDtMdObj()) return false;
  TIBQuery* q = OpenRead(RoleSql(login, " ORDER BY 1"));
  if (!q) return false;
  for (; !q->Eof(); q->Next()) list.Add(VarToStr(q->Field(0)->Value()).trimmed());
  q->Close();
  return true;
}

TUsGrantLst::TUsGrantLst(TDtMdObj* dtMdObj) : TObjModelLst(true, &ObjModelCreate<TUsGrant>, dtMdObj) {
  SetXmlListName("UsGrantLst");
  SetXmlItemName("UsGrantObj");
}

bool TUsGrantLst::FillList() {
  return FillListFromSql("SELECT USER_ID FROM USGRANT ORDER BY USER_DESCR", false);
}
