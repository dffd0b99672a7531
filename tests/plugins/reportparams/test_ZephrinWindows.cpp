// The stand-alone parameter windows, the outpatient coupon and the
// exchange-file load dialogs of the real library: the fields of each
// operation in and out, Cancel, the values the windows refuse, and what the
// windows show and give back when driven.
#include "PlugInPrm.h"
#include "Screenshot.h"
#include "ZephrinTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
TDateTime Jan10() { return DateToPrm(QDate(2024, 1, 10)); }
TDateTime Feb20() { return DateToPrm(QDate(2024, 2, 20)); }

class ZephrinWindows : public ZephrinTest {
protected:
  void SetUp() override {
    ZephrinTest::SetUp();
    ExecCommitted({
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (27, 76, "
        "'Терапия', 1, '01.01.2000')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (28, 12, "
        "'Хирургия', 1, '01.01.2000')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '10234567', "
        "'Петрова', 'Анна', 'Борисовна')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (21, 2, 27)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (21, 31, '01.01.2000')",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_BRANCH) VALUES (1, '001', 'Завод', 0)",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_BRANCH) VALUES (2, '002', 'Отраслевой цех', 1)",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME, JOB_BRANCH) VALUES (3, '003', 'Отраслевой склад', 1)",
    });
    Create();
    Prm.IsShowPrmDlg = false;
  }

  // The block as a new one of the institution 5, then the case's fields.
  // Runs the operation with the script on its window; the result.
  static std::int32_t Drive(const std::function<std::int32_t()>& call, const std::function<void(QWidget*)>& step) {
    TDlgScript script(step);
    return call();
  }

  template <class T>
  static T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }

  // The focus leaving an edit, as a Tab press does it.
  static void Leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }

  QString Messages() const { return Errors.Messages.join(QLatin1Char('|')); }
};

const QString cLongDbf = QStringLiteral("/tmp/") + QString(231, QLatin1Char('d')) + QStringLiteral(".dbf");  // 240
const QString cLongXml = QStringLiteral("/tmp/") + QString(246, QLatin1Char('x')) + QStringLiteral(".xml");  // 255

