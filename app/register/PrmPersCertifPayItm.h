#pragma once
// TfrmPrmPersCertifPayItm ("Выбор элементов оплаты"): the candidate payment
// lines of one service kind of a payment certificate, ticked when the
// certificate already covers them. A click or Space makes the certificate's
// items of the kind the ticked rows and shows their total; OK does the same
// and closes, Cancel gives the items of the kind back as they were before
// the dialog. A line the certificate counts under another kind is shown
// greyed and cannot be ticked, so no payment is counted twice.
#include "FormBase.h"

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPersCertifPay;
class TPersCertifPayItm;

class TfrmPrmPersCertifPayItm : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPersCertifPayItm(QWidget* owner);
  ~TfrmPrmPersCertifPayItm() override;

  void SetPersCertifPay(TPersCertifPay* certif) { FPersCertifPay = certif; }
  void SetUslTpId(qint16 uslTpId) { FUslTpId = uslTpId; }

  // The click on the list (and Space): rebuild and show the total.
  void lstVwPersCertifPayItmClick();
  void actOkExecute();
  void reject() override;
  // The candidate of a row.
  TPersCertifPayItm* RowItem(QTreeWidgetItem* row) const;

  QTreeWidget* lstVwPersCertifPayItm;
  QToolButton *spBtnCheckAll, *spBtnUncheckAll;
  QLabel* lblSm;
  QPushButton *btnOk, *btnCancel, *btnHelp;
  QAction* actOk;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FillList();
  void RemoveKindItems();
  void Rebuild();
  void ShowSum();
  void CheckAll(bool checked);
  // Rows that may be ticked: lines not counted under another kind.
  static bool Tickable(const QTreeWidgetItem* row);
  // The certificate's items of the kind before the dialog, for Cancel.
  void KeepItems();
  void RestoreItems();

  TPersCertifPay* FPersCertifPay = nullptr;
  qint16 FUslTpId = -1;
  bool FShown = false;
  std::vector<std::unique_ptr<TPersCertifPayItm>> FKept;
};
