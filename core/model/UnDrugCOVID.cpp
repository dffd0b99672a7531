/*
 * Holds one DRUGCOVID row, looks up the codes behind its ids and saves it. The id setters go
 * through ReadById on FRead, which shows errors itself, while Save runs SaveRow and catches
 * whatever it raises. SaveRow validates, finds the scheme-group row for the injection date, and
 * then either inserts through FWrite or writes the changed columns. FNoted links one save to the
 * next: it holds the column values last known to be stored, and UpdateValues gives the present
 * ones in the same order for comparison.
 */
#include "UnDrugCOVID.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {

const QString cDrgGrpSql =
    QStringLiteral("SELECT DRGGRP_CD, DRGGRP_MNN_REQ FROM DRUGGRP WHERE DRGGRP_ID = :ID");
// The columns are read by position in SetDrgGrpSchId, so their order here and the field numbers
// there must change together.
const QString cDrgGrpSchSql = QStringLiteral(
    "SELECT DrgGrpSch.DGRSVRT_CD, DrgGrpSch.SCH_CD, DrgGrpSch.DRGGRP_ID, DrgGrp.DRGGRP_CD, DrgGrp.DRGGRP_MNN_REQ "
    "FROM DRUGGRPSCH DrgGrpSch INNER JOIN DRUGGRP DrgGrp ON (DrgGrp.DRGGRP_ID = DrgGrpSch.DRGGRP_ID) "
    "WHERE DrgGrpSch.DRGGRPSCH_ID = :ID");
const QString cMdPrepSql = QStringLiteral("SELECT MDPREP_CD FROM MEDPREP WHERE MDPREP_ID = :ID");
const QString cSizeSql = QStringLiteral("SELECT SIZE_CD FROM SIZEQTTY WHERE SIZE_ID = :ID");
const QString cMthInjSql = QStringLiteral("SELECT MTHINJ_CD FROM METHINJ WHERE MTHINJ_ID = :ID");
// The scheme-group row of severity, scheme and group valid on the date.
const QString cFindSchSql = QStringLiteral(
    "SELECT DRGGRPSCH_ID FROM DRUGGRPSCH WHERE (DGRSVRT_CD = :SVRT) AND (SCH_CD = :SCH) AND (DRGGRP_ID = :GRP) AND "
    "((CAST(:DT AS DATE) BETWEEN DRGGRPSCH_DT_BEG AND DRGGRPSCH_DT_END) OR "
    "((DRGGRPSCH_DT_BEG <= CAST(:DT AS DATE)) AND (DRGGRPSCH_DT_END IS NULL)))");
const QString cInsertSql = QStringLiteral(
    "INSERT INTO DRUGCOVID (DRGCVD_ID, VISMD_ID, PRSCS_ID, DRGGRPSCH_ID, MDPREP_ID, DRGCVD_DOSE, DRGCVD_DT_INJ, "
    "SIZE_ID, DRGCVD_CNT_INJ, MTHINJ_ID) VALUES (:ID, :VISMD_ID, :PRSCS_ID, :DRGGRPSCH_ID, :MDPREP_ID, :DOSE, :DT_INJ, "
    ":SIZE_ID, :CNT_INJ, :MTHINJ_ID)");

// An id of -1 is written as NULL.
QVariant IdOrNull(int id) { return id == -1 ? VarNull() : QVariant(id); }

// With the empty item first, an item's index equals its number ("3" is at index 3); without it the
// index is one less.
bool FillOneToFour(bool withEmpty, TStringList& list) {
  list.Clear();
  if (withEmpty) list.Add(QString());
  for (int i = 1; i <= 4; ++i) list.Add(QString::number(i));
  return true;
}

}  // namespace

// The two statements belong to this object, but dtMdObj does not: it is dereferenced here, so it
// must not be null, and it has to outlive the object.
TDrugCOVID::TDrugCOVID(TDtMdObj* dtMdObj)
    : FDtMdObj(dtMdObj), FRead(new TIBSQL()), FWrite(new TIBSQL()), FDtInj(Today()) {
  FRead->SetDatabase(dtMdObj->Database());
  FRead->SetTransaction(dtMdObj->IBTrRead());
  FWrite->SetDatabase(dtMdObj->Database());
  FWrite->SetTransaction(dtMdObj->IBTrWrite());
}

TDrugCOVID::~TDrugCOVID() {
  delete FRead;
  delete FWrite;
}

void TDrugCOVID::ReadById(const QString& sql, int id, const std::function<void(const TIBSQL&)>& take) {
  try {
    FRead->Close();
    // SaveRow puts its own query into the same statement, so the present text is compared;
    // repeated look-ups of one kind keep the statement as it is.
    if (FRead->SQL() != sql) FRead->SetSQL(sql);
    FRead->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    FRead->ExecQuery();
    // take runs while the query is open and must copy what it needs, because the statement is
    // closed right after it.
    if (!FRead->Eof()) take(*FRead);
    FRead->Close();
  } catch (const std::exception& e) {
    FRead->Close();
    AppHandleException(nullptr, e);
  }
}

