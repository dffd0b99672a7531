/*
 * Links a case to its examination kinds through two keys, the owner id and the id of the owned
 * kind object, from which the find and insert statements are built. The list fills itself in two
 * ways: a plain read or a comma-separated text gives ids only, while the joined data set also
 * brings names and defaults to be taken row by row. The text methods then walk the items. The
 * owner id must be set on the list before it reads or creates items, since it is copied into them.
 */
#include "UnPersSluchMdExmTp.h"

#include "CasesXml.h"
#include "ConvText.h"
#include "DataSet.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnMedExmTp.h"
#include "VarUtils.h"

TPrsSlMdExmTp::TPrsSlMdExmTp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  // Runs before the kind object exists, so Clear has to accept a null FMdExmTp.
  TPrsSlMdExmTp::Clear();
  FMdExmTp = new TMdExmTp(dtMdObj);
}

TPrsSlMdExmTp::~TPrsSlMdExmTp() { delete FMdExmTp; }

void TPrsSlMdExmTp::Clear() {
  TObjModel::Clear();
  if (FMdExmTp) FMdExmTp->Clear();
}

void TPrsSlMdExmTp::GetFindSql(QString& sql) {
  sql = QStringLiteral("SELECT MDEXMTP_ID FROM PERSSLUCHMDEXMTP WHERE (PRSSL_ID = %1) AND (MDEXMTP_ID = %2)")
            .arg(FOwnerId)
            .arg(FMdExmTp->Id());
}

void TPrsSlMdExmTp::GetInsertSql(QString& sql) {
  sql = QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES(%1, %2)").arg(FOwnerId).arg(FMdExmTp->Id());
}

// Success means the statement opened; whether it returned a row is not examined.
bool TPrsSlMdExmTp::DoLoad() {
  FLastError.clear();
  QString sql;
  GetFindSql(sql);
  TIBQuery* q = OpenRead(sql);
  if (!q) return false;
  q->Close();
  return true;
}

