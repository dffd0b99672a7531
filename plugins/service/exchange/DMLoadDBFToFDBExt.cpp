/*
 * Loads a DBF exchange file whose cases start with a Z row (patient and case), followed by S rows
 * tied to it by IDCASE and U rows tied to each S row by SL_ID. The record class keeps the Z values
 * in one common block record and builds a further block record per S row, so the look-ups and
 * writes are those of the layout without block Z. The loader splits the rows into three keyed
 * cursors and runs over the Z rows twice: a check pass that lists the problems, then a write pass
 * that reads each record again and writes it. For each record ReadCaseId has to come before
 * HasDoctor and ReadRecord, and ReadRecord before WriteRecord. Both passes share the loader's
 * caches and one write transaction, which is committed at the end or undone as a whole.
 */
#include "DMLoadDBFToFDBExt.h"
#include "LoadStatistics.h"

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
#include "LongWork.h"
#include "LoadRecordSeam.h"
#include "UnGlbVar.h"
#include "WriteScope.h"

#include <algorithm>

namespace LoadDbfZ {

// The Z layout is set on the common record here and on each block record in ReadSBlock, since it
// changes how the doctor's code is cut out and which patient data are handled.
TRecDBF::TRecDBF(TDtMdQry* dtMdQry, QStringList* msgLst, TDtMdObj* dtMdObj)
    : FDtMdQry(dtMdQry), FDtMdObj(dtMdObj), FCommon(dtMdQry, msgLst, dtMdObj), FMsgLst(msgLst) {
  FCommon.SetZLayout(true);
}

// The reason travels as an exception through the reading helpers; ReadRecord and ReadValues catch
// it and turn it into LastError.
void TRecDBF::Fail(const QString& reason) { throw Exception(reason); }

// Kept apart from ReadRecord because the loader needs IdCase for HasDoctor before it decides
// whether to read the case at all. An empty IDCASE gives -1; a value that cannot be read gives
// false, with the patient's name in LastError.
bool TRecDBF::ReadCaseId(TClientDataSet* z) {
  FLastError.clear();
  try {
    IdCase = VarIsClear(loadDbfValue(z, "IDCASE")) ? -1 : loadDbfInt(z, "IDCASE");
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("%1 %2 %3").arg(loadDbfText(z, "FAM"), loadDbfText(z, "IM"), ExceptionMessage(e));
    return false;
  }
}

// Fills the common record from the Z row and stops at the first broken rule by raising, so a
// return is a success. The insurer, result, outcome and referring institution are taken over as
// they stand here; ReadRecord checks them after the S rows.
bool TRecDBF::ReadZRow(TClientDataSet* z, bool checkDocPattern) {
  ::TRecDBF& c = FCommon;
  c.BlockCd = loadDbfText(z, "BLOCK_CD");
  c.CodeMo = loadDbfText(z, "CODE_MO");
  if (VarIsClear(loadDbfValue(z, "FAM"))) Fail(QStringLiteral("Поле FAM не заполнено!"));
  c.Fam = loadDbfText(z, "FAM");
  if (VarIsClear(loadDbfValue(z, "IM"))) Fail(QStringLiteral("Поле IM не заполнено!"));
  c.Im = loadDbfText(z, "IM");
  c.Ot = loadDbfValue(z, "OT");
  c.W = loadDbfInt(z, "W");
  if (z->FieldByName(QStringLiteral("DR"))->IsNull()) Fail(QStringLiteral("Поле DR не заполнено!"));
  c.Dr = loadDbfDate(z, "DR");
  c.DocType = loadDbfIntValue(z, "DOCTYPE", cLoadInt);
  c.DocSer = loadDbfValue(z, "DOCSER");
  c.DocNum = loadDbfValue(z, "DOCNUM");
  // Without a document type there is no pattern to compare with, so series and number pass
  // unchecked. With a type, a pattern that cannot be fetched fails the record, while an empty
  // series or number is accepted.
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
  c.VPolis = loadDbfIntValue(z, "VPOLIS", cLoadInt);
  // A 0 in the file means "not given" and becomes Null. The default of 1 keeps a value that does
  // not convert to a number from being taken for that 0.
  if (!VarIsClear(c.VPolis) && VarToIntDef(c.VPolis, 1) == 0) c.VPolis = VarNull();
  c.NPolis = loadDbfValue(z, "NPOLIS");
  c.SPolis = loadDbfValue(z, "SPOLIS");
  c.MoPr = loadDbfValue(z, "MO_PR");
  c.Vz = loadDbfValue(z, "VZ");
  c.NprMo = loadDbfValue(z, "NPR_MO");
  c.NprNum = loadDbfValue(z, "NPR_NUM");
  c.NprDate = loadDbfValue(z, "NPR_DATE");
  c.UslOk = loadDbfInt(z, "USL_OK");
  // The dates of the whole case. They are not shared with the blocks, which take DATE_1 and DATE_2
  // from their own S rows.
  c.Date1 = loadDbfDate(z, "DATE_1");
  c.Date2 = loadDbfDate(z, "DATE_2");
  c.Disp = loadDbfValue(z, "DISP");
  c.RsltD = loadDbfIntValue(z, "RSLT_D", cLoadInt);
  c.Rslt = loadDbfIntValue(z, "RSLT", cLoadInt);
  c.Ishod = loadDbfIntValue(z, "ISHOD", cLoadInt);
  c.ForPom = loadDbfInt(z, "FOR_POM");
  c.Tel = loadDbfValue(z, "TEL");
  DsOnk = loadDbfInt(z, "DS_ONK");
  // ReadValues can run on a record made without a database object; everything below this point
  // needs one.
  if (!FDtMdObj) return true;  // values only (no database)
  const QVariant lpu = c.One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"), {{"CD", c.CodeMo}}, false);
  if (!lpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ: %1").arg(c.CodeMo));
  c.LpuId = lpu.toInt();
  // Without the global settings the comparison is with -1, so the record is refused rather than
  // loaded for an unknown institution.
  if (c.LpuId != (gGlbVar ? gGlbVar->LpuId : -1)) Fail(QStringLiteral("Код загружаемого ЛПУ отличается от кода установленного ЛПУ"));
  return true;
}

// Copies what the blocks need from the case. ReadSBlock calls it first, because its look-ups
// already depend on UslOk; ReadRecord calls it again once InscCd and DirLpuId are found and Rslt
// and Ishod are settled. Document, policy and address values stay behind, as the patient is
// written from the common record.
void TRecDBF::ShareZValues(::TRecDBF& b) const {
  const ::TRecDBF& c = FCommon;
  b.Fam = c.Fam, b.Im = c.Im, b.Ot = c.Ot, b.W = c.W, b.Dr = c.Dr, b.CodeMo = c.CodeMo, b.Smo = c.Smo;
  b.UslOk = c.UslOk, b.Rslt = c.Rslt, b.Ishod = c.Ishod, b.ForPom = c.ForPom, b.RsltD = c.RsltD, b.Disp = c.Disp;
  b.NprMo = c.NprMo, b.NprNum = c.NprNum, b.NprDate = c.NprDate, b.DirLpuId = c.DirLpuId, b.LpuId = c.LpuId;
  b.InscCd = c.InscCd;
}

// Builds one block from the current S row and its U rows, moving the U cursor but not the S
// cursor, so the caller's loop over S goes on undisturbed. The block joins FBlocks at the very
// end: a row that fails on the way leaves no half-filled block.
void TRecDBF::ReadSBlock(TClientDataSet* s, TClientDataSet* u) {
  auto b = std::make_unique<::TRecDBF>(FDtMdQry, FMsgLst, FDtMdObj);
  b->SetZLayout(true);
  b->SetAppProc(FAppProc);
  b->SetBookCache(FBookCache);
  b->SetMdPrsSetCache(FMdPrsSetCache);
  // What the Z row's reading settled (institution, kind of care, patient);
  // ReadRecord shares the checked values again once they are settled.
  ShareZValues(*b);
  // The S row.
  b->SlId = loadDbfText(s, "SL_ID");
  b->Lpu1 = loadDbfText(s, "LPU_1");
  b->Podr = loadDbfText(s, "PODR");
  b->Profil = loadDbfInt(s, "PROFIL");
  b->ProfilK = loadDbfIntValue(s, "PROFIL_K", cLoadInt);
  if (!VarIsClear(b->ProfilK) && VarToIntDef(b->ProfilK, 1) == 0) b->ProfilK = VarNull();
  b->PCel = loadDbfValue(s, "P_CEL");
  b->NHistory = loadDbfText(s, "NHISTORY");
  b->Npl = loadDbfIntValue(s, "NPL", cLoadSmallInt);
  b->NplCf = loadDbfNumericValue(s, "NPL_CF", 4);
  b->PPer = loadDbfIntValue(s, "P_PER", cLoadInt);
  // The two codes change places: 1 in the file is stored as 2 and 2 as 1, while other values, such
  // as 3, stay as they are.
  if (!VarIsClear(b->PPer)) {
    const qint64 p = VarToIntDef(b->PPer, 0);
    if (p == 1) b->PPer = 2;
    else if (p == 2) b->PPer = 1;
  }
  b->Date1 = loadDbfDate(s, "DATE_1");
  b->Date2 = loadDbfDate(s, "DATE_2");
  b->Ds1 = loadDbfText(s, "DS1");
  b->Ds2 = loadDbfText(s, "DS2");
  b->Ds3 = loadDbfText(s, "DS3");
  b->CZab = loadDbfIntValue(s, "C_ZAB", cLoadInt);
  if (!VarIsClear(b->CZab) && VarToIntDef(b->CZab, 1) == 0) b->CZab = VarNull();
  b->Reab = loadDbfSmallInt(s, "REAB");
  b->IdDokt = loadDbfText(s, "IDDOKT").trimmed();
  b->Prvs = loadDbfInt(s, "PRVS");
  b->NKsg = loadDbfText(s, "N_KSG");
  b->OsT002 = loadDbfText(s, "OS_T002");
  b->Dn = loadDbfIntValue(s, "DN", cLoadSmallInt);
  if (!VarIsClear(b->Dn) && VarToIntDef(b->Dn, 1) == 0) b->Dn = VarNull();
  b->NextD = loadDbfIntValue(s, "NEXT_D", cLoadSmallInt);
  b->Mop = loadDbfValue(s, "MOP");
  // Checked before FindPodr so that a code that is too short gets its own message instead of "not
  // found".
  if (b->Lpu1.size() < 17) Fail(QStringLiteral("Размер поля 'LPU_1' меньше необходимого (%1 < 17)").arg(b->Lpu1.size()));
  // The department by its federal code, which the registry's layout A
  // writes into LPU_1.
  if (!b->FindPodr())
    Fail(QStringLiteral("Не найден код подразделения МО: '%1' (PODR = %2, PROFIL = %3, PROFIL_K = %4)")
             .arg(b->Lpu1, b->Podr)
             .arg(b->Profil)
             .arg(VarIsClear(b->ProfilK) ? QString() : VarToStr(b->ProfilK)));
  // The group must be valid on the S row's DATE_1; one without an end date counts as still open.
  // For example, a group starting 01.01.2020 with no end covers 15.03.2021.
  if (!b->NKsg.isEmpty()) {
    const QVariant csg = b->One(QStringLiteral("SELECT CSG_ID FROM CLINSTATGRP WHERE (CSG_NMB = :NMB) AND ((:DT BETWEEN "
                                               "CSG_DT_BEG AND CSG_DT_END) OR ((CSG_DT_BEG <= :DT) AND (CSG_DT_END IS NULL)))"),
                                {{"NMB", b->NKsg}, {"DT", b->Date1}}, false);
    if (!csg.isValid()) Fail(QStringLiteral("Не найдена КСГ: %1").arg(b->NKsg));
    b->CsgId = csg.toInt();
    // Read only for a row with a group. Without PR_PR the coefficient keeps its initial 1.0, and
    // KOEF_PR is not looked at.
    const QVariant prPr = loadDbfValue(s, "PR_PR");
    if (!VarIsClear(prPr)) {
      b->PrPr = LoadInt(VarToIntDef(prPr, -1), QStringLiteral("PR_PR"));
      b->RsIntrCsId = b->PrPr;
      b->KoefPr = VarToFloatDef(loadDbfNumericValue(s, "KOEF_PR", 2), 1.0);
    }
  }
  // The book is searched by the code without dots: J06.9 is looked up as J069. The block itself
  // keeps DS1 as the file has it.
  if (!b->One(QStringLiteral("SELECT DSUN_CD FROM DIAGNS WHERE DSUN_CD = :CD"), {{"CD", QString(b->Ds1).remove(QLatin1Char('.')).trimmed()}},
              false)
           .isValid())
    Fail(QStringLiteral("Не найден диагноз: %1").arg(b->Ds1));
  // A comma-separated list: "5, 7" skips 5 and looks up 7. Codes 5 and 6 are passed over here
  // without a look-up; any other code missing from the book fails the record.
  if (!b->OsT002.trimmed().isEmpty())
    for (const QString& raw : b->OsT002.split(QLatin1Char(','))) {
      const QString cd = raw.trimmed();
      if (cd == QLatin1String("5") || cd == QLatin1String("6")) continue;
      if (!b->One(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE WHERE (SPCOCCUR_CD = :CD) AND (USLTP_ID = 1)"), {{"CD", cd}},
                  false)
               .isValid())
        Fail(QStringLiteral("Не найден особый случай: %1").arg(cd));
    }
  // The file's code is matched with the V025 column, and the block keeps the database's own key
  // for it.
  if (!VarIsClear(b->PCel)) {
    const QVariant gl = b->One(QStringLiteral("SELECT VISGL_CD FROM VISGOAL WHERE VISGL_CD_V025 = :CD"),
                               {{"CD", VarToStr(b->PCel).trimmed()}}, false);
    if (!gl.isValid()) Fail(QStringLiteral("Не найдена цель посещения: %1").arg(VarToStr(b->PCel)));
    b->VisGlCd = gl;
  }
  // The course's staff set: the S row's doctor and specialty.
  if (b->UslOk == 1 || b->UslOk == 2) b->MdPrsSetId = b->FindMedPersSet(b->IdDokt, b->Prvs);
  // The U rows of this S row lie together in the cursor's key order, so FindKey goes to the first
  // and the loop ends at the first row with another letter or SL_ID. An S row without U rows gives
  // a block with no services.
  const QString letter = QStringLiteral("U");
  int i = 0;
  if (u->FindKey(QVariantList{letter, b->SlId}))
    for (; !u->Eof() && loadDbfText(u, "BLOCK_CD") == letter && loadDbfText(u, "SL_ID") == b->SlId; u->Next(), ++i) {
      // The diagnosis and the profile come from the S row, whereas doctor, specialty and date are
      // the U row's own. The service is looked up for that date, not for the start of the case.
      auto usl = std::make_unique<TBlockUsl>(FDtMdObj);
      usl->VisDt = loadDbfDate(u, "DATE_IN");
      usl->CodeUsl = loadDbfText(u, "CODE_USL");
      usl->OperCd = loadDbfText(u, "VID_VME");
      usl->Qty = loadDbfInt(u, "KOL_USL");
      usl->OperId = b->FindOperId(usl->OperCd);
      usl->MdPrsSetId = b->FindMedPersSet(loadDbfText(u, "IDDOKT").trimmed(), loadDbfInt(u, "PRVS"));
      usl->UslCd = b->FindUslByCdExt(usl->CodeUsl, ::TRecDBF::IsTele(u), usl->VisDt);
      usl->Ds1 = b->Ds1;
      usl->PrfMdId = b->Profil;
      // The first U row is the one that closes the case, and it also gives the block its service
      // and SELR_CD, so the order of the U rows matters.
      usl->ClosesCase = i == 0;
      if (i == 0) {
        b->CodeUsl = usl->CodeUsl;
        b->UslCd = usl->UslCd;
        b->SelrCd = -1;
        if (!VarIsClear(usl->UslCd)) {
          const QVariant selr = b->One(QStringLiteral("SELECT SELR_CD FROM USL WHERE USL_CD = :CD"), {{"CD", usl->UslCd}}, false);
          // A service without a SELR_CD leaves -1, the same mark as for no service found.
          b->SelrCd = selr.isValid() && !selr.isNull() ? selr.toInt() : -1;
        } else if (b->UslOk == 1 || b->UslOk == 2) {
          // A course is written under its first service: said, not passed over.
          Fail(QStringLiteral("Не найдена услуга: '%1' (телеаудио = %2) или существует несколько активных услуг")
                   .arg(usl->CodeUsl)
                   .arg(::TRecDBF::IsTele(u) ? 1 : 0));
        }
      }
      b->AddBlockUsl(std::move(usl));
    }
  FBlocks.push_back(std::move(b));
}

// Reads the case whose IdCase ReadCaseId has set, with the look-ups that writing needs. With
// prsDataOnly the S and U rows are left out, but the insurer, result, outcome and referral are
// still checked. Blocks are appended to FBlocks and not cleared here, so a record object serves
// one case.
bool TRecDBF::ReadRecord(TClientDataSet* z, TClientDataSet* s, TClientDataSet* u, bool checkDocPattern, bool prsDataOnly) {
  FLastError.clear();
  ::TRecDBF& c = FCommon;
  try {
    ReadZRow(z, checkDocPattern);
    if (!prsDataOnly) {
      const QString letter = QStringLiteral("S");
      // The S cursor is keyed by letter and IDCASE, so the rows of the case are neighbours and the
      // loop stops at the first foreign one.
      if (s->FindKey(QVariantList{letter, IdCase}))
        for (; !s->Eof() && loadDbfText(s, "BLOCK_CD") == letter && loadDbfLargeInt(s, "IDCASE") == IdCase; s->Next()) ReadSBlock(s, u);
    }
    const QVariant insc = c.One(QStringLiteral("SELECT INSC_CD FROM INSCOMP WHERE INSC_CDE = :CD"), {{"CD", c.Smo}}, false);
    if (!insc.isValid()) Fail(QStringLiteral("Не найдена СМО: '%1'").arg(c.Smo));
    c.InscCd = insc.toInt();
    // Settles a result or outcome in place. When DISP is filled the value is dropped to Null
    // without a look-up, an empty value passes, and any other must be a key of its book. So RSLT
    // 301 together with a filled DISP is written as Null.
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
    // A referral needs both an institution that is found and a date; without NPR_MO neither the
    // number nor the date is checked.
    if (!VarIsClear(c.NprMo)) {
      const QVariant dirLpu = c.One(QStringLiteral("SELECT DISTINCT LPU_ID FROM LPU WHERE LPU_CD = :CD"),
                                    {{"CD", VarToStr(c.NprMo).trimmed()}}, false);
      if (!dirLpu.isValid()) Fail(QStringLiteral("Не найден код ЛПУ, выдавшего направление: %1").arg(VarToStr(c.NprMo)));
      c.DirLpuId = dirLpu;
      if (VarIsClear(c.NprDate)) Fail(QStringLiteral("Не указана дата направления от ЛПУ: %1").arg(VarToStr(c.NprMo)));
    }
    // The blocks write with the insurer, result, outcome and referring
    // institution as settled above, not as the Z row held them.
    for (const auto& b : FBlocks) ShareZValues(*b);
    return true;
  } catch (const std::exception& e) {
    FLastError = QStringLiteral("%1 %2 %3").arg(c.Fam, c.Im, ExceptionMessage(e));
    return false;
  }
}

// Runs over the same Z, S and U rows as ReadRecord but keeps none of the S and U values: each is
// read just so that an unreadable one raises. Errors from this part carry the bare reason, without
// the patient's name that ReadCaseId adds.
bool TRecDBF::ReadValues(TClientDataSet* z, TClientDataSet* s, TClientDataSet* u) {
  if (!ReadCaseId(z)) return false;
  try {
    ReadZRow(z, false);
    const QString sl = QStringLiteral("S"), ul = QStringLiteral("U");
    if (s->FindKey(QVariantList{sl, IdCase}))
      for (; !s->Eof() && loadDbfText(s, "BLOCK_CD") == sl && loadDbfLargeInt(s, "IDCASE") == IdCase; s->Next()) {
        for (const char* f : {"SL_ID", "LPU_1", "PODR", "PROFIL", "PROFIL_K", "P_CEL", "NHISTORY", "NPL", "NPL_CF", "P_PER",
                              "DATE_1", "DATE_2", "DS1", "DS2", "DS3", "C_ZAB", "REAB", "IDDOKT", "PRVS", "N_KSG", "OS_T002",
                              "DN", "NEXT_D", "MOP"})
          (void)loadDbfValue(s, f);
        const QString slId = loadDbfText(s, "SL_ID");
        if (u->FindKey(QVariantList{ul, slId}))
          for (; !u->Eof() && loadDbfText(u, "BLOCK_CD") == ul && loadDbfText(u, "SL_ID") == slId; u->Next()) {
            for (const char* f : {"DATE_IN", "DATE_OUT", "CODE_USL", "VID_VME", "KOL_USL", "IDDOKT", "PRVS", "NPL", "NPL_CF"})
              (void)loadDbfValue(u, f);
            (void)::TRecDBF::IsTele(u);
          }
      }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// Writes in two steps, the patient with the policy from the common record, then the treatment of
// each block. Nothing is rolled back here: on false the earlier steps are still in the
// transaction, and the caller has to undo them.
bool TRecDBF::WriteRecord(bool updateEnabled, bool prsDataOnly) {
  FLastError.clear();
  // The patient with his attachment and the policy (the card goes with the blocks).
  FCommon.SetPrsDataOnly(true);
  if (!FCommon.WriteRecord(updateEnabled)) {
    FLastError = FCommon.LastError();
    return false;
  }
  if (prsDataOnly) return true;
  // The blocks hold no patient of their own; they are written for the person just saved by the
  // common record, so this loop cannot come before that write.
  for (const auto& b : FBlocks) {
    b->SetDescrPerson(FCommon.Person());
    if (b->WriteBlockTreatment(updateEnabled)) continue;
    // Only the block's reason is appended here; a failed write of the common record has already
    // added its own to the list.
    FLastError = b->LastError();
    FMsgLst->append(FLastError);
    return false;
  }
  return true;
}

}  // namespace LoadDbfZ

// Without a database object there is neither a query nor a procedure object, and the cursors alone
// are usable; LoadDataSet needs the database. The cursors are children of this object, which
// deletes them.
TDtMdLoadDBFToFDBExt::TDtMdLoadDBFToFDBExt(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), DtMdObj(dtMdObj), clDSBlockZ(new TClientDataSet(this)), clDSBlockS(new TClientDataSet(this)),
      clDSBlockU(new TClientDataSet(this)), FDtMdQry(dtMdObj ? std::make_unique<TDtMdQry>(nullptr, dtMdObj) : nullptr),
      FAppProc(dtMdObj ? std::make_unique<TAppProcObj>(dtMdObj) : nullptr) {}

TDtMdLoadDBFToFDBExt::~TDtMdLoadDBFToFDBExt() = default;

// Each cursor is filled for one letter and keyed by the fields that FindKey is later given: S by
// IDCASE, U by SL_ID. Changing these keys means changing the FindKey calls in the record class and
// in HasDoctor as well.
void TDtMdLoadDBFToFDBExt::MakeCursors(TDataSet* rows) {
  const std::pair<TClientDataSet*, const char*> cursors[] = {
      {clDSBlockZ, "BLOCK_CD"}, {clDSBlockS, "BLOCK_CD;IDCASE"}, {clDSBlockU, "BLOCK_CD;SL_ID"}};
  const char* const letters[] = {"Z", "S", "U"};
  for (size_t i = 0; i < 3; ++i)
    LoadBlockRows(cursors[i].first, rows, QLatin1String(letters[i]), QLatin1String(cursors[i].second));
  clDSBlockZ->SetRange(QStringLiteral("Z"), QStringLiteral("Z"));
  clDSBlockZ->First();
}

// True as soon as one S row of the case names a doctor, by the same last-five-characters rule as
// DoctCdOf. A case with no S rows counts as having none. It moves the S cursor, which does no harm
// because ReadRecord searches for its first row again.
bool TDtMdLoadDBFToFDBExt::HasDoctor(int idCase) const {
  const QString letter = QStringLiteral("S");
  if (!clDSBlockS->FindKey(QVariantList{letter, idCase})) return false;
  for (; !clDSBlockS->Eof() && loadDbfText(clDSBlockS, "BLOCK_CD") == letter && loadDbfLargeInt(clDSBlockS, "IDCASE") == idCase;
       clDSBlockS->Next())
    if (!loadDbfText(clDSBlockS, "IDDOKT").trimmed().right(5).trimmed().isEmpty()) return true;
  return false;
}

// The list in errLst must be empty on entry, as any line in it after the check pass refuses the
// file. After a successful load it may still hold lines, such as those on skipped cases; after a
// failed write it holds the failing record's error.
bool TDtMdLoadDBFToFDBExt::LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool checkDocPattern,
                                       bool prsDataOnly) {
  TfrmIndic indic(TIndicCancel::Stops);
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  // The load commits its own rows: another operation's pending work is refused.
  TWriteScope scope(tr, TWriteScope::RefuseCallers);
  LastErrMsg.clear();
  // The answers of an earlier load may be out of date, and keys cached by a load that was rolled
  // back would point to rows that do not exist.
  FBookCache.clear();
  FMdPrsSetCache.clear();
  FPrsKeyCache.clear();
  const auto closeAll = [this] {
    for (TClientDataSet* ds : {clDSBlockZ, clDSBlockS, clDSBlockU}) ds->Close();
  };
  const auto makeRecord = [this](LoadDbfZ::TRecDBF& rec) {
    rec.SetAppProc(FAppProc.get());
    rec.SetBookCache(&FBookCache);
    rec.SetMdPrsSetCache(&FMdPrsSetCache);
    rec.SetPrsKeyCache(&FPrsKeyCache);
  };
  try {
    indic.SetMaxValue(std::max(1, rows->RecordCount()));
    MakeCursors(rows);
    indic.show();
    // The check pass goes on after a bad record, so the user gets the problems of the whole file
    // at once. Cases without a doctor are not checked, unless only patients are loaded, when the
    // doctor does not matter.
    for (clDSBlockZ->First(); !clDSBlockZ->Eof(); clDSBlockZ->Next()) {
      LoadDbfZ::TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      makeRecord(rec);
      // A case without a doctor is passed over by the write pass too.
      if (!rec.ReadCaseId(clDSBlockZ)) errLst.append(rec.LastError());
      else if ((prsDataOnly || HasDoctor(rec.IdCase)) &&
               !rec.ReadRecord(clDSBlockZ, clDSBlockS, clDSBlockU, checkDocPattern, prsDataOnly)) {
        // A look-up that failed on the Cancel is the Cancel, not the record's error.
        TLongWork::RaiseIfCancelled();
        errLst.append(rec.LastError());
      }
      indic.StepIt();
    }
    // The undo is needed although no record was written yet: the look-ups of the check pass may
    // have inserted staff sets in this transaction.
    if (!errLst.isEmpty()) {
      // Nothing of a refused file stays.
      return LoadDbfUndo(tr, closeAll, FMdPrsSetCache, nullptr, LastErrMsg, errLst);
    }
    indic.SetPosValue(0);
    // The records of the check pass are gone, so each case is read anew before it is written. The
    // caches spare most of the repeated look-ups in the books.
    for (clDSBlockZ->First(); !clDSBlockZ->Eof(); clDSBlockZ->Next()) {
      LoadDbfZ::TRecDBF rec(FDtMdQry.get(), &errLst, DtMdObj);
      makeRecord(rec);
      bool ok = rec.ReadCaseId(clDSBlockZ);
      // A case whose own S rows all lack a doctor is passed over, and said
      // (never when only patients load).
      if (ok && !prsDataOnly && !HasDoctor(rec.IdCase)) {
        // This line is information, not an error: the load goes on and the line stays in the list
        // if it succeeds.
        errLst.append(QStringLiteral("Случай IDCASE = %1 пропущен: не указан врач").arg(rec.IdCase));
        indic.StepIt();
        continue;
      }
      if (ok) ok = rec.ReadRecord(clDSBlockZ, clDSBlockS, clDSBlockU, checkDocPattern, prsDataOnly);
      if (!ok) errLst.append(rec.LastError());
      else ok = rec.WriteRecord(updateEnabled, prsDataOnly);
      if (!ok) {
        // Raised before the list is replaced, so that a stop by the user is reported as a Cancel
        // and not as a fault of the current record.
        TLongWork::RaiseIfCancelled();
        // Replaces the lines on skipped cases, and any copy of the error that WriteRecord has
        // added, with this one reason. The exception then leads to the undo of the cases already
        // written.
        errLst = QStringList{rec.LastError()};
        throw Exception(QStringLiteral("Ошибка при записи данных"));
      }
      LoadRecordWritten();
      indic.StepIt();
    }
    // Counted before closeAll, since the rows are gone once the cursor is closed. The number is
    // that of the Z rows, skipped cases included.
    const int records = clDSBlockZ->RecordCount();
    closeAll();
    tr->Commit();
    // Follows the commit, so the recalculation works on the rows that have been stored for good.
    LoadRecomputeStatistics(DtMdObj, records, &errLst);
    return true;
  } catch (const std::exception& e) {
    return LoadDbfUndo(tr, closeAll, FMdPrsSetCache, &e, LastErrMsg, errLst);
  }
}
