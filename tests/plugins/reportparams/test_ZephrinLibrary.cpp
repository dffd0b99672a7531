// The report-parameter library loaded from Bin: the export and the
// connection, the dialogs of every built operation confirming themselves,
// Cancel, the lists that cannot be filled, and the refusals that keep a
// dialog open.
#include "AppHandlers.h"
#include "PlugInPrm.h"
#include "UframeDSBegDSEnd.h"
#include "ZephrinProc.h"
#include "ZephrinTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Day numbers made when used: the day-zero date of the conversion is a
// static of another unit.
TDateTime Jan10() { return DateToPrm(QDate(2024, 1, 10)); }
TDateTime Feb20() { return DateToPrm(QDate(2024, 2, 20)); }
const QString cNoLpu = QStringLiteral("ЛПУ не выбрано (см. Главное меню -> Сервис -> Константы)");

// Fills the part of the block that the period dialogs share; SamePeriod is its counterpart and has
// to be kept in step with it. The close flag goes in as true, so that a dialog writing back an
// unset box shows up.
void Period(TReportPrm& p) {
  p.DtBeg = Jan10();
  p.DtEnd = Feb20();
  p.IsCloseAfterExecute = true;
}
void SamePeriod(const TReportPrm& p) {
  EXPECT_EQ(p.DtBeg, Jan10());
  EXPECT_EQ(p.DtEnd, Feb20());
  EXPECT_TRUE(p.IsCloseAfterExecute);
}

// One row for a dialog: In fills a fresh block, Call opens the dialog, Out checks what came back.
// Two tests walk the table, one letting the dialogs confirm themselves and one cancelling them,
// and the second leaves Out aside. A value for a check list has to be among the listed items to
// come back: ShowDlgPodr gets 31, 61 and returns 31.
std::vector<TSlotCase> SlotCases() {
  return {
      {"ShowRepPrm0", Period, [](IntfZephrin& z) { return z.ShowRepPrm0(); }, SamePeriod},
      {"ShowRepPrm01",
       [](TReportPrm& p) {
         Period(p);
         p.IsDateFilter = false;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm01(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_FALSE(p.IsDateFilter);
       }},
      {"ShowRepPrm02",
       [](TReportPrm& p) {
         Period(p);
         p.PodrId = 32;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm02(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.PodrId, 32);
       }},
      {"ShowDlgTpPay", [](TReportPrm& p) { p.TppIdSet.Set("2"); }, [](IntfZephrin& z) { return z.ShowDlgTpPay(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.TppIdSet.Get(), "2"); }},
      {"ShowDlgUch", [](TReportPrm& p) { p.UchCdSet.Set("1, 2"); }, [](IntfZephrin& z) { return z.ShowDlgUch(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.UchCdSet.Get(), "-1"); }},
      {"ShowDlgUchExt",
       [](TReportPrm& p) {
         Period(p);
         p.CtgAgeCdSet.Set("2");
         p.DSChCdSet.Set("-1");
         // One district of the list comes back as its code. ShowDlgUch above gets 1, 2 and returns
         // -1, the form used when the whole list is checked, so the number of districts in the
         // test data decides which form Out must expect.
         p.UchCdSet.Set("1");
         p.IsUchExtOpt = true;
         p.DSUnCdBeg.Set("A00");
         p.DSUnCdEnd.Set("B991");
       },
       [](IntfZephrin& z) { return z.ShowDlgUchExt(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.CtgAgeCdSet.Get(), "2");
         EXPECT_EQ(p.DSChCdSet.Get(), "-1");
         EXPECT_EQ(p.UchCdSet.Get(), "1");
         EXPECT_TRUE(p.IsUchExtOpt);
         EXPECT_EQ(p.DSUnCdBeg.Get(), "A00");
         EXPECT_EQ(p.DSUnCdEnd.Get(), "B991");
       }},
      {"ShowRepPrm040",
       [](TReportPrm& p) {
         Period(p);
         p.DSUnCdBeg.Set("A01");
         p.DSUnCdEnd.Set("A09");
         p.PrsAgeBeg = 18;
         p.PrsAgeEnd = 60;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm040(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.DSUnCdBeg.Get(), "A01");
         EXPECT_EQ(p.DSUnCdEnd.Get(), "A09");
         EXPECT_EQ(p.PrsAgeBeg, 18);
         EXPECT_EQ(p.PrsAgeEnd, 60);
       }},
      {"ShowRepPrm0002",
       [](TReportPrm& p) {
         Period(p);
         p.DoctId = 1;
         p.PodrId = 31;
         p.HspLstSelTpId = 0;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm0002(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.DoctId, 1);
         EXPECT_EQ(p.PodrId, 31);
         EXPECT_EQ(p.HspLstSelTpId, 0);
       }},
      // The selection kind is neither shown nor written back.
      {"ShowRepPrm0002Ext",
       [](TReportPrm& p) {
         Period(p);
         p.PodrId = 32;
         p.HspLstSelTpId = 0;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm0002Ext(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.PodrId, 32);
         EXPECT_EQ(p.HspLstSelTpId, 0);
       }},
      {"ShowRepPrm022",
       [](TReportPrm& p) {
         Period(p);
         // This field is a typed list and not a check list, so the text comes back as it went in,
         // with its spacing, and no -1 replaces it.
         p.UslIdSet.Set("7, 8");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm022(); },
       [](const TReportPrm& p) {
         SamePeriod(p);
         EXPECT_EQ(p.UslIdSet.Get(), "7, 8");
       }},
      // Only the departments of the institution 5 are listed.
      {"ShowDlgPodr", [](TReportPrm& p) { p.PodrIdSet.Set("31, 61"); }, [](IntfZephrin& z) { return z.ShowDlgPodr(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.PodrIdSet.Get(), "31"); }},
      {"ShowDlgDoct", [](TReportPrm& p) { p.DoctIdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowDlgDoct(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.DoctIdSet.Get(), "-1"); }},
      {"ShowRepPrm03",
       [](TReportPrm& p) {
         p.Dt = Feb20();
         p.InsCmpIdSet.Set("6");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm03(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.Dt, Feb20());
         EXPECT_EQ(p.InsCmpIdSet.Get(), "6");
       }},
      {"ShowRepPrm111", [](TReportPrm& p) { p.Dt = Jan10(); }, [](IntfZephrin& z) { return z.ShowRepPrm111(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.Dt, Jan10()); }},
      {"ShowRepPrm113",
       [](TReportPrm& p) {
         p.Dt = Jan10();
         p.PrsAgeBeg = 3;
         p.PrsAgeEnd = 17;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm113(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.Dt, Jan10());
         EXPECT_EQ(p.PrsAgeBeg, 3);
         EXPECT_EQ(p.PrsAgeEnd, 17);
       }},
  };
}
}  // namespace

