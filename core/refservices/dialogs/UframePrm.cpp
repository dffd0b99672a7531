/*
 * Shows one report parameter as a row: a check box, a read-only description and a button that
 * opens the matching chooser. PrmKind selects the behaviour: 0 is an age range, 1 a diagnosis
 * range, 8 a range of birth years, and the remaining kinds are id lists described by a table.
 * Choosers get the current values and write them back only when accepted, after which the
 * description is rebuilt. The id kinds use AppProcObj, so SetDtMdObj should come before their
 * lists or descriptions are needed, except for the fixed list of kind 5.
 */
#include "UframePrm.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "DTools2Text.h"
#include "OssidConst.h"
#include "RepPrmCheckLst.h"
#include "RepPrmDSBegDSEnd.h"
#include "RepPrmPrsAge.h"
#include "RepPrmYearBith.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
// How the check list of one id kind is filled and shown.
struct TFramePrmIdKind {
  // Matches PrmKind. Kinds 0, 1 and 8 have no row because the switches handle them before the
  // table is searched.
  quint8 Kind;
  quint8 DescrKind;  // the kind of TAppProcObj::GetFilterPrmDescr that describes it
  // UTF-8 text, decoded in ChooseIds.
  const char* ValueName;
  bool AllExplicit;  // every id listed when all are checked
  bool Required;     // nothing checked is refused
  bool ShowExtra;    // the composite panel and the close-after box
  bool (*Fill)(TAppProcObj*, const QString& filterIdSet, TStringList&);  // false when the list cannot be filled
};

// One row per id kind; a new kind needs only a row here. For example, PrmKind 6 is described
// through kind 43, lists every id explicitly, refuses an empty choice and shows the extra
// controls. The fill functions capture nothing, which lets them be stored as plain function
// pointers.
const TFramePrmIdKind cFramePrmIdKinds[] = {
    {2, 10, "Врач", false, true, false,
     [](TAppProcObj* a, const QString& f, TStringList& l) {
       // Only doctors of the filter's specialities ("-1" or empty: all).
       const QString spc = f.trimmed().isEmpty() ? QStringLiteral("-1") : f;
       // The test of the pointer comes first, so without a TAppProcObj the fill reports false and
       // no chooser opens.
       return a && a->FillDoctLst(-1, QStringLiteral("1"), QDate::currentDate(), spc, false, l);
     }},
    {3, 21, "Вид обследования", false, false, true,
     [](TAppProcObj* a, const QString&, TStringList& l) { return a && a->FillMdExmTpLst(false, l); }},
    {4, 22, "Специальность", false, false, false,
     [](TAppProcObj* a, const QString&, TStringList& l) { return a && a->FillMdSpcLst(VarNull(), QString(), false, l); }},
    // A fixed list: always there.
    {5, 34, "Вид счета", true, true, true,
     [](TAppProcObj*, const QString&, TStringList& l) {
       OssidAccTp().FillStrings(l);
       return true;
     }},
    {6, 43, "Вид оплаты", true, true, true,
     [](TAppProcObj* a, const QString&, TStringList& l) { return a && a->FillTppLst(false, l); }},
    {7, 45, "Группа услуг", true, true, true,
     [](TAppProcObj* a, const QString&, TStringList& l) { return a && a->FillUslGrpLst(false, l); }},
};

// Returns null for a kind without a row, and callers must test for it. The pointer refers to the
// static table and stays valid.
const TFramePrmIdKind* FramePrmFindIdKind(quint8 kind) {
  for (const TFramePrmIdKind& k : cFramePrmIdKinds)
    if (k.Kind == kind) return &k;
  return nullptr;
}
}  // namespace

