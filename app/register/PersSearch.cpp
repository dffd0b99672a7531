// The register window: the search by kind and its inputs, refresh, record
// count, find by pattern and the incremental search.
#include "Pers.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppType.h"
#include "ConvText.h"
#include "DBGridEh.h"
#include "DBNavigatorExt.h"
#include "DMPers.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTime>
#include <algorithm>
#include <optional>

namespace {
// The typed text is appended straight after this prompt, so its trailing space is what separates
// the two in the status panel.
const QString cIncLocatePrompt = QStringLiteral("[Esc]-отказ. [BackSpace]-коррекция. Поиск для: ");
const QString cDateFormat = QStringLiteral("dd.MM.yyyy");

int ToInteger(const QString& text) { return ConvInt(text); }

QDate ToDate(const QString& text) { return ConvDate(text); }

// The SNILS as the mask shows it; an edit with some digits missing is refused, an empty one gives "".
QString ToSnils(const QLineEdit* edit) {
  // The text of a masked edit still holds the mask's separators when nothing is typed, so
  // emptiness is judged by the digits alone.
  const QString digits = edit->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
  if (digits.isEmpty()) return QString();
  if (!edit->hasAcceptableInput())
    throw EConvertError(QStringLiteral("'%1' не является допустимым значением СНИЛС").arg(edit->displayText()));
  return edit->text();
}

// Types that IncLocateKey can hand to Locate with a partial key; integer fields go through
// LocateIntegerPrefix instead.
bool IsTextField(const TField* f) {
  return f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftMemo;
}

bool IsIntegerField(const TField* f) {
  return f->DataType() == ftSmallint || f->DataType() == ftInteger || f->DataType() == ftLargeint;
}

// Moves to the first row whose integer value's text starts with prefix.
void LocateIntegerPrefix(TDataSet* ds, const TField* f, const QString& prefix) {
  // A linear scan from the top, not from the current row. With prefix "12" the values 12, 120 and
  // 1245 match and 312 does not. Null rows are skipped, and without a match the cursor stays where
  // it was.
  for (int r = 0; r < ds->RecordCount(); ++r) {
    const QVariant v = ds->RowValue(r, f->Index());
    if (!VarIsClear(v) && QString::number(v.toLongLong()).startsWith(prefix)) {
      // RowValue counts rows from 0 and SetRecNo from 1, so a match in row 0 becomes record 1.
      ds->SetRecNo(r + 1);
      return;
    }
  }
}
}  // namespace

// checkedId gives -1 while no button is checked; that is read as kind 0, so the result can serve
// as an array index.
int TfrmPers::SearchKind() const { return std::max(0, rdGrpPrsSearchKind->checkedId()); }

// The kind may come from stored settings, so it is forced into 0..5: 7 selects button 5 and -1
// selects button 0.
void TfrmPers::SetSearchKind(int kind) { rbPrsSearchKind[std::clamp(kind, 0, 5)]->setChecked(true); }

void TfrmPers::rdGrpPrsSearchKindClick() {
  const int kind = SearchKind();
  // There are five panels for six kinds: kind 5 has no inputs, so all the panels are hidden for
  // it.
  for (int i = 0; i < 5; ++i) pnlSearchKind[i]->setVisible(i == kind);
  // For the searches by code and by policy the two boxes are cleared as well as disabled, because
  // SaveSearchInputs reads their checked state whatever the kind.
  const bool boxes = kind != 1 && kind != 2;
  for (QCheckBox* b : {chBxChildOnly, chBxPrsDtEndExclude}) {
    if (!boxes) b->setChecked(false);
    b->setEnabled(boxes);
  }
  // Indexed by the kind, so the order must follow the radio buttons and there must be an entry for
  // each of the six. Kind 5 has nothing to type and focuses the search button.
  QWidget* first[] = {lEdPrsSurName, lEdPrsCd, lEdPrsInsPolicySer, mEdPrsDtBith, mEdPrsSNILS, btnSearch};
  first[kind]->setFocus();
}

void TfrmPers::actGoToFilterExecute() {
  KbdLayoutRus();
  rdGrpPrsSearchKindClick();
}

