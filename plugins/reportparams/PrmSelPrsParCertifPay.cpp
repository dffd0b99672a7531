/*
 * Builds the dialog that prepares a payment certificate for one patient: it reads the patient, the
 * cards and the possible payers from the database and returns the user's choice in public fields.
 * PrsId, LpuId and the dates must be set before showing, because showEvent runs the queries with
 * them. The loaders share one query object, so they run one after another and each closes it when
 * done. Changing the period does not reload the payers by itself; spBtnRefreshClick does.
 * btnOkClick checks the input, fills the result fields and accepts the dialog last.
 */
#include "PrmSelPrsParCertifPay.h"

#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppType.h"
#include "ConvText.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "DMImage.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "HelpViewer.h"
#include "IBQuery.h"
#include "PrmBase.h"
#include "VarUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {
// The representatives of the contracts paid in the period: those of the
// patient's own contracts and those of the contracts a contract of the
// patient depends on; each once.
const char* cPrsParSql =
    "SELECT C.PRS_ID_PAR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM CONTRACT C "
    "INNER JOIN CONTRACTANNX A ON (A.CNTRCT_ID = C.CNTRCT_ID) "
    "INNER JOIN CONTRACTPAY P ON (P.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID_PAR, C.CNTRCT_DT_BEG) H ON (1 = 1) "
    "WHERE (C.LPU_ID = :LPU1) AND (C.PRS_ID = :PRS1) AND (C.PRS_ID_PAR IS NOT NULL) "
    "AND (P.CNTRCTPY_DT BETWEEN :BEG1 AND :END1) "
    "UNION "
    "SELECT C.PRS_ID_PAR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC FROM CONTRACT C "
    "INNER JOIN CONTRACT D ON (D.CNTRCT_ID_PAR = C.CNTRCT_ID) "
    "INNER JOIN CONTRACTANNX A ON (A.CNTRCT_ID = D.CNTRCT_ID) "
    "INNER JOIN CONTRACTPAY P ON (P.CNTRCTANNX_ID = A.CNTRCTANNX_ID) "
    "LEFT OUTER JOIN GET_PERSHIST(C.PRS_ID_PAR, C.CNTRCT_DT_BEG) H ON (1 = 1) "
    "WHERE (C.LPU_ID = :LPU2) AND (D.PRS_ID = :PRS2) AND (C.PRS_ID_PAR IS NOT NULL) "
    "AND (P.CNTRCTPY_DT BETWEEN :BEG2 AND :END2) "
    "ORDER BY 2, 3, 4";

QString Str(TIBQuery* q, const char* field) { return VarToStr(q->FieldByName(QLatin1String(field))->Value()); }

// In the mask a 0 permits a digit without requiring one, so the edit can hold an unfinished date,
// and digits that form no real day, such as 31.02, also fit. The text therefore has to go through
// StrToDate before use.
QLineEdit* NewDateEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setInputMask(QStringLiteral("00.00.0000;_"));
  e->setFixedWidth(90);
  return e;
}

// A date of the block shown in an edit; a null date shows today.
QString DateText(const QDate& date) { return DateToStr(date.isValid() ? date : QDate::currentDate()); }
}  // namespace

