/*
 * Builds the settings dialog and ties its controls to members of the shared gGlbVar object through
 * pairs of load and store functions kept in FBinds. The constructor lays out the pages once, but
 * the load functions run only later, because they use helper objects that the first show creates.
 * LoadControls runs the load functions after gGlbVar has been read for an institution, and
 * CopyControls runs the store functions before a save. The combo boxes carry heap objects as entry
 * values, so they are freed and refilled on each load. Edits are copied to gGlbVar on OK, while
 * Cancel reads the stored settings into it again.
 */
#include "GlbVars.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DLstObjParam.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "FormRegistry.h"
#include "IBQuery.h"
#include "RefPattern.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int cHelpContext = 180;
const QString cReqStyle = QStringLiteral("QComboBox, QLineEdit { background: #ffffe1; color: green; }");

// Text of blanks only counts as null, but other text keeps its outer blanks: "  " becomes null and
// " 12 " stays " 12 ".
QVariant TextOrNull(const QString& s) { return s.trimmed().isEmpty() ? VarNull() : QVariant(s); }

int ToInt(const QString& text) { return ConvInt(text); }

// A list's entries from a string list of a filler (the objects pass to the box).
void TakeItems(QComboBox* box, TStringList& items) {
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  // The string list owned the objects until here. Without this its destructor would free values
  // that the box entries still point to.
  items.SetOwnsObjects(false);
}

template <class T>
QVariant MemberValue(const T& v) {
  // Integral members, bool and qint16 included, are widened to int, so they compare with the int
  // values of the list entries.
  if constexpr (std::is_integral_v<T>) return QVariant(int(v));
  else return QVariant(v);
}
template <class T>
void SetMember(T& m, const QVariant& v) {
  // A variant member stores the "nothing chosen" entry -1 as null, so 4 stays 4 and -1 becomes
  // null. Text such as "A" converts to 0 in this test and is kept. Integer members take -1 as it
  // is.
  if constexpr (std::is_same_v<T, QVariant>) m = VarIsClear(v) || v.toInt() == -1 ? VarNull() : v;
  else if constexpr (std::is_same_v<T, QString>) m = VarToStr(v);
  else m = T(v.toInt());
}

struct TNamed {
  int Value;
  const char* Text;
};
const TNamed cPaymentModes[] = {{1, "Предоплата 100%"}, {2, "Предоплата"}, {3, "Аванс"}, {4, "Полный расчет"},
                                {5, "Частичный расчет и кредит"}, {6, "Передача в кредит"}, {7, "Оплата кредита"}};
const char* const cFuncNames[] = {"Диспансерный учет", "Учет контрацепции", "Учет пациентов по участкам",
                                  "Листок нетрудоспособности"};
// Runs parallel to cFuncNames: row i of the functionality list shows name i and switches member i.
// A new entry needs the same position in both arrays, and the loops that count to 4 must grow with
// them.
bool TGlbVar::*const cFuncMembers[] = {&TGlbVar::UseDispUch, &TGlbVar::UseContr, &TGlbVar::UseUch,
                                        &TGlbVar::UseHspSheet};
}  // namespace

TfrmGlbVars::TfrmGlbVars(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmGlbVars"));
  setWindowTitle(QStringLiteral("Константы"));
  SetHelpContext(cHelpContext);
  SetPosition(TFormPosition::poScreenCenter);
  auto* layout = new QVBoxLayout(this);
  pgCntrl = new QTabWidget(this);
  layout->addWidget(pgCntrl, 1);
  auto* buttons = new QHBoxLayout();
  btnRefPodr = new QPushButton(QStringLiteral("Подразделение"), this);
  btnRefPodr->setToolTip(QStringLiteral("Подразделения активного ЛПУ"));
  btnInitGlbVarLPU = new QPushButton(QStringLiteral("Инициализация"), this);
  btnInitGlbVarLPU->setToolTip(QStringLiteral("Создание записи об активном ЛПУ"));
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnRefPodr);
  buttons->addWidget(btnInitGlbVarLPU);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Must come before the connections below, since it creates cmbBxLPUEnabled, and after pgCntrl
  // exists, since the pages are added to that.
  BuildPages();
  pgCntrl->setCurrentIndex(0);
  resize(640, 560);
  connect(btnOk, &QPushButton::clicked, this, [this] { RunClick([this] { actOkExecute(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { actCancelExecute(); });
  connect(btnRefPodr, &QPushButton::clicked, this, [this] { RunClick([this] { btnRefPodrClick(); }); });
  connect(btnInitGlbVarLPU, &QPushButton::clicked, this, [this] { RunClick([this] { btnInitGlbVarLPUClick(); }); });
  // The activated signal comes from a choice by the user and not from setting the index in code,
  // so refilling and selecting in FillLpuList does not start this handler again.
  connect(cmbBxLPUEnabled, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxLPUEnabledClick(); }); });
}

TfrmGlbVars::~TfrmGlbVars() {
  // The entry objects are freed while the boxes still exist; as child widgets, the boxes are
  // destroyed only after this body has run.
  ClearLists();
  // This object has no parent to delete it. The pointer is null if the dialog was never shown, and
  // deleting null does nothing.
  delete FAppProcObj;
}