QString TDrugCOVID::ReadCode(const QString& sql, int id, const QString& current) {
  QString code = current;
  ReadById(sql, id, [&code](const TIBSQL& q) { code = q.Fields(0).AsString().trimmed(); });
  return code;
}

void TDrugCOVID::SetDrgGrpId(int value) {
  if (value == FDrgGrpId) return;
  FDrgGrpId = value;
  ReadById(cDrgGrpSql, value, [this](const TIBSQL& q) {
    FDrgGrpCd = static_cast<qint16>(q.Fields(0).AsInteger());
    FMnnReq = q.Fields(1).AsInteger() == 1;
  });
}

void TDrugCOVID::SetDrgGrpSchId(int value) {
  // Setting the same id again reads nothing, so a severity or scheme changed through its own
  // setter in between stays changed.
  if (value == FDrgGrpSchId) return;
  FDrgGrpSchId = value;
  ReadById(cDrgGrpSchSql, value, [this](const TIBSQL& q) {
    FDgrSvrtCd = static_cast<qint16>(q.Fields(0).AsInteger());
    FSchCd = static_cast<qint16>(q.Fields(1).AsInteger());
    // The group id is assigned directly because this query already brings the group's code and
    // flag; SetDrgGrpId would read them a second time.
    FDrgGrpId = q.Fields(2).AsInteger();
    FDrgGrpCd = static_cast<qint16>(q.Fields(3).AsInteger());
    FMnnReq = q.Fields(4).AsInteger() == 1;
  });
}

void TDrugCOVID::SetMdPrepId(int value) {
  if (value == FMdPrepId) return;
  FMdPrepId = value;
  FMdPrepCd = ReadCode(cMdPrepSql, value, FMdPrepCd);
}

void TDrugCOVID::SetSizeId(int value) {
  if (value == FSizeId) return;
  FSizeId = value;
  FSizeCd = ReadCode(cSizeSql, value, FSizeCd);
}

void TDrugCOVID::SetMthInjId(int value) {
  if (value == FMthInjId) return;
  FMthInjId = value;
  FMthInjCd = ReadCode(cMthInjSql, value, FMthInjCd);
}

bool TDrugCOVID::FillDgrSvrtLst(bool withEmpty, TStringList& list) { return FillOneToFour(withEmpty, list); }

bool TDrugCOVID::FillSchLst(bool withEmpty, TStringList& list) { return FillOneToFour(withEmpty, list); }

bool TDrugCOVID::Validate() {
  FLastError.clear();
  if (!FMnnReq) return true;
  // The order decides which field is named first: with neither drug nor unit chosen, the message
  // names "Препарат". Dose and count are not checked.
  const std::pair<int, const char*> required[] = {
      {FMdPrepId, "Препарат"}, {FSizeId, "Ед. изм."}, {FMthInjId, "Метод введения"}};
  for (const auto& [id, label] : required) {
    if (id != -1) continue;
    FLastError = QStringLiteral("Не указано значение поля '%1'").arg(QString::fromUtf8(label));
    return false;
  }
  return true;
}

QString TDrugCOVID::GetDrgGrpSchCd() const {
  // Codes that were never set appear as -1, so a fresh object gives "-1--1--1".
  return QStringLiteral("%1-%2-%3").arg(FDgrSvrtCd).arg(FSchCd).arg(FDrgGrpCd);
}