// Adds nothing of its own: it gives these tests a suite name, while the block Prm, the interface
// Intf, the recorded Errors and the script helpers come from ZephrinTest.
class ZephrinLibrary : public ZephrinTest {};

// Three interfaces follow one another on the same host attachment: a normal one, one without a
// connection and one without a block. Errors is cleared only before the last, so the comparison
// for the second also depends on the first having raised nothing.
TEST_F(ZephrinLibrary, ExportConnectionAndReleaseLeaveTheHostAttached) {
  Create();
  // The institution of the block became current: slot 23 lists its departments only.
  Prm.PodrIdSet.Set("31, 32, 61");
  // 1 is the result of a confirmed dialog and 2 that of a cancelled or refused one, here and in
  // the tests below.
  EXPECT_EQ(Intf->ShowDlgPodr(), 1);
  // 61 is dropped as not listed; 31 and 32 are then the whole list, so the field holds -1 and not
  // 31, 32.
  EXPECT_EQ(Prm.PodrIdSet.Get(), "-1");
  // Released before the query, because the point is whether letting the interface go has closed
  // the connection that was lent to it.
  Intf.Reset();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM LPU")).toInt(), 2);  // the host's attachment answers
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();

  // A null connection is refused with a message, and nothing crashes later.
  ZephrinIntfCreateDb(nullptr, 0, &Prm, nullptr, FHandle, Intf);
  ASSERT_TRUE(Intf);
  EXPECT_EQ(Errors.Messages, QStringList{QStringLiteral("Не задано соединение с базой данных")});
  Intf.Reset();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM LPU")).toInt(), 2);  // the host's attachment answers

  // Without a report block every dialog refuses with a message.
  Errors.Messages.clear();
  ZephrinIntfCreateDb(Db(), 0, nullptr, nullptr, FHandle, Intf);
  ASSERT_TRUE(Intf);
  EXPECT_EQ(Intf->ShowRepPrm0(), 2);
  EXPECT_EQ(Intf->ShowDlgUch(), 2);
  EXPECT_EQ(Errors.Messages, (QStringList{QStringLiteral("Не задан блок параметров отчета"),
                                          QStringLiteral("Не задан блок параметров отчета")}));
}