// Finds the first bind with the code. For a picker the result is its read-only line, not the
// button beside it. The institution box has no bind, so it cannot be found here.
QWidget* TfrmGlbVars::Control(const QString& code) const {
  for (const TBind& b : FBinds)
    if (b.Code == code) return b.Widget;
  return nullptr;
}

QFormLayout* TfrmGlbVars::NewPage(const QString& caption) {
  auto* page = new QWidget(pgCntrl);
  auto* f = new QFormLayout(page);
  pgCntrl->addTab(page, caption);
  return f;
}

// The code also becomes the widget's object name. Binds are loaded and stored in the order they
// are added, and an empty function is skipped by both loops.
void TfrmGlbVars::AddBind(const QString& code, QWidget* w, std::function<void()> load, std::function<void()> store) {
  w->setObjectName(code);
  FBinds.push_back({code, w, std::move(load), std::move(store)});
}

namespace {
// The kinds of plain controls.
template <class F>
QLineEdit* LineOf(QFormLayout* f, const QString& caption, F&&) {
  auto* e = new QLineEdit(f->parentWidget());
  f->addRow(caption, e);
  return e;
}
}  // namespace

// Binds a combo box to a member whose value is held by the entry objects, not by the visible text.
// The load function refills the box and selects the member's value; the store function writes the
// selected entry's value back.
template <class T>
QComboBox* TfrmGlbVars::AddList(QFormLayout* f, const QString& caption, const char* code, T TGlbVar::*member,
                                std::function<void(QComboBox*)> fill, bool blankWhenNone) {
  auto* box = new QComboBox(f->parentWidget());
  f->addRow(caption, box);
  // Registers the box with ClearLists, which frees its entry objects when the dialog hides,
  // reloads or is destroyed.
  FLists.push_back(box);
  AddBind(QString::fromLatin1(code), box,
          [box, member, fill, blankWhenNone] {
            // The objects of the previous load are released before new ones are added, as each
            // load fills the box again.
            CmbBxFreeObjects(box);
            fill(box);
            const QVariant v = MemberValue(gGlbVar->*member);
            // A null member is looked up as -1, the value SetMember turns back into null for
            // variant members.
            SelectCmbBxItem(box, VarIsClear(v) ? QVariant(-1) : v);
            // With blankWhenNone a value outside the list shows as an empty box instead of as some
            // other entry. An MM_STEP of 25 is not among 10 to 60, so the box goes blank and the
            // store function leaves 25 in place.
            if (blankWhenNone && box->currentIndex() >= 0 &&
                ObjectValue(CmbBxItemObject(box, box->currentIndex())) != v)
              box->setCurrentIndex(-1);
          },
          [box, member] {
            // An empty or blank box means no choice was made, so the member keeps its value.
            if (box->count() == 0 || box->currentIndex() < 0) return;
            SetMember(gGlbVar->*member, ObjectValue(CmbBxItemObject(box, box->currentIndex())));
          });
  return box;
}

// Adds a read-only line with a selection button. The line's text is itself the stored value: the
// dialog starts from it, and the new selection replaces it only when SelectLstObjParam returns
// true. The member changes when the store function runs, not at the click.
void TfrmGlbVars::AddPicker(QFormLayout* f, const QString& caption, const char* code, const QString& sql,
                            const QString& title, std::function<QString()> get,
                            std::function<void(const QString&)> set) {
  auto* row = new QWidget(f->parentWidget());
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* e = new QLineEdit(row);
  e->setReadOnly(true);
  auto* b = new QToolButton(row);
  b->setText(QStringLiteral("..."));
  lay->addWidget(e, 1);
  lay->addWidget(b);
  f->addRow(caption, row);
  AddBind(QString::fromLatin1(code), e, [e, get] { e->setText(get()); }, [e, set] { set(e->text()); });
  connect(b, &QToolButton::clicked, this, [this, e, sql, title] {
    // FQry is read at the moment of the click. It is still null while the pages are being built.
    RunClick([this, e, sql, title] {
      QString ids = e->text();
      if (SelectLstObjParam(sql, FQry->IBqryRead1(), ids, title)) e->setText(ids);
    });
  });
}

