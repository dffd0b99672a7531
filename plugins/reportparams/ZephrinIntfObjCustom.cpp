// The custom parameter dialog of the interface object: its frames by class
// name and the values of each frame kind in and out of the report block.
#include "ZephrinIntfObj.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "OssidConst.h"
#include "PlugInApp.h"
#include "RepPrmCustom.h"
#include "RepPrmCustomKinds.h"
#include "StrList.h"
#include "UframeChBx.h"
#include "UframeCmbBx.h"
#include "UframeDS2.h"
#include "UframeDt.h"
#include "UframeDt2.h"
#include "UframeFileName.h"
#include "UframePrmExt.h"
#include "UframePrsAgeExt2.h"
#include "UframePrsCsDayCnt.h"
#include "UframeYear.h"
#include "UframeYearMonth.h"
#include "UframeYearMonth2.h"
#include "UnGlbVar.h"
#include "AppDef.h"
#include "VarUtils.h"
#include "ZephrinDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMap>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Owns both the strings and the TCdVar objects attached to them, so a combo's list is released
// with this holder, including after an exception halfway through filling.
struct TItems {
  TStringList L;
  ~TItems() { StringsFreeObjects(L); }
};

// A frame class: how to make one and how many of the dialog's frames are of it.
struct TFrameClass {
  std::function<QWidget*(TfrmRepPrmCustom*)> Make;
  std::function<int(TfrmRepPrmCustom*)> Count;
  // Connects the frame's FrameEnter and FrameExit to the dialog. It takes a plain QWidget, so it
  // must be given a widget that Make of the same entry produced.
  std::function<void(QWidget*, TfrmRepPrmCustom&)> Register;
};

// Builds the table entry for frame class T, which needs a constructor taking the dialog and the
// methods FrameEnter and FrameExit. A height of 0 keeps the frame's own height; another value
// fixes it, as with 36 for the file name frame.
template <class T>
TFrameClass FrameClassOf(int height = 0) {
  return {[height](TfrmRepPrmCustom* dlg) -> QWidget* {
            auto* f = new T(dlg);
            if (height) f->setFixedHeight(height);
            return f;
          },
          [](TfrmRepPrmCustom* dlg) { return int(dlg->findChildren<T*>().size()); },
          [](QWidget* w, TfrmRepPrmCustom& dlg) {
            // The unchecked cast holds because CreateFrame takes Make and Register from one entry,
            // so w was created as a T.
            auto* f = static_cast<T*>(w);
            dlg.AddFrame({f, [f] { f->FrameEnter(); }, [f] { f->FrameExit(); }});
          }};
}

// Built on the first call and then shared by later ones. The keys are the names CreateFrame looks
// up, so a new frame class needs an entry here before a kind can use it.
const QMap<QString, TFrameClass>& FrameClasses() {
  static const QMap<QString, TFrameClass> classes = {
      {QStringLiteral("TframeDt"), FrameClassOf<TframeDt>()},
      {QStringLiteral("TframeDt2"), FrameClassOf<TframeDt2>()},
      {QStringLiteral("TframeFileName"), FrameClassOf<TframeFileName>(36)},
      {QStringLiteral("TframePrsAge2"), FrameClassOf<TframePrsAge2>()},
      {QStringLiteral("TframePrsAgeExt2"), FrameClassOf<TframePrsAgeExt2>()},
      {QStringLiteral("TframeChBx"), FrameClassOf<TframeChBx>()},
      {QStringLiteral("TframeCmbBx"), FrameClassOf<TframeCmbBx>(30)},
      {QStringLiteral("TframePrmExt"), FrameClassOf<TframePrmExt>()},
      {QStringLiteral("TframeDS2"), FrameClassOf<TframeDS2>()},
      {QStringLiteral("TframeYear"), FrameClassOf<TframeYear>()},
      {QStringLiteral("TframeYearMonth"), FrameClassOf<TframeYearMonth>()},
      {QStringLiteral("TframeYearMonth2"), FrameClassOf<TframeYearMonth2>()},
      {QStringLiteral("TframePrsCsDayCnt"), FrameClassOf<TframePrsCsDayCnt>()},
  };
  return classes;
}

struct TFixed {
  const char* Text;
  int Code;
};

