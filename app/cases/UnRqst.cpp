/*
 * Holds a request, its item and the item's head counts in memory, and fills the counts from the
 * database or from an open data set. On both ways a blank sex becomes Null, and GetDescr relies on
 * that Null when it writes the summary text.
 */
#include "UnRqst.h"

#include "AppHandlers.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

void TRqst::Clear() {
  TObjModel::Clear();
  FRqstId = -1;
  FReadOnly = false;
}

// Null falls back to 0 and so leaves the request writable, as does a number such as 2.
void TRqst::SetReadOnly(const QVariant& v) { FReadOnly = VarToIntDef(v, 0) == 1; }

void TRqstItmCnt::Clear() {
  TObjModel::Clear();
  FSex = VarNull();
  FAgeGe40 = false;
  FCnt = 0;
}

bool TRqstItmCnt::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT RQSTIC_SEX, RQSTIC_AGE_GE_40, RQSTIC_CNT FROM REQUESTITMCNT WHERE (RQSTIC_ID = %1)").arg(Id()));
  if (!q) return false;
  if (!q->IsEmpty()) {
    // Fields are read by position, so their numbers must follow the column order of the SELECT.
    const QString sex = q->Field(0)->AsString().trimmed();
    FSex = sex.isEmpty() ? VarNull() : QVariant(sex);
    FAgeGe40 = VarToIntDef(q->Field(1)->Value(), 0) == 1;
    FCnt = int(VarToIntDef(q->Field(2)->Value(), 0));
  }
  q->Close();
  return true;
}

TRqstItmCntLst::TRqstItmCntLst(TDtMdObj* dtMdObj) : TObjModelLst(true, ObjModelCreate<TRqstItmCnt>, dtMdObj) {
  SetXmlListName(QStringLiteral("RqstItmCntLst"));
  SetXmlItemName(QStringLiteral("RqstItmCntObj"));
}

bool TRqstItmCntLst::FillList() {
  Clear();
  return FillListFromSql(
      QStringLiteral("SELECT RQSTIC_ID FROM REQUESTITMCNT WHERE (RQSTI_ID = %1) ORDER BY RQSTIC_SEX").arg(OwnerId()), false);
}

bool TRqstItmCntLst::AssignFromDataSet(TDataSet* ds, QString& error) {
  try {
    Clear();
    // The loop moves the cursor, so the place is remembered first.
    const TBookmark mark = ds->GetBookmark();
    TField* age = ds->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto* item = new TRqstItmCnt(FDtMdObj);
      const QString sex = ds->FieldByName(QStringLiteral("RQSTIC_SEX"))->AsString().trimmed();
      item->SetSex(sex.isEmpty() ? VarNull() : QVariant(sex));
      item->SetAgeGe40(age->DataType() == ftBoolean ? age->AsBoolean() : VarToIntDef(age->Value(), 0) == 1);
      item->SetCnt(int(VarToIntDef(ds->FieldByName(QStringLiteral("RQSTIC_CNT"))->Value(), 0)));
      Add(item);
    }
    if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
    return true;
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
    return false;
  }
}

void TRqstItmCntLst::GetDescr(QString& text) const {
  QString parts;
  int sum = 0;
  for (int i = 0; i < Count(); ++i) {
    const TRqstItmCnt* c = Item(i);
    // A row without sex adds to the total but gets no part of its own: a single such row with 3
    // gives "Всего: 3".
    if (!VarIsClear(c->Sex()))
      parts += QStringLiteral("%1%2=%3; ")
                   .arg(VarToStr(c->Sex()), c->AgeGe40() ? QStringLiteral("(>=40)") : QString())
                   .arg(c->Cnt());
    sum += c->Cnt();
  }
  // The total is tested first, so rows that are all zero give "<Не задано>" even though parts were
  // built.
  if (sum == 0)
    text = QStringLiteral("<Не задано>");
  else if (!parts.isEmpty())
    text = QStringLiteral("Всего: %1; %2").arg(sum).arg(parts.left(parts.size() - 2));
  else
    text = QStringLiteral("Всего: %1").arg(sum);
}

TRqstItm::TRqstItm(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Clear does not touch the count list, so it can run before the list exists, and the counts
  // outlive a later Clear.
  TRqstItm::Clear();
  FCntLst = new TRqstItmCntLst(dtMdObj);
}

TRqstItm::~TRqstItm() { delete FCntLst; }

void TRqstItm::Clear() {
  TObjModel::Clear();
  FPrfsCd = FFctHrmSetId = FWrkKndSetId = VarNull();
  FRecNmb = 0;
}