void TfrmGlbVars::BuildPages() {
  // The header gives this pointer no initial value. showEvent tests it to decide whether to create
  // the object, and the destructor deletes it.
  FAppProcObj = nullptr;
  // The inner functions capture the widget and the member pointer by value because they run long
  // after BuildPages has returned. With trim set, " 1027 " is stored as "1027"; otherwise the
  // blanks stay.
  auto text = [this](QFormLayout* f, const QString& caption, const char* code, QVariant TGlbVar::*m, bool trim = false) {
    QLineEdit* e = LineOf(f, caption, 0);
    AddBind(QString::fromLatin1(code), e, [e, m] { e->setText(VarToStr(gGlbVar->*m)); },
            [e, m, trim] { gGlbVar->*m = TextOrNull(trim ? e->text().trimmed() : e->text()); });
  };
  // For string members: an empty line is stored as an empty string, not as null as in the variant
  // form above.
  auto str = [this](QFormLayout* f, const QString& caption, const char* code, QString TGlbVar::*m) {
    QLineEdit* e = LineOf(f, caption, 0);
    AddBind(QString::fromLatin1(code), e, [e, m] { e->setText(gGlbVar->*m); }, [e, m] { gGlbVar->*m = e->text(); });
  };
  auto memo = [this](QFormLayout* f, const QString& caption, const char* code, QVariant TGlbVar::*m) {
    auto* e = new QPlainTextEdit(f->parentWidget());
    f->addRow(caption, e);
    AddBind(QString::fromLatin1(code), e, [e, m] { e->setPlainText(VarToStr(gGlbVar->*m)); },
            [e, m] { gGlbVar->*m = TextOrNull(e->toPlainText()); });
  };
  auto check = [this](QFormLayout* f, const QString& caption, const char* code, bool TGlbVar::*m) {
    auto* c = new QCheckBox(caption, f->parentWidget());
    f->addRow(QString(), c);
    AddBind(QString::fromLatin1(code), c, [c, m] { c->setChecked(gGlbVar->*m); }, [c, m] { gGlbVar->*m = c->isChecked(); });
  };
  auto radio = [this](QFormLayout* f, const QString& caption, const char* code, qint16 TGlbVar::*m, QStringList items) {
    auto* box = new QWidget(f->parentWidget());
    auto* lay = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
      auto* r = new QRadioButton(items[i], box);
      // The button id is the item's position, and this number is what the setting stores.
      // Reordering the items would change the meaning of saved values.
      group->addButton(r, i);
      lay->addWidget(r);
    }
    f->addRow(caption, box);
    AddBind(QString::fromLatin1(code), box, [group, m] {
      // A value without a button, such as 2 in a group of two, leaves the checked state as it is.
      if (QAbstractButton* b = group->button(gGlbVar->*m)) b->setChecked(true);
    }, [group, m] {
      // checkedId is -1 when no button is checked, and the member then keeps its value.
      if (group->checkedId() >= 0) gGlbVar->*m = qint16(group->checkedId());
    });
  };
  // Fetches the query object when a list is filled rather than now, because showEvent creates FQry
  // only after the pages are built.
  const auto qry = [this] { return FQry->IBqryRead1(); };
  const auto viaQuery = [qry](TQryFiller filler) {
    return [filler, qry](QComboBox* box) {
      TStringList items(true);
      filler(items, qry(), true);
      TakeItems(box, items);
    };
  };
  // Same as viaQuery for fillers that are methods of TAppProcObj. FAppProcObj is reached through
  // this at fill time, as it is null during the building.
  const auto viaProc = [this](bool (TAppProcObj::*filler)(bool, TStringList&)) {
    return [this, filler](QComboBox* box) {
      TStringList items(true);
      (FAppProcObj->*filler)(true, items);
      TakeItems(box, items);
    };
  };
  const auto fixed = [](std::vector<std::pair<QVariant, QString>> entries) {
    return [entries](QComboBox* box) {
      // Each fill makes new value objects, since those of the previous fill are freed with the
      // box. The entries themselves are kept in the function by value.
      for (const auto& [v, t] : entries) CmbBxAddItem(box, t, new TCdVar(v));
    };
  };

  // "Общая"
  QFormLayout* f = NewPage(QStringLiteral("Общая"));
  // This box has no bind because it chooses whose settings are shown and is not a setting itself.
  // FillLpuList fills it and CopyControls reads it separately.
  cmbBxLPUEnabled = new QComboBox(f->parentWidget());
  cmbBxLPUEnabled->setObjectName(QStringLiteral("cmbBxLPUEnabled"));
  lblLPU = new QLabel(QStringLiteral("ЛПУ:"), f->parentWidget());
  f->addRow(lblLPU, cmbBxLPUEnabled);
  text(f, QStringLiteral("Главный бухгалтер (должность):"), "TITLE_BOOKKEEPER_MAIN", &TGlbVar::TitleBookkeeperMain);
  text(f, QStringLiteral("(ФИО):"), "LPU_BOOKKEEPER_MAIN", &TGlbVar::LpuBookkeeperMain);
  AddList(f, QStringLiteral("Код основного региона:"), "RGN_CD_MAIN", &TGlbVar::RgnCdMain, viaQuery(&FillRgnLst));
  const std::pair<const char*, qint16 TGlbVar::*> tpps[] = {{"TPP_CD_BUDGET", &TGlbVar::TppCdBudget},
                                                           {"TPP_CD_DMS", &TGlbVar::TppCdDms},
                                                           {"TPP_CD_OMS", &TGlbVar::TppCdOms},
                                                           {"TPP_CD_PAY", &TGlbVar::TppCdPay},
                                                           {"TPP_CD_OTHER", &TGlbVar::TppCdOther}};
  const char* const tppCaptions[] = {"Вид оплаты Бюджет:", "ДМС:", "ОМС:", "Платно:", "Другое:"};
  // Captions and members are matched by index, so both arrays must keep the same order and length
  // as this loop's count.
  for (int i = 0; i < 5; ++i)
    AddList(f, QString::fromUtf8(tppCaptions[i]), tpps[i].first, tpps[i].second, viaProc(&TAppProcObj::FillTppLst));
  AddList(f, QStringLiteral("Символ-разделитель составного кода:"), "SMB_SEP", &TGlbVar::SmbSep,
          fixed({{"/", "/"}, {":", ":"}, {";", ";"}, {".", "."}, {"-", "-"}}), true);
  // The functions need the line that is created inside this call, so the bind is added empty and
  // completed below.
  AddBind(QStringLiteral("ANONIM_NMB"), LineOf(f, QStringLiteral("Текущий № анонимного пациента:"), 0), {}, {});
  {
    // back() is the bind just added. Another AddBind between the two steps would make these
    // functions land on the wrong setting.
    auto* e = static_cast<QLineEdit*>(FBinds.back().Widget);
    FBinds.back().Load = [e] { e->setText(QString::number(gGlbVar->AnonimNmb)); };
    // A text that is no integer raises here and stops CopyControls, so OK ends before anything is
    // saved.
    FBinds.back().Store = [e] { gGlbVar->AnonimNmb = ToInt(e->text()); };
  }
  // Each offered step divides an hour without a remainder: 12 minutes give 5 steps, 15 give 4.
  QComboBox* step = AddList(f, QStringLiteral("Шаг времени шкалы записи на приём (мин):"), "MM_STEP", &TGlbVar::MmStep,
                            fixed({{10, "10"}, {12, "12"}, {15, "15"}, {20, "20"}, {30, "30"}, {60, "60"}}), true);
  step->setStyleSheet(cReqStyle);
  str(f, QStringLiteral("OID ЛПУ:"), "LPU_OID", &TGlbVar::LpuOid);
  const auto uslTp = [](QComboBox* box) {
    TStringList items(true);
    // Without the lookup module the list stays empty, and the store function of an empty box
    // leaves the saved service kind alone.
    if (gDtMdLookup) gDtMdLookup->FillUslTpList(items);
    TakeItems(box, items);
  };
  AddList(f, QStringLiteral("Вид услуги (стандартный):"), "USLTP_ID_STD", &TGlbVar::UsltpIdStd, uslTp, true)
      ->setStyleSheet(cReqStyle);
  AddList(f, QStringLiteral("Вид услуги (дорогостоящий):"), "USLTP_ID_EXP", &TGlbVar::UsltpIdExp, uslTp, true)
      ->setStyleSheet(cReqStyle);
  // Stored by position: 0 numbers cards by patient code, 1 by the department's card index.
  radio(f, QStringLiteral("Вид формирования № карточки"), "PRSCRD_NMB_TP", &TGlbVar::PrscrdNmbTp,
        {QStringLiteral("по коду пациента"), QStringLiteral("по картотеке подразделения")});

  // "Отчет"
  f = NewPage(QStringLiteral("Отчет"));
  AddPicker(f, QStringLiteral("Код услуги посещения на дому:"), "USL_CD_HOME_SET",
            QStringLiteral("SELECT USL_CD, USL_CD_JOIN || ', ' || USL_NAME_JOIN FROM USL ORDER BY USL_CD_JOIN"),
            QStringLiteral("Услуга"), [] { return gGlbVar->UslCdHomeSet; },
            [](const QString& s) { gGlbVar->UslCdHomeSet = s; });
  {
    auto* row = new QWidget(f->parentWidget());
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    edPodrCdJoinSet = new QLineEdit(row);
    edPodrCdJoinSet->setReadOnly(true);
    btnEditPodrCdJoinSet = new QPushButton(QStringLiteral("..."), row);
    lay->addWidget(edPodrCdJoinSet, 1);
    lay->addWidget(btnEditPodrCdJoinSet);
    f->addRow(QStringLiteral("Код подразделения (Поликлиника):"), row);
    // The line shows department codes while the setting holds ids, so the ids live in FPodrIdSet
    // and the codes are looked up for display. Storing writes FPodrIdSet, not the visible text.
    AddBind(QStringLiteral("PODR_ID_POLIKL_SET"), edPodrCdJoinSet, [this] {
      FPodrIdSet = gGlbVar->PodrIdPoliklSet;
      QString codes;
      // An empty set skips the lookup and shows an empty line.
      if (!FPodrIdSet.isEmpty()) GetPodrCdLst(FQry->IBqryRead1(), FPodrIdSet, codes);
      edPodrCdJoinSet->setText(codes);
    }, [this] { gGlbVar->PodrIdPoliklSet = FPodrIdSet; });
    connect(btnEditPodrCdJoinSet, &QPushButton::clicked, this, [this] { RunClick([this] { btnEditPodrCdJoinSetClick(); }); });
  }
  const std::pair<const char*, QVariant TGlbVar::*> scst[] = {{"SCST_ID_ORGANIZ", &TGlbVar::ScstIdOrganiz},
                                                             {"SCST_ID_UNORGANIZ", &TGlbVar::ScstIdUnorganiz},
                                                             {"SCST_ID_PENS", &TGlbVar::ScstIdPens},
                                                             {"SCST_ID_WORKING", &TGlbVar::ScstIdWorking}};
  const char* const scstCaptions[] = {"Код соц. статуса ребенка (Организован):", "(Неорганизован):",
                                      "Код соц. статуса (Пенсионер):", "(Работающий):"};
  for (int i = 0; i < 4; ++i)
    AddList(f, QString::fromUtf8(scstCaptions[i]), scst[i].first, scst[i].second, [this, m = scst[i].second](QComboBox* box) {
      FillScStCmbBx(box, FQry->IBqryRead1(), gGlbVar->*m);
    });
  AddPicker(f, QStringLiteral("Код цели посещения (Заболевание):"), "VISGL_CD_ZABOL_SET",
            QStringLiteral("SELECT VISGL_CD, VISGL_CD || ', ' || VISGL_NAME FROM VISGOAL ORDER BY VISGL_CD"),
            QStringLiteral("Цель посещения"), [] { return gGlbVar->VisglCdZabolSet; },
            [](const QString& s) { gGlbVar->VisglCdZabolSet = s; });
  AddPicker(f, QStringLiteral("(Профилактическая):"), "VISGL_CD_PROFIL_SET",
            QStringLiteral("SELECT VISGL_CD, VISGL_CD || ', ' || VISGL_NAME FROM VISGOAL ORDER BY VISGL_CD"),
            QStringLiteral("Цель посещения"), [] { return gGlbVar->VisglCdProfilSet; },
            [](const QString& s) { gGlbVar->VisglCdProfilSet = s; });

  // "Дополнительно"
  f = NewPage(QStringLiteral("Дополнительно"));
  text(f, QStringLiteral("Адрес:"), "LPU_ADDR_DESCR", &TGlbVar::LpuAddrDescr);
  text(f, QStringLiteral("Телефон:"), "LPU_TEL", &TGlbVar::LpuTel);
  memo(f, QStringLiteral("Описание банка для договора:"), "LPU_BANK_DESCR", &TGlbVar::LpuBankDescr);
  text(f, QStringLiteral("ОГРН:"), "LPU_OGRN", &TGlbVar::LpuOgrn, true);
  text(f, QStringLiteral("ОКПО:"), "LPU_OKPO", &TGlbVar::LpuOkpo);
  text(f, QStringLiteral("ОКВЭД:"), "LPU_OKVED", &TGlbVar::LpuOkved);
  text(f, QStringLiteral("ОКОПФ:"), "LPU_OKOPF", &TGlbVar::LpuOkopf);
  text(f, QStringLiteral("ОКФС:"), "LPU_OKFS", &TGlbVar::LpuOkfs);
  text(f, QStringLiteral("ОКОНХ:"), "LPU_OKONH", &TGlbVar::LpuOkonh);
  text(f, QStringLiteral("Наименование:"), "LPU_BANK_NAME", &TGlbVar::LpuBankName);
  text(f, QStringLiteral("БИК:"), "LPU_BANK_BIC", &TGlbVar::LpuBankBic);
  text(f, QStringLiteral("Расчетный счет:"), "LPU_BANK_OP_ACC", &TGlbVar::LpuBankOpAcc);
  text(f, QStringLiteral("Корреспондентский счет:"), "LPU_BANK_CR_ACC", &TGlbVar::LpuBankCrAcc);
  check(f, QStringLiteral("Проверка на максимальную дату для услуги в ЗС"), "PRSSL_VIS_DT_MAX_CHECK",
        &TGlbVar::PrsslVisDtMaxCheck);
  check(f, QStringLiteral("Выгружать библиотеки"), "UNLOAD_DLL", &TGlbVar::UnloadDll);
  check(f, QStringLiteral("Подстановка в реестр внешнего № карточки"), "OSSID_PRSCRD_NMB_EXT", &TGlbVar::OssidPrscrdNmbExt);
  check(f, QStringLiteral("Использовать маску при вводе номера телефона"), "USE_PHONE_MASK", &TGlbVar::UsePhoneMask);
  check(f, QStringLiteral("Прикрепленное население"), "IS_LINK_PERSON", &TGlbVar::IsLinkPerson);
  check(f, QStringLiteral("Запрос на печать второй страницы документа"), "IS_PRINT_SECOND_PAGE", &TGlbVar::IsPrintSecondPage);
  check(f, QStringLiteral("Расчет номера справки об оплате медицинских услуг"), "IS_CALC_PRSCERTIFPAY_NMB",
        &TGlbVar::IsCalcPrscertifpayNmb);
  chLstBxFunc = new QListWidget(f->parentWidget());
  f->addRow(QStringLiteral("Функциональность"), chLstBxFunc);
  // One bind serves four bool members, so Control finds the whole list under USE_FUNC rather than
  // a widget for each switch.
  AddBind(QStringLiteral("USE_FUNC"), chLstBxFunc, [this] {
    chLstBxFunc->clear();
    for (int i = 0; i < 4; ++i) {
      auto* it = new QListWidgetItem(QString::fromUtf8(cFuncNames[i]), chLstBxFunc);
      it->setCheckState(gGlbVar->*cFuncMembers[i] ? Qt::Checked : Qt::Unchecked);
    }
  }, [this] {
    // The count test covers a list that has not been loaded: with no rows, no member changes.
    for (int i = 0; i < chLstBxFunc->count() && i < 4; ++i)
      gGlbVar->*cFuncMembers[i] = chLstBxFunc->item(i)->checkState() == Qt::Checked;
  });

  // "Поликлиника"
  f = NewPage(QStringLiteral("Поликлиника"));
  AddList(f, QStringLiteral("Код группы услуг:"), "USLGRP_CD_AMBUL", &TGlbVar::UslgrpCdAmbul,
          viaProc(&TAppProcObj::FillUslGrpLst));
  AddList(f, QStringLiteral("Рез обращения (Выздоровление):"), "RSLTOBR_ID_OK", &TGlbVar::RsltobrIdOk,
          viaQuery(&FillRsltObrLst));
  AddPicker(f, QStringLiteral("Список кодов характ. заболев (+):"), "DSCH_CD_FIRST_SET",
            QStringLiteral("SELECT DSCH_CD, DSCH_CD || ', ' || DSCH_NAME FROM DSCHAR ORDER BY DSCH_CD"),
            QStringLiteral("Характер заболевания"), [] { return VarToStr(gGlbVar->DschCdFirstSet); },
            [](const QString& s) { gGlbVar->DschCdFirstSet = TextOrNull(s); });
  AddList(f, QStringLiteral("Код характера заболев (+):"), "DSCH_CD_FIRST", &TGlbVar::DschCdFirst, viaQuery(&FillDsCharLst));
  AddList(f, QStringLiteral("Код характ заболев (-):"), "DSCH_CD_SECOND", &TGlbVar::DschCdSecond, viaQuery(&FillDsCharLst));

  // "Стационар"
  f = NewPage(QStringLiteral("Стационар"));
  AddList(f, QStringLiteral("Код группы услуг:"), "USLGRP_CD_STAC", &TGlbVar::UslgrpCdStac,
          viaProc(&TAppProcObj::FillUslGrpLst));
  AddList(f, QStringLiteral("Код смертельного исхода заболевания:"), "ISHDZAB_ID_DEATH_STAC",
          &TGlbVar::IshdzabIdDeathStac, viaQuery(&FillIshodZabLst));
  {
    QLineEdit* e = LineOf(f, QStringLiteral("Минимальное значение нормального веса ребенка при рождении  (г):"), 0);
    // The input is converted to int first, so text that is no integer raises just as for
    // ANONIM_NMB.
    AddBind(QStringLiteral("WEIGHT_BITH_MIN_NORM"), e, [e] { e->setText(QString::number(gGlbVar->WeightBithMinNorm)); },
            [e] { gGlbVar->WeightBithMinNorm = qint16(ToInt(e->text())); });
  }

  // "Дневной стационар"
  f = NewPage(QStringLiteral("Дневной стационар"));
  AddList(f, QStringLiteral("Код группы услуг:"), "USLGRP_CD_DAYSTAC", &TGlbVar::UslgrpCdDaystac,
          viaProc(&TAppProcObj::FillUslGrpLst));
  AddList(f, QStringLiteral("Код смертельного исхода заболевания:"), "ISHDZAB_ID_DEATH_DAYSTAC",
          &TGlbVar::IshdzabIdDeathDaystac, viaQuery(&FillIshodZabLst));
  check(f, QStringLiteral("Специализированная медицинская помощь"), "IS_MDHLP_DAYSTAC_SPEC", &TGlbVar::IsMdhlpDaystacSpec);

  // "Договор"
  f = NewPage(QStringLiteral("Договор"));
  memo(f, QStringLiteral("Реквизиты исполнителя:"), "LPU_CNTRCT_DESCR", &TGlbVar::LpuCntrctDescr);
  text(f, QStringLiteral("Представитель ЛПУ (заголовок договора):"), "LPU_REPRES_HEADER", &TGlbVar::LpuRepresHeader);
  text(f, QStringLiteral("Представитель ЛПУ (подпись договора):"), "LPU_REPRES_FOOTER", &TGlbVar::LpuRepresFooter);
  str(f, QStringLiteral("Наименование услуги в чеке:"), "PUBLIC_USL_NAME_CHECK", &TGlbVar::PublicUslNameCheck);
  check(f, QStringLiteral("Единое наименование для всех услуг чека"), "IS_PUBLIC_USL_NAME_CHECK",
        &TGlbVar::IsPublicUslNameCheck);
  std::vector<std::pair<QVariant, QString>> modes;
  for (const TNamed& m : cPaymentModes) modes.emplace_back(m.Value, QString::fromUtf8(m.Text));
  AddList(f, QStringLiteral("Способ расчета:"), "PAYMENT_MODE", &TGlbVar::PaymentMode, fixed(modes));
  check(f, QStringLiteral("Указать исполнителя услуг для договора"), "CNTRCT_EXCTV_REQ", &TGlbVar::CntrctExctvReq);
  check(f, QStringLiteral("Указать исполнителя услуги для элемента состава договора"), "CNTRCTITM_EXCTV_REQ",
        &TGlbVar::CntrctitmExctvReq);
  std::vector<std::pair<QVariant, QString>> days;
  // Stops at 28, the last day number that occurs in every month, February included.
  for (int d = 1; d <= 28; ++d) days.emplace_back(d, QString::number(d));
  AddList(f, QStringLiteral("определяется как число:"), "GLBV_DAY_BEG", &TGlbVar::GlbvDayBeg, fixed(days));
  // Goes with the day chosen above: 0 means that day of the current month, 1 that day of the
  // previous month.
  radio(f, QStringLiteral("Месяца"), "GLBV_MONTH_INDIC_BEG", &TGlbVar::GlbvMonthIndicBeg,
        {QStringLiteral("Текущего"), QStringLiteral("Предыдущего")});
  check(f, QStringLiteral("Единый представитель ЛПУ для договора"), "IS_CNTRCT_REPRES_SINGLE", &TGlbVar::IsCntrctRepresSingle);
  check(f, QStringLiteral("Печать приложения к договору"), "IS_CNTRCT_ANNX_PRINT", &TGlbVar::IsCntrctAnnxPrint);
  check(f, QStringLiteral("Печать акта оказанных услуг"), "IS_CNTRCT_ACT_PRINT", &TGlbVar::IsCntrctActPrint);
  check(f, QStringLiteral("Печать согласия на предоставление ПМУ"), "IS_PRS_IDS_PAY_PRINT", &TGlbVar::IsPrsIdsPayPrint);
  check(f, QStringLiteral("ФИО кассира из настроек ККМ"), "PAYMASTER_FROM_CRM", &TGlbVar::PaymasterFromCrm);

  // "Больничный лист"
  f = NewPage(QStringLiteral("Больничный лист"));
  text(f, QStringLiteral("Наименование ЛПУ:"), "LPU_NAME_HSPLST", &TGlbVar::LpuNameHsplst);
  text(f, QStringLiteral("Адрес:"), "LPU_ADDR_DESCR_HSPLST", &TGlbVar::LpuAddrDescrHsplst);
}