std::vector<TSlotCase> WindowSlotCases() {
  return {
      {"ShowRepPrm001",
       [](TReportPrm& p) {
         p.DtBeg = Jan10();
         p.DtEnd = Feb20();
         p.IsShowMedSpc = true;
         p.IsShowEmergency = false;
         p.IsShowDataActualOnly = true;
         p.IsCloseAfterExecute = true;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm001(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Jan10());
         EXPECT_EQ(p.DtEnd, Feb20());
         EXPECT_TRUE(p.IsShowMedSpc);
         EXPECT_FALSE(p.IsShowEmergency);
         EXPECT_TRUE(p.IsShowDataActualOnly);
         EXPECT_TRUE(p.IsCloseAfterExecute);
       }},
      {"ShowRepPrm010",
       [](TReportPrm& p) {
         p.DtBeg = Jan10();
         p.DtEnd = Feb20();
         p.DSUnCdBeg.Set("A012345");
         p.DSUnCdEnd.Set("B991234");
         p.PrsAgeBeg = 18;
         p.PrsAgeEnd = 255;
         p.PrsSex.Set("Ж");
         p.IsCloseAfterExecute = false;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm010(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Jan10());
         EXPECT_EQ(p.DtEnd, Feb20());
         EXPECT_EQ(p.DSUnCdBeg.Get(), "A012345");
         EXPECT_EQ(p.DSUnCdEnd.Get(), "B991234");
         EXPECT_EQ(p.PrsAgeBeg, 18);
         EXPECT_EQ(p.PrsAgeEnd, 255);
         EXPECT_EQ(p.PrsSex.Get(), QStringLiteral("Ж"));
         EXPECT_FALSE(p.IsCloseAfterExecute);
       }},
      {"ShowRepPrm020Tmp",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202312;
         p.OssidHdIdEnd = 202402;
         p.TppId = 2;
         p.PodrId = 32;
         p.PrsAgeBeg = 3;
         p.PrsAgeEnd = 17;
         p.IsCloseAfterExecute = true;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 202312);
         EXPECT_EQ(p.OssidHdIdEnd, 202402);
         EXPECT_EQ(p.TppId, 2);
         EXPECT_EQ(p.PodrId, 32);
         EXPECT_EQ(p.PrsAgeBeg, 3);
         EXPECT_EQ(p.PrsAgeEnd, 17);
         EXPECT_TRUE(p.IsCloseAfterExecute);
       }},
      // The speciality handed in stays, although the doctor has another one.
      {"ShowRepPrm021Tmp",
       [](TReportPrm& p) {
         p.IsUseCurrentDate = false;
         p.Dt = Jan10();
         p.DoctCd.Set("10234567");
         p.MdSpcCd = 12;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm021Tmp(); },
       [](const TReportPrm& p) {
         EXPECT_FALSE(p.IsUseCurrentDate);
         EXPECT_EQ(p.Dt, Jan10());
         EXPECT_EQ(p.DoctCd.Get(), "10234567");
         EXPECT_EQ(p.MdSpcCd, 12);
       }},
      {"ShowRepPrm025",
       [](TReportPrm& p) {
         p.DtBeg = Jan10();
         p.DtEnd = Feb20();
         p.JobId = 3;
         p.IsOnlyBranch = true;
         p.DSUnCdBeg.Set("A00");
         p.DSUnCdEnd.Set("Z991234");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm025(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Jan10());
         EXPECT_EQ(p.DtEnd, Feb20());
         EXPECT_EQ(p.JobId, 3);
         EXPECT_TRUE(p.IsOnlyBranch);
         EXPECT_EQ(p.DSUnCdBeg.Get(), "A00");
         EXPECT_EQ(p.DSUnCdEnd.Get(), "Z991234");
       }},
      {"ShowRepPrm102",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202401;
         p.OssidHdIdEnd = 202403;
         p.InsCmpIdSet.Set("6");
         p.IsCloseAfterExecute = true;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm102(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 202401);
         EXPECT_EQ(p.OssidHdIdEnd, 202403);
         EXPECT_EQ(p.InsCmpIdSet.Get(), "6");
         EXPECT_TRUE(p.IsCloseAfterExecute);
       }},
      {"ShowPrmLoadDBFToFDB",
       [](TReportPrm& p) {
         p.DBFFileName.Set(cLongDbf);
         p.IsUpdateFDBEnabled = true;
         p.IsPrsDataOnly = false;
         p.IsUseBlockZ = true;
         p.IsCheckDocPattern = false;
         p.IsFormatDBFMIAC = true;
         p.IsBlockUAsVisUslOperAdd = true;
         p.UslCdUETSet.Set("A16.07.001, B01.064-2");
       },
       [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DBFFileName.Get(), cLongDbf);
         EXPECT_TRUE(p.IsUpdateFDBEnabled);
         EXPECT_FALSE(p.IsPrsDataOnly);
         EXPECT_TRUE(p.IsUseBlockZ);
         EXPECT_FALSE(p.IsCheckDocPattern);
         EXPECT_TRUE(p.IsFormatDBFMIAC);
         EXPECT_TRUE(p.IsBlockUAsVisUslOperAdd);
         EXPECT_EQ(p.UslCdUETSet.Get(), "A16.07.001, B01.064-2");
       }},
      {"ShowPrmLoadXMLToFDB", [](TReportPrm& p) { p.XMLFileNameL.Set(cLongXml); },
       [](IntfZephrin& z) { return z.ShowPrmLoadXMLToFDB(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.XMLFileNameL.Get(), cLongXml); }},
  };
}
}  // namespace

TEST_F(ZephrinWindows, EveryOperationConfirmsItselfAndGivesItsFieldsBack) {
  for (const TSlotCase& c : WindowSlotCases()) {
    SCOPED_TRACE(c.Name);
    Fresh(c.In);
    EXPECT_EQ(c.Call(*Intf.Get()), 1) << Messages().toStdString();
    c.Out(Prm);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Messages().toStdString();
  }
}

TEST_F(ZephrinWindows, CancelLeavesTheBlockByteForByte) { ExpectCancelLeavesEachBlock(WindowSlotCases()); }

