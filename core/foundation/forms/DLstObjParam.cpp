/*
 * Runs a modal check list over the rows of a query and turns the checked rows into an id-set text
 * and back. SelectLstObjParam opens the query, hands it and the old text to the dialog, and takes
 * the new text only after OK. The rows are read when the dialog is shown, and their TObjParam
 * objects belong to the dialog, which frees them on hiding, before refilling and on destruction.
 */
#include "DLstObjParam.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AppHandlers.h"
#include "AppScale.h"
#include "CheckListBox.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"

TdlgLstObjParam::TdlgLstObjParam(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  resize(784, 452);
  auto* lay = new QVBoxLayout(this);
  auto* listRow = new QHBoxLayout();
  chLstBxObjDescrLst = new TCheckListBox(this);
  listRow->addWidget(chLstBxObjDescrLst, 1);
  auto* side = new QVBoxLayout();
  spBtnCheckAll = new QPushButton(QStringLiteral("Выделить все"), this);
  spBtnUnCheckAll = new QPushButton(QStringLiteral("Отменить все"), this);
  side->addWidget(spBtnCheckAll);
  side->addWidget(spBtnUnCheckAll);
  side->addStretch(1);
  listRow->addLayout(side);
  lay->addLayout(listRow, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("&Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  lay->addLayout(buttons);
  connect(spBtnCheckAll, &QPushButton::clicked, this, [this] { CheckListBoxCheckAll(chLstBxObjDescrLst, true); });
  connect(spBtnUnCheckAll, &QPushButton::clicked, this, [this] { CheckListBoxCheckAll(chLstBxObjDescrLst, false); });
  connect(btnOk, &QPushButton::clicked, this, &TdlgLstObjParam::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ScaleForm(this, MainFormHeight(), {TFormPosition::poScreenCenter, true});
}

// The list box is a child widget and still exists here; it is destroyed later, by the QWidget
// base.
TdlgLstObjParam::~TdlgLstObjParam() { FreeEntries(); }

void TdlgLstObjParam::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimized window returns; refilling
  // then would throw away the user's check marks.
  if (event->spontaneous()) return;
  FreeEntries();
  FillEntries();
  CheckByIdSet();
}

void TdlgLstObjParam::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) FreeEntries();
}

void TdlgLstObjParam::FillEntries() {
  if (!DataSet || !DataSet->Active()) return;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    auto* obj = new TObjParam();
    obj->Key = DataSet->Field(0)->AsString();
    obj->Descr = DataSet->Field(1)->AsString();
    chLstBxObjDescrLst->AddItem(obj->Descr, obj);
  }
}

void TdlgLstObjParam::CheckByIdSet() {
  // "-1" stands for all rows, so it is tested before the text is split into keys.
  if (IdSet.trimmed() == QLatin1String("-1")) return CheckListBoxCheckAll(chLstBxObjDescrLst, true);
  CheckListBoxCheckAll(chLstBxObjDescrLst, false);
  // "3, 7" gives "3" and " 7", hence the trimming. A key with no row is ignored, and rows sharing
  // a key are all checked, as the inner loop does not stop at the first.
  for (const QString& piece : IdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString key = piece.trimmed();
    for (int i = 0; i < chLstBxObjDescrLst->Count(); ++i)
      if (static_cast<TObjParam*>(chLstBxObjDescrLst->ItemObject(i))->Key.trimmed() == key)
        chLstBxObjDescrLst->SetChecked(i, true);
  }
}

void TdlgLstObjParam::OkClick() {
  QStringList keys;
  for (int i = 0; i < chLstBxObjDescrLst->Count(); ++i)
    if (chLstBxObjDescrLst->Checked(i)) keys << static_cast<TObjParam*>(chLstBxObjDescrLst->ItemObject(i))->Key.trimmed();
  IdSet = keys.join(QStringLiteral(", "));
  // Two of two rows checked give "-1", while the one row of a single-row list keeps its own key.
  if (keys.size() > 1 && keys.size() == chLstBxObjDescrLst->Count()) IdSet = QStringLiteral("-1");
  // accept() hides the dialog and so frees the entries; the keys must be collected before it.
  accept();
}

void TdlgLstObjParam::FreeEntries() {
  for (int i = 0; i < chLstBxObjDescrLst->Count(); ++i) delete chLstBxObjDescrLst->ItemObject(i);
  chLstBxObjDescrLst->clear();
}

bool SelectLstObjParam(const QString& sql, TIBQuery* query, QString& idSet, const QString& caption) {
  // Declared ahead of the dialog, so it is destroyed after it and closes the query on each way
  // out. It uses the query without a test, so query must not be null.
  struct TCloseQuery {
    TIBQuery* q;
    ~TCloseQuery() {
      q->Close();
      q->Unprepare();
    }
  } closeQuery{query};
  try {
    query->Close();
    query->SetSQL(sql);
    query->Open();
    if (query->FieldCount() < 2)
      throw Exception(QStringLiteral("Запрос списка должен возвращать код и наименование (два столбца)"));
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  TdlgLstObjParam dlg;
  dlg.IdSet = idSet;
  dlg.DataSet = query;
  dlg.setWindowTitle(caption);
  if (dlg.exec() != QDialog::Accepted) return false;
  idSet = dlg.IdSet;
  return true;
}