TEST_F(ZephrinLibrary, EveryOperationConfirmsItselfAndGivesItsFieldsBack) {
  Create();
  for (const TSlotCase& c : SlotCases()) {
    SCOPED_TRACE(c.Name);
    // The block is assigned in place and not replaced by another, as the interface made by
    // Create() reads this same object in the later rounds. A fresh value keeps fields of the
    // previous dialog from satisfying this one's checks, but it also drops LPUId, which the
    // department list needs, so that is set again.
    Prm = TReportPrm();
    Prm.LPUId = 5;
    Prm.IsShowPrmDlg = false;
    c.In(Prm);
    EXPECT_EQ(c.Call(*Intf.Get()), 1) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
    c.Out(Prm);
    Errors.Messages.clear();
  }
}

TEST_F(ZephrinLibrary, CancelLeavesTheBlockByteForByte) {
  Create();
  // One script serves the whole loop: it runs for a dialog when it is shown and presses Cancel.
  // IsShowPrmDlg stays as a new block has it, unlike in the test above, so the dialogs wait for
  // that.
  TDlgScript cancel(&ZephrinTest::Cancel);
  int shown = 0;
  for (const TSlotCase& c : SlotCases()) {
    SCOPED_TRACE(c.Name);
    Prm = TReportPrm();
    Prm.LPUId = 5;
    c.In(Prm);
    // Taken after In, so the comparison is with the filled block. Raw bytes also catch a change in
    // a field no Out function looks at.
    const std::vector<char> before = Bytes(Prm);
    EXPECT_EQ(c.Call(*Intf.Get()), 2);
    EXPECT_EQ(Bytes(Prm), before);
    // Seen adds up over the loop, so after the third dialog it must be 3. Without this a dialog
    // that refused to open would pass, since a refusal returns 2 as well.
    EXPECT_EQ(cancel.Seen, ++shown);
  }
}

TEST_F(ZephrinLibrary, ListsThatCannotBeFilledShowNoDialog) {
  // Set before Create(), because the interface takes the current institution from the block when
  // it is made.
  Prm.LPUId = -1;
  Create();
  TDlgScript cancel(&ZephrinTest::Cancel);
  const std::vector<char> before = Bytes(Prm);
  // The two operations report the same failure differently: 0 here, 2 from ShowDlgPodr. The
  // message is the same for both, so a caller must accept either number as no choice made.
  EXPECT_EQ(Intf->ShowRepPrm02(), 0);
  EXPECT_EQ(Intf->ShowDlgPodr(), 2);
  EXPECT_EQ(Errors.Messages, (QStringList{cNoLpu, cNoLpu}));
  EXPECT_EQ(Bytes(Prm), before);
  // Lets queued events run first, so that a dialog left waiting would still be counted before Seen
  // is read.
  QApplication::processEvents();
  EXPECT_EQ(cancel.Seen, 0);
}

TEST_F(ZephrinLibrary, SexByLetter) {
  Create();
  struct Case {
    QString In;
    int Shown;
  };
  for (const Case& c : {Case{QStringLiteral("М"), 1}, Case{QStringLiteral("Ж"), 2}, Case{QStringLiteral("Х"), 0}}) {
    SCOPED_TRACE(c.In.toStdString());
    Prm.PrsSex.Set(c.In);
    // No combo box has the index -2 (-1 means no selection), so a script that did not run cannot
    // pass for a read value.
    int shown = -2;
    Prm.IsShowPrmDlg = true;
    TDlgScript read([&](QWidget* w) {
      shown = w->findChild<QComboBox*>()->currentIndex();
      ZephrinTest::ClickOk(w);
    });
    EXPECT_EQ(Intf->ShowDlgPrsSex(), 1);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(Prm.PrsSex.Get(), c.Shown ? c.In : QString());  // OK on the empty item clears the letter
  }
}

