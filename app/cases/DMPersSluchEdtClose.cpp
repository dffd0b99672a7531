// TDtMdPersSluchEdt: closing a case on one of its visit services (the rules,
// the closing marks written with the case row) and reopening it.
#include "DMPersSluchEdt.h"
#include "FieldAccess.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "VarUtils.h"

namespace {

// A value VarToDate can't turn into a date comes back as Null, so callers test the result with
// VarIsClear before they compare dates.
QVariant DateOf(const QVariant& v) {
  const auto d = VarToDate(v);
  return d ? QVariant(*d) : VarNull();
}

// The first column of the first row on the second read query, Null without
// a row; raises with the query's error.
QVariant CloseFirstValue(TDtMdQry* qry, const QString& sql) {
  // The second read query is shared, so a caller must have copied what it needs from its own read
  // on it before calling this. The value is taken before Close for the same reason: the row is
  // gone afterwards.
  QString err;
  TIBQuery* q = QryOpenSql(qry->IBqryRead2(), sql, err);
  if (!q) throw Exception(err);
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}
}  // namespace

// False means the read failed and FLastError holds the message. A service without a diagnosis row
// of DSTP_CD 1 still gives true, with dsUnCd Null, so the caller has to test the value as well as
// the result.
bool TDtMdPersSluchEdt::GetVisUslMainDs(int visUslId, QVariant& dsUnCd) {
  try {
    dsUnCd = CloseFirstValue(FQry, QStringLiteral("SELECT VisDS.DSUN_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON "
                                             "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) WHERE (VisUsl.VISUSL_ID = %1) AND "
                                             "(VisDS.DSTP_CD = 1)")
                                  .arg(visUslId));
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Ascending order makes the first row the earliest visit among services with VISUSL_IN_OSSID = 1.
// An error is reported here and also ends in Null, so Null stands both for no such visit and for a
// failed read.
QVariant TDtMdPersSluchEdt::GetFirstRegistryVisDt(int prsSlId) {
  try {
    return DateOf(CloseFirstValue(FQry, QStringLiteral("SELECT DISTINCT VisMed.VIS_DT FROM VISITMED VisMed INNER JOIN VISITUSL "
                                                  "VisUsl ON (VisUsl.VISMD_CD = VisMed.VISMD_CD) WHERE (VisUsl.PRSSL_ID = %1) "
                                                  "AND (VisUsl.VISUSL_IN_OSSID = 1) ORDER BY VisMed.VIS_DT")
                                       .arg(prsSlId)));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return VarNull();
  }
}

// Unlike the first date, this takes the visits of all services of the case, whatever their
// VISUSL_IN_OSSID. Errors are not caught here: they pass through CheckClose to the handler in
// PrepareClose.
QVariant TDtMdPersSluchEdt::GetLastVisDt(int prsSlId) {
  return DateOf(CloseFirstValue(FQry, QStringLiteral("SELECT VisMed.VIS_DT FROM VISITMED VisMed INNER JOIN VISITUSL VisUsl ON "
                                                "(VisUsl.VISMD_CD = VisMed.VISMD_CD) WHERE (VisUsl.PRSSL_ID = %1) ORDER BY "
                                                "VisMed.VIS_DT DESC")
                                     .arg(prsSlId)));
}

// RDB$DATABASE holds exactly one row, so the query answers 1 or 0 even when the case has no
// examination types.
bool TDtMdPersSluchEdt::HasDspMdExmTp(int prsSlId) {
  return VarToIntDef(CloseFirstValue(FQry, QStringLiteral("SELECT CASE WHEN EXISTS (SELECT PrsSlMdExmTp.PRSSL_ID FROM "
                                                     "PERSSLUCHMDEXMTP PrsSlMdExmTp INNER JOIN MEDEXMTP MdExmTp ON "
                                                     "(MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) WHERE "
                                                     "(PrsSlMdExmTp.PRSSL_ID = %1) AND (MdExmTp.DSPTP_ID IS NOT NULL)) THEN 1 "
                                                     "ELSE 0 END FROM RDB$DATABASE")
                                          .arg(prsSlId)),
                     0) == 1;
}

// True means that no visit lacks OPER_ID; otherwise text gets one line for each such visit, ended
// by a carriage return.
bool TDtMdPersSluchEdt::GetVisWithoutOper(QString& text) {
  text.clear();
  TDataSet* q = IBqryPrsSlVisUsl;
  // The loop moves the cursor of the dataset whose current row CheckClose treats as the closing
  // visit. The bookmark puts that row back, and the controls stay disabled meanwhile so that they
  // don't follow the walk.
  const TBookmark bm = q->GetBookmark();
  q->DisableControls();
  for (q->First(); !q->Eof(); q->Next())
    if (Fld(q, "OPER_ID")->IsNull())
      text += QStringLiteral("Дата: %1; Мед перс: %2\r").arg(Fld(q, "VIS_DT")->AsString(), Fld(q, "MDPRSSET_DESCR")->AsString());
  if (q->BookmarkValid(bm)) q->GotoBookmark(bm);
  q->EnableControls();
  return text.isEmpty();
}

bool TDtMdPersSluchEdt::CheckUetQtty(int prsSlId) {
  try {
    QString err;
    TIBQuery* q = QryOpenSql(FQry->IBqryRead2(),
                             QStringLiteral("SELECT U.USL_UET_MIN, U.USL_UET_MAX, U.USL_CD_JOIN FROM PERSSLUCH PrsSl INNER JOIN "
                                            "USL U ON (U.USL_CD = PrsSl.USL_CD) WHERE (PrsSl.PRSSL_ID = %1)")
                                 .arg(prsSlId),
                             err);
    if (!q) throw Exception(err);
    // The limits and the code are copied before Close because CloseFirstValue below reopens the
    // same query for the quantity.
    const QVariant lo = q->IsEmpty() ? VarNull() : Val(q, "USL_UET_MIN"), hi = q->IsEmpty() ? VarNull() : Val(q, "USL_UET_MAX");
    const QString cd = q->IsEmpty() ? QString() : Fld(q, "USL_CD_JOIN")->AsString();
    q->Close();
    // The range applies only when both limits are set; with either one Null, the quantity is
    // accepted without being read.
    if (VarIsClear(lo) || VarIsClear(hi)) return true;
    const double qtty = VarToFloatDef(CloseFirstValue(FQry, QStringLiteral("SELECT PRSSL_UET_QTTY FROM GET_PRSSL_QTTY(%1)").arg(prsSlId)), 0);
    // Both ends belong to the range. With limits 1.00 and 2.50 a quantity of 2.50 passes, while
    // 2.75 is refused with a message showing all three numbers. A Null quantity counts as 0.
    if (qtty >= VarToFloatDef(lo, 0) && qtty <= VarToFloatDef(hi, 0)) return true;
    FLastError = QStringLiteral("Колич УЕТ (%1) не попадает в допустимый диапазон (%2 - %3) для услуги: %4")
                     .arg(qtty, 0, 'f', 2)
                     .arg(VarToFloatDef(lo, 0), 0, 'f', 2)
                     .arg(VarToFloatDef(hi, 0), 0, 'f', 2)
                     .arg(cd);
    return false;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Raises when a rule is broken and returns false only when the user declines to close. On the way
// it fills FPrsSl with the closing service, dates and diagnosis that PutCloseValues and
// WriteCloseMarks use later, so it has to run before them.
bool TDtMdPersSluchEdt::CheckClose() {
  TDataSet* vis = IBqryPrsSlVisUsl;
  TDataSet* sl = IBqryPrsSlEdt;
  const int prsSlId = Fld(sl, "PRSSL_ID")->AsInteger();
  if (vis->IsEmpty()) throw Exception(QStringLiteral("Не указан основной диагноз для услуги закрывающей ЗС"));
  const int visUslId = Fld(vis, "VISUSL_ID")->AsInteger();
  const QVariant visDt = DateOf(Val(vis, "VIS_DT"));
  FPrsSl->SetCloseVisUslId(visUslId);
  FPrsSl->SetDtEnd(visDt);
  QVariant ds;
  Refuse(GetVisUslMainDs(visUslId, ds), FLastError);
  if (VarIsClear(ds)) throw Exception(QStringLiteral("Не указан основной диагноз для услуги закрывающей ЗС"));
  FPrsSl->SetDsUnCd(ds);
  // The case begins with its first registry visit, or with its creation when an examination case was created earlier.
  const QVariant first = GetFirstRegistryVisDt(prsSlId);
  // Without a registry visit the closing visit's date stands and the creation date is not
  // consulted. With a first registry visit on 5 March and a non-empty examination list, creation
  // on 1 March moves the beginning to 1 March, while creation on 7 March leaves it at 5 March.
  QVariant dtBeg = VarIsClear(first) ? visDt : first;
  const QVariant created = DateOf(Val(sl, "PRSSL_DT_CREATE"));
  if (!VarIsClear(first) && FPrsSl->MdExmTpLst()->Count() > 0 && !VarIsClear(created) && created.toDate() < first.toDate())
    dtBeg = created;
  FPrsSl->SetDtBeg(dtBeg);
  const QVariant latest = GetLastVisDt(prsSlId);
  // With PrsslVisDtMaxCheck on, the closing visit may not precede the latest visit of the case:
  // closing on 10 March with another visit on 12 March is refused. With it off, the same case
  // passes and ends on 12 March, as the next assignment takes the latest date.
  if (gGlbVar && gGlbVar->PrsslVisDtMaxCheck && !VarIsClear(latest) && visDt.toDate() < latest.toDate())
    throw Exception(QStringLiteral("Дата посещения меньше максимальной даты %1 для случая %2")
                        .arg(DateToStr(latest.toDate()))
                        .arg(prsSlId));
  FPrsSl->SetDtEnd(latest);
  bool close = true;
  if (!IBqryPrsSlUslEdt->IsEmpty()) {
    TStringList lines;
    double percent = 0;
    bool complete = false;
    // The scheme is checked only when the case has service rows. An incomplete scheme is no error:
    // the missing services are listed and the user decides.
    Refuse(CheckSchemeExec(FPrsSl, &lines, percent, complete), FLastError);
    if (!complete) {
      QString text = QStringLiteral("Для закрытия случая обследования не хватает следующих услуг: \r\r");
      for (int i = 0; i < lines.Count(); ++i) text += lines.Strings(i) + QLatin1Char('\r');
      text += QStringLiteral("\rВыполнение: %1%\r\rЗакрыть случай?").arg(percent, 0, 'f', 1);
      // The answer is only remembered here. The rules further down are still checked after a
      // Cancel and can still raise.
      close = AskOkCancelLong(QStringLiteral("Закрытие случая"), text);
    }
  }
  // The remaining rules concern only cases whose TPP_CD equals TppCdOms. A Null TPP_CD reads as
  // -1, and without gGlbVar there is nothing to compare with, so both skip them unless TppCdOms is
  // itself -1 in the first case.
  if (!gGlbVar || VarToIntDef(Val(sl, "TPP_CD"), -1) != gGlbVar->TppCdOms) return close;
  if (VarIsClear(FPrsSl->VisGlId())) throw Exception(QStringLiteral("Не указана цель посещения"));
  const std::pair<const char*, const char*> required[] = {
      {"RSLTOBR_ID", "Не указан результат обращения для услуги закрывающей ЗС"},
      {"ISHDZAB_ID", "Не указан исход заболевания для услуги закрывающей ЗС"},
      {"PRFMD_ID", "Не указан профиль медпомощи для услуги закрывающей ЗС"}};
  // These fields are read from the current row, the closing visit. The order of the list decides
  // which message appears when several are empty, since the first empty field raises.
  for (const auto& [field, text] : required)
    if (Fld(vis, field)->IsNull()) throw Exception(QString::fromUtf8(text));
  QString withoutOper;
  // The conditions run from left to right, so the visits are walked, and withoutOper filled, only
  // for a case with PRSSL_USL_PAY = 1 and no examination type that has a DSPTP_ID.
  if (VarToIntDef(Val(sl, "PRSSL_USL_PAY"), 0) == 1 && !HasDspMdExmTp(prsSlId) && !GetVisWithoutOper(withoutOper))
    throw Exception(QStringLiteral("Для следующих посещений не указана медицинская услуга: %1%2").arg(QStringLiteral("\r"), withoutOper));
  return close;
}

// Copies the values CheckClose left in FPrsSl to the case row. Nothing is posted here; the row
// stays changed for the later save.
void TDtMdPersSluchEdt::PutCloseValues() {
  TDataSet* sl = IBqryPrsSlEdt;
  DataSetSetMode(sl, 2);
  Fld(sl, "PRSSL_DT_BEG")->SetValue(FPrsSl->DtBeg());
  Fld(sl, "PRSSL_DT_END")->SetValue(FPrsSl->DtEnd());
  Fld(sl, "DSUN_CD")->SetValue(FPrsSl->DsUnCd());
  Fld(sl, "VISGL_ID")->SetValue(FPrsSl->VisGlId());
}

// There are three outcomes: false after an error, true with closing false when the user declined,
// and true with closing true once the values are in the row. The caller may pass null for closing,
// but then can't tell the last two apart.
bool TDtMdPersSluchEdt::PrepareClose(bool* closing) {
  if (closing) *closing = false;
  try {
    if (!CheckClose()) return true;
    PutCloseValues();
    if (closing) *closing = true;
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// The closing service alone carries the mark; its visit takes the case's health group.
void TDtMdPersSluchEdt::WriteCloseMarks(int prsSlId) {
  const int visUslId = int(VarToIntDef(FPrsSl->CloseVisUslId(), -1));
  // The two updates together leave exactly the chosen service marked, also when an earlier closing
  // had marked another one.
  Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_CLOSED = 0 WHERE (PRSSL_ID = %1) AND (VISUSL_ID <> %2)").arg(prsSlId).arg(visUslId));
  Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_CLOSED = 1 WHERE (PRSSL_ID = %1) AND (VISUSL_ID = %2)").arg(prsSlId).arg(visUslId));
  const QVariant grpZd = WriteValue(QStringLiteral("SELECT DISTINCT GetGrpZd.GRPZD_ID FROM VISITUSL VisUsl LEFT OUTER JOIN "
                                                   "GET_GRPZD(VisUsl.VISMD_CD) GetGrpZd ON (GetGrpZd.VISMD_ID_OUT = "
                                                   "VisUsl.VISMD_CD) WHERE (VisUsl.VISUSL_ID = %1)")
                                        .arg(visUslId));
  const QVariant own = FPrsSl->GrpZdId();
  // Nothing is written when both groups are Null or both are equal. Visit 2 with case 2 returns
  // here; visit 2 with case Null, or visit Null with case 3, goes on to the update.
  if (VarIsClear(grpZd) == VarIsClear(own) && (VarIsClear(own) || VarToIntDef(grpZd, -1) == VarToIntDef(own, -1))) return;
  Exec(QStringLiteral("UPDATE VISITMED VisMd SET VisMd.GRPZD_ID = %1 WHERE (VISMD_CD = (SELECT DISTINCT VISMD_CD FROM "
                      "VISITUSL WHERE VISUSL_ID = %2))")
           .arg(VarIsClear(own) ? QStringLiteral("NULL") : QString::number(VarToIntDef(own, -1)))
           .arg(visUslId));
}

bool TDtMdPersSluchEdt::ReopenPrsSl(int prsSlId) {
  // Both statements share one transaction, so the marks and the case row change together. VISGL_ID
  // and the visit's health group keep the values they had after closing.
  return WriteInTrans([this, prsSlId] {
    Exec(QStringLiteral("UPDATE VISITUSL SET PRSSL_CLOSED = 0 WHERE PRSSL_ID = %1").arg(prsSlId));
    Exec(QStringLiteral("UPDATE PERSSLUCH SET PRSSL_DT_BEG = NULL, PRSSL_DT_END = NULL, DSUN_CD = NULL WHERE PRSSL_ID = %1")
             .arg(prsSlId));
    // Reopening writes no change-log entry.
  });
}