// Wraps each code in a new TCdVar attached to its text, so {"Женский", 2} becomes the item
// "Женский" carrying 2. The objects belong to the list's holder, here TItems, which frees them.
void AddFixed(std::initializer_list<TFixed> fixed, TStringList& items) {
  for (const TFixed& f : fixed) items.AddObject(QString::fromUtf8(f.Text), new TCdVar(f.Code));
}

// The population categories of the lookup table.
bool FillCtgNas(TStringList& items) {
  try {
    // A missing lookup module and a missing table both end as null here and share the error raised
    // below.
    TClientDataSet* ds = gDtMdLookup ? gDtMdLookup->Table(QStringLiteral("clDSCategNas")) : nullptr;
    if (!ds) throw Exception(QStringLiteral("Таблица clDSCategNas не найдена"));
    for (ds->First(); !ds->Eof(); ds->Next())
      items.AddObject(VarToStr(ds->FieldByName(QStringLiteral("CTGNAS_NAME"))->Value()),
                      new TCdVar(ds->FieldByName(QStringLiteral("CTGNAS_ID"))->Value()));
    return true;
  } catch (const std::exception& e) {
    // The error is handled here, not passed on, so one failed list does not stop the dialog:
    // KindIn sees false and leaves that combo unfilled. Rows added before the failure stay in
    // items.
    AppHandleException(nullptr, e);
    return false;
  }
}

QDate PrmDate(TDateTime value) { return PrmToDate(value); }
}  // namespace

QWidget* TZephrinIntfObj::CreateFrame(const QString& className, TfrmRepPrmCustom& dlg, int& top, QWidget* panel) {
  const auto it = FrameClasses().constFind(className);
  if (it == FrameClasses().constEnd()) {
    ShowErrorMsg(QStringLiteral("Указанный класс %1 не определен в процедуре CreateFrame").arg(className));
    return nullptr;
  }
  // Counted before Make, since the new frame is a child of the dialog and would count itself. Two
  // combos become TframeCmbBx1 and TframeCmbBx2. As TframePrsAgeExt2 derives from TframePrsAge2, a
  // plain age frame made after one extended frame gets the number 2.
  const int n = it->Count(&dlg) + 1;
  QWidget* frame = it->Make(&dlg);
  // This class works with the procedures and the report block, so it gets both before KindIn sets
  // its kind and id set. It receives plain pointers; the interface object keeps the procedures.
  if (auto* ext = qobject_cast<TframePrmExt*>(frame)) {
    ext->SetAppProcObj(AppProcObj.get());
    ext->SetReportPrm(ReportPrm);
  }
  frame->setObjectName(className + QString::number(n));
  frame->setParent(panel);
  // Inserts before the layout's last item, which therefore stays at the end: with three items the
  // frame goes in at index 2. An empty layout gives index -1, which Qt takes as append.
  if (auto* lay = qobject_cast<QBoxLayout*>(panel->layout())) lay->insertWidget(lay->count() - 1, frame);
  // Must follow setParent, which puts a widget back at (0, 0). The advanced top is where the
  // caller's next frame goes.
  frame->move(0, top);
  top += frame->height();
  // The dialog is only widened here, so it ends up at least as wide as its widest frame.
  if (dlg.width() < frame->width()) dlg.resize(frame->width(), dlg.height());
  it->Register(frame, dlg);
  return frame;
}

bool TZephrinIntfObj::ComboItems(quint8 kind, const TReportPrm& prm, TStringList& items) {
  switch (kind) {
    case 0: return FillCtgNas(items);
    case 1: return AppProcObj->FillCntrctTpLst(false, items);
    case 3: AddFixed({{"Долгосрочный", 1}, {"Краткосрочный", 2}}, items); return true;
    case 4: return AppProcObj->FillDistrictLst(false, prm.RgnCd.Get(), items);
    case 7: return AppProcObj->FillDsTpLst(false, items);
    case 13: return AppProcObj->FillEPMRTpOptValLst(false, prm.ValVarId, items);
    case 14: AddFixed({{"ЛПУ выявления", 0}, {"ЛПУ подтверждения", 1}}, items); return true;
    case 28: AddFixed({{"По дате начала случая", 0}, {"По дате окончания случая", 1}}, items); return true;
    case 30: AddFixed({{"Мужской", 1}, {"Женский", 2}}, items); return true;
    case 33: OssidAccTp().FillStrings(items); return true;
    case 38: AddFixed({{"A4 (210 x 297)", 0}, {"A5 (210 x 148)", 1}}, items); return true;
    // The list depends on a date: the working date from gPrivVar, or today when that object is
    // absent.
    case 41:
      return AppProcObj->FillSpcOccurLst(false, gPrivVar ? gPrivVar->DtWork : QDate::currentDate(), 1, items);
    case 43: return AppProcObj->FillTppLst(false, items);
    case 50: return AppProcObj->FillVisGlLst(-1, false, QDate::currentDate(), items);
    case 59: AddFixed({{"Участок", 0}, {"Врач", 1}}, items); return true;
    // A kind without a combo list counts as a failed one, and KindIn then stops before setting
    // caption, items and selection.
    default: return false;
  }
}