bool TPrsSlMdExmTp::DoLoadFromDataSet(TDataSet* ds) {
  FLastError.clear();
  try {
    FOwnerId = ds->FieldByName("PRSSL_ID")->AsInteger();
    FMdExmTp->SetId(ds->FieldByName("MDEXMTP_ID")->AsInteger());
    FMdExmTp->SetName(ds->FieldByName("MDEXMTP_NAME")->AsString());
    // A NULL column skips the setter, so the kind keeps its earlier value; clear an item before
    // loading another row into it.
    auto setSmall = [&](const char* name, void (TMdExmTp::*set)(qint16)) {
      TField* f = ds->FieldByName(QLatin1String(name));
      if (!f->IsNull()) (FMdExmTp->*set)(static_cast<qint16>(f->AsInteger()));
    };
    setSmall("ISHDZAB_ID", &TMdExmTp::SetIshdZabId);
    setSmall("VISGL_CD", &TMdExmTp::SetVisGlCd);
    setSmall("RSLTOBR_ID", &TMdExmTp::SetRsltObrId);
    if (!ds->FieldByName("DSPTP_ID")->IsNull()) FMdExmTp->SetDspTpId(ds->FieldByName("DSPTP_ID")->AsString().trimmed());
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

bool TPrsSlMdExmTp::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  try {
    // Elements with other names are passed over, and the owner id is not taken from the XML.
    XmlForEachChild(node, [&](const QString& name, const QString& text) {
      if (name == QLatin1String("MDEXMTP_ID")) FMdExmTp->SetId(XmlElemInt(name, text));
    });
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    return false;
  }
}

TPrsSlMdExmTpLst::TPrsSlMdExmTpLst(bool ownsObjects, TDtMdObj* dtMdObj)
    : TObjModelLst(ownsObjects, &ObjModelCreate<TPrsSlMdExmTp>, dtMdObj) {
  FXmlListName = QStringLiteral("PrsSlMdExmTpLst");
  FXmlItemName = QStringLiteral("PrsSlMdExmTpObj");
}

bool TPrsSlMdExmTpLst::FillList() {
  FLastError.clear();
  // The list is emptied before the query runs, so a failed read leaves no items. FOwnerId is used
  // afterwards and must survive this call.
  Clear();
  if (!FQry) {
    FLastError = QStringLiteral("TObjModelLst: объект DtMdObj неопределен!");
    return false;
  }
  QString err;
  TIBQuery* q =
      QryOpenSql(FQry->IBqryRead1(), QStringLiteral("SELECT MDEXMTP_ID FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = %1").arg(FOwnerId), err);
  if (!q) {
    FLastError = err;
    return false;
  }
  for (; !q->Eof(); q->Next()) {
    auto* item = static_cast<TPrsSlMdExmTp*>(GetItem(AddNew(FDtMdObj)));
    item->MdExmTp()->SetId(q->Field(0)->AsInteger());
    item->SetOwnerId(FOwnerId);
  }
  q->Close();
  return true;
}

// The query is returned open for the caller to step through, and it is the same IBqryRead1 that
// FillList uses. The inner join drops a kind with no MEDEXMTP row.
TDataSet* TPrsSlMdExmTpLst::OpenDataSet() {
  FLastError.clear();
  if (!FQry) {
    FLastError = QStringLiteral("TObjModelLst: объект DtMdObj неопределен!");
    return nullptr;
  }
  TIBQuery* q = QryOpenSql(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT PrsSlMdExmTp.PRSSL_ID, PrsSlMdExmTp.MDEXMTP_ID, MdExmTp.MDEXMTP_NAME, MdExmTp.RSLTOBR_ID, "
                     "MdExmTp.ISHDZAB_ID, MdExmTp.VISGL_CD, MdExmTp.DSPTP_ID FROM PERSSLUCHMDEXMTP PrsSlMdExmTp INNER JOIN "
                     "MEDEXMTP MdExmTp ON (MdExmTp.MDEXMTP_ID = PrsSlMdExmTp.MDEXMTP_ID) WHERE PrsSlMdExmTp.PRSSL_ID = %1 "
                     "ORDER BY PrsSlMdExmTp.MDEXMTP_ID")
          .arg(FOwnerId),
      FLastError);
  return q;
}

TMdExmTp* TPrsSlMdExmTpLst::Kind(int index) const { return static_cast<TPrsSlMdExmTp*>(GetItem(index))->MdExmTp(); }

void TPrsSlMdExmTpLst::GetDescr(QString& text) const {
  text.clear();
  for (int i = 0; i < Count(); ++i) text += QStringLiteral("%1, %2; ").arg(Kind(i)->Id()).arg(Kind(i)->Name());
  // Removes the final "; ". With no items the text is empty and chop changes nothing.
  text.chop(2);
}

void TPrsSlMdExmTpLst::GetIdList(QString& text) const {
  QStringList ids;
  for (int i = 0; i < Count(); ++i) ids << QString::number(Kind(i)->Id());
  text = ids.join(QStringLiteral(", "));
}

// Replaces the whole list; blank text just empties it. Repeated numbers give repeated items. Items
// are added as pieces are parsed, so "3, x, 7" raises at "x" with kind 3 already in the list and 7
// never reached.
void TPrsSlMdExmTpLst::SetIdList(const QString& text) {
  Clear();
  if (text.trimmed().isEmpty()) return;
  for (const QString& piece : text.split(QLatin1Char(','))) {
    const auto id = StrToInt(piece.trimmed());
    if (!id) throw EConvertError(NotIntMsg(piece.trimmed()));
    auto* item = static_cast<TPrsSlMdExmTp*>(GetItem(AddNew(FDtMdObj)));
    item->MdExmTp()->SetId(*id);
    item->SetOwnerId(FOwnerId);
  }
}
