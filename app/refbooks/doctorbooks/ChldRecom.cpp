#include "ChldRecom.h"
#include "OutFileSet.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStringDecoder>
#include <QToolBar>

#include "CodePage.h"
#include "DBGridEh.h"
#include "DMDoctorBook.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "FieldBinder.h"
#include "IBQuery.h"
#include "AppHandlers.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include <QFileInfo>

const TDoctorBookDescr& DoctorBookChldRecom() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr c;
    c.Table = QStringLiteral("CHLDRECOM");
    c.Columns = {QStringLiteral("CHLDRCM_AGE_EXT"), QStringLiteral("CHLDRCM_DESCR")};
    c.Shown = {{"CHLDRCM_AGE_EXT", "Возраст"}};
    c.Key = c.Order = QStringLiteral("CHLDRCM_AGE_EXT");
    c.Question = QStringLiteral("Удалить запись с Возраст: %1 ?");
    c.QuestionFields = {c.Key};
    c.AgeFields = {c.Key};
    c.Template = QStringLiteral("ChldRecom.fr3");
    c.RepLink = QStringLiteral("frxDBDSChldRecom");
    c.PrintNeedsRows = true;
    return c;
  }();
  return d;
}

const TDoctorBookDescr& DoctorBookDocPattern() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr c;
    c.Table = QStringLiteral("DOCPATTERN");
    c.Columns = {QStringLiteral("DPTN_ID"), QStringLiteral("DPTN_DESCR")};
    c.Shown = {{"DPTN_ID", "Ид"}};
    c.Key = c.Order = QStringLiteral("DPTN_ID");
    c.KeyVarType = 3;
    c.Question = QStringLiteral("Удалить запись с Ид: %1 ?");
    c.QuestionFields = {c.Key};
    c.Template = QStringLiteral("DocPattern.fr3");
    c.RepLink = QStringLiteral("frxDBDSDocPattern");
    c.PrintNeedsRows = true;
    return c;
  }();
  return d;
}

TfrmDoctorTextBook::TfrmDoctorTextBook(QWidget* owner, const TDoctorBookDescr& descr, const QString& textField)
    : TfrmDoctorBook(owner, descr) {
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout()->replaceWidget(dbgEh, split);
  split->addWidget(dbgEh);
  Memo = new QPlainTextEdit(split);
  Memo->setObjectName(QStringLiteral("dbMemo"));
  Memo->setTabChangesFocus(false);  // the text takes tabs
  split->addWidget(Memo);
  split->setStretchFactor(1, 3);
  FBinder = new TFieldBinder(Memo, DtMd->IBDS, textField, this);
}

TfrmDoctorTextBook::~TfrmDoctorTextBook() { delete FBinder; }

TfrmChldRecom::TfrmChldRecom(QWidget* o) : TfrmDoctorTextBook(o, DoctorBookChldRecom(), QStringLiteral("CHLDRCM_DESCR")) {
  actLoadFile = new QAction(QStringLiteral("Загрузка файла"), this);
  if (auto* tools = findChild<QToolBar*>()) tools->addAction(actLoadFile);
  connect(actLoadFile, &QAction::triggered, this, [this] { Guarded([this] { actLoadFileExecute(); }); });
  auto change = dSrc->OnDataChange;
  dSrc->OnDataChange = [this, change](TDataSource* s, TField* f) {
    if (change) change(s, f);
    UpdateLoadAction();
  };
  UpdateLoadAction();
}

void TfrmChldRecom::UpdateLoadAction() {
  TDataSet* ds = DtMd->IBDS;
  actLoadFile->setEnabled(ds->Active() && !ds->IsEmpty());
}

void TfrmChldRecom::actLoadFileExecute() {
  UpdateLoadAction();
  if (!actLoadFile->isEnabled()) return;
  const QString file = QFileDialog::getOpenFileName(this, actLoadFile->text());
  if (!file.isEmpty()) LoadTextFile(file);
}

bool TfrmChldRecom::LoadTextFile(const QString& fileName) {
  QFile f(fileName);
  if (!OpenToRead(f)) {
    ShowErrorMsg(QStringLiteral("Не удалось открыть файл %1").arg(fileName));
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (bytes.contains('\0')) {
    ShowErrorMsg(QStringLiteral("Файл %1 не является текстовым").arg(fileName));
    return false;
  }
  // UTF-8, else the Windows Cyrillic code page of older files.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = FromCp1251(bytes);
  TDataSet* ds = DtMd->IBDS;
  if (ds->State() == dsBrowse) ds->Edit();
  ds->FieldByName(QStringLiteral("CHLDRCM_DESCR"))->SetAsString(text);
  return true;
}

TfrmDocPattern::TfrmDocPattern(QWidget* o) : TfrmDoctorTextBook(o, DoctorBookDocPattern(), QStringLiteral("DPTN_DESCR")) {
  IBqryRep = new TIBQuery(this);
  IBqryRep->SetName(QStringLiteral("IBqryRep"));
  IBqryRep->SetDatabase(DtMd->IBDS->Database());
  IBqryRep->SetTransaction(DtMd->IBTrans);
  IBqryRep->SetSQL(QStringLiteral("SELECT DPTN_ID, DPTN_DESCR FROM DOCPATTERN WHERE DPTN_ID = :DPTN_ID"));
}

// Only the text of the current template.
void TfrmDocPattern::actPrintExecute() {
  UpdatePrintAction();
  if (!actPrint->isEnabled()) return;
  const QString path = TemplatePath();
  if (!QFileInfo::exists(path)) return ShowErrorMsg(QStringLiteral("Файл отчета %1 не найден").arg(path));
  try {
    IBqryRep->Close();
    IBqryRep->ParamByName(QStringLiteral("DPTN_ID")).SetAsVariant(DtMd->IBDS->FieldByName(QStringLiteral("DPTN_ID"))->Value());
    IBqryRep->Open();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return;
  }
  TfrxReport report;
  report.LoadFromFile(path, true);
  TfrxDBDataset link(DtMd->Descr().RepLink);
  link.SetDataSet(IBqryRep);
  report.AddDataSet(&link);
  report.ShowReport();
  IBqryRep->Close();
}