TEST_F(ZephrinLibrary, ChronicRegistersByAgeGroupOfTheMenuEntry) {
  Create();
  Prm.IsShowPrmDlg = true;
  QStringList adults, children;
  // The order matters: 0 and 1 come before 2 and 3 because they supply the lists the others are
  // compared with. Kind 2 has to show the items of kind 0, and kind 3 those of kind 1.
  for (std::int16_t kind : {0, 2, 1, 3}) {
    SCOPED_TRACE(kind);
    Prm.PrsLstChronKnd = kind;
    QStringList items;
    TDlgScript read([&](QWidget* w) {
      auto* list = w->findChild<QWidget*>(QStringLiteral("frameChLstBx2"))->findChild<QListWidget*>();
      for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
      ZephrinTest::Cancel(w);
    });
    EXPECT_EQ(Intf->ShowDlgRegChron(), 2);
    // Stops here on an empty list, since two empty lists would be equal and the comparison below
    // would say nothing.
    ASSERT_FALSE(items.isEmpty());
    if (kind == 0) adults = items;
    if (kind == 1) children = items;
    EXPECT_EQ(items, kind == 0 || kind == 2 ? adults : children);
  }
  EXPECT_EQ(adults.filter(QStringLiteral("цереброваскулярными")).size(), 1);
  EXPECT_TRUE(children.filter(QStringLiteral("цереброваскулярными")).isEmpty());
  EXPECT_EQ(children.filter(QStringLiteral("нервной системы")).size(), 1);
}

TEST_F(ZephrinLibrary, RegistryItemsOfTheHeaderAndServicesOfTheAccounts) {
  TReestrPrm reestr;
  Create(&reestr);
  // All checked, yet the ids come back one by one.
  reestr.OssidHdItmIdSet.Set("-1");
  QString head;
  Prm.IsShowPrmDlg = true;
  {
    TDlgScript read([&](QWidget* w) {
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Вид расчета"))) head = l->text();
      EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chBxCloseAfterExecute"))->isVisible());
      EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chBxCompositeReport"))->isVisible());
      ZephrinTest::ClickOk(w);
    });
    EXPECT_EQ(Intf->ShowDlgOssidHdItm(5, 202403), 1);
  }
  EXPECT_EQ(head, QStringLiteral("Вид расчета за период: 2024.03:"));
  EXPECT_EQ(reestr.OssidHdItmIdSet.Get(), QStringLiteral("11, 12"));

  // Every service of the account checked, whatever the block holds; only UslIdSet written.
  Prm.IsShowPrmDlg = false;
  // Both fields are filled with values that tell the outcome: 9 has to give way to -1, while 12
  // has to stay, as the two registry dialogs share this block.
  reestr.OssidHdItmIdSet.Set("12");
  reestr.UslIdSet.Set("9");
  EXPECT_EQ(Intf->ShowDlgAccUsl("700"), 1);
  EXPECT_EQ(reestr.UslIdSet.Get(), "-1");
  EXPECT_EQ(reestr.OssidHdItmIdSet.Get(), "12");

  // The change-log years: none checked when shown, the chosen ones listed.
  Prm.IsShowPrmDlg = true;
  {
    TDlgScript pick([](QWidget* w) {
      auto* list = w->findChild<QListWidget*>();
      list->item(1)->setCheckState(Qt::Checked);
      ZephrinTest::ClickOk(w);
    });
    EXPECT_EQ(Intf->ShowDlgLogChange(), 1);
  }
  EXPECT_EQ(Prm.LogChangeIdSet.Get(), "2024");
}

TEST_F(ZephrinLibrary, RegistryDialogsWithoutTheRegistryBlockRefuse) {
  Create();
  TDlgScript cancel(&ZephrinTest::Cancel);
  EXPECT_EQ(Intf->ShowDlgOssidHdItm(5, 202403), 2);
  EXPECT_EQ(Intf->ShowDlgAccUsl("700"), 2);
  EXPECT_EQ(Errors.Messages, (QStringList{QStringLiteral("Не задан блок параметров реестра"),
                                          QStringLiteral("Не задан блок параметров реестра")}));
  QApplication::processEvents();
  EXPECT_EQ(cancel.Seen, 0);
}

