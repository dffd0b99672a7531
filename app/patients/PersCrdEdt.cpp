/*
 * Builds the card form and ties its controls to the fields of one dataset, IBqryPersCrdEdt on
 * FDtMdPers. The constructor lays out the controls and wires the buttons and shortcuts; ShowRecord
 * binds the controls and decides which number buttons are usable. The lookup and both number
 * buttons write to the dataset and not to the edits, so a new value reaches the screen through the
 * binding. The suffix list is empty until the opener calls FillSuffixes, since nothing in the form
 * calls it.
 */
#include "PersCrdEdt.h"

#include "AppProcList.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "StrList.h"
#include "UnPerson.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TfrmPersCrdEdt::TfrmPersCrdEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersCrdEdt", QStringLiteral("Карточка пациента"), "PrsEdt.htm#PrsCrdEdt>main");
  auto edit = [this](const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
  };
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  dbEdPodrCd = edit("dbEdPodrCd");
  SetReqColors(dbEdPodrCd);
  // NewLookupButton takes the address of this handler, so it is a member with the lifetime of the
  // form and not a local of the constructor. The widget argument is ignored because the department
  // is the one lookup field here.
  FLookup = [this](QWidget*) { LookupClick(); };
  btnPodrCd = NewLookupButton(dbEdPodrCd, &FLookup);
  dbEdPodrName = edit("dbEdPodrName", true);
  dbEdPodrCrdPref = edit("dbEdPodrCrdPref", true);
  dbEdPodrCrdPref->setToolTip(QStringLiteral("Префикс номера амбулаторной карты"));
  dbEdPodrAgeBeg = edit("dbEdPodrAgeBeg", true);
  dbEdPodrAgeEnd = edit("dbEdPodrAgeEnd", true);
  dbEdPrsCrdNmb = edit("dbEdPrsCrdNmb");
  dbCmbBxPrsCrdSuff = new QComboBox(this);
  dbCmbBxPrsCrdSuff->setObjectName(QStringLiteral("dbCmbBxPrsCrdSuff"));
  dbEdPrsCrdNmbExt = edit("dbEdPrsCrdNmbExt");
  dbEdPrsCrdDtBeg = edit("dbEdPrsCrdDtBeg");
  dbChBxInArchive = new QCheckBox(QStringLiteral("Карточка в архиве"), this);
  dbChBxInArchive->setObjectName(QStringLiteral("dbChBxInArchive"));
  btnNewNmb = new QPushButton(QStringLiteral("Новый номер"), this);
  btnNewNmb->setObjectName(QStringLiteral("btnNewNmb"));
  btnNewNmb->setToolTip(QStringLiteral("№ карточки по картотеке подразделения"));
  // A push button in a QDialog is autoDefault unless told otherwise, and Enter pressed in a field
  // could then click it and overwrite the card number. The same holds for btnAnonimNmb.
  btnNewNmb->setAutoDefault(false);
  btnAnonimNmb = new QPushButton(QStringLiteral("Номер для анонимного пациента"), this);
  btnAnonimNmb->setObjectName(QStringLiteral("btnAnonimNmb"));
  btnAnonimNmb->setAutoDefault(false);

  Grid->addWidget(label(QStringLiteral("Подразд:")), 0, 0);
  Grid->addWidget(dbEdPodrCd, 0, 1);
  Grid->addWidget(btnPodrCd, 0, 2);
  Grid->addWidget(dbEdPodrName, 0, 3, 1, 3);
  Grid->addWidget(dbEdPodrCrdPref, 1, 1);
  Grid->addWidget(label(QStringLiteral("Возраст нач:")), 1, 2);
  Grid->addWidget(dbEdPodrAgeBeg, 1, 3);
  Grid->addWidget(label(QStringLiteral("Возраст кон:")), 1, 4);
  Grid->addWidget(dbEdPodrAgeEnd, 1, 5);
  Grid->addWidget(label(QStringLiteral("№ амбулаторной карты:")), 2, 0);
  Grid->addWidget(dbEdPrsCrdNmb, 2, 1);
  Grid->addWidget(dbCmbBxPrsCrdSuff, 2, 2);
  Grid->addWidget(btnNewNmb, 2, 3);
  Grid->addWidget(btnAnonimNmb, 2, 4, 1, 2);
  Grid->addWidget(label(QStringLiteral("№ амбулаторной карты (внешний):")), 3, 0);
  Grid->addWidget(dbEdPrsCrdNmbExt, 3, 1);
  Grid->addWidget(label(QStringLiteral("Дата оформления:")), 4, 0);
  Grid->addWidget(dbEdPrsCrdDtBeg, 4, 1);
  Grid->addWidget(dbChBxInArchive, 5, 1, 1, 3);

  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] {
    // The shortcut belongs to the whole form, so the focus is tested here: outside the department
    // code the key does nothing.
    if (focusWidget() == dbEdPodrCd) RunClick([this] { LookupClick(); });
  });
  actClear = new QAction(QStringLiteral("Очистить"), this);
  actClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  addAction(actClear);
  connect(actClear, &QAction::triggered, this, [this] {
    if (QWidget* w = focusWidget()) ClearDbControlField(w);
  });
  connect(btnNewNmb, &QPushButton::clicked, this, [this] { RunClick([this] { NewNmbClick(); }); });
  connect(btnAnonimNmb, &QPushButton::clicked, this, [this] { RunClick([this] { AnonimNmbClick(); }); });
}

