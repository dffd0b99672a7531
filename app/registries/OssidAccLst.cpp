/*
 * Shows the rows of the account query in a tree and keeps one TOssidAcc per row in FAccs, in the
 * same order, so a tree position is also a vector index. Each show event refills both through
 * FillLst, SelectedAcc resolves the current item by that index, and done() empties them. Printing
 * reads the query afresh into the module's selection data set, adds two name columns there and
 * runs the report on it. The query and the data module are borrowed pointers set before the window
 * is shown.
 */
#include "OssidAccLst.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DMReestr.h"
#include "DTools2Err.h"
#include "DataSet.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "OssidAcc.h"
#include "OssidConst.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "VarUtils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString FieldText(TDataSet* ds, const char* name) { return ds->FieldByName(QLatin1String(name))->AsString(); }

// The format is set on the field itself, so it stays there after the call.
QString AmountText(TField* f) {
  f->SetDisplayFormat(QStringLiteral("#,###.00"));
  return f->DisplayText();
}

// Serves both the list and the printed copy, so the two show the same name. A value that yields no
// integer is looked up as -1.
QString AccTpName(TDataSet* ds) {
  return OssidAccTp().GetName(int(VarToIntDef(ds->FieldByName(QStringLiteral("OSSIDACCTP_ID"))->Value(), -1)));
}

}  // namespace

TfrmOssidAccLst::TfrmOssidAccLst(QWidget* owner) : TFormBase(owner) {
  setWindowTitle(QStringLiteral("Счет"));
  SetPosition(TFormPosition::poScreenCenter);
  lstVwOssidAcc = new QTreeWidget(this);
  lstVwOssidAcc->setObjectName(QStringLiteral("lstVwOssidAcc"));
  lstVwOssidAcc->setRootIsDecorated(false);
  lstVwOssidAcc->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstVwOssidAcc->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstVwOssidAcc->setStyleSheet(QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }"));
  const QStringList titles{QStringLiteral("№"),        QStringLiteral("Дата"),    QStringLiteral("ВидОплаты"),
                           QStringLiteral("ВидСчета"), QStringLiteral("Регион"),  QStringLiteral("Наименование"),
                           QStringLiteral("Сумма"),    QStringLiteral("ИмяФайла"), QStringLiteral("Формат")};
  lstVwOssidAcc->setHeaderLabels(titles);
  // One width per title: the loop runs over titles and indexes this array, so a new column needs
  // an entry in both.
  const int widths[] = {35, 68, 74, 64, 50, 150, 74, 74, 104};
  for (int i = 0; i < titles.size(); ++i) lstVwOssidAcc->setColumnWidth(i, widths[i]);
  pnlBottom = new QWidget(this);
  QHBoxLayout* buttons = NewOkCancelRow(pnlBottom, btnOk, btnCancel);
  btnPrint = new QPushButton(QStringLiteral("Печать"), pnlBottom);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  buttons->insertWidget(0, btnPrint);
  pnlBottom->setLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { RunClick([this] { PrintClick(); }); });
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(lstVwOssidAcc, 1);
  lay->addWidget(pnlBottom);
  resize(772, 310);
}

// Defined here because the header only forward-declares TOssidAcc, and unique_ptr needs the
// complete type to delete it.
TfrmOssidAccLst::~TfrmOssidAccLst() = default;

void TfrmOssidAccLst::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  pnlBottom->setVisible(isModal());
  FillLst(FOssidHdId, -1);
}