// Confirming itself, a dialog whose values fail its check stays open with
// the message; the test then cancels it and nothing is written.
TEST_F(ZephrinLibrary, FailedChecksKeepTheDialogOpen) {
  TReestrPrm reestr;
  Create(&reestr);
  QStringList items;
  // A seven-digit id with its separator takes 9 characters. 455 ids need 455 * 9 - 2 = 4093 and
  // fit into 4096, 456 need 4102 and do not; the 520 rows here need 4678. They belong to the month
  // 202404, which no other case opens.
  for (int i = 0; i < 520; ++i)
    items << QStringLiteral("INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (%1, 5, 202404)")
                 .arg(1000000 + i);
  ExecCommitted(items);
  struct Case {
    const char* Name;
    std::function<void()> In;
    std::function<std::int32_t()> Call;
    QString Message;
  };
  // The functions hold references to Prm and reestr and run in the loop below, after the block has
  // been reset. In takes no argument because one case fills the registry block instead of the
  // report block.
  const Case cases[] = {
      {"reversed period",
       [&] {
         Prm.DtBeg = Feb20();
         Prm.DtEnd = Jan10();
       },
       [&] { return Intf->ShowRepPrm0(); }, QStringLiteral("Значение конечной даты должно быть больше или равно начальной")},
      {"no insurer", [&] { Prm.InsCmpIdSet.Set(""); }, [&] { return Intf->ShowRepPrm03(); },
       QStringLiteral("Не выбрано значение: Страховая компания!")},
      // A list is never cut into its field: 520 ids do not fit 4096 characters.
      {"too many items",
       [&] { reestr.OssidHdItmIdSet.Set("-1"); },
       [&] { return Intf->ShowDlgOssidHdItm(5, 202404); },
       QStringLiteral("Выбрано слишком много значений: Вид расчета за период: 2024.04 — 520; помещается не более 455")},
      // The service list goes into report statements later: integers only.
      {"service list",
       [&] { Prm.UslIdSet.Set("7) OR (1=1"); },
       [&] { return Intf->ShowRepPrm022(); },
       QStringLiteral("Список услуг должен быть списком кодов через запятую: 7) OR (1=1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Prm = TReportPrm();
    Prm.LPUId = 5;
    Prm.IsShowPrmDlg = false;
    c.In();
    const std::vector<char> before = Bytes(Prm);
    const std::vector<char> reestrBefore = Bytes(reestr);
    Errors.Messages.clear();
    bool open = false;
    TDlgScript cancel([&](QWidget* w) {
      open = w->isVisible();
      ZephrinTest::Cancel(w);
    });
    EXPECT_EQ(c.Call(), 2);
    EXPECT_TRUE(open);
    EXPECT_EQ(Errors.Messages.join(QLatin1Char('|')).toStdString(), c.Message.toStdString());
    EXPECT_EQ(Bytes(Prm), before);
    EXPECT_EQ(Bytes(reestr), reestrBefore);
  }
}

// "..." lists the services of visits and of cases ending in the period (a
// visit of the last day at any hour, not one at 00:00 of the next); the
// checked ones replace the typed list.
TEST_F(ZephrinLibrary, ServiceChoiceListsTheServicesOfThePeriod) {
  // The period is 10 January to 20 February. Service 7 comes from a visit on 15 January, 8 from a
  // case ending 1 February, 10 from a visit in the last minute of 20 February. The two rows
  // outside, a case ending 1 June and a visit at 00:00 on 21 February, both point to 9, so a bound
  // set too wide lists four services instead of three.
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (1, '15.01.2024 09:00')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (1, 1, 7)",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, USL_CD, PRSSL_DT_END) VALUES (1, 8, '01.02.2024')",
                 "INSERT INTO PERSSLUCH (PRSSL_ID, USL_CD, PRSSL_DT_END) VALUES (2, 9, '01.06.2024')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (10, '10', 'Вечерний')",
                 "INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (2, '20.02.2024 23:59:30')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (2, 2, 10)",
                 "INSERT INTO VISITMED (VISMD_CD, VIS_DT) VALUES (3, '21.02.2024 00:00:00')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (3, 3, 9)"});
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.DtBeg = Jan10();
  Prm.DtEnd = Feb20();
  Prm.UslIdSet.Set("9");
  QStringList listed;
  int step = 0;
  TDlgScript script([&](QWidget* w) {
    // Clicking directly would run the chooser's own event loop inside this script call. Queued,
    // the click happens after the script has returned, and the script can then run for the
    // chooser.
    auto queuedClick = [](QPushButton* b) { QMetaObject::invokeMethod(b, [b] { b->click(); }, Qt::QueuedConnection); };
    if (QLatin1String(w->metaObject()->className()) == QLatin1String("TdlgLstObjParam")) {
      auto* list = w->findChild<QListWidget*>();
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      if (list->count() > 0) list->item(0)->setCheckState(Qt::Checked);
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Ok")) queuedClick(b);
      // Leaves before step is counted, so step numbers the visits to the parameter dialog alone:
      // the first opens the chooser, the next one presses OK.
      return;
    }
    queuedClick(w->findChild<QPushButton*>(++step == 1 ? QStringLiteral("btnEditUslCdLst") : QStringLiteral("btnOk")));
  });
  EXPECT_EQ(Intf->ShowRepPrm022(), 1);
  EXPECT_EQ(listed.size(), 3) << listed.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Prm.UslIdSet.Get(), "7");
}