// The three dates start as the same day; DtEnd and Dt copy DtBeg, which is declared first. The
// query module is created without an owner and belongs to the unique_ptr alone.
TfrmPrmSelPrsParCertifPay::TfrmPrmSelPrsParCertifPay(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner),
      DtBeg(QDate::currentDate()),
      DtEnd(DtBeg),
      Dt(DtBeg),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, dtMdObj)) {
  setObjectName(QStringLiteral("frmPrmSelPrsParCertifPay"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblPrsDescr = new QLabel(this);
  lblPrsDescr->setObjectName(QStringLiteral("lblPrsDescr"));
  QFont bold = lblPrsDescr->font();
  bold.setBold(true);
  lblPrsDescr->setFont(bold);
  cmbBxPrsCrd = new QComboBox(this);
  cmbBxPrsCrd->setObjectName(QStringLiteral("cmbBxPrsCrd"));
  dtTmPckEhDtBeg = NewDateEdit(this, "dtTmPckEhDtBeg");
  dtTmPckEhDtEnd = NewDateEdit(this, "dtTmPckEhDtEnd");
  spBtnRefresh = new QToolButton(this);
  spBtnRefresh->setObjectName(QStringLiteral("spBtnRefresh"));
  spBtnRefresh->setToolTip(QStringLiteral("Обновить"));
  spBtnRefresh->setIcon(ImageIcon(QStringLiteral("REFRESH")));
  MakeDisabledGlyph(spBtnRefresh);
  auto* period = new QHBoxLayout;
  period->addWidget(dtTmPckEhDtBeg);
  period->addWidget(new QLabel(QStringLiteral("Дата кон:"), this));
  period->addWidget(dtTmPckEhDtEnd);
  period->addWidget(spBtnRefresh);
  period->addStretch();
  cmbBxCntrctPrsPar = new QComboBox(this);
  cmbBxCntrctPrsPar->setObjectName(QStringLiteral("cmbBxCntrctPrsPar"));
  dtTmPckEhDt = NewDateEdit(this, "dtTmPckEhDt");
  form->addRow(QStringLiteral("Пациент:"), lblPrsDescr);
  form->addRow(QStringLiteral("Карточка пациента:"), cmbBxPrsCrd);
  form->addRow(QStringLiteral("Дата нач:"), period);
  form->addRow(QStringLiteral("Представитель пациента:"), cmbBxCntrctPrsPar);
  form->addRow(QStringLiteral("Дата выдачи справки: "), dtTmPckEhDt);
  lay->addLayout(form);
  lay->addStretch();
  const TPrmButtonRow row = MakePrmButtonRow(this);
  row.Panel->setFixedHeight(38);
  btnOk = row.Ok;
  btnOk->setText(QStringLiteral("Ok"));
  btnCancel = row.Cancel;
  btnHelp = row.Help;
  chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), row.Panel);
  chBxCloseAfterExecute->setObjectName(QStringLiteral("chBxCloseAfterExecute"));
  // The cast is unchecked, so MakePrmButtonRow must keep giving its panel a box layout. Index 0
  // places the check box ahead of the buttons.
  static_cast<QBoxLayout*>(row.Panel->layout())->insertWidget(0, chBxCloseAfterExecute);
  lay->addWidget(row.Panel);
  // The date edits report loss of focus through eventFilter, which calls the matching Exit method.
  for (QLineEdit* e : {dtTmPckEhDtBeg, dtTmPckEhDtEnd, dtTmPckEhDt}) e->installEventFilter(this);
  // btnOkClick raises exceptions for bad input, so the click goes through RunClick and not
  // directly to the handler.
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { btnOkClick(); }); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  connect(spBtnRefresh, &QToolButton::clicked, this, [this] { spBtnRefreshClick(); });
  resize(517, 185 + 38);
}

// Defined here and not in the header, where TDtMdQry is only declared: the unique_ptr needs the
// complete type to delete it.
TfrmPrmSelPrsParCertifPay::~TfrmPrmSelPrsParCertifPay() = default;

void TfrmPrmSelPrsParCertifPay::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  setWindowTitle(QStringLiteral("Справка об оплате медицинских услуг"));
  // The result is not needed: LoadData has already reported an error, and the dialog opens with
  // whatever was loaded. It must come before the controls are filled, since they take PrsDescr and
  // both lists from it.
  LoadData();
  lblPrsDescr->setText(PrsDescr);
  dtTmPckEhDtBeg->setText(DateText(DtBeg));
  dtTmPckEhDtEnd->setText(DateText(DtEnd));
  cmbBxPrsCrd->clear();
  for (int i = 0; i < PrsCrdLst.Count(); ++i) cmbBxPrsCrd->addItem(PrsCrdLst.Strings(i));
  if (cmbBxPrsCrd->count() > 0) cmbBxPrsCrd->setCurrentIndex(0);
  FillPrsParBox();
  dtTmPckEhDt->setText(DateText(Dt));
  chBxCloseAfterExecute->setVisible(ShowCloseAfterExecute);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmPrmSelPrsParCertifPay::LoadPrs() {
  // This is the same query object that LoadPrsCrd and LoadPrsPar use, so it is closed before its
  // SQL is replaced.
  TIBQuery* q = FDtMdQry->IBqryRead1();
  q->Close();
  // The outer join on 1 = 1 keeps the person's row even when GET_PERSHIST returns nothing. The
  // name is the one valid today.
  q->SetSQL(QStringLiteral("SELECT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH FROM PERSON P "
                           "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, CURRENT_DATE) H ON (1 = 1) WHERE P.PRS_CD = :PRS"));
  q->ParamByName(QStringLiteral("PRS")).SetAsInteger(PrsId);
  q->Open();
  PrsDescr.clear();
  // A patient who is not found leaves the description empty and raises nothing.
  if (!q->Eof())
    PrsDescr = QStringLiteral("%1 %2 %3, %4, %5")
                   .arg(Str(q, "PRS_SURNAME"), Str(q, "PRS_NAME"), Str(q, "PRS_PATRONYMIC"), Str(q, "PRS_SEX"),
                        VarToStr(q->FieldByName(QStringLiteral("PRS_DT_BITH"))->Value()));
  q->Close();
}

