/*
 * Drives one parameter whose value is a comma list of ids, with Kind deciding its caption, its
 * source list and how it is chosen. The button fills a list through the cChoosers table, opens a
 * check list or, for kind 47, a tree, and stores the accepted ids in IdSet. ShowDescr then turns
 * the ids into readable text. Some lists depend on the enclosing dialog's date, department or
 * specialties, and kind 22 feeds its own choice back to that dialog. Without a dialog the fill
 * functions fall back to defaults.
 */
#include "UframePrmExt.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "ButtonExt.h"
#include "Exceptions.h"
#include "OssidConst.h"
#include "RepPrmCheckLst.h"
#include "RepPrmCustom.h"
#include "RepPrmTreeView.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UnGlbVar.h"
#include "AppDef.h"
#include "VarUtils.h"
#include "DTools2Msg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct TCaption {
  quint8 Kind;
  const char* Text;
};
// Looked up by KindCaption. Kinds 10, 11 and 12 need separate captions here although they share
// one row in cChoosers.
const TCaption cCaptions[] = {
    {2, "Вид договора:"}, {6, "Характер заболевания:"}, {10, "Врач ФИО:"}, {11, "Врач / средн медперс ФИО:"},
    {12, "Средн медперс ФИО:"}, {16, "Предприятие / место работы:"}, {17, "Страховая компания:"},
    {18, "Исход заболевания:"}, {19, "Способ прикрепления:"}, {20, "ЛПУ:"}, {21, "Вид обследования:"},
    {22, "Специальность:"}, {23, "Мед услуга (УЕТ):"}, {24, "Подразделение:"}, {29, "Характеристика пациента:"},
    {31, "Льгота:"}, {32, "Классификатор стран мира:"}, {34, "Вид счета:"}, {35, "Вид реестра:"}, {36, "Регион:"},
    {37, "Вид региона:"}, {39, "Статус заявки:"}, {40, "Результат обращения:"}, {42, "Особый случай:"},
    {43, "Вид оплаты:"}, {44, "Вид оплаты:"}, {45, "Группа услуг:"}, {46, "Услуга:"}, {47, "Услуга:"},
    {48, "Участок:"}, {49, "Пользователь:"}, {51, "Цель посещения:"},
};

// The registry account kinds with their code as the value.
bool FillOssidAccTp(TStringList& items) {
  // The list's objects are released before Clear, which would otherwise drop the last pointers to
  // them.
  StringsFreeObjects(items);
  items.Clear();
  OssidAccTp().FillStrings(items);
  return true;
}

// How the chooser of one kind lists its values.
struct TChooser {
  // FindChooser matches on Kind. Fill gets the frame's real kind as well, because one row can
  // serve several kinds, and its dialog argument may be null.
  quint8 Kind;
  const char* ValueName;
  bool EmptyOk;      // nothing checked is accepted
  bool AllExplicit;  // ids listed even when all are checked
  bool (*Fill)(TAppProcObj&, const TfrmRepPrmCustom*, quint8, TStringList&);
};

// Without a dialog today's date stands in for the report date.
QDate DlgDate(const TfrmRepPrmCustom* dlg) { return dlg ? dlg->ReportDate : QDate::currentDate(); }
QString DlgSpc(const TfrmRepPrmCustom* dlg) {
  // A blank specialty set is turned into "-1", as is a missing dialog, so the doctor list never
  // receives an empty string.
  return dlg && !dlg->DoctSpcIdSet.trimmed().isEmpty() ? dlg->DoctSpcIdSet : QStringLiteral("-1");
}

// The education type of the doctor kinds: "1" doctors, "2" nursing staff, any.
QString EdctnTp(quint8 kind) {
  // Kind 11 covers both groups and so falls to "-1".
  return kind == 10 ? QStringLiteral("1") : kind == 12 ? QStringLiteral("2") : QStringLiteral("-1");
}

