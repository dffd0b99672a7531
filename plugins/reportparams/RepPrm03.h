#pragma once
// TfrmRepPrm03: the period dialog with a check list of one parameter. The
// lists of the family (here and in TfrmRepPrm031, TfrmRepPrm0300) share
// TChLstPrm: the value name shown as "%s:" over the list, the items (the
// opener's, not owned), the id set handed in and returned ("-1" for all),
// and the capacity of the field the opener writes it to.
#include "RepPrm0.h"

class TStringList;
class TframeChLstBox;

struct TChLstPrm {
  QString ValueName;
  QString IdSet;
  TStringList* Items = nullptr;
  int MaxLen = 4096;

  // Header, items and the checks of IdSet into the frame.
  void Show(TframeChLstBox* frame) const;
  // IdSet from the frame; raises "Не выбрано значение: %s!" for none and
  // "Выбрано слишком много значений: %s" for a list longer than MaxLen
  // (a list is never cut: a cut one can end inside an id).
  void Read(TframeChLstBox* frame);
};

// A check-list frame of a fixed height for pnlData.
TframeChLstBox* AddChLstFrame(QWidget* pnlData, const char* name);

class TfrmRepPrm03 : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmRepPrm03(QWidget* owner = nullptr);

  void SetIdSet(const QString& value) { Lst.IdSet = value; }
  void SetValueName(const QString& value) { Lst.ValueName = value; }
  void SetItems(TStringList* value) { Lst.Items = value; }
  void SetIdSetMaxLen(int value) { Lst.MaxLen = value; }

  TChLstPrm Lst;
  TframeChLstBox* frameChLstBx;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