TframePrm::TframePrm(QWidget* parent) : QWidget(parent), DtCalcAge(QDate::currentDate()) {
  setObjectName(QStringLiteral("framePrm"));
  resize(420, 32);
  setFixedHeight(32);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  chBxPrmName = new QCheckBox(this);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  edPrmDescr = new QLineEdit(this);
  edPrmDescr->setObjectName(QStringLiteral("edPrmDescr"));
  edPrmDescr->setReadOnly(true);
  // Together with read-only this makes the field a plain display that the Tab key skips.
  edPrmDescr->setFocusPolicy(Qt::NoFocus);
  edPrmDescr->setFixedWidth(253);
  QPalette p = edPrmDescr->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  p.setColor(QPalette::Text, QColor(Qt::darkBlue));
  edPrmDescr->setPalette(p);
  spBtnPrmSel = new QToolButton(this);
  spBtnPrmSel->setObjectName(QStringLiteral("spBtnPrmSel"));
  spBtnPrmSel->setText(QStringLiteral("..."));
  spBtnPrmSel->setToolTip(QStringLiteral("Изменить значение"));
  lay->addWidget(chBxPrmName, 1);
  lay->addWidget(edPrmDescr);
  lay->addWidget(spBtnPrmSel);
  // Only a click runs the handler. Code that uses setChecked must bring the description and the
  // button up to date itself.
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
  connect(spBtnPrmSel, &QToolButton::clicked, this, [this] {
    // The choosers and list fills may throw, and an exception must not leave a Qt slot, so it is
    // reported here.
    try {
      spBtnPrmSelClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
}

// Defined where TAppProcObj is a complete type, which unique_ptr needs in order to delete it.
TframePrm::~TframePrm() = default;

// The frame keeps the given pointer without owning it, but owns the TAppProcObj built on it. Each
// call replaces the former one, and null drops it.
void TframePrm::SetDtMdObj(TDtMdObj* value) {
  DtMdObj = value;
  AppProcObj = value ? std::make_unique<TAppProcObj>(value) : nullptr;
}

// On failure the description is blanked, so that no outdated text stays beside a changed value.
// The tooltip repeats the text because the field has a fixed width and may cut a long list.
void TframePrm::ShowDescr() {
  QString descr;
  try {
    descr = GetPrmDescr();
  } catch (const std::exception& e) {
    descr.clear();
    AppHandleException(this, e);
  }
  edPrmDescr->setText(descr);
  edPrmDescr->setToolTip(descr);
}

void TframePrm::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  if (on) ShowDescr();
  else edPrmDescr->clear();
  spBtnPrmSel->setEnabled(on);
}

// For the ranges an unchecked box gives an empty text. The id kinds do not look at the box: "-1"
// reads as all and an empty set as none, both without a query. An age of 18 to 60 by service date
// gives "18 - 60; По услуге.".
QString TframePrm::GetPrmDescr() {
  const bool on = chBxPrmName->isChecked();
  switch (PrmKind) {
    case 0:
      if (!on) return QString();
      return IsAgeByUslDate ? QStringLiteral("%1 - %2; По услуге.").arg(AgeBeg).arg(AgeEnd)
                            : QStringLiteral("%1 - %2; На дату: %3").arg(AgeBeg).arg(AgeEnd).arg(DateToStr(DtCalcAge));
    case 1: return on ? QStringLiteral("%1 - %2").arg(DgnsCdDotted(DSBeg), DgnsCdDotted(DSEnd)) : QString();
    case 8: return on ? QStringLiteral("%1 - %2").arg(YearBeg).arg(YearEnd) : QString();
    default: break;
  }
  const TFramePrmIdKind* k = FramePrmFindIdKind(PrmKind);
  if (!k) return QString();
  const QString ids = IdSet.trimmed();
  if (ids == QLatin1String("-1")) return QStringLiteral("Все");
  if (ids.isEmpty()) return QStringLiteral("Нет");
  QString descr;
  // The ids reach the statement only as a list of integers (anything else raises).
  if (AppProcObj) AppProcObj->GetFilterPrmDescr(k->DescrKind, ids, descr);
  return descr;
}

void TframePrm::spBtnPrmSelClick() {
  switch (PrmKind) {
    case 0: ChooseAge(); break;
    case 1: ChooseDgns(); break;
    case 8: ChooseYears(); break;
    // Also takes unknown kinds, for which ChooseIds returns without opening anything.
    default: ChooseIds(); break;
  }
}

void TframePrm::ChooseAge() {
  TfrmRepPrmPrsAge dlg(this);
  dlg.SetPrsAgeBeg(AgeBeg);
  dlg.SetPrsAgeEnd(AgeEnd);
  dlg.SetPrsAgeCalcDtUsl(IsAgeByUslDate);
  dlg.SetDtCalcAge(QDateTime(DtCalcAge, QTime()));
  // Where the service date is not offered, the flag is forced off before exec, because the dialog
  // reads it on show. The date picker is then enabled, and OK stores IsAgeByUslDate as false.
  if (!ShowAgeByUslDate) {
    dlg.SetPrsAgeCalcDtUsl(false);
    dlg.chkBxPrsAgeCalcDtUsl->hide();
  }
  if (dlg.exec() != QDialog::Accepted) return;
  AgeBeg = dlg.PrsAgeBeg;
  AgeEnd = dlg.PrsAgeEnd;
  IsAgeByUslDate = dlg.PrsAgeCalcDtUsl;
  // If the service date was chosen, the dialog returns the date it was given, so the former own
  // date survives.
  DtCalcAge = dlg.DtCalcAge.date();
  ShowDescr();
}

void TframePrm::ChooseDgns() {
  TfrmRepPrmDSBegDSEnd dlg(this);
  dlg.SetDSBeg(DSBeg);
  dlg.SetDSEnd(DSEnd);
  if (dlg.exec() != QDialog::Accepted) return;
  DSBeg = dlg.DSBeg;
  DSEnd = dlg.DSEnd;
  ShowDescr();
}

void TframePrm::ChooseYears() {
  TfrmRepPrmYearBith dlg(this);
  dlg.SetYearBeg(YearBeg);
  dlg.SetYearEnd(YearEnd);
  // Cancelling returns before anything is copied, so both years and the description stay as they
  // were.
  if (dlg.exec() != QDialog::Accepted) return;
  YearBeg = dlg.YearBeg;
  YearEnd = dlg.YearEnd;
  ShowDescr();
}

void TframePrm::ChooseIds() {
  const TFramePrmIdKind* k = FramePrmFindIdKind(PrmKind);
  if (!k) return;
  TStringList items(true);
  // A list that cannot be filled ends the choice silently, with IdSet unchanged.
  if (!k->Fill(AppProcObj.get(), FilterIdSet, items)) return;
  TfrmRepPrmCheckLst chooser(this);
  chooser.SetHelpContext(0);
  chooser.SetValueName(QString::fromUtf8(k->ValueName));
  // The chooser gets a pointer to this local list. The list is declared before the chooser and so
  // destroyed after it, an order that must be kept.
  chooser.SetItems(&items);
  chooser.SetIdSet(IdSet);
  chooser.SetIsAllExplicit(k->AllExplicit);
  chooser.SetIsRequired(k->Required);
  chooser.SetShowCloseAfterExecute(k->ShowExtra);
  // Hides the whole panel around the box, not just the box.
  chooser.chBxCompositeReport->parentWidget()->setVisible(k->ShowExtra);
  if (chooser.exec() != QDialog::Accepted) return;
  // The new set must be in place before ShowDescr, which builds the text from it.
  IdSet = chooser.IdSet;
  ShowDescr();
}
