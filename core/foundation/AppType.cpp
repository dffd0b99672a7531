/*
 * Sets up and tears down the state that a program and its plug-ins share: the format record, the
 * default font, the fixed lists and the plug-in handles. AppTypeInitialize does its work once
 * until AppTypeFinalize clears the started flag, after which it can build everything again. The
 * lists are deleted at the end, so nothing may keep a pointer to one past that call. The Clear
 * methods put the editor parameter blocks back to their no-selection values.
 */
#include "AppType.h"

#include <QApplication>
#include <QFont>
#include <dlfcn.h>
#include <initializer_list>
#include <utility>

TFormatSettings gFormatSettings = DefaultFormatSettings();

bool gIsAppClosing = false;
bool gIsProcRunning = false;
QString gPrivDir;
void* gPlugInHandles[plCount] = {};

TStringList* UslPriceTpLst = nullptr;
TStringList* CsArrivalKindLst = nullptr;
TStringList* NavigatorHintLst = nullptr;
TStringList* UslKindLst = nullptr;

TFormatSettings DefaultFormatSettings() {
  TFormatSettings s;
  s.CurrencyString = QString();
  s.CurrencyFormat = 1;
  s.NegCurrFormat = 5;
  s.CurrencyDecimals = 2;
  s.ThousandSeparator = QLatin1Char(',');
  s.DecimalSeparator = QLatin1Char('.');
  s.DateSeparator = QLatin1Char('.');
  s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
  s.ShortTimeFormat = QStringLiteral("HH:mm");
  s.LongTimeFormat = QStringLiteral("HH:mm:ss");
  return s;
}

namespace {

// A list of texts whose items carry a TObjVar with the given code.
TStringList* NewObjVarList(std::initializer_list<std::pair<const char*, int>> items) {
  auto* lst = new TStringList(true);
  // The int code becomes a QVariant and picks the value constructor, which sets Flag to false,
  // unlike a default TObjVar.
  for (const auto& [text, code] : items) lst->AddObject(QString::fromUtf8(text), new TObjVar(code));
  return lst;
}

void BuildFixedLists() {
  if (!UslPriceTpLst) {
    UslPriceTpLst = new TStringList(true);
    UslPriceTpLst->AddObject(QStringLiteral("Единый"), new TUslPriceTp(1));
    UslPriceTpLst->AddObject(QStringLiteral("По договору"), new TUslPriceTp(2));
  }
  if (!CsArrivalKindLst)
    CsArrivalKindLst = NewObjVarList({{"По направлению", 0},
                                      {"Доставлен по скорой", 1},
                                      {"Обратился самостоятельно", 2},
                                      {"Перевод из другой МО", 3},
                                      {"Перевод внутри МО из другого профиля", 4}});
  if (!NavigatorHintLst) {
    // In the navigator's button order: first, prior, next, last, insert,
    // delete, edit, post, cancel, refresh.
    NavigatorHintLst = new TStringList(true);
    for (const char* hint : {"Первая запись [Ctrl+Home]", "Предыдующая запись", "Следующая запись",
                             "Последняя запись [Ctrl+End]", "Добавить [Ins]", "Удалить [Ctrl+Del]",
                             "Изменить [F9]", "Записать [F2]", "Отменить изменения [Esc]", "Обновить"})
      NavigatorHintLst->Add(QString::fromUtf8(hint));
  }
  if (!UslKindLst)
    UslKindLst = NewObjVarList({{"Общая", 0},
                                {"Инструментальная диагностика", 1},
                                {"Лабораторная диагностика", 2},
                                {"Осмотр специалиста", 3}});
}

// Takes the pointer by reference to null it, so a second finalize deletes null, which does
// nothing, and BuildFixedLists sees that the list has to be built again.
void FreeList(TStringList*& lst) {
  delete lst;
  lst = nullptr;
}

// Every font created afterwards starts with the family "Tahoma". Font
// families are built at run time, never as literals: the application's
// font caches keep them, and a plug-in library's literal would be gone
// once the library is unloaded.
void SetDefaultFont() {
  // QApplication::font belongs to a widget application; under a plain QCoreApplication, or none,
  // the font is left alone.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QFont font = QApplication::font();
  font.setFamily(QString::fromLatin1("Tahoma"));
  QApplication::setFont(font);
}

// A handle never loaded stays null and is left alone.
void ClosePlugIns() {
  for (void*& handle : gPlugInHandles) {
    if (!handle) continue;
    dlclose(handle);
    handle = nullptr;
  }
}

bool gStarted = false;

}  // namespace

void AppTypeInitialize() {
  // A repeated call leaves at once, so changes made to gFormatSettings since the first one
  // survive.
  if (gStarted) return;
  gStarted = true;
  gFormatSettings = DefaultFormatSettings();
  SetDefaultFont();
  BuildFixedLists();
}

void AppTypeFinalize() {
  FreeList(UslPriceTpLst);
  FreeList(CsArrivalKindLst);
  FreeList(NavigatorHintLst);
  FreeList(UslKindLst);
  ClosePlugIns();
  gStarted = false;
}

// The constructor relies on this to give the plain fields their first values, so a field added to
// the class must be set here too.
void TPrmPrsVisEdt::Clear() {
  PrsId = -1;
  OnDate = Today();
  VisMdId = -1;
  for (QVariant* v : {&VisUslId, &PrsSlId, &UslId, &OperId, &CntrctAnnxId, &EdtVal, &MdPrsSetId, &VisDSId})
    *v = VarNull();
  DSUnCd.clear();
  PodrId = -1;
  FocusKind = 0;
  VisMode = UslMode = DSMode = 4;
  SrcKind = 0;
  UslInsEnabled = TppEnabled = UslCdEnabled = true;
  IsNoDSConfirmed = false;
  PrsUslId = VarNull();
}

void TPrmPrsCsEdt::Clear() {
  PrsId = -1;
  PrsCsId = -1;
  PrsCsIdPar = -1;
  CntrctAnnxId = -1;
  TppCd = -1;
  // Today is read once for both dates, so they agree even around midnight.
  DtBeg = OperDtBeg = Today();
  UslCdJoin.clear();
  OperCd.clear();
  MdPrsSetId = MdPrsSetIdDir = -1;
  OperCnt = -1;
  Mode = 4;
  // Null here, while the visit block marks a missing department with -1.
  PodrId = VarNull();
  UslGrpId = -1;
}