void TfrmPrmSelPrsParCertifPay::LoadPrsCrd() {
  TIBQuery* q = FDtMdQry->IBqryRead1();
  // Cleared before the query runs, so a failed load leaves no cards of a previous patient behind.
  PrsCrdLst.Clear();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT D.PODR_CRD_PREF, C.PRSCRD_NMB, C.PRSCRD_SUFF_CD FROM PERSCRD C "
                           "LEFT OUTER JOIN PODR D ON (D.PODR_ID = C.PODR_ID) WHERE C.PRS_CD = :PRS "
                           "ORDER BY C.PRSCRD_NMB"));
  q->ParamByName(QStringLiteral("PRS")).SetAsInteger(PrsId);
  q->Open();
  for (; !q->Eof(); q->Next())
    PrsCrdLst.Add(QStringLiteral("%1 %2 %3").arg(Str(q, "PODR_CRD_PREF"), Str(q, "PRSCRD_NMB"), Str(q, "PRSCRD_SUFF_CD")));
  q->Close();
}

// Rebuilds the list of payers for the current period. The names are those valid at the start of
// the contract, the order is by surname, name and patronymic, and BETWEEN includes both end dates.
void TfrmPrmSelPrsParCertifPay::LoadPrsPar() {
  TIBQuery* q = FDtMdQry->IBqryRead1();
  PrsParLst.Clear();
  // The blank first entry carries -1, which stands for the patient as payer. It is added before
  // the query, so it is there even when the query fails or finds nobody, and btnOkClick tests for
  // this id.
  PrsParLst.AddObject(QString(), new TObjVar(-1));
  q->Close();
  q->SetSQL(QString::fromLatin1(cPrsParSql));
  // The SQL is a UNION of two selects, each with its own parameter names, so each value is bound
  // twice: LpuId goes to both LPU1 and LPU2. A new parameter in one half needs its pair in the
  // other for this loop to work.
  for (const char* n : {"1", "2"}) {
    q->ParamByName(QStringLiteral("LPU") + QLatin1String(n)).SetAsInteger(LpuId);
    q->ParamByName(QStringLiteral("PRS") + QLatin1String(n)).SetAsInteger(PrsId);
    q->ParamByName(QStringLiteral("BEG") + QLatin1String(n)).SetAsDate(DtBeg);
    q->ParamByName(QStringLiteral("END") + QLatin1String(n)).SetAsDate(DtEnd);
  }
  q->Open();
  for (; !q->Eof(); q->Next()) {
    const QVariant id = q->FieldByName(QStringLiteral("PRS_ID_PAR"))->Value();
    // The id is both shown and attached to the entry: for id 57 the text begins with "57, " and
    // the object holds 57. The choice is read from the object, not from the text.
    PrsParLst.AddObject(QStringLiteral("%1, %2 %3 %4")
                            .arg(VarToStr(id), Str(q, "PRS_SURNAME"), Str(q, "PRS_NAME"), Str(q, "PRS_PATRONYMIC")),
                        new TObjVar(id.toInt()));
  }
  q->Close();
}