// Confirming itself, a window whose values fail its check stays open with
// the message (the test then cancels it) and nothing is written.
TEST_F(ZephrinWindows, RefusedValuesKeepTheWindowOpen) {
  struct Case {
    const char* Name;
    std::function<void(TReportPrm&)> In;
    std::function<std::int32_t(IntfZephrin&)> Call;
    QString Message;
  };
  const Case cases[] = {
      {"reversed period 001",
       [](TReportPrm& p) {
         p.DtBeg = Feb20();
         p.DtEnd = Jan10();
       },
       [](IntfZephrin& z) { return z.ShowRepPrm001(); },
       QStringLiteral("Значение конечной даты должно быть больше или равно начальной")},
      {"no insurer in 102",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202401;
         p.OssidHdIdEnd = 202401;
         p.InsCmpIdSet.Set("");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm102(); }, QStringLiteral("Не выбрано значение: Страховая компания!")},
      // Codes go into report statements later: letters and digits only.
      {"quote in a diagnosis code",
       [](TReportPrm& p) { p.DSUnCdBeg.Set("A0'--"); },
       [](IntfZephrin& z) { return z.ShowRepPrm025(); }, QStringLiteral("Неверный код диагноза: A0'--")},
      {"blank DBF name", [](TReportPrm& p) { p.DBFFileName.Set("   "); },
       [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); }, QStringLiteral("Имя файла DBF не задано!")},
      // The load uses the service codes as they stand: a comma list of codes only.
      {"service codes",
       [](TReportPrm& p) {
         p.DBFFileName.Set("/tmp/a.dbf");
         p.UslCdUETSet.Set("A16.07.001'); DELETE FROM USL; --");
       },
       [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); },
       QStringLiteral("Неверный список кодов услуг УЕТ: A16.07.001'); DELETE FROM USL; --")},
      {"blank XML name", [](TReportPrm& p) { p.XMLFileNameL.Set("  "); },
       [](IntfZephrin& z) { return z.ShowPrmLoadXMLToFDB(); }, QStringLiteral("Имя файла XML не задано!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh(c.In);
    const std::vector<char> before = Bytes(Prm);
    bool open = false;
    const std::int32_t result = Drive([&] { return c.Call(*Intf.Get()); },
                                      [&](QWidget* w) {
                                        open = w->isVisible();
                                        ZephrinTest::Cancel(w);
                                      });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(open);
    ASSERT_FALSE(Errors.Messages.isEmpty());
    // Every message the dialog showed is the case's.
    for (const QString& m : Errors.Messages) EXPECT_EQ(m.toStdString(), c.Message.toStdString());
    EXPECT_EQ(Bytes(Prm), before);
  }
}

