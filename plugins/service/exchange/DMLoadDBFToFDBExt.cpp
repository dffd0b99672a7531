#include "DMLoadDBFToFDBExt.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "BlockDbfValues.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "UnGlbVar.h"

#include <algorithm>

namespace LoadDbfZ {

TRecDBF::TRecDBF(TDtMdQry* dtMdQry, QStringList* msgLst, TDtMdObj* dtMdObj)
    : FCommon(dtMdQry, msgLst, dtMdObj), FMsgLst(msgLst) {
  FCommon.SetZLayout(true);
}

void TRecDBF::Fail(const QString& reason) { throw Exception(reason); }

bool TRecDBF::ReadZRow(TClientDataSet* z, bool checkDocPattern) {
  ::TRecDBF& c = FCommon;
  c.BlockCd = loadDbfText(z, "BLOCK_CD");
  const QVariant idCase = loadDbfValue(z, "IDCASE");
  IdCase = VarIsClear(idCase) ? -1 : int(VarToIntDef(idCase, -1));
  c.CodeMo = loadDbfText(z, "CODE_MO");
  if (VarIsClear(loadDbfValue(z, "FAM"))) Fail(QStringLiteral("Поле FAM не заполнено!"));
  c.Fam = loadDbfText(z, "FAM");
  if (VarIsClear(loadDbfValue(z, "IM"))) Fail(QStringLiteral("Поле IM не заполнено!"));
  c.Im = loadDbfText(z, "IM");
  c.Ot = loadDbfValue(z, "OT");
  c.W = loadDbfInt(z, "W");
  if (z->FieldByName(QStringLiteral("DR"))->IsNull()) Fail(QStringLiteral("Поле DR не заполнено!"));
  c.Dr = loadDbfDate(z, "DR");
  c.DocType = loadDbfValue(z, "DOCTYPE");
  c.DocSer = loadDbfValue(z, "DOCSER");
  c.DocNum = loadDbfValue(z, "DOCNUM");
  if (checkDocPattern && !VarIsClear(c.DocType) && FAppProc) {
    QString serPattern, nmbPattern, err, msg;
    if (!FAppProc->GetDcmPrsPattern(VarToIntDef(c.DocType, -1), serPattern, err, nmbPattern)) Fail(err);
    if (!VarIsClear(c.DocSer) && !DcmPrsPatternCheck(serPattern, VarToStr(c.DocSer), msg)) Fail(msg);
    if (!VarIsClear(c.DocNum) && !DcmPrsPatternCheck(nmbPattern, VarToStr(c.DocNum), msg)) Fail(msg);
  }
  c.Snils = loadDbfValue(z, "SNILS");
  c.DocDate = loadDbfValue(z, "DOCDATE");
  c.DocOrg = loadDbfValue(z, "DOCORG");
  c.Adres = loadDbfValue(z, "ADRES");
  c.Smo = loadDbfText(z, "SMO");
  c.VPolis = loadDbfValue(z, "VPOLIS");
  if (!VarIsClear(c.VPolis) && VarToIntDef(c.VPolis, 1) == 0) c.VPolis = VarNull();
  c.NPolis = loadDbfValue(z, "NPOLIS");
  c.SPolis = loadDbfValue(z, "SPOLIS");
  c.MoPr = loadDbfValue(z, "MO_PR");
  c.Vz = loadDbfValue(z, "VZ");
  c.NprMo = loadDbfValue(z, "NPR_MO");
  c.NprNum = loadDbfValue(z, "NPR_NUM");
  c.NprDate = loadDbfValue(z, "NPR_DATE");
  c.UslOk = loadDbfInt(z, "USL_OK");
  c.Date1 = loadDbfDate(z, "DATE_1");
  c.Date2 = loadDbfDate(z, "DATE_2");
  c.Disp = loadDbfValue(z, "DISP");
  c.RsltD = loadDbfValue(z, "RSLT_D");
  c.Rslt = loadDbfValue(z, "RSLT");
  c.Ishod = loadDbfValue(z, "ISHOD");
  c.ForPom = loadDbfInt(z, "FOR_POM");
  c.Tel = loadDbfValue(z, "TEL");
  DsOnk = loadDbfInt(z, "DS_ONK");
  const QVariant lpu = c.One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"), {{"CD", c.CodeMo}}, false);
  if (!lpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ: %1").arg(c.CodeMo));
  c.LpuId = lpu.toInt();
  if (c.LpuId != (gGlbVar ? gGlbVar->LpuId : -1)) Fail(QStringLiteral("Код загружаемого ЛПУ отличается от кода установленного ЛПУ"));
  return true;
}

bool TRecDBF::ReadRecord(TClientDataSet* z, TClientDataSet*, TClientDataSet*, bool checkDocPattern, bool prsDataOnly) {
  FLastError.clear();
  ::TRecDBF& c = FCommon;
  try {
    ReadZRow(z, checkDocPattern);
    // The S and U blocks (courses, cases, visits) are not read yet.
    if (!prsDataOnly) Fail(NotImplementedHint());
    const QVariant insc = c.One(QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = :CD"), {{"CD", c.Smo}}, false);
    if (!insc.isValid()) Fail(QStringLiteral("Не найдена СМО: '%1'").arg(c.Smo));
    c.InscCd = insc.toInt();
    const auto mustExist = [&c](QVariant& v, const char* table, const char* key, const char* text) {
      if (!VarIsClear(c.Disp)) {
        v = VarNull();
        return;
      }
      if (VarIsClear(v)) return;
      if (!c.One(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :ID").arg(QLatin1String(key), QLatin1String(table)), {{"ID", v}},
                 false)
               .isValid())
        Fail(QString::fromUtf8(text).arg(VarToIntDef(v, 0)));
    };
    mustExist(c.Rslt, "RSLTOBR", "RSLTOBR_ID", "Не найден результат обращения: %1");
    mustExist(c.Ishod, "ISHODZAB", "ISHDZAB_ID", "Не найден исход заболевания: %1");
    if (!VarIsClear(c.NprMo)) {
      const QVariant dirLpu = c.One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"),
                                    {{"CD", VarToStr(c.NprMo).trimmed()}}, false);
      if (!dirLpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ, выдавшего направление: %1").arg(VarToStr(c.NprMo)));
      c.DirLpuId = dirLpu;
      if (VarIsClear(c.NprDate)) Fail(QStringLiteral("Не указана дата направления от ЛПУ: %1").arg(VarToStr(c.NprMo)));
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("%1 %2 %3").arg(c.Fam, c.Im, ExceptionMessage(e));
    return false;
  }
}

bool TRecDBF::WriteRecord(bool updateEnabled, bool prsDataOnly) {
  FLastError.clear();
  if (!prsDataOnly) {
    FLastError = NotImplementedHint();
    FMsgLst->append(FLastError);
    return false;
  }
  // The patient with his attachment and the policy (no card: no department).
  FCommon.SetPrsDataOnly(true);
  if (FCommon.WriteRecord(updateEnabled)) return true;
  FLastError = FCommon.LastError();
  return false;
}

}  // namespace LoadDbfZ

TDtMdLoadDBFToFDBExt::TDtMdLoadDBFToFDBExt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), clDSBlockZ(new TClientDataSet(this)), clDSBlockS(new TClientDataSet(this)),
      clDSBlockU(new TClientDataSet(this)), FDtMdQry(dtMdObj ? std::make_unique<TDtMdQry>(nullptr, dtMdObj) : nullptr),
      FAppProc(dtMdObj ? std::make_unique<TAppProcObj>(dtMdObj) : nullptr) {}

TDtMdLoadDBFToFDBExt::~TDtMdLoadDBFToFDBExt() = default;

void TDtMdLoadDBFToFDBExt::MakeCursors(TDataSet* rows) {
  const std::pair<TClientDataSet*, const char*> cursors[] = {
      {clDSBlockZ, "BLOCK_CD"}, {clDSBlockS, "BLOCK_CD;IDCASE"}, {clDSBlockU, "BLOCK_CD;SL_ID"}};
  for (const auto& [ds, index] : cursors) {
    ds->Close();
    ds->FieldDefs.Clear();
    ds->LoadFromDataSet(rows);
    ds->SetIndexFieldNames(QLatin1String(index));
  }
  clDSBlockZ->SetRange(QStringLiteral("Z"), QStringLiteral("Z"));
  clDSBlockZ->First();
}

bool TDtMdLoadDBFToFDBExt::LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool checkDocPattern,
                                       bool prsDataOnly) {
  TfrmIndic indic;
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  tr->StartTransaction();
  LastErrMsg.clear();
  FBookCache.clear();
  const auto closeAll = [this] {
    for (TClientDataSet* ds : {clDSBlockZ, clDSBlockS, clDSBlockU}) ds->Close();
  };
  const auto makeRecord = [this](LoadDbfZ::TRecDBF& rec) {
    rec.SetAppProc(FAppProc.get());
    rec.SetBookCache(&FBookCache);
  };
  try {
    indic.SetMaxValue(std::max(1, rows->RecordCount()));
    MakeCursors(rows);
    indic.show();
    for (clDSBlockZ->First(); !clDSBlockZ->Eof(); clDSBlockZ->Next()) {
      LoadDbfZ::TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      makeRecord(rec);
      if (!rec.ReadRecord(clDSBlockZ, clDSBlockS, clDSBlockU, checkDocPattern, prsDataOnly)) errLst.append(rec.LastError());
      indic.StepIt();
    }
    if (!errLst.isEmpty()) {
      // Nothing of a refused file stays.
      closeAll();
      tr->Rollback();
      return false;
    }
    indic.SetPosValue(0);
    for (clDSBlockZ->First(); !clDSBlockZ->Eof(); clDSBlockZ->Next()) {
      LoadDbfZ::TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      makeRecord(rec);
      bool ok = rec.ReadRecord(clDSBlockZ, clDSBlockS, clDSBlockU, checkDocPattern, prsDataOnly);
      if (!ok) errLst.append(rec.LastError());
      else ok = rec.WriteRecord(updateEnabled, prsDataOnly);
      if (!ok) {
        errLst = QStringList{rec.LastError()};
        throw Exception(QStringLiteral("Ошибка при записи данных"));
      }
      indic.StepIt();
    }
    closeAll();
    tr->Commit();
    return true;
  } catch (const std::exception& e) {
    closeAll();
    if (tr->InTransaction()) tr->Rollback();
    LastErrMsg = ExceptionMessage(e);
    ShowErrorMsg(LastErrMsg);
    return false;
  }
}
