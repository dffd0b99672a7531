/*
 * Picks the person who represents a patient and that person's family relation, and can register
 * the person first if the database has no match. Typing a name searches the database and rebuilds
 * the list; OK hands the chosen person's id and the relation's id to the FPrsPar object. The list
 * and the relation box show the strings of FPrsLst and FFamRelLst in the same order, and OK relies
 * on equal indexes to find the ids. The data module must be set before the window is shown,
 * because the helper object is built from it then.
 */
#include "CntrctPrsParEdt.h"

#include "AppProcObj.h"
#include "AppType.h"
#include "DMCntrct.h"
#include "DMPers.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "PersEdt.h"
#include "StrList.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const cCntrctPrsParDateMask = "99.99.9999;_";

QLineEdit* CntrctPrsParLine(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  return e;
}

QVariant CntrctPrsParText(const QLineEdit* e) {
  // A field that is empty or holds just spaces becomes Null, which Search uses to tell whether
  // there is anything to look for.
  const QString t = e->text().trimmed();
  return t.isEmpty() ? VarNull() : QVariant(t);
}

// A typed date, Null when the mask is empty or the text is no date.
QVariant CntrctPrsParDate(const QLineEdit* e) {
  // With an input mask an unfilled field reads as "..", not as an empty string, so the test is
  // whether the text parses as a date.
  const std::optional<QDate> d = StrToDate(e->text().trimmed());
  return d ? QVariant(*d) : VarNull();
}
}  // namespace