// A typed text that is no number (or an age beyond the byte it is kept in,
// where 300 would come back as 44): the conversion or range message, the
// window open, nothing written.
TEST_F(ZephrinWindows, TypedNonNumbersAndLargeAgesAreRefused) {
  struct Case {
    const char* Name;
    std::function<std::int32_t(IntfZephrin&)> Call;
    const char* Edit;
    QString Text;
    QString Message;
  };
  const Case cases[] = {
      {"age 010", [](IntfZephrin& z) { return z.ShowRepPrm010(); }, "edPrsAgeBeg", "x1",
       QStringLiteral("'x1' не является целым числом")},
      {"empty age 010", [](IntfZephrin& z) { return z.ShowRepPrm010(); }, "edPrsAgeEnd", "",
       QStringLiteral("'' не является целым числом")},
      {"age 300 in 010", [](IntfZephrin& z) { return z.ShowRepPrm010(); }, "edPrsAgeEnd", "300",
       QStringLiteral("Значение должно быть в диапазоне 0..255")},
      {"age 020", [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); }, "edPrsAgeBeg", "abc",
       QStringLiteral("'abc' не является целым числом")},
      {"age 300 in 020", [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); }, "edPrsAgeEnd", "300",
       QStringLiteral("Значение должно быть в диапазоне 0..255")},
      {"year-month 020", [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); }, "mEdYrMnBeg", "",
       QStringLiteral("'.' не является числом")},
      {"speciality", [](IntfZephrin& z) { return z.ShowRepPrm021Tmp(); }, "edMedSpcCd", "x",
       QStringLiteral("'x' не является целым числом")},
      // A file name is never cut into its field: one character more than it holds is refused.
      {"DBF name of 241", [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); }, "edDBFFileName",
       cLongDbf + QLatin1Char('x'), QStringLiteral("Имя файла DBF длиннее 240 символов!")},
      {"DBF name of 241 in Cyrillic", [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); }, "edDBFFileName",
       QStringLiteral("/tmp/") + QString(232, QChar(0x0436)) + QStringLiteral(".dbf"),
       QStringLiteral("Имя файла DBF длиннее 240 символов!")},
      {"XML name of 256", [](IntfZephrin& z) { return z.ShowPrmLoadXMLToFDB(); }, "edXMLFileNameL",
       cLongXml + QLatin1Char('x'), QStringLiteral("Имя файла XML длиннее 255 символов!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh([](TReportPrm& p) {
      p.DtBeg = Jan10();
      p.DtEnd = Feb20();
      p.OssidHdIdBeg = 202401;
      p.OssidHdIdEnd = 202401;
    });
    Prm.IsShowPrmDlg = true;
    const std::vector<char> before = Bytes(Prm);
    bool open = false;
    const std::int32_t result = Drive([&] { return c.Call(*Intf.Get()); },
                                      [&](QWidget* w) {
                                        Child<QLineEdit>(w, c.Edit)->setText(c.Text);
                                        ZephrinTest::ClickOk(w);
                                        open = w->isVisible();
                                        ZephrinTest::Cancel(w);
                                      });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(open);
    EXPECT_EQ(Messages().toStdString(), c.Message.toStdString());
    EXPECT_EQ(Bytes(Prm), before);
  }
}

// The year-month edits step a month with the year carried, show a stored 0
// as 0.00 and return the typed month as YYYYMM.
TEST_F(ZephrinWindows, YearMonthsStepAndConvert) {
  Fresh([](TReportPrm& p) {
    p.OssidHdIdBeg = 0;
    p.OssidHdIdEnd = 202401;
  });
  Prm.IsShowPrmDlg = true;
  QStringList shown;
  const std::int32_t result = Drive([&] { return Intf->ShowRepPrm020Tmp(); },
                                    [&](QWidget* w) {
                                      auto* beg = Child<QLineEdit>(w, "mEdYrMnBeg");
                                      auto* end = Child<QLineEdit>(w, "mEdYrMnEnd");
                                      shown << beg->text();
                                      beg->setText(QStringLiteral("2023.12"));
                                      Child<QToolButton>(w, "UpDownBegUp")->click();
                                      shown << beg->text();
                                      Child<QToolButton>(w, "UpDownEndDown")->click();
                                      shown << end->text();
                                      beg->setText(QStringLiteral("2024.03"));
                                      ZephrinTest::ClickOk(w);
                                    });
  EXPECT_EQ(result, 1) << Messages().toStdString();
  EXPECT_EQ(shown, (QStringList{"0.00", "2024.01", "2023.12"}));
  EXPECT_EQ(Prm.OssidHdIdBeg, 202403);
  EXPECT_EQ(Prm.OssidHdIdEnd, 202312);
}

// The blank enterprise gives -1; "Только по отрасли" reloads the branch
// enterprises only; codes come back upper-cased.
TEST_F(ZephrinWindows, EnterprisesOfTheBranch) {
  Fresh([](TReportPrm& p) {
    p.JobId = 1;
    p.IsOnlyBranch = false;
    p.DSUnCdBeg.Set("a01");
  });
  Prm.IsShowPrmDlg = true;
  QList<QStringList> lists;
  const std::int32_t result = Drive([&] { return Intf->ShowRepPrm025(); },
                                    [&](QWidget* w) {
                                      auto* box = Child<QComboBox>(w, "cmbBxJob");
                                      const auto items = [box] {
                                        QStringList l;
                                        for (int i = 0; i < box->count(); ++i) l << box->itemText(i).trimmed();
                                        return l;
                                      };
                                      lists << items() << QStringList{box->currentText()};
                                      Child<QCheckBox>(w, "chBxBranch")->click();
                                      lists << items();
                                      box->setCurrentIndex(0);
                                      ZephrinTest::ClickOk(w);
                                    });
  EXPECT_EQ(result, 1) << Messages().toStdString();
  ASSERT_EQ(lists.size(), 3);
  EXPECT_EQ(lists[0], (QStringList{"", "001, Завод", "002, Отраслевой цех", "003, Отраслевой склад"}));
  EXPECT_EQ(lists[1], QStringList{"001, Завод"});
  EXPECT_EQ(lists[2], (QStringList{"", "002, Отраслевой цех", "003, Отраслевой склад"}));
  EXPECT_EQ(Prm.JobId, -1);
  EXPECT_TRUE(Prm.IsOnlyBranch);
  EXPECT_EQ(Prm.DSUnCdBeg.Get(), "A01");
}

