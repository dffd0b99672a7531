/*
 * Carries the life cycle shared by the report forms: connecting to a database, handing out two
 * read queries, previewing clDSRep and closing everything after use or failure. Derived forms
 * fetch their queries through Qry and Qry2, which throw while no database is set, and turn such
 * exceptions into a false result through Failed. During the preview the report calls back into the
 * virtual GetValue for its variables.
 */
#include "QrRepForm.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "VarUtils.h"

#include <QDateTime>

TQrRepForm::TQrRepForm(const QString& repFileName) : RepFileName(repFileName) {
  clDSRep = std::make_unique<TClientDataSet>(QStringLiteral("clDSRep"));
  FReport = std::make_unique<TfrxReport>();
  // The call is virtual, so a derived form's override answers. The lambda holds this, which the
  // deleted copy operations keep from pointing at another form.
  FReport->OnGetValue = [this](const QString& name, QVariant& value) { GetValue(name, value); };
  FLink = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
}

TQrRepForm::~TQrRepForm() {
  // Detached first, so that the report cannot call into a form being destroyed. The query module
  // goes before the object it was built on.
  FReport->OnGetValue = nullptr;
  if (clDSRep->Active()) clDSRep->Close();
  FDtMdQry.reset();
  FDtMdObj.reset();
}

void TQrRepForm::SetDatabase(TIBDatabase* database) {
  // The old query module still points to the old FDtMdObj, so it has to go before that is
  // replaced.
  FDtMdQry.reset();
  FDtMdObj = std::make_unique<TDtMdObj>(nullptr, database);
  FDtMdQry = std::make_unique<TDtMdQry>(nullptr, FDtMdObj.get());
}

void TQrRepForm::CloseData() {
  if (clDSRep->Active()) clDSRep->Close();
  if (FDtMdQry) {
    if (Qry()->Active()) Qry()->Close();
    if (Qry2()->Active()) Qry2()->Close();
  }
}

TIBQuery* TQrRepForm::Qry() {
  if (!FDtMdQry) throw Exception(QStringLiteral("Форма отчета не подключена к базе данных"));
  return FDtMdQry->IBqryRead1();
}

TIBQuery* TQrRepForm::Qry2() {
  if (!FDtMdQry) throw Exception(QStringLiteral("Форма отчета не подключена к базе данных"));
  return FDtMdQry->IBqryRead2();
}

void TQrRepForm::GetValue(const QString& name, QVariant& value) {
  if (name == u"ReportTitle") value = ReportTitle;
  if (name == u"PrintDt") value = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

void TQrRepForm::Preview() {
  // The destructor also runs when loading or showing throws, so the report does not keep the data
  // link or variables beyond this call.
  struct TClear {
    TfrxReport& Report;
    ~TClear() {
      Report.ClearDataSets();
      Report.ClearVariables();
    }
  } clear{*FReport};
  FReport->LoadFromFile(RepFileName);
  FReport->ClearDataSets();
  FLink->SetDataSet(clDSRep.get());
  FReport->AddDataSet(FLink.get());
  clDSRep->First();
  FReport->ShowReport(true);
}

bool TQrRepForm::Failed(const std::exception& e) {
  // Without this test Qry() would throw again inside the caller's catch block when the form was
  // never connected.
  if (FDtMdQry) {
    if (Qry()->Active()) Qry()->Close();
    if (Qry2()->Active()) Qry2()->Close();
  }
  if (clDSRep->Active()) clDSRep->Close();
  AppHandleException(nullptr, e);
  return false;
}

QString QrRepSpanText(qint64 ms) {
  // Fractions of a second are dropped: 3725900 ms gives 3725 s and "01:02:05". Hours are not
  // wrapped at 24.
  const qint64 s = ms / 1000;
  return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

QString QrRepPeriodCond(const QString& column) {
  return SqlDayPeriodCond(column, QStringLiteral(":DT_BEG"), QStringLiteral(":DT_END"));
}

void QrRepBindPeriod(TIBQuery* q, const QDate& dtBeg, const QDate& dtEnd) {
  q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dtBeg);
  q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(dtEnd);
}