// Without a query the list just stays empty. An already open query is read from its first row, not
// run again.
void TfrmOssidAccLst::FillLst(int ossidHdId, int accId) {
  lstVwOssidAcc->clear();
  FAccs.clear();
  if (!FQry) return;
  try {
    if (!FQry->Active()) FQry->Open();
    for (FQry->First(); !FQry->Eof(); FQry->Next()) {
      // The record is made while the query stands on its row, before Next() moves on.
      auto acc = std::make_unique<TOssidAcc>(FDm ? FDm->IBqryTmpWrite() : nullptr, FQry, FDm ? FDm->IBSQLTmp() : nullptr);
      acc->OssidHdItmId = ossidHdId;
      auto* item = new QTreeWidgetItem(
          lstVwOssidAcc,
          QStringList{FieldText(FQry, "OSSIDACC_NMB"), FieldText(FQry, "OSSIDACC_DT"), FieldText(FQry, "TPP_NAME"),
                      AccTpName(FQry), FieldText(FQry, "RGN_CD"), FieldText(FQry, "OSSIDACC_NAME"),
                      AmountText(FQry->FieldByName(QStringLiteral("OSSIDACC_SM"))),
                      FieldText(FQry, "OSSIDACC_FILENAME"),
                      TDtMdReestr::FmtOutName(FQry->FieldByName(QStringLiteral("OSSIDACC_FMTOUT_ID"))->Value())});
      item->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
      item->setData(0, Qt::UserRole, acc->OssidAccId);
      FAccs.push_back(std::move(acc));
    }
    FQry->Close();
    // An empty list selects nothing, and an id that is not found leaves the first row. With ids
    // 12, 15, 20, accId 15 gives index 1 and accId 99 gives 0.
    int select = FAccs.empty() ? -1 : 0;
    for (size_t i = 0; accId != -1 && i < FAccs.size(); ++i)
      if (FAccs[i]->OssidAccId == accId) select = int(i);
    if (select >= 0) lstVwOssidAcc->setCurrentItem(lstVwOssidAcc->topLevelItem(select));
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, ExceptionMessage(e));
  }
}

// With no current item the index is -1 and the result nullptr. The pointer belongs to FAccs and
// dies with the next FillLst or done().
TOssidAcc* TfrmOssidAccLst::SelectedAcc() const {
  const int row = lstVwOssidAcc->indexOfTopLevelItem(lstVwOssidAcc->currentItem());
  return row >= 0 && row < int(FAccs.size()) ? FAccs[size_t(row)].get() : nullptr;
}

void TfrmOssidAccLst::PrintClick() {
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("OssidAccLst.fr3"), path, err)) {
    const Exception e(err);
    ShowExceptionMsg(this, &e, err);
    return;
  }
  if (!FDm || !FQry) return;
  TClientDataSet* sel = FDm->clDSSel();
  // Closing first makes Open run the query again, so the print shows present data even if the list
  // was filled earlier.
  FQry->Close();
  FQry->Open();
  sel->Close();
  sel->LoadFromDataSet(FQry);
  FQry->Close();
  // Done before the loop because every row is posted again and may hold nulls in required columns.
  ClearFieldsRequired(sel);
  for (sel->First(); !sel->Eof(); sel->Next()) {
    sel->Edit();
    sel->FieldByName(QStringLiteral("OSSIDACCTP_NAME"))->SetAsString(AccTpName(sel));
    sel->FieldByName(QStringLiteral("FMTOUT_NAME"))
        ->SetAsString(TDtMdReestr::FmtOutName(sel->FieldByName(QStringLiteral("OSSIDACC_FMTOUT_ID"))->Value()));
    sel->Post();
  }
  // The name edits become part of the base data, and the cursor goes back to the first row for the
  // report.
  sel->MergeChangeLog();
  sel->First();
  TfrxReport* rep = FDm->frxReport();
  // The report object belongs to the module, so its data sets are cleared before and after this
  // use.
  rep->ClearDataSets();
  rep->AddDataSet(FDm->frxDBDSSel());
  rep->LoadFromFile(path, true);
  rep->ShowReport();
  rep->ClearDataSets();
}

// The records are freed before the base class finishes the dialog, so SelectedAcc returns nullptr
// once it has closed.
void TfrmOssidAccLst::done(int result) {
  if (FDm) FDm->clDSSel()->Close();
  lstVwOssidAcc->clear();
  FAccs.clear();
  TFormBase::done(result);
}