TEST_F(ZephrinWindows, EmptySexItemClearsTheSex) {
  Fresh([](TReportPrm& p) {
    p.DtBeg = Jan10();
    p.DtEnd = Feb20();
    p.PrsSex.Set("М");
  });
  Prm.IsShowPrmDlg = true;
  QString shown;
  const std::int32_t result = Drive([&] { return Intf->ShowRepPrm010(); },
                                    [&](QWidget* w) {
                                      auto* sex = Child<QComboBox>(w, "edPrsSex");
                                      shown = sex->currentText();
                                      sex->setCurrentIndex(0);
                                      ZephrinTest::ClickOk(w);
                                    });
  EXPECT_EQ(result, 1) << Messages().toStdString();
  EXPECT_EQ(shown, QStringLiteral("М"));
  EXPECT_TRUE(Prm.PrsSex.IsEmpty());
}

TEST_F(ZephrinWindows, CouponDateDoctorAndSpeciality) {
  // "Использовать текущую дату" gives today whatever date came in.
  Fresh([](TReportPrm& p) {
    p.IsUseCurrentDate = true;
    p.Dt = Jan10();
  });
  EXPECT_EQ(Intf->ShowRepPrm021Tmp(), 1) << Messages().toStdString();
  EXPECT_EQ(PrmToDate(Prm.Dt), QDate::currentDate());

  // Leaving the doctor edit fills the speciality and both descriptions.
  Fresh([](TReportPrm& p) {
    p.IsUseCurrentDate = false;
    p.Dt = Jan10();
  });
  Prm.IsShowPrmDlg = true;
  QStringList seen;
  std::int32_t result = Drive([&] { return Intf->ShowRepPrm021Tmp(); },
                              [&](QWidget* w) {
                                auto* doct = Child<QLineEdit>(w, "edDoctCdE");
                                doct->setText(QStringLiteral("10234567"));
                                Leave(doct);
                                seen << Child<QLineEdit>(w, "edMedSpcCd")->text()
                                     << Child<QLabel>(w, "lblDoctDescr")->text()
                                     << Child<QLabel>(w, "lblMedSpcDescr")->text();
                                ZephrinTest::ClickOk(w);
                              });
  EXPECT_EQ(result, 1) << Messages().toStdString();
  EXPECT_EQ(seen, (QStringList{"76", "Петрова Анна Борисовна", "Терапия"}));
  EXPECT_EQ(Prm.DoctCd.Get(), "10234567");
  EXPECT_EQ(Prm.MdSpcCd, 76);
  EXPECT_EQ(Prm.Dt, Jan10());

  // An empty speciality gives -1.
  result = Drive([&] { return Intf->ShowRepPrm021Tmp(); },
                 [&](QWidget* w) {
                   Child<QLineEdit>(w, "edMedSpcCd")->setText(QStringLiteral("  "));
                   ZephrinTest::ClickOk(w);
                 });
  EXPECT_EQ(result, 1) << Messages().toStdString();
  EXPECT_EQ(Prm.MdSpcCd, -1);

  // An unknown code typed after a good one: the message when leaving; OK then takes
  // what the edits hold, without asking again.
  bool openAfterOk = true;
  QStringList messages;
  result = Drive([&] { return Intf->ShowRepPrm021Tmp(); },
                 [&](QWidget* w) {
                   auto* spc = Child<QLineEdit>(w, "edMedSpcCd");
                   spc->setText(QStringLiteral("99"));
                   Leave(spc);
                   messages << Errors.Messages;
                   Errors.Messages.clear();
                   ZephrinTest::ClickOk(w);
                   messages << Errors.Messages;
                   openAfterOk = w->isVisible();
                   if (openAfterOk) ZephrinTest::Cancel(w);
                 });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(openAfterOk);
  const QString unknown = QStringLiteral("Значение поля 'Спец' не найдено в справочнике 'Специализация'");
  EXPECT_EQ(messages, (QStringList{unknown}));
  EXPECT_EQ(Prm.MdSpcCd, 99);
}

