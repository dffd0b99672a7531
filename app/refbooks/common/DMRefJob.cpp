// The employers of the reference data module: the tree table loaded from
// its query, the request departments of the current employer, the code
// alignment and the delete of a request department; and the XML export of
// the job categories.
#include <QApplication>

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMRef.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "XMLDocument.h"

const QString TDtMdRef::cJobSelect = QStringLiteral(
    "SELECT JOB_ID, JOB_ID_PAR, JOB_LEV, JOB_CD, JOB_NAME, JOB_CD_JOIN, JOB_NAME_JOIN, JOB_BUDGET, JOB_BRANCH, "
    "JOB_DT_BEG, JOB_DT_END FROM JOB ORDER BY %1");

namespace {
// The fields of the tree table, in the order of cJobSelect.
struct TJobField {
  const char* Name;
  TFieldType Type;
  int Size;
};
const TJobField cJobFields[] = {
    {"JOB_ID", ftInteger, 0},        {"JOB_ID_PAR", ftInteger, 0},      {"JOB_LEV", ftSmallint, 0},
    {"JOB_CD", ftString, 6},         {"JOB_NAME", ftString, 240},       {"JOB_CD_JOIN", ftString, 36},
    {"JOB_NAME_JOIN", ftString, 1024}, {"JOB_BUDGET", ftSmallint, 0},   {"JOB_BRANCH", ftSmallint, 0},
    {"JOB_DT_BEG", ftDate, 0},       {"JOB_DT_END", ftDate, 0},
};

// Every code shorter than the longest stored one is padded, walking the
// employers in the order of their keys; a padded code another employer
// already has (also one padded before) is left as it was.
const char* const cAlignSql =
    "EXECUTE BLOCK AS\n"
    "DECLARE W INTEGER; DECLARE ID INTEGER; DECLARE CD VARCHAR(6); DECLARE NCD VARCHAR(6);\n"
    "BEGIN\n"
    "  SELECT MAX(CHAR_LENGTH(JOB_CD)) FROM JOB INTO :W;\n"
    "  FOR SELECT JOB_ID, JOB_CD FROM JOB WHERE CHAR_LENGTH(TRIM(JOB_CD)) < :W ORDER BY JOB_ID INTO :ID, :CD DO\n"
    "  BEGIN\n"
    "    NCD = LPAD(CD, W, '0');\n"
    "    IF (NOT EXISTS(SELECT 1 FROM JOB WHERE JOB_CD = :NCD)) THEN UPDATE JOB SET JOB_CD = :NCD WHERE JOB_ID = :ID;\n"
    "  END\n"
    "END";

// Runs work in the write transaction and commits; an error rolls back and
// goes to the application's handler.
bool InWrite(QObject* sender, TDtMdObj* obj, const std::function<void()>& work) {
  TIBTransaction* tr = obj->IBTrWrite();
  try {
    tr->StartTransaction();
    work();
    tr->Commit();
    return true;
  } catch (const std::exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    AppHandleException(sender, e);
    return false;
  }
}
}  // namespace

void TDtMdRef::MakeJobBooks() {
  IBqryJob = new TIBQuery(this);
  IBqryJob->SetName(QStringLiteral("IBqryJob"));
  IBqryJob->SetReadOnly(true);
  IBqryJob->SetSQL(cJobSelect.arg(QStringLiteral("LPAD(JOB_CD, 6, '0')")));
  mtEhJob = new TClientDataSet(QStringLiteral("mtEhJob"), this);
  for (const TJobField& f : cJobFields) mtEhJob->AddField(QLatin1String(f.Name), f.Type, f.Size);
  mtEhJob->SetTreeFields(QStringLiteral("JOB_ID"), QStringLiteral("JOB_ID_PAR"));
  mtEhJob->SetReadOnly(true);
  dSrcJob = new TDataSource(mtEhJob);
  IBqryRqstPodr = new TIBQuery(this);
  IBqryRqstPodr->SetName(QStringLiteral("IBqryRqstPodr"));
  IBqryRqstPodr->SetReadOnly(true);
  IBqryRqstPodr->SetSQL(QStringLiteral("SELECT RqstPodr.RQSTP_ID, RqstPodr.RQSTP_NAME\n"
                                       "FROM REQUEST Rqst \n"
                                       "INNER JOIN  REQUESTPODR RqstPodr  ON (RqstPodr.RQST_ID = Rqst.RQST_ID)\n"
                                       "WHERE Rqst.JOB_ID = :JOB_ID\n"
                                       "ORDER BY RqstPodr.RQSTP_NAME"));
  IBqryRqstPodr->SetDataSource(dSrcJob);
  // The tree table reads its query when it opens (the data driver).
  mtEhJob->AfterOpen = [this](TDataSet*) {
    IBqryJob->Close();
    IBqryJob->Open();
    mtEhJob->LoadFromDataSet(IBqryJob);
    IBqryJob->Close();
    mtEhJob->First();
    IBqryRqstPodr->Open();
  };
  mtEhJob->AfterClose = [this](TDataSet*) { IBqryRqstPodr->Close(); };
  for (const char* f : {"JOB_BUDGET", "JOB_BRANCH"})  // shown as icons
    mtEhJob->FieldByName(QLatin1String(f))->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
}