void TfrmGlbVars::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Loading again at that point would replace edits not yet saved.
  if (event->spontaneous()) return;
  // Created on the first show and kept for later ones. The data module is handed to a form after
  // its constructor, as btnRefPodrClick does with SetDtMdObj, so the constructor would be too
  // early.
  if (!FAppProcObj) {
    FAppProcObj = new TAppProcObj(DtMdObj);
    FQry = new TDtMdQry(this, DtMdObj);
  }
  // The departments form is found by class name in the registry. If it is not registered, the
  // button stays disabled.
  btnRefPodr->setEnabled(FindFormClass(QStringLiteral("TfrmRefPodr")) != nullptr);
  gGlbVar->LoadSysKeys();
  FLpuId = gPrivVar->LPUId;
  // An id of -1 means no active institution; then only the system settings are read.
  if (FLpuId != -1) gGlbVar->LoadLpuKeys(FLpuId);
  // Comes last because the controls are filled from gGlbVar, and the institution box is selected
  // by FLpuId.
  LoadControls();
}

void TfrmGlbVars::hideEvent(QHideEvent* event) {
  ClearLists();
  TFormBase::hideEvent(event);
}

void TfrmGlbVars::ClearLists() {
  for (QComboBox* b : FLists) CmbBxFreeObjects(b);
  // The institution box is created without AddList, so it is not in FLists and is released
  // separately.
  CmbBxFreeObjects(cmbBxLPUEnabled);
}