// The kind, the boxes and the kind's inputs into the private settings; false
// when "Все" is declined. A value that does not convert raises.
bool TfrmPers::SaveSearchInputs() {
  TPrivVar& pv = *gPrivVar;
  const int kind = SearchKind();
  // Boxes and kind are stored before any conversion, so they are already updated in memory if a
  // value raises below or the user declines.
  pv.PrsChildOnlyChecked = chBxChildOnly->isChecked();
  pv.PrsDtEndExcludeChecked = chBxPrsDtEndExclude->isChecked();
  pv.PrsHistChecked = chBxPrsHist->isChecked();
  pv.PrsSearchMode = kind;
  // Only the chosen kind's values are written. The others keep what an earlier search left, and
  // RestoreSearchInputs can show them again.
  switch (kind) {
    case 0:
      pv.PrsSurname = lEdPrsSurName->text();
      pv.PrsName = lEdPrsName->text();
      pv.PrsPatronymic = lEdPrsPatronymic->text();
      return true;
    case 1:
      pv.PrsId = ToInteger(lEdPrsCd->text());
      return true;
    case 2:
      pv.PrsInsPolicySer = lEdPrsInsPolicySer->text();
      pv.PrsInsPolicyNmb = lEdPrsInsPolicyNmb->text();
      return true;
    case 3:
      pv.PrsDtBith = ToDate(mEdPrsDtBith->text());
      return true;
    case 4:
      pv.PrsSNILS = ToSnils(mEdPrsSNILS);
      return true;
    default:
      return AskYesNo(QStringLiteral("Получение списка всех записей может занять длительное время.%1Вы действительно "
                                     "хотите открыть все записи?")
                          .arg(QLatin1Char('\n')));
  }
}

void TfrmPers::RestoreSearchInputs() {
  const TPrivVar& pv = *gPrivVar;
  SetSearchKind(pv.PrsSearchMode);
  lEdPrsSurName->setText(pv.PrsSurname);
  lEdPrsName->setText(pv.PrsName);
  lEdPrsPatronymic->setText(pv.PrsPatronymic);
  lEdPrsCd->setText(QString::number(pv.PrsId));
  lEdPrsInsPolicySer->setText(pv.PrsInsPolicySer);
  lEdPrsInsPolicyNmb->setText(pv.PrsInsPolicyNmb);
  mEdPrsDtBith->setText(pv.PrsDtBith.toString(cDateFormat));
  mEdPrsSNILS->setText(pv.PrsSNILS);
  chBxChildOnly->setChecked(pv.PrsChildOnlyChecked);
  chBxPrsDtEndExclude->setChecked(pv.PrsDtEndExcludeChecked);
  chBxPrsHist->setChecked(pv.PrsHistChecked);
}

