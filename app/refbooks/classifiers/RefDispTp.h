#pragma once
// TfrmRefDispTp: the kinds of dispensary examination (V016) above and the
// results allowed for the current kind below, each edited through its own
// navigator; the list that has the focus is the active one, leaving a
// list posts its pending edit; the kept "Актуальные записи" switch filters
// both by their own dates.
#include "RefClassifier.h"

class QGroupBox;
class QSplitter;
class TDataSource;

class TfrmRefDispTp : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDispTp(QWidget* owner = nullptr);
  ~TfrmRefDispTp() override;
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;
  void actLookupExecute();

  static constexpr int cKindsMinHeight = 150;

  QGroupBox* grBxDispTp;
  QGroupBox* grBxDispTpRslt;
  QSplitter* Splitter;
  TDBGridEh* dbgEhDispTp;
  TDBGridEh* dbgEhDispTpRslt;
  TDBNavigatorExt* dbNavExtDispTp;
  TDBNavigatorExt* dbNavExtDispTpRslt;
  TDataSource* dSrcDispTp;
  TDataSource* dSrcDispTpRslt;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FocusChanged(QWidget* old, QWidget* now);
  void SplitterMoved();
};