void TfrmGlbVars::FillLpuList() {
  CmbBxFreeObjects(cmbBxLPUEnabled);
  TStringList items(true);
  // The objects pass to the box only when the filler succeeds; otherwise the local list still owns
  // them and frees them on return.
  if (FAppProcObj->FillLpuLst(true, true, QDate::currentDate(), items)) TakeItems(cmbBxLPUEnabled, items);
  SelectCmbBxItem(cmbBxLPUEnabled, FLpuId);
}

// Shows what gGlbVar holds at the moment and reads no settings itself, so callers must load the
// wanted institution into it first.
void TfrmGlbVars::LoadControls() {
  lblLPU->setText(QStringLiteral("ЛПУ: %1").arg(gGlbVar->LpuCd));
  FillLpuList();
  for (const TBind& b : FBinds)
    if (b.Load) b.Load();
}

// If a store function raises, settings bound before it are already in gGlbVar and later ones are
// not. Cancel replaces such partial values by loading the object again.
void TfrmGlbVars::CopyControls() {
  for (const TBind& b : FBinds)
    if (b.Store) b.Store();
  // FLpuId follows the box here, so the save in actOkExecute goes to the institution selected in
  // it.
  if (cmbBxLPUEnabled->count() > 0 && cmbBxLPUEnabled->currentIndex() >= 0)
    FLpuId = GetCmbBxItemId(cmbBxLPUEnabled);
}