// Stops at the first step that fails, so an error in LoadPrs means that neither list is reloaded.
bool TfrmPrmSelPrsParCertifPay::LoadData() {
  try {
    LoadPrs();
    LoadPrsCrd();
    LoadPrsPar();
    return true;
  } catch (const std::exception& e) {
    // The exception may have left the shared query open, and the next loader should find it
    // closed.
    FDtMdQry->IBqryRead1()->Close();
    LastErrMsg = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Unlike LoadData it does not pass the error to the application's handler; the caller shows
// LastErrMsg itself.
bool TfrmPrmSelPrsParCertifPay::LoadPrsParKept() {
  try {
    LoadPrsPar();
    return true;
  } catch (const std::exception& e) {
    FDtMdQry->IBqryRead1()->Close();
    LastErrMsg = ExceptionMessage(e);
    return false;
  }
}

void TfrmPrmSelPrsParCertifPay::FillPrsParBox() {
  // The box receives the list's own objects, so it has to be refilled whenever LoadPrsPar has
  // rebuilt the list. The selection returns to the blank entry, that is, to the patient.
  cmbBxCntrctPrsPar->clear();
  for (int i = 0; i < PrsParLst.Count(); ++i) CmbBxAddItem(cmbBxCntrctPrsPar, PrsParLst.Strings(i), PrsParLst.Objects(i));
  if (cmbBxCntrctPrsPar->count() > 0) cmbBxCntrctPrsPar->setCurrentIndex(0);
}

// Reports a bad date without raising, and date changes only after a successful conversion, so it
// never receives a partial value.
void TfrmPrmSelPrsParCertifPay::TakeDate(QLineEdit* edit, QDate& date, const QString& message) {
  const std::optional<QDate> d = StrToDate(edit->text());
  if (!d) {
    ShowErrorMsg(message);
    return;
  }
  date = *d;
}

void TfrmPrmSelPrsParCertifPay::dtTmPckEhDtBegExit() {
  TakeDate(dtTmPckEhDtBeg, DtBeg, QStringLiteral("Неверная начальная дата!"));
}
void TfrmPrmSelPrsParCertifPay::dtTmPckEhDtEndExit() {
  TakeDate(dtTmPckEhDtEnd, DtEnd, QStringLiteral("Неверная конечная дата!"));
}
void TfrmPrmSelPrsParCertifPay::dtTmPckEhDtExit() {
  TakeDate(dtTmPckEhDt, Dt, QStringLiteral("Неверная дата выдачи справки!"));
}

bool TfrmPrmSelPrsParCertifPay::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup such as the edit's context menu is not
    // leaving the field, so a half-typed date brings no message then. The reason can be read
    // because the type was checked above.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == dtTmPckEhDtBeg) dtTmPckEhDtBegExit();
      else if (watched == dtTmPckEhDtEnd) dtTmPckEhDtEndExit();
      else if (watched == dtTmPckEhDt) dtTmPckEhDtExit();
    }
  }
  // The event is passed on in either case, so the edit still does its own focus handling.
  return TFormBase::eventFilter(watched, event);
}

void TfrmPrmSelPrsParCertifPay::spBtnRefreshClick() {
  // A tool button does not take the focus on a mouse click by default, so the edits may not have
  // lost it; the dates are taken here explicitly before they are used in the query.
  dtTmPckEhDtBegExit();
  dtTmPckEhDtEndExit();
  // The box is refilled even after an error, because LoadPrsPar has already emptied the list that
  // the old entries came from.
  if (!LoadPrsParKept()) ShowInfoMsg(LastErrMsg);
  FillPrsParBox();
}

void TfrmPrmSelPrsParCertifPay::btnOkClick() {
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  dtTmPckEhDtBegExit();
  dtTmPckEhDtEndExit();
  // Equal dates are allowed: a period from 05.03 to 05.03 covers one day.
  if (DtEnd < DtBeg) throw Exception(QStringLiteral("Значение конечной даты должно быть больше или равно начальной"));
  // The date of issue is converted here and not through TakeDate, so that a wrong one raises and
  // stops the acceptance.
  const std::optional<QDate> dt = StrToDate(dtTmPckEhDt->text());
  if (!dt) throw EConvertError(NotDateMsg(dtTmPckEhDt->text()));
  Dt = *dt;
  // A patient without cards has no current index, and the card text is then empty.
  PrsCrdText = cmbBxPrsCrd->currentIndex() >= 0 ? cmbBxPrsCrd->currentText() : QString();
  PrsIdPar = GetCmbBxItemId(cmbBxCntrctPrsPar);
  // Issuing the certificate to the patient has to be confirmed; a refusal raises, and the dialog
  // is not accepted.
  if (PrsIdPar == -1 && !AskYesNo(QStringLiteral("Представитель не указан. Сформировать справку для пациента?")))
    throw Exception(QStringLiteral("Не указан представитель пациента!"));
  SetModalResult(QDialog::Accepted);
}

void TfrmPrmSelPrsParCertifPay::btnHelpClick() {
  if (!HelpTopic.isEmpty()) HtmlHelp(HelpTopic, HH_DISPLAY_TOPIC, 0);
  else AppHelpContext(HelpContext());
}
