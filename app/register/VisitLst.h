#pragma once
// TfrmVisitLst ("Журнал посещений"): every visit of the current institution
// in a period chosen in the report-parameter dialog, one row a visit, over
// TDtMdVisitLst; the record count counts the visits of that period.
#include "FormBase.h"

#include <QDate>
#include <QObject>
#include <QString>

class QAction;
class TDBGridEh;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TStatusBar;

class TDtMdVisitLst : public QObject {
public:
  TDtMdVisitLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdVisitLst() override;

  // The visits of the institution from dtBeg to dtEnd; false with the reason in LastError.
  bool Open(int lpuId, const QDate& dtEnd, const QDate& dtBeg);
  // The number of those visits, -1 on failure (reason in LastError).
  int Count(int lpuId, const QDate& dtBeg, const QDate& dtEnd);
  TIBQuery* IBqryVisitLst() const { return FLst; }
  const QString& LastError() const { return FLastError; }

private:
  TIBQuery* FLst;
  TIBQuery* FCnt;
  QString FLastError;
};

class TfrmVisitLst : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmVisitLst(QWidget* owner);
  ~TfrmVisitLst() override;

  TDtMdVisitLst* DtMdVisitLst() const { return FDm; }
  void actRefreshDSExecute();
  void actGetRecordCountExecute();

  TDBGridEh* dbgEhVisitLst;
  TDataSource* dSrcVisitLst;
  TStatusBar* StatusBar;
  QAction *actRefreshDS, *actFormClose, *actGetRecordCount;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  TDtMdVisitLst* FDm = nullptr;
  QDate FDtBeg, FDtEnd;  // the period the list was opened for
};