void TfrmGlbVars::actOkExecute() {
  CopyControls();
  // Checked after the copy because it compares the new values in gGlbVar, and before the first
  // save so that equal codes are not written.
  if (gGlbVar->TppCdOms == gGlbVar->TppCdDms)
    throw Exception(QStringLiteral("Коды видов оплаты по ОМС и ДМС должны быть разными"));
  // A false result returns before SetModalResult, so the dialog is not accepted. The same holds
  // for the two institution steps below.
  if (!gGlbVar->SaveSysKeys()) return;
  if (FLpuId != -1) {
    // An institution without its rows gets them first (its values reset),
    // then the controls are copied again: the save updates rows only.
    if (!gGlbVar->SyncLpuKeys(FLpuId)) return;
    CopyControls();
    if (!gGlbVar->SaveLpuKeys(FLpuId)) return;
  }
  SetModalResult(QDialog::Accepted);
}

void TfrmGlbVars::actCancelExecute() {
  // The shared object holds the active institution's settings again.
  gGlbVar->LoadSysKeys();
  // Uses the active institution, not FLpuId. If 1 is active and 3 was being viewed, Cancel puts
  // the settings of 1 back into the shared object.
  if (gPrivVar->LPUId != -1) gGlbVar->LoadLpuKeys(gPrivVar->LPUId);
  reject();
}