void TfrmPers::btnSearchClick(QObject*) {
  QElapsedTimer elapsed;
  elapsed.start();
  try {
    if (SaveSearchInputs()) {
      // A failed build is reported by a false result; raising it here sends it through the same
      // handler as a conversion error.
      if (!DtMdPers->BuildSearchSql()) throw Exception(DtMdPers->LastErrMsg);
      ShowSearchResult();
      // Milliseconds are added to midnight to get a clock text: 65000 ms is shown as 00:01:05.
      StatusBarSetText(StatusBar, 0, QTime(0, 0).addMSecs(int(elapsed.elapsed())).toString(QStringLiteral("HH:mm:ss")));
    }
    // Reached after a declined "Все" too, so the kind and boxes are kept. An exception above skips
    // it, and nothing is written to disk.
    gPrivVar->Save(gPrivDir + QStringLiteral("/PRIVVARS.INI"));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmPers::ShowSearchResult() {
  dbgPers->SyncDataSet();
  dbgPers->setFocus();
  GridEnter(0);
  // With rows found the work ends here; the rest handles only the empty result.
  if (!DtMdPers->IBqryPers->IsEmpty()) return;
  ShowAddrLabels(true);
  StatusBarSetText(StatusBar, 2, QStringLiteral("0"));
  ShowInfoMsg(QStringLiteral("Для данного запроса записей не найдено."));
}

void TfrmPers::actRefreshDSExecute() {
  TDataSet* q = DtMdPers->IBqryPers;
  if (!q->Active()) return;
  try {
    // Declared inside the try, so it is destroyed during unwinding, before the handler deals with
    // the error.
    TWaitCursor wait;
    DataSetReopenLocate(q, QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC;PRS_DT_BITH"));
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  UpdateActions();
}

void TfrmPers::actRecCountExecute() {
  qint64 n = 0;
  // The main grid's count comes from the data module; the other grids are counted through their
  // own dataset, with 0 for a missing or closed one.
  if (FActiveGrid == 0) {
    n = DtMdPers->GetPrsCount();
  } else {
    TDataSet* ds = Grid(FActiveGrid)->DataSet();
    TWaitCursor wait;
    n = ds && ds->Active() ? GetRecCountKeepPos(ds) : 0;
  }
  StatusBarSetText(StatusBar, 2, QStringLiteral("Зап: %1").arg(n));
}

void TfrmPers::actFindPictExecute() {
  // The focus has to be read before it moves to the status bar below, otherwise the grid the user
  // was in could no longer be told.
  QWidget* active = QApplication::focusWidget();
  TDBGridEh* grid = nullptr;
  // The focused widget may be a child of the grid, such as a cell editor, hence the ancestor test.
  // If no grid has the focus, the active one is used.
  for (int i = 0; i < 3; ++i)
    if (active && (active == Grid(i) || Grid(i)->isAncestorOf(active))) grid = Grid(i);
  if (!grid) grid = Grid(FActiveGrid);
  FFindField = grid->SelectedField();
  FFindSource = grid->DataSource();
  FFindControl = grid;
  StatusBar->setFocus();
  FindDialog->move(0, 0);
  FindDialog->show();
}

// ---------------------------------------------------------------- incremental search

bool TfrmPers::IncLocateOn() const { return FIncLocate; }

void TfrmPers::actIncLocateExecute() { SetIncLocate(!FIncLocate); }

void TfrmPers::SetIncLocate(bool on) {
  // No change of mode, but the action's check mark may differ after a click, so it is set again.
  if (on == FIncLocate) {
    actIncLocate->setChecked(on);
    return;
  }
  if (on) {
    QWidget* active = QApplication::focusWidget();
    TDBGridEh* grid = Grid(FActiveGrid);
    for (int i = 0; i < 3; ++i)
      if (active && (active == Grid(i) || Grid(i)->isAncestorOf(active))) grid = Grid(i);
    // Grid and original palette are remembered together: switching off restores this very grid,
    // wherever the focus is by then.
    FIncLocateControl = grid;
    FIncLocatePalette = grid->palette();
    QPalette p = FIncLocatePalette;
    p.setColor(QPalette::Base, QColor(255, 255, 225));  // clInfoBk
    p.setColor(QPalette::AlternateBase, QColor(255, 255, 225));
    p.setColor(QPalette::Text, Qt::gray);
    grid->setPalette(p);
    dbNavPers->setEnabled(false);
    FIncLocateText.clear();
    StatusBarSetText(StatusBar, 0, cIncLocatePrompt);
  } else {
    if (FIncLocateControl) FIncLocateControl->setPalette(FIncLocatePalette);
    FIncLocateControl = nullptr;
    dbNavPers->setEnabled(true);
    StatusBarSetText(StatusBar, 0, QString());
  }
  // The flag changes before UpdateActions, so a check through IncLocateOn there sees the new
  // state.
  FIncLocate = on;
  actIncLocate->setChecked(on);
  UpdateActions();
}

// One key of the search: the text grows or shrinks and the dataset of the
// control is located on its current field. A character that would make the
// text of an integer field no integer is ignored.
void TfrmPers::IncLocateKey(bool backspace, const QString& text) {
  auto* grid = static_cast<TDBGridEh*>(FIncLocateControl);
  TField* field = grid ? grid->SelectedField() : nullptr;
  // Edited as a copy, so a refused character leaves both the kept text and the status panel
  // unchanged.
  QString typed = FIncLocateText;
  if (backspace) typed.chop(1);
  else typed += text;
  std::optional<int> number;
  if (field && IsIntegerField(field) && !typed.isEmpty()) {
    // After "12" the key "a" gives "12a", which is no number, and the key is dropped. A leading
    // minus is refused the same way.
    number = StrToInt(typed);
    if (!number || *number < 0) return;
  }
  FIncLocateText = typed;
  StatusBarSetText(StatusBar, 0, cIncLocatePrompt + FIncLocateText);
  TDataSet* ds = field ? field->DataSet() : nullptr;
  // Deleting the last character leaves the cursor on the row found before.
  if (!ds || !ds->Active() || FIncLocateText.isEmpty()) return;
  // Text is matched from its start, ignoring case. Integers are searched by their normalized
  // digits, so "007" looks for "7". For other field types the text is shown but the cursor does
  // not move.
  if (IsTextField(field))
    ds->Locate(field->FieldName(), FIncLocateText, loCaseInsensitive | loPartialKey);
  else if (number)
    LocateIntegerPrefix(ds, field, QString::number(*number));
}

bool TfrmPers::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || !DtMdPers) return TFormBase::eventFilter(watched, event);
  auto* w = static_cast<QWidget*>(watched);
  if (w->window() != this) return TFormBase::eventFilter(watched, event);
  // The focus event is only observed; it still goes on to the base class.
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < 3; ++i)
      if (w == Grid(i)) GridEnter(i);
  }
  // Typing anywhere in the window feeds the search, except in the search inputs, which keep their
  // own keys.
  if (event->type() == QEvent::KeyPress && FIncLocate && !SearchInputs().contains(qobject_cast<QLineEdit*>(w))) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass on so that shortcuts still work. Shift is not tested, so
    // capitals can be typed.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return TFormBase::eventFilter(watched, event);
    if (key->key() == Qt::Key_Escape) {
      SetIncLocate(false);
      // Returning true consumes the key; passed on, Esc could also act on the window itself.
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      IncLocateKey(true, QString());
      return true;
    }
    const QString text = key->text();
    // Arrow keys carry no text and Tab or Enter no printable one, so they fall through and keep
    // navigating.
    if (!text.isEmpty() && text.at(0).isPrint()) {
      IncLocateKey(false, text);
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}
