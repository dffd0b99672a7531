/*
 * Lists the medical-record indicators for reading and moves them to and from XML. The list is a
 * query whose kind text is calculated row by row from a kind list held in memory. Export and
 * import bypass that query and work through the model objects TEPMRIndLst and TEPMRInd, reporting
 * a failure as false with a text.
 */
#include "DMEPMRInd.h"

#include <QDir>
#include <QFileInfo>

#include "AppProcList.h"
#include "AppType.h"
#include "DMObj.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "OperationLock.h"
#include "StrList.h"
#include "UnEPMRInd.h"
#include "VarUtils.h"
#include "WaitCursor.h"
#include "WriteScope.h"
#include "XMLDocument.h"

TDtMdEPMRInd::TDtMdEPMRInd(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdEPMRInd"));
  IBqryEPMRInd = new TIBQuery(this);
  IBqryEPMRInd->SetName(QStringLiteral("IBqryEPMRInd"));
  IBqryEPMRInd->SetSQL(QStringLiteral(
      "SELECT E.EPMRIND_ID, E.EPMRIND_NAME, E.EPMRINDTP_ID, E.SIZE_ID, S.SIZE_NAME_SH, E.EPMRIND_SET, E.EPMRIND_REQ "
      "FROM EPMRIND E LEFT OUTER JOIN SIZEQTTY S ON (S.SIZE_ID = E.SIZE_ID) ORDER BY E.EPMRIND_NAME"));
  IBqryEPMRInd->AddField(QStringLiteral("EPMRIND_ID"), ftInteger);
  IBqryEPMRInd->AddField(QStringLiteral("EPMRIND_NAME"), ftString, 80)->SetRequired(true);
  IBqryEPMRInd->AddField(QStringLiteral("EPMRINDTP_ID"), ftSmallint);
  IBqryEPMRInd->AddField(QStringLiteral("SIZE_ID"), ftInteger);
  IBqryEPMRInd->AddField(QStringLiteral("SIZE_NAME_SH"), ftString, 16);
  IBqryEPMRInd->AddField(QStringLiteral("EPMRIND_SET"), ftSmallint);
  IBqryEPMRInd->AddField(QStringLiteral("EPMRIND_REQ"), ftSmallint);
  IBqryEPMRInd->AddField(QStringLiteral("C_EPMRINDTP_NAME"), ftString, 64, fkCalculated);
  // The list must be filled before the query opens, as the calculated field looks its text up in
  // it.
  EPMRIndTpLst = new TStringList(true);
  FillEPMRIndTpLst(*EPMRIndTpLst);
  IBqryEPMRInd->OnCalcFields = [this](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_EPMRINDTP_NAME"))->SetAsString(KindName(ds->FieldValue(QStringLiteral("EPMRINDTP_ID"))));
  };
  // A null dtMdObj is accepted here, but the query then gets no database, and export and import
  // need one.
  if (DtMdObj) {
    IBqryEPMRInd->SetDatabase(DtMdObj->Database());
    IBqryEPMRInd->SetTransaction(DtMdObj->IBTrRead());
  }
}

TDtMdEPMRInd::~TDtMdEPMRInd() {
  // Closed first, because the calculated-field handler reads the list that is deleted next.
  IBqryEPMRInd->Close();
  delete EPMRIndTpLst;
}

QString TDtMdEPMRInd::KindName(const QVariant& kind) const {
  // A null kind would turn into 0 in toInt and could match an entry whose value is 0.
  if (VarIsClear(kind)) return QString();
  for (int i = 0; i < EPMRIndTpLst->Count(); ++i) {
    const auto* v = dynamic_cast<const TObjVar*>(EPMRIndTpLst->Objects(i));
    if (v && v->Value.toInt() == kind.toInt()) return EPMRIndTpLst->Strings(i);
  }
  return QString();
}

bool TDtMdEPMRInd::ExportEPMRIndToXml(const QString& fileName, QString& error) {
  error.clear();
  TWaitCursor wait;
  TEPMRIndLst lst(DtMdObj);
  if (!lst.LoadAll()) {
    error = lst.LastError();
    return false;
  }
  lst.SetIdMin(0);
  try {
    TXMLDocument doc;
    doc.SetEncoding(QStringLiteral("Windows-1251"));
    doc.SetStandalone(true);
    // A refusal by the model becomes an exception, so the file is not saved and the handler below
    // fills error.
    if (!lst.SaveToXmlNode(doc.CreateDocumentElement(lst.XmlListName()))) throw Exception(lst.LastError());
    // Always EPMRIND.XML in the chosen folder, whatever name was chosen.
    doc.SaveToFile(QDir(QFileInfo(fileName).absolutePath()).filePath(lst.XmlFileName() + QStringLiteral(".XML")));
    return true;
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
}

bool TDtMdEPMRInd::ImportEPMRIndFromXml(const QString& fileName, QString& error) {
  error.clear();
  TWaitCursor wait;
  const QString root = QStringLiteral("EPMRIndLst"), item = QStringLiteral("EPMRIndObj");
  try {
    // The lock is declared before the write scope and so is released after it: locals are
    // destroyed in reverse order, which keeps the lock held until the scope has ended.
    const TOperationLockHold lock(DtMdObj->Database(), cEpmrIndImport);
    TWriteScope scope(DtMdObj->IBTrWrite());
    TXMLDocument doc;
    doc.SetFileName(fileName);
    TXmlNode* list = doc.DocumentElement();
    // A root element without children is refused in the same way as a missing one.
    if (!list || !XmlFirstChild(list)) throw Exception(QStringLiteral("Не найден корневой сегмент <%1>.").arg(root));
    TStringList log(false);
    for (TXmlNode* c = XmlFirstChild(list); c; c = XmlNextSibling(c)) {
      if (XmlNodeName(c) != item) continue;
      TEPMRInd ind(DtMdObj);
      ind.Clear();
      ind.SetXmlName(item);
      if (!ind.LoadFromXml(c)) throw Exception(QStringLiteral("Файл %1: %2").arg(fileName, ind.LastError()));
      ind.SetDataSetState(dssInsert);
      // A name already there (in any letter case) is left out.
      if (!ind.Post(&log)) throw Exception(QStringLiteral("Файл %1: %2").arg(fileName, ind.LastError()));
    }
    // Reached only when no item was refused; a bad third item throws past this line and leaves the
    // first two uncommitted.
    scope.Commit();
    return true;
  } catch (const Exception& e) {
    error = e.Message();
    return false;
  }
}