// Ticking more districts than their field holds: OK refuses, the dialog
// stays open, and nothing is written (a cut list could end inside a code).
TEST_F(ZephrinLibrary, ACheckListLongerThanItsFieldIsRefused) {
  // arg() fills both places of %1, so code 100 is named У100. Sixty three-digit codes with
  // separators make 60 * 5 - 2 = 298 characters, more than the district field takes.
  for (int cd = 100; cd < 160; ++cd)
    ExecCommitted({QStringLiteral("INSERT INTO UCH (UCH_CD, UCH_NAME) VALUES (%1, 'У%1')").arg(cd)});
  Create();
  Prm.IsShowPrmDlg = true;
  Prm.UchCdSet.Set("1");
  const std::vector<char> before = Bytes(Prm);
  bool openAfterOk = false;
  TDlgScript script([&](QWidget* w) {
    auto* list = w->findChild<QListWidget*>();
    // The last item stays unticked on purpose: a fully checked list is stored as -1, which would
    // fit the field.
    for (int i = 0; i + 1 < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    ZephrinTest::ClickOk(w);
    openAfterOk = w->isVisible();
    ZephrinTest::Cancel(w);
  });
  EXPECT_EQ(Intf->ShowDlgUch(), 2);
  EXPECT_TRUE(openAfterOk);
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].startsWith(QStringLiteral("Выбрано слишком много значений: Участок — ")) &&
              Errors.Messages[0].contains(QStringLiteral("; помещается не более ")))
      << Errors.Messages[0].toStdString();
  EXPECT_EQ(Bytes(Prm), before);
}

// The diagnosis range of the period dialogs is checked when the focus leaves
// its frame, not on OK: codes the focus never left are taken as they stand;
// leaving the frame with a reversed range shows the message.
TEST_F(ZephrinLibrary, DiagnosisRangesAreCheckedOnLeavingTheFrameNotOnOk) {
  Create();
  struct Case {
    const char* Name;
    std::function<void()> In;
    std::function<std::int32_t()> Call;
    QString Beg, End;
  };
  const Case cases[] = {
      {"reversed codes 040",
       [&] {
         Prm.DSUnCdBeg.Set("B20");
         Prm.DSUnCdEnd.Set("A99");
       },
       [&] { return Intf->ShowRepPrm040(); }, "B20", "A99"},
      {"empty code 0300",
       [&] {
         // The three lists are given -1 so that the empty end code is the one thing left for a
         // check to object to.
         Prm.CtgAgeCdSet.Set("-1");
         Prm.DSChCdSet.Set("-1");
         Prm.UchCdSet.Set("-1");
         Prm.DSUnCdBeg.Set("A00");
         Prm.DSUnCdEnd.Set("");
       },
       [&] { return Intf->ShowDlgUchExt(); }, "A00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Prm = TReportPrm();
    Prm.LPUId = 5;
    Prm.IsShowPrmDlg = false;
    c.In();
    Errors.Messages.clear();
    EXPECT_EQ(c.Call(), 1) << Errors.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Prm.DSUnCdBeg.Get(), c.Beg);
    EXPECT_EQ(Prm.DSUnCdEnd.Get(), c.End);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('|')).toStdString();
  }
  // The frame itself still checks on leaving.
  TframeDSBegDSEnd frame;
  frame.SetDSBeg(QStringLiteral("B20"));
  frame.SetDSEnd(QStringLiteral("A99"));
  QString message;
  try {
    // Called directly in place of a focus change. The check reports by throwing, so the text is
    // taken from the exception and not from Errors.
    frame.FrameExit();
  } catch (const std::exception& e) {
    message = ExceptionMessage(e);
  }
  EXPECT_EQ(message, QStringLiteral("Значение 'Диагноз кон' должно быть равно или больше 'Диагноз нач'"));
}