// Switches the view to the chosen institution. The controls are not copied first, so edits that
// were not saved with OK are replaced by the loaded values.
void TfrmGlbVars::cmbBxLPUEnabledClick() {
  // Must be read before the reload, because LoadControls refills this box and selects the entry by
  // FLpuId.
  FLpuId = GetCmbBxItemId(cmbBxLPUEnabled);
  gGlbVar->LoadLpuKeys(FLpuId);
  ClearLists();
  LoadControls();
}

void TfrmGlbVars::btnRefPodrClick() {
  const TFormFacade::TFormClass* cls = FindFormClass(QStringLiteral("TfrmRefPodr"));
  if (!cls || cmbBxLPUEnabled->count() == 0) return;
  FLpuId = GetCmbBxItemId(cmbBxLPUEnabled);
  // The departments form is made once and kept as a direct child under this name, so later clicks
  // reuse it.
  TFormBase* w = findChild<TFormBase*>(QStringLiteral("FRefPodr"), Qt::FindDirectChildrenOnly);
  if (!w) {
    w = cls->Make(this);
    w->setObjectName(QStringLiteral("FRefPodr"));
    // The data module is set before DoCreate, so it is in place when the creation step runs.
    w->SetDtMdObj(DtMdObj);
    w->DoCreate();
  }
  // Set on each click, since a reused form may still hold the institution of an earlier call. A
  // form of another base class is shown without this parameter.
  if (auto* ref = dynamic_cast<TfrmRefPattern*>(w)) ref->SetParamValue(FLpuId);
  w->setWindowTitle(QStringLiteral("Отделение ЛПУ (%1)").arg(cmbBxLPUEnabled->currentText()));
  w->exec();
}