using A = TAppProcObj;
using D = const TfrmRepPrmCustom*;
using L = TStringList;
// The lambdas capture nothing, which is what lets them be stored as plain function pointers;
// whatever they need must come through the parameters or globals.
const TChooser cChoosers[] = {
    {2, "Вид договора", true, false, [](A& a, D, quint8, L& l) { return a.FillCntrctTpLst(false, l); }},
    {6, "Характер заболевания", true, false,
     [](A& a, D, quint8, L& l) { return a.FillDsChLst(false, QDate::currentDate(), l); }},
    {10, "Медперсонал ФИО", false, false,
     [](A& a, D d, quint8 k, L& l) {
       // Department, date and specialties come from the dialog, so the same frame can list
       // different staff after those change.
       return a.FillDoctLst(d ? d->DoctPodrId : -1, EdctnTp(k), DlgDate(d), DlgSpc(d), false, l);
     }},
    {16, "Предприятие / место работы", false, false, [](A& a, D, quint8, L& l) { return a.FillJobLst(false, l); }},
    {17, "Страховая компания", true, false, [](A& a, D, quint8, L& l) { return a.FillInsCmpLst(false, l); }},
    {18, "Исход заболевания", false, false, [](A& a, D, quint8, L& l) { return a.FillIshdZabLst(false, l); }},
    {19, "Способ прикрепления к ЛПУ", false, false, [](A& a, D, quint8, L& l) { return a.FillAttachTpLst(false, l); }},
    {20, "ЛПУ", true, false,
     [](A& a, D, quint8, L& l) { return a.FillLpuLst(false, false, QDate::currentDate(), l); }},
    {21, "Вид обследования", true, false, [](A& a, D, quint8, L& l) { return a.FillMdExmTpLst(false, l); }},
    {22, "Специальность", false, false,
     [](A& a, D, quint8, L& l) { return a.FillMdSpcLst(VarNull(), QString(), false, l); }},
    {23, "Медицинская услуга (УЕТ)", false, false, [](A& a, D, quint8, L& l) { return a.FillOperUetLst(false, l); }},
    {24, "Подразделение", false, false,
     [](A& a, D, quint8, L& l) {
       // A missing global object and an id of -1 are treated alike: both pass a null variant
       // instead of a department filter by institution.
       const int lpuId = gGlbVar ? gGlbVar->LpuId : -1;
       return a.FillPodrLst(lpuId == -1 ? VarNull() : QVariant(lpuId), false, l);
     }},
    {29, "Характеристика пациента", false, false,
     [](A& a, D, quint8, L& l) { return a.FillPrsGrpKindLst(false, l); }},
    {31, "Льгота", false, false, [](A& a, D, quint8, L& l) { return a.FillPrvlgLst(false, l); }},
    {32, "Классификатор стран мира", false, false, [](A& a, D, quint8, L& l) { return a.FillRccwLst(false, l); }},
    {34, "Вид счета реестра", false, true, [](A&, D, quint8, L& l) { return FillOssidAccTp(l); }},
    {35, "Вид реестра", false, true, [](A& a, D, quint8, L& l) { return a.FillOssidTpLst(false, l); }},
    {36, "Регион", false, false, [](A& a, D, quint8, L& l) { return a.FillRegionLst(false, l); }},
    {37, "Вид региона", false, false, [](A& a, D, quint8, L& l) { return a.FillRgnTpLst(false, l); }},
    {39, "Статус заявки на профосмотр", false, false,
     [](A& a, D, quint8, L& l) { return a.FillRqstStatLst(false, l); }},
    {40, "Результат обращения", false, false, [](A& a, D, quint8, L& l) { return a.FillRsltObrLst(false, l); }},
    {42, "Особый случай", false, false,
     [](A& a, D, quint8, L& l) {
       return a.FillSpcOccurLst(false, gPrivVar ? gPrivVar->DtWork : QDate::currentDate(), 1, l);
     }},
    {44, "Вид оплаты", false, false, [](A& a, D, quint8, L& l) { return a.FillTppLst(false, l); }},
    {45, "Группа услуг", false, true, [](A& a, D, quint8, L& l) { return a.FillUslGrpLst(false, l); }},
    {46, "Услуга", false, false,
     [](A& a, D d, quint8, L& l) {
       // Only a dialog with ShowActual set supplies its report date; otherwise an invalid QDate is
       // passed. Kind 47 differs in that it passes a real date every time.
       const QDate date = d && d->ShowActual ? d->ReportDate : QDate();
       return a.FillUslLst(-1, QString(), QString(), -1, false, date, l);
     }},
    {47, "Услуга", false, false,
     [](A& a, D d, quint8, L& l) { return a.FillUslLst(-1, QString(), QString(), -1, false, DlgDate(d), l); }},
    {48, "Участок", false, false, [](A& a, D, quint8, L& l) { return a.FillUchLst(false, l); }},
    {49, "Пользователь", false, false, [](A& a, D, quint8, L& l) { return a.FillUserLst(false, l); }},
    {51, "Цель посещения", false, false,
     [](A& a, D, quint8, L& l) { return a.FillVisGlLst(-1, false, QDate::currentDate(), l); }},
};