// Picks the branch by the frame's real class, while row tells which members of the block to read.
// A class that derives from another listed here must be told apart inside the base's branch or
// tested before it, as the first matching cast wins.
void TZephrinIntfObj::KindIn(const TPrmKind& row, QWidget* frame, TfrmRepPrmCustom& dlg, const TReportPrm& prm,
                             TStringList& items) {
  // Flag is a pointer to a bool member of the block and is null for kinds that have no such
  // switch; these read as off.
  const bool flag = row.Flag ? prm.*row.Flag : false;
  if (auto* f = qobject_cast<TframeCmbBx*>(frame)) {
    f->Reset();
    f->SetChecked(row.AlwaysOn || flag);
    // A mandatory parameter is ticked and its check box disabled, so the user cannot switch it
    // off.
    if (row.AlwaysOn) f->chkBx->setEnabled(false);
    if (!ComboItems(row.Kind, prm, items)) return;
    f->SetPrmName(QString::fromUtf8(row.Caption));
    f->SetItems(&items);
    // The block keeps the sex as a letter but the combo works with codes: "М" selects 1, "Ж"
    // selects 2 and empty text selects 0. Any other text sets no selection here.
    if (row.Kind == 30) {
      const QString sex = prm.PrsSex.Get();
      if (sex == QStringLiteral("М")) f->SetPrmId(1);
      else if (sex == QStringLiteral("Ж")) f->SetPrmId(2);
      else if (sex.isEmpty()) f->SetPrmId(0);
    } else {
      f->SetPrmId(row.Code.Get(prm));
    }
  } else if (auto* f = qobject_cast<TframePrmExt*>(frame)) {
    f->SetKind(row.Kind);
    f->SetChecked(flag);
    f->SetIdSet(row.Text.Get(prm));
    // The dialog also gets this kind's id set, read back from the frame after SetIdSet.
    if (row.Kind == 22) dlg.SetDoctSpcIdSet(f->IdSet);
  } else if (auto* f = qobject_cast<TframeChBx*>(frame)) {
    f->SetCaption(QString::fromUtf8(row.Caption));
    f->SetChecked(flag);
  } else if (auto* f = qobject_cast<TframeDt2*>(frame)) {
    f->SetChecked(flag);
    f->SetDtBeg(PrmDate(prm.DtBeg));
    f->SetDtEnd(PrmDate(prm.DtEnd));
    // The dialog has a single date handler, so the date frame filled last, of either date class,
    // is the one it calls.
    dlg.DateExitHandler = [f] { f->FrameExit(); };
  } else if (auto* f = qobject_cast<TframeDt*>(frame)) {
    f->SetDt(PrmDate(prm.Dt));
    dlg.DateExitHandler = [f] { f->FrameExit(); };
  } else if (auto* f = qobject_cast<TframeDS2*>(frame)) {
    f->Checked = flag;
    f->DSUnCdBeg = prm.DSUnCdBeg.Get();
    f->DSUnCdEnd = prm.DSUnCdEnd.Get();
    // Takes the dialog's validator, so ShowCustomDlg has to set Validate before it fills frames.
    f->SetValidate(dlg.Validate);
  } else if (auto* f = qobject_cast<TframePrsAge2*>(frame)) {
    // An extended age frame also passes the base class cast above, so this second cast decides
    // which pair of ages is read. The calculation date is common to both.
    const bool ext = qobject_cast<TframePrsAgeExt2*>(frame);
    f->Checked = flag;
    f->AgeBeg = ext ? prm.PrsAgeExtBeg : prm.PrsAgeBeg;
    f->AgeEnd = ext ? prm.PrsAgeExtEnd : prm.PrsAgeEnd;
    f->IsDtCalcAge = prm.IsPrmDtCalcAge;
    f->DtCalcAge = PrmDate(prm.DtCalcAge);
  } else if (auto* f = qobject_cast<TframePrsCsDayCnt*>(frame)) {
    f->Checked = flag;
    f->CntBeg = prm.PrsCsDayCntBeg;
    f->CntEnd = prm.PrsCsDayCntEnd;
  } else if (auto* f = qobject_cast<TframeFileName*>(frame)) {
    f->SetFileFormat(int(prm.FileFormatShar));
    f->SetFileName(prm.FileNameShar.Get());
  } else if (auto* f = qobject_cast<TframeYear*>(frame)) {
    f->SetYear(prm.Year);
  } else if (auto* f = qobject_cast<TframeYearMonth*>(frame)) {
    f->SetYrMn(prm.OssidHdId);
  } else if (auto* f = qobject_cast<TframeYearMonth2*>(frame)) {
    f->SetYrMnBeg(prm.OssidHdIdBeg);
    f->SetYrMnEnd(prm.OssidHdIdEnd);
  }
}