bool TDtMdRef::RefreshJob(const QVariant& keyValue, const QVariant&, const QString& orderBy) {
  try {
    LastKey = keyValue;
    if (VarIsClear(LastKey) && mtEhJob->Active() && !mtEhJob->IsEmpty())
      LastKey = mtEhJob->FieldByName(QStringLiteral("JOB_ID"))->Value();
    IBqryJob->SetSQL(cJobSelect.arg(orderBy));
    mtEhJob->Close();
    mtEhJob->Open();
    if (!VarIsClear(LastKey)) mtEhJob->Locate(QStringLiteral("JOB_ID"), LastKey.toInt());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRef::GetJobDescr(QString& text) {
  text.clear();
  if (!mtEhJob->Active() || mtEhJob->IsEmpty() || mtEhJob->FieldByName(QStringLiteral("JOB_ID"))->IsNull()) return;
  text = QStringLiteral("%1 %2").arg(mtEhJob->FieldByName(QStringLiteral("JOB_CD"))->AsString(),
                                     mtEhJob->FieldByName(QStringLiteral("JOB_NAME"))->AsString());
}

bool TDtMdRef::AlignJobCodes() {
  return InWrite(this, DtMdObj, [this] { DtMdObj->RunShared(QLatin1String(cAlignSql), {}, true)->Close(); });
}

bool TDtMdRef::DoDeleteRqstPodr(int rqstpId, int replJobId) {
  return InWrite(this, DtMdObj, [&] {
    const auto run = [this](const char* sql, const TSqlParams& params) {
      DtMdObj->RunShared(QLatin1String(sql), params, true)->Close();
    };
    if (replJobId != -1) {
      run("UPDATE PERSSLUCH SET JOBPODR_ID = :JOB_ID WHERE (RQSTP_ID = :RQSTP_ID)",
          {{"JOB_ID", replJobId}, {"RQSTP_ID", rqstpId}});
      run("UPDATE PERSSLUCH SET RQSTP_ID = NULL WHERE (RQSTP_ID = :RQSTP_ID)", {{"RQSTP_ID", rqstpId}});
    }
    run("DELETE FROM REQUESTPODR WHERE (RQSTP_ID = :RQSTP_ID)", {{"RQSTP_ID", rqstpId}});
  });
}

void TDtMdRef::ExportCategJobXml(const QString& fileName, bool& success) {
  success = false;
  try {
    TXMLDocument doc;
    doc.SetEncoding(QStringLiteral("Windows-1251"));
    doc.SetStandalone(true);
    TXmlNode* root = doc.CreateDocumentElement(QStringLiteral("CATEGJOB"));
    TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT CTGJB_ID, CTGJB_ID_PAR, CTGJB_LEV, CTGJB_CD, CTGJB_NAME, "
                                                  "CTGJB_CD_JOIN, CTGJB_NAME_JOIN FROM CATEGJOB "
                                                  "ORDER BY CTGJB_LEV, CTGJB_CD_JOIN"),
                                   {}, false);
    static const char* const names[] = {"CTGJB_ID", "CTGJB_ID_PAR", "CTGJB_LEV", "CTGJB_CD",
                                        "CTGJB_NAME", "CTGJB_CD_JOIN", "CTGJB_NAME_JOIN"};
    for (; !q->Eof(); q->Next()) {
      TXmlNode* rec = XmlAddChild(root, QStringLiteral("REC"));
      for (int i = 0; i < 7; ++i) {
        if (i == 1 && q->Fields(i).IsNull()) continue;  // a top category has no parent
        RefDef::SetXmlAttr(rec, QLatin1String(names[i]), q->Fields(i).AsString());
      }
    }
    q->Close();
    doc.SaveToFile(fileName);
    success = true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
