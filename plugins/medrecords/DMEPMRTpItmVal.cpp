#include "DMEPMRTpItmVal.h"

#include <QSet>
#include <climits>
#include <vector>

#include "AppProc.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnEPMRInd.h"
#include "UnEPMRTp.h"
#include "VarUtils.h"
#include "WaitCursor.h"

namespace {
QString itmValOptCond(int ovId) { return ovId == -1 ? QStringLiteral("IS NULL") : QStringLiteral("= :OV"); }

bool itmValInWrite(TDtMdObj* db, QObject* sender, const std::function<void()>& work) {
  TIBTransaction* tr = db->IBTrWrite();
  return RunInWriteTrans(tr, sender, [tr, &work] {
    if (!tr->InTransaction()) tr->StartTransaction();
    work();
    return true;
  });
}
}  // namespace

TDtMdEPMRTpItmVal::TDtMdEPMRTpItmVal(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRTpItmVal"));
}

bool TDtMdEPMRTpItmVal::CheckValueItem(const TEPMRTpItm& item) {
  const bool withInd = item.IndId().isValid() && !VarIsNull(item.IndId());
  const short kind = item.Ind()->IndTpId();
  if (withInd && (kind == 1 || kind == 2)) return true;
  ShowInfoMsg(QStringLiteral("Значение вводится только для показателя! (тип 'Текст' или 'Число + Текст')!"));
  return false;
}

bool TDtMdEPMRTpItmVal::CopyVariant(int tpId, int itmId, int srcOvId, int dstOvId) {
  TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT FIRST 1 1 FROM EPMRTPOPTVAL WHERE EPMRTP_ID = :ID"), {{"ID", tpId}}, false);
  const bool any = !q->Eof();
  q->Close();
  if (!any) {
    ShowInfoMsg(QStringLiteral("Варианты значения для копирования отсутствуют!"));
    return false;
  }
  if (dstOvId == -1) {
    ShowErrorMsg(QStringLiteral("Не выбран вариант значения для приемника"));
    return false;
  }
  if (dstOvId == srcOvId) {
    ShowErrorMsg(QStringLiteral("Источник копирования равен приемнику!"));
    return false;
  }
  TWaitCursor wait;
  return CopyVals(itmId, srcOvId, dstOvId) && CopyTxts(itmId, srcOvId, dstOvId);
}

bool TDtMdEPMRTpItmVal::CopyVals(int itmId, int srcOvId, int dstOvId) {
  return itmValInWrite(DtMdObj, this, [&] {
    struct TRow {
      int Id;
      QVariant Par;
      QVariant Lev, Name, Deflt, NRec;
    };
    std::vector<TRow> rows;
    TSqlParams p = {{"ITM", itmId}};
    if (srcOvId != -1) p.push_back({"OV", srcOvId});
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPIV_NAME, EPMRTPIV_DEFLT, EPMRTPIV_N_REC FROM "
                       "EPMRTPITMVAL WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 ORDER BY EPMRTPIV_LEV, EPMRTPIV_ID_PAR, "
                       "EPMRTPIV_ID")
            .arg(itmValOptCond(srcOvId)),
        p, true);
    for (; !q->Eof(); q->Next())
      rows.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsVariant(), q->Fields(2).AsVariant(), q->Fields(3).AsVariant(),
                      q->Fields(4).AsVariant(), q->Fields(5).AsVariant()});
    q->Close();
    if (rows.empty()) return;
    qint64 lo = LLONG_MAX, hi = LLONG_MIN;
    QSet<int> keys;
    for (const TRow& r : rows) {
      lo = std::min<qint64>(lo, r.Id);
      hi = std::max<qint64>(hi, r.Id);
      keys.insert(r.Id);
    }
    // One block of keys for the whole copy, from the smallest key: the
    // generator only ever moves forward and no other session draws inside it.
    const qint64 span = hi - lo + 1;
    q = DtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_EPMRTPIV_ID, CAST(:SPAN AS BIGINT)) FROM RDB$DATABASE"),
                           {{"SPAN", span}}, true);
    const qint64 last = q->Fields(0).AsVariant().toLongLong();
    q->Close();
    if (last > INT_MAX) throw Exception(QStringLiteral("Генератор GEN_EPMRTPIV_ID: не хватает ключей для %1 записей").arg(span));
    const qint64 shift = last - span + 1 - lo;
    for (const TRow& r : rows) {
      // A parent outside the copied rows keeps its link.
      QVariant par = r.Par;
      if (!VarIsClear(par) && keys.contains(par.toInt())) par = int(par.toInt() + shift);
      DtMdObj
          ->RunShared(QStringLiteral("INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPIV_ID_PAR, EPMRTPIV_LEV, EPMRTPITM_ID, "
                                     "EPMRTPIV_NAME, EPMRTPIV_DEFLT, EPMRTPIV_N_REC, EPMRTPOV_ID) VALUES (:ID, :PAR, :LEV, :ITM, "
                                     ":NAME, :DEFLT, :N_REC, :OV)"),
                      {{"ID", int(r.Id + shift)},
                       {"PAR", VarIsClear(par) ? VarNull() : par},
                       {"LEV", r.Lev},
                       {"ITM", itmId},
                       {"NAME", r.Name},
                       {"DEFLT", r.Deflt},
                       {"N_REC", r.NRec},
                       {"OV", dstOvId}},
                      true)
          ->Close();
    }
  });
}

bool TDtMdEPMRTpItmVal::CopyTxts(int itmId, int srcOvId, int dstOvId) {
  return itmValInWrite(DtMdObj, this, [&] {
    TSqlParams p = {{"ITM", itmId}};
    if (srcOvId != -1) p.push_back({"OV", srcOvId});
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT EPMRTPIVT_TXT FROM EPMRTPITMVALTXT WHERE EPMRTPITM_ID = :ITM AND EPMRTPOV_ID %1 ORDER BY "
                       "EPMRTPIVT_ID")
            .arg(itmValOptCond(srcOvId)),
        p, true);
    QVariantList texts;
    for (; !q->Eof(); q->Next()) texts << q->Fields(0).AsVariant();
    q->Close();
    for (const QVariant& t : texts)
      DtMdObj
          ->RunShared(QStringLiteral("INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT, EPMRTPOV_ID) VALUES "
                                     "(GEN_ID(GEN_EPMRTPIVT_ID, 1), :ITM, :TXT, :OV)"),
                      {{"ITM", itmId}, {"TXT", t}, {"OV", dstOvId}}, true)
          ->Close();
  });
}