// Mirror of KindIn, called after OK. Combos and id sets are written even when unticked, whereas
// unticked ranges store just the cleared flag and keep their old bounds in the block.
void TZephrinIntfObj::KindOut(const TPrmKind& row, QWidget* frame, TReportPrm& prm) {
  if (row.ReadOnly) return;
  auto setFlag = [&](bool value) {
    if (row.Flag) prm.*row.Flag = value;
  };
  if (auto* f = qobject_cast<TframeCmbBx*>(frame)) {
    setFlag(f->IsChecked);
    // Turns the code back into the letter: 1 gives "М", 2 gives "Ж", and anything else, such as 0
    // for no choice, clears the text.
    if (row.Kind == 30)
      prm.PrsSex.Set(f->PrmId == 1 ? QStringLiteral("М") : f->PrmId == 2 ? QStringLiteral("Ж") : QString());
    else
      row.Code.Set(prm, f->PrmId);
  } else if (auto* f = qobject_cast<TframePrmExt*>(frame)) {
    setFlag(f->Checked);
    row.Text.Set(prm, f->IdSet);
  } else if (auto* f = qobject_cast<TframeChBx*>(frame)) {
    setFlag(f->Checked);
  } else if (auto* f = qobject_cast<TframeDt2*>(frame)) {
    setFlag(f->Checked);
    if (!f->Checked) return;
    prm.DtBeg = DateToPrm(f->DtBeg);
    prm.DtEnd = DateToPrm(f->DtEnd);
  } else if (auto* f = qobject_cast<TframeDt*>(frame)) {
    prm.Dt = DateToPrm(f->Dt);
  } else if (auto* f = qobject_cast<TframeDS2*>(frame)) {
    setFlag(f->Checked);
    if (!f->Checked) return;
    prm.DSUnCdBeg.Set(f->DSUnCdBeg);
    prm.DSUnCdEnd.Set(f->DSUnCdEnd);
  } else if (auto* f = qobject_cast<TframePrsAge2*>(frame)) {
    setFlag(f->Checked);
    if (!f->Checked) return;
    // Extended ages go to their own pair of fields. Plain ages are narrowed to one byte each,
    // which holds 0 to 255.
    if (qobject_cast<TframePrsAgeExt2*>(frame)) {
      prm.PrsAgeExtBeg = f->AgeBeg;
      prm.PrsAgeExtEnd = f->AgeEnd;
    } else {
      prm.PrsAgeBeg = std::uint8_t(f->AgeBeg);
      prm.PrsAgeEnd = std::uint8_t(f->AgeEnd);
    }
    // Both age classes write these two fields, so with both ticked the one later in the kind list
    // decides.
    prm.IsPrmDtCalcAge = f->IsDtCalcAge;
    prm.DtCalcAge = DateToPrm(f->DtCalcAge);
  } else if (auto* f = qobject_cast<TframePrsCsDayCnt*>(frame)) {
    setFlag(f->Checked);
    if (!f->Checked) return;
    prm.PrsCsDayCntBeg = f->CntBeg;
    prm.PrsCsDayCntEnd = f->CntEnd;
  } else if (auto* f = qobject_cast<TframeFileName*>(frame)) {
    // This frame and the single date, year and month frames have no tick to consult, so their
    // values are written whenever the row is not read-only.
    prm.FileFormatShar = TFileFormatShar(f->FileFormat);
    prm.FileNameShar.Set(f->FileName);
  } else if (auto* f = qobject_cast<TframeYear*>(frame)) {
    prm.Year = f->Year;
  } else if (auto* f = qobject_cast<TframeYearMonth*>(frame)) {
    prm.OssidHdId = f->YrMn;
  } else if (auto* f = qobject_cast<TframeYearMonth2*>(frame)) {
    prm.OssidHdIdBeg = f->YrMnBeg;
    prm.OssidHdIdEnd = f->YrMnEnd;
  }
}

