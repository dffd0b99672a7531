#pragma once
// TfrmRepPrmCntrctDocPrint "Параметры": the documents of one contract to
// print (a check list of TRepCntrct items under "%s:"), "Составной отчёт"
// and the print-form variant of the institution. OK needs one checked
// document ("Не выбрано значение: %s!").
#include "RepPrmCheckLst.h"

#include <vector>

class QComboBox;
class TRepCntrct;
class TStringList;

class TfrmRepPrmCntrctDocPrint : public TfrmRepPrmCheckLst {
  Q_OBJECT
public:
  explicit TfrmRepPrmCntrctDocPrint(QWidget* owner = nullptr);

  void SetHead(const QString& text) { SetValueName(text); }
  void SetCheckedIds(const QString& ids) { SetIdSet(ids); }
  void SetDocList(TStringList* docs) { SetItems(docs); }
  // Names with TChLstBxItm objects whose Id is the print form's id (not owned).
  void SetPrnFrmList(TStringList* forms) { FForms = forms; }
  void SetCompositeReport(bool on) { SetIsComposite(on); }
  void SetIdsForced(bool on) { SetIsAllExplicit(on); }

  bool CompositeReport() const { return IsComposite; }
  // The chosen print form, -1 without any.
  int PrnFrmId() const { return FPrnFrmId; }
  // The checked documents in list order (after OK).
  std::vector<TRepCntrct*> CheckedDocs() const;

  QComboBox* cmbBxPrnFrm;

protected:
  void FormShow() override;
  void btnOkClick() override;

private:
  TStringList* FForms = nullptr;
  int FPrnFrmId = -1;
};
