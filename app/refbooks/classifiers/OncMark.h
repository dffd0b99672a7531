#pragma once
// TfrmOncMark: the oncology markers above, and below on two pages the
// values and the diagnoses of the current marker, each list edited in place
// through its own small navigator; one "Актуальные записи" switch filters
// all three. The list that has the focus is the pattern's active one;
// leaving a list posts its pending edit.
#include "RefPattern.h"

class QGroupBox;
class QSplitter;
class QTabWidget;
class TDataSource;
class TDBGridEh;
class TDBNavigatorExt;
class TDtMdOncMark;

class TfrmOncMark : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmOncMark(QWidget* owner = nullptr);  // FormCreate
  ~TfrmOncMark() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;
  void actLookupExecute();
  void chBxShowDataSetActualClick();

  TDtMdOncMark* DtMdOncMark;
  QGroupBox* grBxOncMark;
  TDBGridEh* dbgEhOncMark;
  TDBNavigatorExt* dbNavExtOncMark;
  QSplitter* Splitter;
  QTabWidget* pgCtrl;
  QWidget* tbShtOncMarkRslt;
  QWidget* tbShtOncMarkDgns;
  TDBGridEh* dbgEhOncMarkRslt;
  TDBNavigatorExt* dbNavExtOncMarkRslt;
  TDBGridEh* dbgEhOncMarkDgns;
  TDBNavigatorExt* dbNavExtOncMarkDgns;
  TDataSource* dSrcOncMark;
  TDataSource* dSrcOncMarkRslt;
  TDataSource* dSrcOncMarkDgns;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow

private:
  void FocusChanged(QWidget* old, QWidget* now);
  void Guarded(const std::function<void()>& work);
};