std::int32_t TZephrinIntfObj::ShowCustomDlg(std::int32_t helpContext, const std::uint8_t* frameKinds,
                                            std::int32_t frameKindCount, bool showCloseBox) {
  return Run([=, this](TReportPrm& prm) {
    // A count of 0 is accepted even with a null pointer and gives a dialog without parameter
    // frames. The exception raised here is turned by Run into its failure result, 2.
    if (frameKindCount < 0 || (frameKindCount > 0 && !frameKinds))
      throw Exception(QStringLiteral("Не заданы виды параметров"));
    const std::vector<std::uint8_t> kinds(frameKinds, frameKinds + frameKindCount);
    auto dlg = std::make_unique<TfrmRepPrmCustom>(PlugInHostWindow());
    dlg->SetShowCloseAfterExecute(showCloseBox);
    dlg->HelpContext = helpContext;
    dlg->SetHelpTopic(PrmText);
    dlg->Validate = DtMdValidate.get();
    // Each frame has its own list, held by pointer so that growth of the vector does not move a
    // list whose address went to SetItems.
    std::vector<std::unique_ptr<TItems>> lists;
    // Frames are kept by slot, not by kind. When two kinds share a slot, or a kind is repeated,
    // the later frame replaces the earlier one and is the one read back for both.
    QMap<quint8, QWidget*> kept;
    int top = 0;
    for (const std::uint8_t kind : kinds) {
      const TPrmKind* row = FindPrmKind(kind);
      // An unknown kind is skipped without a message, and the pass after OK skips it the same way.
      if (!row) continue;
      QWidget* frame = CreateFrame(QString::fromLatin1(row->FrameClass), *dlg, top, dlg->pnlData);
      if (!frame) continue;
      lists.push_back(std::make_unique<TItems>());
      KindIn(*row, frame, *dlg, prm, lists.back()->L);
      kept[PrmKindSlot(kind)] = frame;
    }
    // Arranged after the frames are filled and before exec, which blocks until the dialog closes.
    if (!prm.IsShowPrmDlg) PostAutoConfirm(dlg.get(), dlg->btnOk);
    // The height is the sum of controls, frames and buttons: with controls of 40, a file name
    // frame of 36, a combo of 30 and buttons of 50 it is 156.
    int h = dlg->pnlControls->height();
    for (const TfrmRepPrmCustom::TFrameRef& f : dlg->FrameRefs()) h += f.Frame->height();
    dlg->resize(dlg->width(), dlg->pnlButtons->height() + h);
    ScaleForm(dlg.get(), 0, {TFormPosition::poScreenCenter, true});
    // Fixed only after scaling, so the scaled height is the one that is locked; the width is not
    // fixed here.
    dlg->setFixedHeight(dlg->height());
    dlg->SetShowColumnHeader(prm.IsShowColumnHeader);
    const std::int32_t result = dlg->exec() == QDialog::Accepted ? cMrOk : cMrCancel;
    // Cancel leaves before anything is copied, so the caller's block keeps its values.
    if (result != cMrOk) return result;
    prm.IsCloseAfterExecute = dlg->CloseAfterExecute;
    prm.IsShowColumnHeader = dlg->ShowColumnHeader;
    // Runs in the caller's order, so if two kinds write the same member the later one wins.
    for (const std::uint8_t kind : kinds) {
      const TPrmKind* row = FindPrmKind(kind);
      QWidget* frame = row ? kept.value(PrmKindSlot(kind)) : nullptr;
      if (frame) KindOut(*row, frame, prm);
    }
    return result;
  });
}