// The suffix items carry objects added in FillSuffixes; they are released here while the combo
// box, a child widget, still exists.
TfrmPersCrdEdt::~TfrmPersCrdEdt() { CmbBxFreeObjects(dbCmbBxPrsCrdSuff); }

void TfrmPersCrdEdt::FillSuffixes(TIBQuery* query) {
  TStringList items;
  // A null query leaves items empty and the loop adds nothing. Items are appended without clearing
  // the box first, so call this once per form.
  if (query) FillSuffixLst(items, query, true);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(dbCmbBxPrsCrdSuff, items.Strings(i), items.Objects(i));
}

TDataSet* TfrmPersCrdEdt::Query() const { return FDtMdPers->IBqryPersCrdEdt; }

void TfrmPersCrdEdt::ShowRecord() {
  TDataSet* q = Query();
  BindBox(dbEdPodrCd, q, "PODR_CD_JOIN");
  BindBox(dbEdPodrName, q, "PODR_NAME_JOIN");
  BindBox(dbEdPodrCrdPref, q, "PODR_CRD_PREF");
  BindBox(dbEdPodrAgeBeg, q, "PODR_AGE_BEG");
  BindBox(dbEdPodrAgeEnd, q, "PODR_AGE_END");
  BindBox(dbEdPrsCrdNmb, q, "PRSCRD_NMB");
  BindBox(dbCmbBxPrsCrdSuff, q, "PRSCRD_SUFF_CD");
  BindBox(dbEdPrsCrdNmbExt, q, "PRSCRD_NMB_EXT");
  BindBox(dbEdPrsCrdDtBeg, q, "PRSCRD_DT_BEG");
  BindBox(dbChBxInArchive, q, "PRSCRD_IN_ARCHIVE");
  // With no gGlbVar the button stays disabled, as it does for any PrscrdNmbTp other than 1.
  btnNewNmb->setEnabled(gGlbVar && gGlbVar->PrscrdNmbTp == 1);
  // The anonymity flag belongs to the patient, so it is read from the patient's query and not from
  // the card's.
  btnAnonimNmb->setEnabled(FDtMdPers->IBqryPersEdt->FieldByName(QStringLiteral("PRS_ANONIM"))->AsInteger() == 1);
}

void TfrmPersCrdEdt::LookupClick() {
  Word keyIdx = 0;
  QString caption;
  // GetPodrLookupQry also fills keyIdx and caption, which the lookup window then needs, so it has
  // to run first. Without gGlbVar the institution passed is -1; a null query opens no window.
  if (TIBQuery* l = gDtMdLookup->GetPodrLookupQry(gGlbVar ? gGlbVar->LpuId : -1, keyIdx, caption))
    ShowLookupEhForField(Query(), QStringLiteral("PODR_CD_JOIN"), l, false, keyIdx, caption);
}

void TfrmPersCrdEdt::NewNmbClick() {
  TDataSet* q = Query();
  const int nmb = FDtMdPers->GetNewPrsCrdNmb(q->FieldByName(QStringLiteral("PODR_ID"))->AsInteger());
  // -1 means that no number was obtained. Leaving before DataSetEnsureEdit keeps the record out of
  // edit mode when there is nothing to write.
  if (nmb == -1) return;
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("PRSCRD_NMB"))->SetAsString(QString::number(nmb));
}

void TfrmPersCrdEdt::AnonimNmbClick() {
  TPrsHist* hist = FDtMdPers->Person->Hist();
  TDataSet* q = Query();
  // The dataset must be in an edit state before the field is assigned. The number is the sex
  // followed directly by the surname, with no separator, and it replaces whatever number the card
  // had.
  DataSetEnsureEdit(q);
  q->FieldByName(QStringLiteral("PRSCRD_NMB"))->SetAsString(hist->Sex() + hist->Surname());
}
