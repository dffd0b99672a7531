#pragma once
// TfrmRefTmplMedExm: the window "Шаблон медицинского обследования": the
// examination kinds, the template services of the current kind and their
// sex-and-age rows. A kind is copied, exported, imported, deleted with its
// cases moved to a replacement, and printed (report 52).
#include "RefPattern.h"

class QGroupBox;
class QMenu;
class TDtMdRefTmplMedExm;

class TfrmRefTmplMedExm : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefTmplMedExm(QWidget* owner = nullptr);
  TfrmRefTmplMedExm(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefTmplMedExm() override;

  bool IsDataSetSaved() override;
  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;
  void actLookupUpdate() override;

  void actLookupExecute();
  void actAgeInsExecute();
  void actAgeEdtExecute();
  void actAgeDelExecute();
  void actCopyExecute();
  void actExportExecute();
  void actImportExecute();
  void actPrintExecute();
  void UpdateOwnActions();

  static constexpr int cTmplMedExmReport = 52;

  TDtMdRefTmplMedExm* DtMdRefTmplMedExm;
  QGroupBox* grBxMedExmTp;
  QGroupBox* grBxTmplMedExm;
  QGroupBox* grBxTmplMedExmAge;
  TDBGridEh* dbgEhMedExmTp;
  TDBGridEh* dbgEhTmplMedExm;
  TDBGridEh* dbgEhTmplMedExmAge;
  QMenu* pmMedExmTp;
  QAction *actAgeIns, *actAgeEdt, *actAgeDel, *actCopy, *actExport, *actImport;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void EditAge(bool inserting);
  void FocusChanged(QWidget* old, QWidget* now);
  TDBGridEh* FocusedGrid() const;
  bool FShownOnce = false;
};