// Creates the setting rows of the selected institution after a confirmation, then shows the
// resulting values. The success message appears only if SyncLpuKeys returned true.
void TfrmGlbVars::btnInitGlbVarLPUClick() {
  if (!AskOkCancel(QStringLiteral("Выполнить создание глобальных переменных для выбранного ЛПУ?"))) return;
  const int id = GetCmbBxItemId(cmbBxLPUEnabled);
  // With no institution selected there is nothing to create rows for.
  if (id == -1) return;
  if (!gGlbVar->SyncLpuKeys(id)) return;
  // SyncLpuKeys resets the values in gGlbVar, so the controls are filled again to match them.
  ClearLists();
  LoadControls();
  ShowInfoMsg(QStringLiteral("Инициализация ЛПУ выполнена успешно!"));
}

void TfrmGlbVars::btnEditPodrCdJoinSetClick() {
  // Takes the institution whose settings are in gGlbVar, so the departments offered belong to the
  // values being edited.
  const int lpu = gGlbVar->LpuId;
  if (lpu == -1) throw Exception(QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)"));
  // The selection works on a copy, so a dialog that is not confirmed leaves FPodrIdSet as it was.
  QString ids = FPodrIdSet;
  if (!SelectLstObjParam(QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN || ', ' || PODR_NAME_JOIN FROM PODR WHERE "
                                        "LPU_ID = %1 ORDER BY PODR_CD_JOIN").arg(lpu),
                         FQry->IBqryRead1(), ids, QStringLiteral("Подразделение")))
    return;
  // Both places are updated: the store function copies FPodrIdSet into gGlbVar on OK, and the load
  // function copies it the other way. The database is not changed here, and Cancel reloads the
  // stored set.
  FPodrIdSet = ids;
  gGlbVar->PodrIdPoliklSet = ids;
  QString codes;
  if (!ids.isEmpty()) GetPodrCdLst(FQry->IBqryRead1(), ids, codes);
  edPodrCdJoinSet->setText(codes);
}