TfrmCntrctPrsParEdt::TfrmCntrctPrsParEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmCntrctPrsParEdt"));
  setWindowTitle(QStringLiteral("Представитель пациента"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  edSurname = CntrctPrsParLine(this, "edSurname");
  edName = CntrctPrsParLine(this, "edName");
  edPatronymic = CntrctPrsParLine(this, "edPatronymic");
  cmbBxSex = new QComboBox(this);
  cmbBxSex->setObjectName(QStringLiteral("cmbBxSex"));
  cmbBxSex->addItems({QString(), QStringLiteral("М"), QStringLiteral("Ж")});
  edDtBith = CntrctPrsParLine(this, "edDtBith");
  edDtBith->setInputMask(QLatin1String(cCntrctPrsParDateMask));
  edAddr = CntrctPrsParLine(this, "edAddr");
  edPaspSer = CntrctPrsParLine(this, "edPaspSer");
  edPaspNmb = CntrctPrsParLine(this, "edPaspNmb");
  edPaspDescr = CntrctPrsParLine(this, "edPaspDescr");
  edPaspDt = CntrctPrsParLine(this, "edPaspDt");
  edPaspDt->setInputMask(QLatin1String(cCntrctPrsParDateMask));
  form->addRow(QStringLiteral("Фамилия:"), edSurname);
  form->addRow(QStringLiteral("Имя:"), edName);
  form->addRow(QStringLiteral("Отчество:"), edPatronymic);
  form->addRow(QStringLiteral("Пол:"), cmbBxSex);
  form->addRow(QStringLiteral("Дата рождения:"), edDtBith);
  form->addRow(QStringLiteral("Адрес по регистрации:"), edAddr);
  form->addRow(QStringLiteral("Серия:"), edPaspSer);
  form->addRow(QStringLiteral("№:"), edPaspNmb);
  form->addRow(QStringLiteral("Кем выдан:"), edPaspDescr);
  form->addRow(QStringLiteral("Когда выдан:"), edPaspDt);
  lay->addLayout(form);
  btnReg = new QPushButton(QStringLiteral("Регистрировать"), this);
  btnReg->setObjectName(QStringLiteral("btnReg"));
  lay->addWidget(btnReg, 0, Qt::AlignLeft);
  lay->addWidget(new QLabel(QStringLiteral("Список пациентов в базе данных"), this));
  lstPrs = new QListWidget(this);
  lstPrs->setObjectName(QStringLiteral("lstPrs"));
  lay->addWidget(lstPrs, 1);
  auto* rel = new QFormLayout();
  cmbBxFamRel = new QComboBox(this);
  cmbBxFamRel->setObjectName(QStringLiteral("cmbBxFamRel"));
  rel->addRow(QStringLiteral("Родственное отношение:"), cmbBxFamRel);
  lay->addLayout(rel);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  lay->addLayout(buttons);
  // textEdited comes from typing and not from setText, so filling the three names in showEvent
  // does not start three searches. Typing searches without the sex, while choosing a sex searches
  // with it.
  for (QLineEdit* e : {edSurname, edName, edPatronymic})
    connect(e, &QLineEdit::textEdited, this, [this] { RunClick([this] { Search(false); }); });
  connect(cmbBxSex, qOverload<int>(&QComboBox::activated), this, [this] { RunClick([this] { Search(true); }); });
  connect(btnReg, &QPushButton::clicked, this, [this] { RunClick([this] { btnRegClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(lstPrs, &QListWidget::itemDoubleClicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(480, 600);
}

// Defined here, where TAppProcObj and TStringList are complete types, as unique_ptr needs in order
// to delete them.
TfrmCntrctPrsParEdt::~TfrmCntrctPrsParEdt() = default;

void TfrmCntrctPrsParEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!FAppProcObj) FAppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  // Without an FPrsPar object the dialog still works as a search form, but OK has nowhere to store
  // the choice. Sex and date of birth are not filled from the object.
  if (FPrsPar) {
    edSurname->setText(FPrsPar->Surname);
    edName->setText(FPrsPar->Name);
    edPatronymic->setText(FPrsPar->Patronymic);
    edAddr->setText(FPrsPar->Addr);
    edPaspSer->setText(FPrsPar->PaspSer);
    edPaspNmb->setText(FPrsPar->PaspNmb);
    edPaspDescr->setText(FPrsPar->PaspDescr);
    edPaspDt->setText(VarIsClear(FPrsPar->PaspDt) ? QString() : DateToStr(FPrsPar->PaspDt.toDate()));
  }
  FFamRelLst = std::make_unique<TStringList>(true);
  FAppProcObj->FillFamRelLst(false, *FFamRelLst);
  cmbBxFamRel->clear();
  for (int i = 0; i < FFamRelLst->Count(); ++i) cmbBxFamRel->addItem(FFamRelLst->Strings(i));
  // Adding items selects the first one by itself. Resetting to -1 makes the user choose a
  // relation, since btnOkClick refuses -1.
  cmbBxFamRel->setCurrentIndex(-1);
  // The first relation containing the object's relation name, ignoring case.
  const QString rel = FPrsPar ? FPrsPar->FamRelName.trimmed().toUpper() : QString();
  if (!rel.isEmpty())
    for (int i = 0; i < FFamRelLst->Count(); ++i)
      if (FFamRelLst->Strings(i).toUpper().contains(rel)) {
        // The entry needs to contain the name, not equal it: "отец" selects "Отец", but also a
        // longer entry with that word if it comes earlier. With no match the box stays unselected.
        cmbBxFamRel->setCurrentIndex(i);
        break;
      }
  Search(false);
}

void TfrmCntrctPrsParEdt::Search(bool withSex) {
  if (!FAppProcObj) FAppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  // The object list and the visible list are cleared together before the early return below, so
  // with all names blank both are empty and their indexes still agree.
  FPrsLst = std::make_unique<TStringList>(true);
  lstPrs->clear();
  const QVariant sex = withSex && !cmbBxSex->currentText().isEmpty() ? QVariant(cmbBxSex->currentText()) : VarNull();
  const QVariant surname = CntrctPrsParText(edSurname), name = CntrctPrsParText(edName),
                 patronymic = CntrctPrsParText(edPatronymic);
  // At least one part of the name is required; a sex alone does not start a search.
  if (VarIsClear(surname) && VarIsClear(name) && VarIsClear(patronymic)) return;
  FAppProcObj->FindPrsLst(false, surname, name, patronymic, sex, VarNull(), false, *FPrsLst);
  for (int i = 0; i < FPrsLst->Count(); ++i) lstPrs->addItem(FPrsLst->Strings(i));
}

void TfrmCntrctPrsParEdt::btnRegClick() {
  // Sex and date of birth are required for registration and are tested before the person editor is
  // opened.
  if (cmbBxSex->currentText().isEmpty()) {
    ShowInfoMsg(QStringLiteral("Не указан пол представителя пациента!"));
    return;
  }
  const QVariant birth = CntrctPrsParDate(edDtBith);
  if (VarIsClear(birth)) {
    ShowInfoMsg(QStringLiteral("Не указана дата рождения представителя пациента!"));
    return;
  }
  // The editor below gets a pointer to this local module. Declared first, the module is destroyed
  // last and so outlives the editor.
  TDtMdPers pers(nullptr, DtMdObj);
  TIBQuery* q = pers.OpenPrsEdt(-1);
  if (!q) return;
  // The query is switched to insert if it was opened in browse state; one already in another state
  // is left as it is.
  if (q->State() == dsBrowse) q->Insert();
  const QVariant addr = CntrctPrsParText(edAddr);
  // The one address typed here goes into the registration address, the second address field and
  // the hint. A field the query does not have is skipped.
  for (const auto& [field, value] : std::initializer_list<std::pair<const char*, QVariant>>{
           {"PRS_SURNAME", CntrctPrsParText(edSurname)}, {"PRS_NAME", CntrctPrsParText(edName)},
           {"PRS_PATRONYMIC", CntrctPrsParText(edPatronymic)}, {"PRS_SEX", cmbBxSex->currentText()},
           {"PRS_DT_BITH", birth}, {"PRS_ADDR_REG", addr}, {"PRS_ADDR_PLC", addr},
           {"PRS_PASP_SER", CntrctPrsParText(edPaspSer)}, {"PRS_PASP_NMB", CntrctPrsParText(edPaspNmb)},
           {"PRS_PASP_DESCR", CntrctPrsParText(edPaspDescr)}, {"PRS_ADDR_HINT_REG", addr}})
    if (TField* f = q->FindField(QLatin1String(field))) f->SetValue(value);
  const QVariant paspDt = CntrctPrsParDate(edPaspDt);
  // An empty or invalid passport date is not written, so the field keeps what the new row came
  // with.
  if (!VarIsClear(paspDt))
    if (TField* f = q->FindField(QStringLiteral("PRS_PASP_DT"))) f->SetValue(paspDt);
  TfrmPersEdt edt(this);
  edt.SetDtMdObj(DtMdObj);
  edt.SetDtMdPers(&pers);
  edt.SetEdtMode(0);
  // The module and mode are set before DoCreate, and the person's id is read for the title after
  // it.
  edt.DoCreate();
  edt.setWindowTitle(QStringLiteral("Код: %1").arg(pers.Person->Id()));
  if (edt.exec() == QDialog::Accepted) {
    FPrsLst = std::make_unique<TStringList>(true);
    lstPrs->clear();
    // Once the editor is accepted, the person is searched for again, now with sex and date of
    // birth as well to narrow the list. The first match is selected, so the user just has to
    // choose the relation and press OK.
    FAppProcObj->FindPrsLst(false, CntrctPrsParText(edSurname), CntrctPrsParText(edName), CntrctPrsParText(edPatronymic),
                            cmbBxSex->currentText(), birth, false, *FPrsLst);
    for (int i = 0; i < FPrsLst->Count(); ++i) lstPrs->addItem(FPrsLst->Strings(i));
    if (lstPrs->count() > 0) lstPrs->setCurrentRow(0);
  }
  // The query is closed whether the editor was accepted or cancelled.
  q->Close();
}

void TfrmCntrctPrsParEdt::btnOkClick() {
  if (lstPrs->count() == 0) {
    ShowInfoMsg(QStringLiteral("Список для выбора пуст!"));
    return;
  }
  if (lstPrs->currentRow() < 0) {
    ShowInfoMsg(QStringLiteral("Элемент списка не выбран!"));
    return;
  }
  if (cmbBxFamRel->currentIndex() < 0) {
    ShowInfoMsg(QStringLiteral("Родственное отношение не выбрано!"));
    return;
  }
  // The row number of each control is the index into its string list, whose object holds the id.
  // An object of another type gives a null pointer here, and -1 is stored instead.
  const auto* prs = dynamic_cast<const TCdVar*>(FPrsLst->Objects(lstPrs->currentRow()));
  const auto* rel = dynamic_cast<const TCdVar*>(FFamRelLst->Objects(cmbBxFamRel->currentIndex()));
  if (FPrsPar) {
    FPrsPar->SetPrsId(prs ? int(VarToIntDef(prs->Value, -1)) : -1);
    FPrsPar->SetFamRelId(rel ? int(VarToIntDef(rel->Value, -1)) : -1);
  }
  accept();
}