void TDrugCOVID::SaveRow() {
  if (!Validate()) throw Exception(FLastError);
  FRead->Close();
  FRead->SetSQL(cFindSchSql);
  FRead->ParamByName(QStringLiteral("SVRT")).SetAsInteger(FDgrSvrtCd);
  FRead->ParamByName(QStringLiteral("SCH")).SetAsInteger(FSchCd);
  FRead->ParamByName(QStringLiteral("GRP")).SetAsInteger(FDrgGrpId);
  FRead->ParamByName(QStringLiteral("DT")).SetAsDate(FDtInj);
  FRead->ExecQuery();
  const QVariant schId = FRead->Eof() ? VarNull() : FRead->Fields(0).AsVariant();
  FRead->Close();
  if (VarIsClear(schId))
    throw Exception(QStringLiteral("Не найдена схема лечения для степени тяжести %1, схемы %2 и группы препаратов %3, "
                                   "действующая на дату введения %4")
                        .arg(FDgrSvrtCd)
                        .arg(FSchCd)
                        .arg(FDrgGrpCd)
                        .arg(DateToStr(FDtInj)));
  // This has to precede UpdateValues, which includes the scheme-group id: a new injection date can
  // lead to another row and so to a changed column.
  FDrgGrpSchId = schId.toInt();

  const bool isNew = FId == -1;
  if (isNew) {
    // A Firebird generator is not undone by a rollback, so a failed insert leaves a gap in the
    // numbers.
    TIBSQL* gen = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_DRGCVD_ID, 1) FROM RDB$DATABASE"), {}, true);
    FId = gen->Fields(0).AsInteger();
    gen->Close();
  }
  if (!isNew) {
    // Only what changed since read, each checked against the value read; a
    // row not noted is compared with the row as stored now.
    const auto values = UpdateValues();
    // Without noted values the stored row stands in for them, read in the column order of
    // UpdateValues, because the loop below pairs both lists by index.
    if (FNoted.empty()) {
      QStringList columns;
      for (const auto& [column, value] : values) columns << column;
      TIBSQL* q = FDtMdObj->RunShared(
          QStringLiteral("SELECT %1 FROM DRUGCOVID WHERE DRGCVD_ID = :ID").arg(columns.join(QStringLiteral(", "))),
          {{"ID", FId}}, true);
      // A row that no longer exists is reported with the same message as one changed by another
      // user.
      if (q->Eof()) {
        q->Close();
        throw EDatabaseError(cRowChangedByAnother);
      }
      for (int i = 0; i < int(values.size()); ++i) FNoted.emplace_back(values[size_t(i)].first, q->Fields(i).AsVariant());
      q->Close();
    }
    TChangedColumns changes;
    for (size_t i = 0; i < values.size(); ++i) changes.Add(values[i].first, values[i].second, FNoted[i].second);
    WriteChangedColumns(FDtMdObj, QStringLiteral("DRUGCOVID"), QStringLiteral("DRGCVD_ID = :ID"), {{"ID", FId}}, changes);
    return;
  }
  FWrite->Close();
  FWrite->SetSQL(cInsertSql);
  FWrite->ParamByName(QStringLiteral("VISMD_ID")).SetAsVariant(IdOrNull(FVisMdId));
  FWrite->ParamByName(QStringLiteral("PRSCS_ID")).SetAsVariant(IdOrNull(FPrsCsId));
  FWrite->ParamByName(QStringLiteral("ID")).SetAsInteger(FId);
  FWrite->ParamByName(QStringLiteral("DRGGRPSCH_ID")).SetAsInteger(FDrgGrpSchId);
  FWrite->ParamByName(QStringLiteral("DT_INJ")).SetAsDate(FDtInj);
  // The details go only with a group that requires them.
  const auto detail = [this](const QVariant& v) { return FMnnReq ? v : VarNull(); };
  FWrite->ParamByName(QStringLiteral("MDPREP_ID")).SetAsVariant(detail(IdOrNull(FMdPrepId)));
  FWrite->ParamByName(QStringLiteral("DOSE")).SetAsVariant(detail(FDose));
  FWrite->ParamByName(QStringLiteral("SIZE_ID")).SetAsVariant(detail(IdOrNull(FSizeId)));
  FWrite->ParamByName(QStringLiteral("CNT_INJ")).SetAsVariant(detail(FCntInj));
  FWrite->ParamByName(QStringLiteral("MTHINJ_ID")).SetAsVariant(detail(IdOrNull(FMthInjId)));
  FWrite->ExecQuery();
  FWrite->Close();
}

std::vector<std::pair<QString, QVariant>> TDrugCOVID::UpdateValues() const {
  // When the group stops requiring details, a noted unit of 5 is compared with Null here, so the
  // update clears the column.
  const auto detail = [this](const QVariant& v) { return FMnnReq ? v : VarNull(); };
  return {{"DRGGRPSCH_ID", FDrgGrpSchId == -1 ? VarNull() : QVariant(FDrgGrpSchId)},
          {"MDPREP_ID", detail(IdOrNull(FMdPrepId))},
          {"DRGCVD_DOSE", detail(FDose)},
          {"DRGCVD_DT_INJ", FDtInj},
          {"SIZE_ID", detail(IdOrNull(FSizeId))},
          {"DRGCVD_CNT_INJ", detail(FCntInj)},
          {"MTHINJ_ID", detail(IdOrNull(FMthInjId))}};
}

// The notes describe the row that FId and the fields hold at this moment, so call it after they
// are all filled; after SetId to another row the old notes no longer apply. A new row gets empty
// notes.
void TDrugCOVID::NoteRead() { FNoted = FId == -1 ? decltype(FNoted)() : UpdateValues(); }

bool TDrugCOVID::Save() {
  FLastError.clear();
  TIBTransaction* tr = FDtMdObj->IBTrWrite();
  // Whoever started the transaction ends it: this flag decides about commit, rollback and showing
  // the error.
  const bool ownTrans = !tr->InTransaction();
  const int idBefore = FId;
  try {
    if (ownTrans) tr->StartTransaction();
    SaveRow();
    if (ownTrans) tr->Commit();
    // Noted only after the write has succeeded, so that the next save compares with the values
    // just written.
    NoteRead();
    return true;
  } catch (const std::exception& e) {
    FWrite->Close();
    FId = idBefore;  // a new row stays new: nothing of it is kept
    FLastError = ExceptionMessage(e);
    if (!ownTrans) return false;
    // The transaction may not be active here, for instance when starting it was what failed, so it
    // is asked before the rollback.
    if (tr->InTransaction()) tr->Rollback();
    AppHandleException(nullptr, e);
    return false;
  }
}
