#include "PersScStEdt.h"

#include "AppDef.h"
#include "DMLookup.h"
#include "DMPers.h"
#include "DTools2Win.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "LookupEhExt.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmPersScStEdt::TfrmPersScStEdt(QWidget* owner) : TfrmPersRecEdt(owner) {
  Setup("frmPersScStEdt", QStringLiteral("Социальный статус"), "PrsEdt.htm#PrsScStEdt>main");
  actOk->setShortcut(QKeySequence());
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  FLookup = [this](QWidget* box) { LookupClick(box); };
  dbEdScStCd = edit("dbEdScStCd");
  SetReqColors(dbEdScStCd);
  btnScStCd = NewLookupButton(dbEdScStCd, &FLookup);
  dbEdScStName = edit("dbEdScStName");
  dbEdScStName->setReadOnly(true);
  dbEdJobCd = edit("dbEdJobCd");
  SetReqColors(dbEdJobCd);
  btnJobCd = NewLookupButton(dbEdJobCd, &FLookup);
  dbEdJobName = edit("dbEdJobName");
  dbEdSer = edit("dbEdSer");
  dbEdNmb = edit("dbEdNmb");
  dbEdPrfsCd = edit("dbEdPrfsCd");
  SetReqColors(dbEdPrfsCd);
  btnPrfsCd = NewLookupButton(dbEdPrfsCd, &FLookup);
  dbEdPrfsName = edit("dbEdPrfsName");
  dbEdDtBeg = edit("dbEdDtBeg");
  dbEdDtEnd = edit("dbEdDtEnd");
  Grid->addWidget(label(QStringLiteral("Соц статус:")), 0, 0);
  Grid->addWidget(dbEdScStCd, 0, 1);
  Grid->addWidget(btnScStCd, 0, 2);
  Grid->addWidget(dbEdScStName, 0, 3, 1, 2);
  Grid->addWidget(label(QStringLiteral("Место работы / учебы / детское ДУ:")), 1, 0);
  Grid->addWidget(dbEdJobCd, 1, 1);
  Grid->addWidget(btnJobCd, 1, 2);
  Grid->addWidget(dbEdJobName, 1, 3, 1, 2);
  Grid->addWidget(label(QStringLiteral("Удостов серия:")), 2, 0);
  Grid->addWidget(dbEdSer, 2, 1);
  Grid->addWidget(label(QStringLiteral("№:")), 2, 3);
  Grid->addWidget(dbEdNmb, 2, 4);
  Grid->addWidget(label(QStringLiteral("Профессия:")), 3, 0);
  Grid->addWidget(dbEdPrfsCd, 3, 1);
  Grid->addWidget(btnPrfsCd, 3, 2);
  Grid->addWidget(dbEdPrfsName, 3, 3, 1, 2);
  Grid->addWidget(label(QStringLiteral("Дата нач:")), 4, 0);
  Grid->addWidget(dbEdDtBeg, 4, 1);
  Grid->addWidget(label(QStringLiteral("Дата кон:")), 4, 3);
  Grid->addWidget(dbEdDtEnd, 4, 4);
  AddClosePrior("PRSSCST");

  actLookup = new QAction(QStringLiteral("Справочник"), this);
  actLookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  addAction(actLookup);
  connect(actLookup, &QAction::triggered, this, [this] {
    QWidget* box = focusWidget();
    if (box == dbEdScStCd || box == dbEdJobCd || box == dbEdPrfsCd) RunClick([this, box] { LookupClick(box); });
  });
  actClear = new QAction(QStringLiteral("Очистить"), this);
  actClear->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  addAction(actClear);
  connect(actClear, &QAction::triggered, this, [this] {
    if (QWidget* w = focusWidget()) ClearDbControlField(w);
  });
}

TDataSet* TfrmPersScStEdt::Query() const { return FDtMdPers->IBqryPersScStEdt; }

void TfrmPersScStEdt::ShowRecord() {
  TDataSet* q = Query();
  BindBox(dbEdScStCd, q, "SCST_CD");
  BindBox(dbEdScStName, q, "SCST_NAME");
  BindBox(dbEdJobCd, q, "JOB_CD_JOIN");
  BindBox(dbEdJobName, q, "PRSSCST_JOB_NAME");
  BindBox(dbEdSer, q, "PRSSCST_SER");
  BindBox(dbEdNmb, q, "PRSSCST_NMB");
  BindBox(dbEdPrfsCd, q, "PRFS_CD");
  BindBox(dbEdPrfsName, q, "PRSSCST_PRFS_NAME");
  BindBox(dbEdDtBeg, q, "PRSSCST_DT_BEG");
  BindBox(dbEdDtEnd, q, "PRSSCST_DT_END");
  // Workplace and profession by code, or typed as free texts.
  const bool byCode = gPrivVar && gPrivVar->IsPrsScStInCode;
  for (QWidget* w : std::initializer_list<QWidget*>{dbEdJobCd, btnJobCd, dbEdPrfsCd, btnPrfsCd}) w->setEnabled(byCode);
  dbEdJobName->setEnabled(!byCode);
  dbEdPrfsName->setEnabled(!byCode);
}

void TfrmPersScStEdt::LookupClick(QWidget* box) {
  if (box == dbEdJobCd) return ExtLookup(QStringLiteral("JOB_CD_JOIN"), TfrmLookupEhExt::ikJob);
  if (box == dbEdPrfsCd) return ExtLookup(QStringLiteral("PRFS_CD"), TfrmLookupEhExt::ikProfess);
  Word keyIdx = 0;
  QString caption;
  if (TIBQuery* l = gDtMdLookup->GetScStLookupQry(keyIdx, caption))
    ShowLookupEhForField(Query(), QStringLiteral("SCST_CD"), l, false, keyIdx, caption);
}

void TfrmPersScStEdt::ExtLookup(const QString& field, quint8 insertKind) {
  bool added = true;
  while (added) {
    added = false;
    Word keyIdx = 0;
    QString caption;
    TIBQuery* l = field == QLatin1String("JOB_CD_JOIN") ? gDtMdLookup->GetJobLookupQry(keyIdx, caption)
                                                         : gDtMdLookup->GetProfessLookupQry(keyIdx, caption);
    if (!l) return;
    ShowLookupEhExtForField(DtMdObj, true, Query(), field, l, caption, keyIdx, insertKind, added);
  }
}
