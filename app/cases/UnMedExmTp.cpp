/*
 * Loads a kind of examination with its template and carries that template to another kind through
 * an XML file. Export fills a list of one entry, loads it with the template detail and saves the
 * list; import reads a file into such a list, gives each entry the target id and posts it.
 * Failures pass upwards as false with LastError, which the free functions turn into their error
 * text.
 */
#include "UnMedExmTp.h"

#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnTmplMedExm.h"
#include "XMLDocument.h"

#include <QFileInfo>

namespace {
// NULL becomes -1, the mark for "no value" in this class; other values are narrowed to 16 bits and
// must fit.
qint16 SmallOrMinus1(TField* f) { return f->IsNull() ? -1 : static_cast<qint16>(f->AsInteger()); }
}  // namespace

TMdExmTp::TMdExmTp(TDtMdObj* dtMdObj) : TObjModel(dtMdObj) {
  FTmplLst = new TTmplMdExmLst(true, dtMdObj);
  TMdExmTp::Clear();
}

TMdExmTp::~TMdExmTp() { delete FTmplLst; }

void TMdExmTp::Clear() {
  TObjModel::Clear();
  FName.clear();
  FVisGlCd = FRsltObrId = FIshdZabId = -1;
  FDspTpId.clear();
}

bool TMdExmTp::DoLoad() {
  FLastError.clear();
  TIBQuery* q = OpenRead(
      QStringLiteral("SELECT MDEXMTP_NAME, VISGL_CD, RSLTOBR_ID, ISHDZAB_ID, DSPTP_ID FROM MEDEXMTP WHERE MDEXMTP_ID = %1").arg(FId));
  if (!q) return false;
  // A missing row is not a failure: the fields stay as they were and loading goes on.
  if (!q->IsEmpty()) {
    FName = q->FieldByName("MDEXMTP_NAME")->AsString();
    FVisGlCd = SmallOrMinus1(q->FieldByName("VISGL_CD"));
    FRsltObrId = SmallOrMinus1(q->FieldByName("RSLTOBR_ID"));
    FIshdZabId = SmallOrMinus1(q->FieldByName("ISHDZAB_ID"));
    FDspTpId = q->FieldByName("DSPTP_ID")->AsString().trimmed();
  }
  q->Close();
  // The template is read only when odTmplMedExm was added as a detail beforehand.
  for (TObjDependent kind : FDetails) {
    if (kind != odTmplMedExm) continue;
    FTmplLst->SetOwnerId(FId);
    if (!FTmplLst->LoadAll()) {
      FLastError = FTmplLst->LastError();
      return false;
    }
  }
  return true;
}

// Elements it does not know are passed over, and so is the MDEXMTP_ID that SaveToXml writes: that
// id is the exported kind's, and MdExmTpImport sets the target's.
bool TMdExmTp::LoadFromXml(TXmlNode* node) {
  FLastError.clear();
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
    const QString name = XmlNodeName(c);
    if (name == QLatin1String("MDEXMTP_NAME")) {
      FName = XmlNodeText(c).trimmed();
    } else if (name == FTmplLst->XmlListName() && !FTmplLst->LoadFromXmlNode(c)) {
      FLastError = FTmplLst->LastError();
      return false;
    }
  }
  return true;
}

bool TMdExmTp::Post(TStringList* log) {
  FLastError.clear();
  if (FId == -1 || FTmplLst->Count() == 0) return true;
  // The owner is set at posting time because the kind's id can change after the template was read,
  // as it does in MdExmTpImport.
  for (int i = 0; i < FTmplLst->Count(); ++i) FTmplLst->GetItem(i)->SetOwnerId(FId);
  if (FTmplLst->PostAll(log)) return true;
  FLastError = FTmplLst->LastError();
  return false;
}

bool TMdExmTp::SaveToXml(TXmlNode* parent) {
  FLastError.clear();
  try {
    TXmlNode* item = XmlAddChild(parent, FXmlName);
    XmlAddChild(item, QStringLiteral("MDEXMTP_ID"), QString::number(FId));
    XmlAddChild(item, QStringLiteral("MDEXMTP_NAME"), FName);
    // The count is tested first, so an empty template adds no list element at all.
    if (FTmplLst->Count() > 0 && !FTmplLst->SaveToXmlNode(XmlAddChild(item, FTmplLst->XmlListName())))
      throw Exception(FTmplLst->LastError());
    return true;
  } catch (const Exception& e) {
    FLastError = QStringLiteral("MdExmTpId = %1; %2").arg(FId).arg(e.Message());
    return false;
  }
}

TMdExmTpLst::TMdExmTpLst(bool ownsObjects, TDtMdObj* dtMdObj) : TObjModelLst(ownsObjects, &ObjModelCreate<TMdExmTp>, dtMdObj) {
  FXmlListName = QStringLiteral("MdExmTpLst");
  FXmlItemName = QStringLiteral("MdExmTpObj");
}

bool MdExmTpExport(TDtMdObj* dtMdObj, int mdExmTpId, const QString& filePath, QString& error) {
  error.clear();
  const QFileInfo file(filePath);
  TMdExmTpLst lst(true, dtMdObj);
  // The list takes the name without its last extension, and the folder goes separately to
  // SaveToXmlFile: "kind.v2.xml" gives "kind.v2".
  lst.SetXmlFileName(file.completeBaseName());
  TObjModel* kind = lst.GetItem(lst.AddNew(dtMdObj));
  kind->SetId(mdExmTpId);
  // Without this detail Load() would skip the template and the file would hold only the id and the
  // name.
  kind->AddDetail(odTmplMedExm);
  if (!kind->Load()) {
    error = kind->LastError();
    return false;
  }
  if (lst.SaveToXmlFile(file.absolutePath())) return true;
  error = lst.LastError();
  return false;
}

bool MdExmTpReadFile(TMdExmTpLst& lst, const QString& filePath, QString& error) {
  error.clear();
  try {
    TXMLDocument doc;
    doc.SetFileName(filePath);
    TXmlNode* root = nullptr;
    // The inner try keeps the outer handler from putting the file name in front of the message a
    // second time.
    try {
      root = doc.DocumentElement();
    } catch (const Exception& e) {
      error = e.Message();  // framed with the file already
      return false;
    }
    if (!root || XmlNodeName(root) != lst.XmlListName())
      throw Exception(QStringLiteral("корневой элемент файла не <%1>").arg(lst.XmlListName()));
    if (!lst.LoadFromXmlNode(root)) throw Exception(lst.LastError());
    return true;
  } catch (const Exception& e) {
    error = QStringLiteral("Файл %1: %2").arg(filePath, e.Message());
    return false;
  }
}

bool MdExmTpImport(TDtMdObj* dtMdObj, int mdExmTpId, const QString& filePath, QString& error) {
  error.clear();
  TMdExmTpLst lst(true, dtMdObj);
  if (!MdExmTpReadFile(lst, filePath, error)) return false;
  try {
    for (int i = 0; i < lst.Count(); ++i) {
      TObjModel* kind = lst.GetItem(i);
      // Each entry gets the same target, so a file with two kinds puts both templates under one.
      kind->SetId(mdExmTpId);
      // Stops at the first failure; what earlier entries wrote is left for the caller to roll
      // back.
      if (!kind->Post(nullptr)) throw Exception(kind->LastError());
    }
    return true;
  } catch (const Exception& e) {
    error = QStringLiteral("Файл %1: %2").arg(filePath, e.Message());
    return false;
  }
}