const TChooser* FindChooser(quint8 kind) {
  // Kinds 11 and 12 borrow the row of kind 10. Fill still receives the original number, so kind 12
  // finds row 10 but asks EdctnTp for "2".
  const quint8 k = kind == 11 || kind == 12 ? 10 : kind;
  for (const TChooser& c : cChoosers)
    if (c.Kind == k) return &c;
  return nullptr;
}

// Items are freed with the list.
struct TOwnedList {
  // Declare this before the dialog that shows the list: locals are destroyed in reverse order, so
  // the dialog goes first and the items it points to outlive it.
  TStringList L;
  ~TOwnedList() { StringsFreeObjects(L); }
};
}  // namespace

QString TframePrmExt::KindCaption(quint8 kind) {
  for (const TCaption& c : cCaptions)
    if (c.Kind == kind) return QString::fromUtf8(c.Text);
  // An unknown kind gives an empty caption, not an error.
  return QString();
}

TframePrmExt::TframePrmExt(QWidget* parent) : TframePrmBase(parent, 504, 48) {
  chBxPrmName = new QCheckBox(pnlPrmName);
  chBxPrmName->setObjectName(QStringLiteral("chBxPrmName"));
  NameLay->addWidget(chBxPrmName);
  auto* col = new QVBoxLayout;
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  lblHead = new QLabel(pnlPrmData);
  lblHead->setObjectName(QStringLiteral("lblHead"));
  edPrmDescr = new QLineEdit(pnlPrmData);
  edPrmDescr->setObjectName(QStringLiteral("edPrmDescr"));
  edPrmDescr->setReadOnly(true);
  {
    QPalette p = edPrmDescr->palette();
    // The read-only edit takes the button colour as its background, to show that the text cannot
    // be typed over.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    edPrmDescr->setPalette(p);
  }
  col->addWidget(lblHead);
  col->addWidget(edPrmDescr);
  DataLay->addLayout(col, 1);
  spBtnPrmSel = new QToolButton(pnlPrmData);
  spBtnPrmSel->setObjectName(QStringLiteral("spBtnPrmSel"));
  spBtnPrmSel->setText(QStringLiteral("..."));
  spBtnPrmSel->setToolTip(QStringLiteral("Изменить значение"));
  DataLay->addWidget(spBtnPrmSel);
  connect(chBxPrmName, &QCheckBox::clicked, this, [this] { chBxPrmNameClick(); });
  connect(spBtnPrmSel, &QToolButton::clicked, this, [this] {
    // The handler catches here because exceptions must not escape into Qt's event loop. Failures
    // from filling a list or from the date handler end up in the application's handler.
    try {
      spBtnPrmSelClick();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
}

void TframePrmExt::ShowDescr() {
  QString descr;
  // Without AppProcObj the description stays empty, though IdSet itself is unaffected.
  if (AppProcObj) AppProcObj->GetFilterPrmDescr(Kind, IdSet, descr);
  edPrmDescr->setText(descr);
  edPrmDescr->setToolTip(descr);
}

void TframePrmExt::SpcSetToDialog() {
  // Kind 22 alone narrows the doctor lists. Unticking it sends an empty set, which DlgSpc later
  // reads as "-1", while this frame's IdSet is kept for when the box is ticked again.
  if (Kind != 22) return;
  if (TfrmRepPrmCustom* dlg = Dlg()) dlg->SetDoctSpcIdSet(chBxPrmName->isChecked() ? IdSet : QString());
}

void TframePrmExt::FrameEnter() {
  lblHead->setText(HeadText);
  lblHead->setVisible(!HeadText.isEmpty());
  chBxPrmName->setChecked(Checked);
  // Needed after setChecked, which does not emit clicked; it also refreshes the description from
  // the current IdSet and, for kind 22, updates the dialog.
  chBxPrmNameClick();
  chBxPrmName->setText(KindCaption(Kind));
}

void TframePrmExt::chBxPrmNameClick() {
  const bool on = chBxPrmName->isChecked();
  // Unticking clears just the shown text. IdSet remains, so ticking again brings the same
  // description back.
  if (on) ShowDescr();
  else edPrmDescr->clear();
  spBtnPrmSel->setEnabled(on);
  SpcSetToDialog();
}

void TframePrmExt::FrameExit() {
  Checked = chBxPrmName->isChecked();
  // Required applies only to a ticked frame; an unticked one may be left with no ids. The message
  // takes the caption from the box, which FrameEnter has set.
  if (Checked && Required && IdSet.isEmpty())
    throw Exception(QStringLiteral("Не выбрано значение: %1").arg(chBxPrmName->text()));
}

bool TframePrmExt::FillKindList(TStringList& items, QString& valueName, bool& emptyOk, bool& allExplicit) {
  const TChooser* c = FindChooser(Kind);
  // False means there is nothing to choose from: no row for the kind, no AppProcObj, or a failed
  // fill. The output arguments are then left alone and the caller simply returns.
  if (!c || !AppProcObj) return false;
  TfrmRepPrmCustom* dlg = Dlg();
  // The date handler runs before the fill because the kind 46 fill reads dlg->ReportDate. An
  // exception from it stops the choice before any list is loaded.
  if (Kind == 46 && dlg && dlg->ShowActual && dlg->DateExitHandler) dlg->DateExitHandler();
  if (!c->Fill(*AppProcObj, dlg, Kind, items)) return false;
  valueName = QString::fromUtf8(c->ValueName);
  // Kind 46 replaces the table's name so that the chooser's title tells whether all services or
  // those of one date are listed.
  if (Kind == 46)
    valueName = dlg && !dlg->ShowActual ? QStringLiteral("Услуга (все)")
                                        : QStringLiteral("Услуга на дату: %1")
                                              .arg(QLocale().toString(DlgDate(dlg), QLocale::ShortFormat));
  emptyOk = c->EmptyOk;
  allExplicit = c->AllExplicit;
  return true;
}

void TframePrmExt::spBtnPrmSelClick() {
  TOwnedList items;
  QString valueName;
  bool emptyOk = false, allExplicit = false;
  if (!FillKindList(items.L, valueName, emptyOk, allExplicit)) return;
  // Kind 47 uses the same filled list but shows it as a tree, so the check list settings below do
  // not apply to it.
  if (Kind == 47) {
    ChooseFromTree(items.L);
    return;
  }
  TfrmRepPrmCheckLst chooser(this);
  chooser.SetValueName(valueName);
  chooser.SetItems(&items.L);
  chooser.SetIdSet(IdSet);
  chooser.SetIsAllExplicit(allExplicit);
  // An empty choice is refused only if the frame is required and the kind does not allow it. For
  // kind 2, EmptyOk is true, so even a required frame lets the chooser close with nothing checked.
  chooser.SetIsRequired(Required && !emptyOk);
  chooser.SetShowCloseAfterExecute(false);
  // Hides the whole panel around the composite report box, which has no meaning when picking a
  // single parameter.
  chooser.chBxCompositeReport->parentWidget()->hide();
  if (Kind == 6 || Kind == 20) {
    chooser.frameChLstBox->spBtnFilter->setVisible(true);
    // Capturing chooser by reference is valid because the callback can run only while exec() below
    // is active and chooser is still alive.
    chooser.frameChLstBox->OnFilterClick = [this, &chooser] { DistrictFilter(chooser); };
  }
  // On cancel IdSet and its description stay as they were.
  if (chooser.exec() != QDialog::Accepted) return;
  IdSet = chooser.IdSet;
  ShowDescr();
  SpcSetToDialog();
}

void TframePrmExt::ChooseFromTree(TStringList& items) {
  TfrmRepPrmTreeView tree(this);
  tree.SetValueName(QStringLiteral("Услуга"));
  tree.SetItems(&items);
  tree.SetIdSet(IdSet);
  tree.SetShowCloseAfterExecute(false);
  if (tree.exec() != QDialog::Accepted) return;
  // SpcSetToDialog is not needed here: this path serves kind 47, and that method acts on kind 22
  // alone.
  IdSet = tree.IdSet;
  ShowDescr();
}

// Opens a second check list over the chooser and uses the picked districts to set the chooser's
// check marks. The ids are matched first to district codes, then those codes to the chooser's
// items through Cd2.
void TframePrmExt::DistrictFilter(TfrmRepPrmCheckLst& chooser) {
  TOwnedList districts;
  if (!AppProcObj || !AppProcObj->FillReg72Lst(false, districts.L)) return;
  TfrmRepPrmCheckLst filter(&chooser);
  // Slightly smaller than its parent, so the chooser stays visible behind it: a width of 500 gives
  // 450.
  filter.resize(chooser.width() * 9 / 10, chooser.height() * 9 / 10);
  filter.SetValueName(QStringLiteral("Район"));
  filter.SetItems(&districts.L);
  // DistrictSet lives in the frame, so reopening the filter shows the districts picked last time,
  // even if the chooser was cancelled in between.
  filter.SetIdSet(DistrictSet);
  filter.SetIsRequired(Required);
  filter.SetShowCloseAfterExecute(false);
  filter.chBxCompositeReport->parentWidget()->hide();
  if (filter.exec() != QDialog::Accepted) return;
  try {
    DistrictSet = filter.IdSet;
    // The codes of the checked districts; "-1" stands for every one.
    QStringList codes;
    for (int i = 0; i < districts.L.Count(); ++i) {
      const auto* d = dynamic_cast<const TCdVar*>(districts.L.Objects(i));
      // Objects of another type, or none, give a null cast and are skipped.
      if (!d) continue;
      const QStringList ids = DistrictSet.split(QLatin1Char(','), Qt::SkipEmptyParts);
      const bool all = DistrictSet.trimmed() == QLatin1String("-1");
      bool chosen = all;
      // Ids are trimmed before comparing: "3, 7" splits into "3" and " 7", and the second still
      // matches the value 7.
      for (const QString& id : ids) chosen = chosen || id.trimmed() == VarToStr(d->Value);
      if (chosen) codes << d->Cd2;
    }
    TCheckListBox* box = chooser.frameChLstBox->chLstBox;
    for (int i = 0; i < box->count(); ++i) {
      const auto* item = dynamic_cast<const TCdVar*>(box->ItemObject(i));
      // Every item is set, not just the matching ones, so earlier manual checks outside the chosen
      // districts are removed. Items without a TCdVar object end up unchecked.
      box->SetChecked(i, item && codes.contains(item->Cd2));
    }
  } catch (const std::exception& e) {
    // The failure is reported here and goes no further, so the chooser stays open and the user can
    // still check items by hand.
    ShowFailureMsg(QStringLiteral("Не удалось отобрать участки"), e);
  }
}