// The coupon and the enterprise window, for review.
TEST_F(ZephrinWindows, Screenshots) {
  Fresh([](TReportPrm& p) {
    p.IsUseCurrentDate = false;
    p.Dt = Jan10();
    p.DoctCd.Set("10234567");
    p.MdSpcCd = 76;
  });
  Prm.IsShowPrmDlg = true;
  EXPECT_EQ(Drive([&] { return Intf->ShowRepPrm021Tmp(); },
                  [](QWidget* w) {
                    SaveScreenshot(*w, "frmRepPrm021Tmp");
                    ZephrinTest::Cancel(w);
                  }),
            2);
  Fresh([](TReportPrm& p) {
    p.DtBeg = Jan10();
    p.DtEnd = Feb20();
    p.JobId = 2;
    p.IsOnlyBranch = true;
    p.DSUnCdBeg.Set("A00");
    p.DSUnCdEnd.Set("B99");
  });
  Prm.IsShowPrmDlg = true;
  EXPECT_EQ(Drive([&] { return Intf->ShowRepPrm025(); },
                  [](QWidget* w) {
                    SaveScreenshot(*w, "frmRepPrm025");
                    ZephrinTest::Cancel(w);
                  }),
            2);
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Messages().toStdString();
}

// What the windows' descriptions accept is confirmed: a month out of 1..12
// and a stored 0 in the year-month windows, unknown codes in the coupon
// (OK takes whatever the edits hold), a file name that fills its field.
TEST_F(ZephrinWindows, ValuesTheWindowsAcceptAreConfirmedAsTyped) {
  struct Case {
    const char* Name;
    std::function<void(TReportPrm&)> In;
    std::function<std::int32_t(IntfZephrin&)> Call;
    std::function<void(const TReportPrm&)> Out;
  };
  const Case cases[] = {
      {"month 15 in 102",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202415;
         p.OssidHdIdEnd = 202415;
         p.InsCmpIdSet.Set("-1");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm102(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 202415);
         EXPECT_EQ(p.OssidHdIdEnd, 202415);
       }},
      {"stored 0 in 102", [](TReportPrm& p) { p.InsCmpIdSet.Set("-1"); },
       [](IntfZephrin& z) { return z.ShowRepPrm102(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 0);
         EXPECT_EQ(p.OssidHdIdEnd, 0);
       }},
      {"month 00 to 15 in 020",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202400;
         p.OssidHdIdEnd = 202415;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 202400);
         EXPECT_EQ(p.OssidHdIdEnd, 202415);
       }},
      {"unknown doctor in the coupon",
       [](TReportPrm& p) {
         p.DoctCd.Set("999");
         p.MdSpcCd = -1;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm021Tmp(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DoctCd.Get(), "999");
         EXPECT_EQ(p.MdSpcCd, -1);
       }},
      {"unknown speciality in the coupon", [](TReportPrm& p) { p.MdSpcCd = 99; },
       [](IntfZephrin& z) { return z.ShowRepPrm021Tmp(); }, [](const TReportPrm& p) { EXPECT_EQ(p.MdSpcCd, 99); }},
      {"DBF name of 240", [](TReportPrm& p) { p.DBFFileName.Set(cLongDbf); },
       [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.DBFFileName.Get(), cLongDbf); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh(c.In);
    EXPECT_EQ(c.Call(*Intf.Get()), 1) << Messages().toStdString();
    c.Out(Prm);
    Errors.Messages.clear();
  }
}
