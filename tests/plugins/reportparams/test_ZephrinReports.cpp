// The report-specific dialogs, the request dialog and the payer of a
// payment certificate of the real library: their fields in and out,
// Cancel, what they refuse, and what they show and give back when driven.
#include "PlugInPrm.h"
#include "ZephrinTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
TDateTime Day(int y, int m, int d) { return DateToPrm(QDate(y, m, d)); }

// Adds the doctors, patients and contracts these dialogs read to the test database and makes the
// interface, so a test starts with Intf ready and no registry block. Rows a test adds afterwards
// are still seen, because the dialogs read their lists when they open: the 700 doctors below are
// added after Create().
class ZephrinReports : public ZephrinTest {
protected:
  void SetUp() override {
    ZephrinTest::SetUp();
    // Doctor 2 gets speciality 28 through the DOCTSPEC row 21, and DOCTPODR places him in
    // department 31. Of the contracts, 1 names 200 as the payer for patient 100; 3 names no payer
    // and hangs on contract 2, which names 200; 4 names 500. The payments are dated 15 January on
    // contract 1, 20 January on contract 3 and 5 March on contract 4.
    ExecCommitted({
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (27, 76, "
        "'Терапия', 1, '01.01.2000')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (28, 12, "
        "'Хирургия', 1, '01.01.2000')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Петрова', "
        "'Анна', 'Борисовна')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (21, 2, 28)",
        "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (21, 31, '01.01.2000')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Терапия')",
        "UPDATE PODR SET PODR_CRD_PREF = 'Т' WHERE PODR_ID = 31",
        // The patient 100 with a card; 300 with neither card nor contract.
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (100, '01.02.1980')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 100, 'Сидоров', 'Иван', 'Петрович', 'М', '01.01.2000')",
        "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_SUFF_CD) VALUES (100, 31, '123', 'А')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (200, '05.06.1955')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (2, 200, 'Сидорова', 'Мария', 'Ивановна', 'Ж', '01.01.2000')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (300, '01.01.1990')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (500, '01.01.1960')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (5, 500, 'Алексеев', 'Петр', 'Ильич', 'М', '01.01.2000')",
        // 200 paid in January on the patient's own contract and on a contract he depends on.
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PRS_ID_PAR, CNTRCT_DT_BEG) VALUES (1, 5, 100, 200, "
        "'01.01.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (11, 1)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (111, 11, '15.01.2024')",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PRS_ID_PAR, CNTRCT_DT_BEG) VALUES (2, 5, 300, 200, "
        "'01.01.2024')",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_ID_PAR, CNTRCT_DT_BEG) VALUES (3, 5, 100, 2, "
        "'01.01.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (31, 3)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (311, 31, '20.01.2024')",
        // 500 paid in March only.
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PRS_ID_PAR, CNTRCT_DT_BEG) VALUES (4, 5, 100, 500, "
        "'01.03.2024')",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (41, 4)",
        "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CNTRCTPY_DT) VALUES (411, 41, '05.03.2024')",
    });
    Create();
  }

  // Finds a child by type and object name; a miss is reported with the name looked for. EXPECT is
  // used because gtest's ASSERT returns without a value and does not compile in a function that
  // returns a pointer.
  template <class T>
  static T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }

  // The texts in their order with the empty item included, so comparing two results checks sorting
  // and duplicates too.
  static QStringList Items(QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }

  // Sends the focus-out event straight to the edit, so its leaving code runs without the window
  // having the real keyboard focus.
  static void Leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
  }

  QString Messages() const { return Errors.Messages.join(QLatin1Char('|')); }
};

// A script that answers every message box with the button and records its
// text, and runs step on the other windows.
struct TBoxes {
  // May be changed between two boxes, as it is read when a box is handled; PayerThePatientHimself
  // answers No first and then Yes.
  QMessageBox::StandardButton Answer = QMessageBox::Yes;
  QStringList Texts;
  // Returns true when the window was a message box and is dealt with, so a script calls it first
  // and goes on with its own steps on false.
  bool Handle(QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return false;
    Texts << box->text();
    QAbstractButton* b = box->button(Answer);
    // A box that only informs has no Yes or No button, so OK is taken instead.
    if (!b) b = box->button(QMessageBox::Ok);
    // Queued, so the script returns before the box closes. The button is also the context object:
    // if it is destroyed earlier, Qt drops the call.
    QMetaObject::invokeMethod(b, [b] { b->click(); }, Qt::QueuedConnection);
    return true;
  }
};

std::vector<TSlotCase> ReportSlotCases() {
  return {
      {"ShowParam3",
       [](TReportPrm& p) {
         p.DtBeg = Day(2024, 1, 10);
         p.DtEnd = Day(2024, 2, 20);
         p.RepMode = 3;
         p.IsViewChangeStat = true;
         p.IsCloseAfterExecute = true;
       },
       [](IntfZephrin& z) { return z.ShowParam3(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Day(2024, 1, 10));
         EXPECT_EQ(p.DtEnd, Day(2024, 2, 20));
         EXPECT_EQ(p.RepMode, 3);
         EXPECT_TRUE(p.IsViewChangeStat);
         EXPECT_TRUE(p.IsCloseAfterExecute);
       }},
      {"ShowRepPrmVisMedDir", [](TReportPrm& p) { p.MedDirIdSet.Set("101, 122"); },
       [](IntfZephrin& z) { return z.ShowRepPrmVisMedDir(); },
       [](const TReportPrm& p) { EXPECT_EQ(p.MedDirIdSet.Get(), "101, 122"); }},
      {"ShowRepPrm114",
       [](TReportPrm& p) {
         // Mode 1 is the request by year of birth. It goes with the years box on and the age box
         // off, which is why Out expects IsPrsAgeChecked to be false while the age 5 itself stays
         // in the block.
         p.IndexSelTpPrsLstPriz = 1;
         p.IsPrmUslGrpChecked = true;
         p.UslGrpIdSet.Set("1");
         p.IsPrmDoctChecked = true;
         p.DoctIdSet.Set("2");
         p.IsPrmDSBegDSEndChecked = true;
         p.DSUnCdBeg.Set("A00");
         p.DSUnCdEnd.Set("B991");
         p.IsPrmYearBith = true;
         p.YearBithBeg = 1990;
         p.YearBithEnd = 1999;
         p.PrsAgeBeg = 5;
         p.PrsAgeEnd = 7;
         p.DtCalcAge = Day(2024, 6, 1);
         p.DtBeg = Day(2024, 1, 10);
         p.DtEnd = Day(2024, 2, 20);
       },
       [](IntfZephrin& z) { return z.ShowRepPrm114(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.IndexSelTpPrsLstPriz, 1);
         EXPECT_TRUE(p.IsPrmUslGrpChecked);
         EXPECT_EQ(p.UslGrpIdSet.Get(), "1");
         EXPECT_TRUE(p.IsPrmDoctChecked);
         EXPECT_EQ(p.DoctIdSet.Get(), "2");
         EXPECT_FALSE(p.IsPrsAgeChecked);
         EXPECT_TRUE(p.IsPrmDSBegDSEndChecked);
         EXPECT_EQ(p.DSUnCdBeg.Get(), "A00");
         EXPECT_EQ(p.DSUnCdEnd.Get(), "B991");
         EXPECT_TRUE(p.IsPrmYearBith);
         EXPECT_EQ(p.YearBithBeg, 1990);
         EXPECT_EQ(p.YearBithEnd, 1999);
         EXPECT_EQ(p.PrsAgeBeg, 5);
         EXPECT_EQ(p.DtCalcAge, Day(2024, 6, 1));
         EXPECT_EQ(p.DtBeg, Day(2024, 1, 10));
         EXPECT_EQ(p.DtEnd, Day(2024, 2, 20));
       }},
      {"ShowRepPrm501",
       [](TReportPrm& p) {
         p.DtBeg = Day(2024, 1, 10);
         p.DtEnd = Day(2024, 2, 20);
         p.UchCdSet.Set("1, 2");
         p.IsUchUnion = true;
         p.DoctId = 2;
         p.MdSpcIdSet.Set("27, 28");
         // A value for the neighbouring field, whose name is nearly the same; it shows that the
         // specialities are written to MdSpcIdSet and not here.
         p.MdSpcCdSet.Set("99");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm501(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Day(2024, 1, 10));
         EXPECT_EQ(p.UchCdSet.Get(), "1, 2");
         EXPECT_TRUE(p.IsUchUnion);
         EXPECT_EQ(p.DoctId, 2);
         EXPECT_EQ(p.MdSpcIdSet.Get(), "27, 28");
         EXPECT_EQ(p.MdSpcCdSet.Get(), "99");  // not this dialog's field
       }},
      {"ShowRepPrmF039",
       [](TReportPrm& p) {
         p.DtBeg = Day(2024, 1, 1);
         // 1 January to 1 February is a difference of 31 days and still passes.
         // RefusedValuesKeepTheDialogOpen goes one day further, to 2 February, and is refused.
         p.DtEnd = Day(2024, 2, 1);
         p.DoctId = 2;
         p.MdSpcId = 28;
         p.RepF039Variant = 1;
       },
       [](IntfZephrin& z) { return z.ShowRepPrmF039(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtEnd, Day(2024, 2, 1));
         EXPECT_EQ(p.DoctId, 2);
         EXPECT_EQ(p.MdSpcId, 28);
         EXPECT_EQ(p.RepF039Variant, 1);
       }},
      {"ShowRepPrm_01",
       [](TReportPrm& p) {
         // Months are numbers made of year and month, so 202312 to 202402 is in order across the
         // turn of the year by plain comparison.
         p.OssidHdIdBeg = 202312;
         p.OssidHdIdEnd = 202402;
         // Different from the 1 expected back, so the check shows the dialog's choice and not the
         // old value.
         p.TppId = 7;
         p.OssidAccTpIdSet.Set("0, 3");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm_01(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.OssidHdIdBeg, 202312);
         EXPECT_EQ(p.OssidHdIdEnd, 202402);
         EXPECT_EQ(p.TppId, 1);  // the first payment type: the kept one is not handed in
         EXPECT_EQ(p.OssidAccTpIdSet.Get(), "0, 3");
       }},
      // Confirmed by itself on the empty representative: the question is answered Yes.
      {"ShowPrmSelPrsParCertifPay",
       [](TReportPrm& p) {
         // PrsRepresId is left as a new block has it; with nobody chosen the dialog asks whether
         // the certificate is for the patient, and Yes gives -1.
         p.PrsCd = 100;
         p.DtBeg = Day(2024, 1, 1);
         p.DtEnd = Day(2024, 1, 31);
         p.Dt = Day(2024, 2, 5);
       },
       [](IntfZephrin& z) { return z.ShowPrmSelPrsParCertifPay(); },
       [](const TReportPrm& p) {
         EXPECT_EQ(p.DtBeg, Day(2024, 1, 1));
         EXPECT_EQ(p.DtEnd, Day(2024, 1, 31));
         EXPECT_EQ(p.Dt, Day(2024, 2, 5));
         EXPECT_EQ(p.PrsRepresId, -1);
         // Put together from the department's prefix Т, the card number 123 and the suffix А,
         // which SetUp enters in PODR and PERSCRD.
         EXPECT_EQ(p.PrsCrdNmb.Get(), QStringLiteral("Т 123 А"));
       }},
  };
}
}  // namespace

TEST_F(ZephrinReports, EveryOperationConfirmsItselfAndGivesItsFieldsBack) {
  TBoxes boxes;
  TDlgScript yes([&](QWidget* w) { boxes.Handle(w); });
  for (const TSlotCase& c : ReportSlotCases()) {
    SCOPED_TRACE(c.Name);
    // Fresh resets the block and applies In. After it the dialogs confirm themselves; a test that
    // wants to drive one sets IsShowPrmDlg to true.
    Fresh(c.In);
    EXPECT_EQ(c.Call(*Intf.Get()), 1) << Messages().toStdString();
    c.Out(Prm);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Messages().toStdString();
  }
  // The texts add up over the whole table, so this also proves that no other dialog asked
  // anything.
  EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("Представитель не указан. Сформировать справку для пациента?")});
}

TEST_F(ZephrinReports, CancelLeavesTheBlockByteForByte) { ExpectCancelLeavesEachBlock(ReportSlotCases()); }

TEST_F(ZephrinReports, RefusedValuesKeepTheDialogOpen) {
  struct Case {
    const char* Name;
    std::function<void(TReportPrm&)> In;
    std::function<std::int32_t(IntfZephrin&)> Call;
    QString Message;
  };
  // The start is fixed at 1 January 2024 and the end varies: 2 February is one day too many, 31
  // December 2023 lies before the start.
  const auto f039 = [](int y, int m, int d, qint16 doct) {
    return [=](TReportPrm& p) {
      p.DtBeg = Day(2024, 1, 1);
      p.DtEnd = Day(y, m, d);
      p.DoctId = doct;
    };
  };
  const auto f039Call = [](IntfZephrin& z) { return z.ShowRepPrmF039(); };
  // Builds a block with the service group given and lets more() spoil one thing. more() runs last,
  // so it can take back what was set before it, as the case with the group box off does.
  const auto req = [](int mode, std::function<void(TReportPrm&)> more) {
    return [=](TReportPrm& p) {
      p.IndexSelTpPrsLstPriz = mode;
      p.IsPrmUslGrpChecked = true;
      p.UslGrpIdSet.Set("1");
      p.YearBithBeg = 1990;
      p.YearBithEnd = 1999;
      more(p);
    };
  };
  const auto reqCall = [](IntfZephrin& z) { return z.ShowRepPrm114(); };
  const Case cases[] = {
      {"032 days", f039(2024, 2, 2, 2), f039Call, QStringLiteral("Количество дней в месяце не может быть больше 31!")},
      {"039 reversed", f039(2023, 12, 31, 2), f039Call, QStringLiteral("Конечная дата меньше начальной")},
      {"501 district list",
       [](TReportPrm& p) { p.UchCdSet.Set("1, 2x"); }, [](IntfZephrin& z) { return z.ShowRepPrm501(); },
       QStringLiteral("Список участков должен быть списком кодов через запятую: 1, 2x")},
      {"501 speciality list", [](TReportPrm& p) { p.MdSpcIdSet.Set("27) OR (1=1"); },
       [](IntfZephrin& z) { return z.ShowRepPrm501(); },
       QStringLiteral("Список специализаций врачей должен быть списком кодов через запятую: 27) OR (1=1")},
      {"_01 no kind",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202401;
         p.OssidHdIdEnd = 202401;
       },
       [](IntfZephrin& z) { return z.ShowRepPrm_01(); }, QStringLiteral("Не указан вид счета!")},
      {"_01 months reversed",
       [](TReportPrm& p) {
         p.OssidHdIdBeg = 202402;
         p.OssidHdIdEnd = 202401;
         // The kind is given here, so that the message about the missing kind does not take the
         // place of the one about the months.
         p.OssidAccTpIdSet.Set("0");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm_01(); },
       QStringLiteral("Начальное значение должно быть меньше или равно конечному!")},
      {"114 group off", req(1, [](TReportPrm& p) { p.IsPrmUslGrpChecked = false; }), reqCall,
       QStringLiteral("Не выбрана группа услуг!")},
      {"114 group empty", req(1, [](TReportPrm& p) { p.UslGrpIdSet.Set(""); }), reqCall,
       QStringLiteral("Не указана группа услуг!")},
      {"114 doctor empty", req(1, [](TReportPrm& p) { p.IsPrmDoctChecked = true; }), reqCall,
       QStringLiteral("Не указан врач!")},
      {"114 diagnosis empty",
       req(1,
           [](TReportPrm& p) {
             p.IsPrmDSBegDSEndChecked = true;
             // The start code alone is not enough: with the box on and the end left out the
             // message is raised.
             p.DSUnCdBeg.Set("A00");
           }),
       reqCall, QStringLiteral("Не указан диагноз!")},
      {"114 reversed period",
       req(1,
           [](TReportPrm& p) {
             p.DtBeg = Day(2024, 2, 1);
             p.DtEnd = Day(2024, 1, 1);
           }),
       reqCall, QStringLiteral("Значение конечной даты должно быть больше или равно начальной")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh(c.In);
    const std::vector<char> before = Bytes(Prm);
    bool open = false;
    {
      TDlgScript cancel([&](QWidget* w) {
        // Read while the dialog is still there. A refusal before the dialog was shown would also
        // give 2, and this flag tells the two apart.
        open = w->isVisible();
        ZephrinTest::Cancel(w);
      });
      EXPECT_EQ(c.Call(*Intf.Get()), 2);
    }
    EXPECT_TRUE(open);
    EXPECT_EQ(Messages().toStdString(), c.Message.toStdString());
    EXPECT_EQ(Bytes(Prm), before);
  }
}

// 700 doctors chosen in the dialog of report 114 (over 5,000 characters) do
// not fit the block's doctor list: the dialog's answer is refused with the
// box, the report gets cancel and the block stays as it was (a cut list
// would end inside an id, another doctor).
TEST_F(ZephrinReports, Report114RefusesMoreDoctorsThanTheBlockHolds) {
  // Three rows for a doctor: the person, his speciality and his place in department 31. An id of
  // six digits takes 8 characters with its separator, so 699 of them alone come to 5,590.
  QStringList rows;
  for (int i = 0; i < 700; ++i)
    rows << QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (%1, '%1', 'Врач%1', 'А')")
                .arg(100000 + i)
         << QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (%1, %2, 27)").arg(200000 + i).arg(100000 + i)
         << QStringLiteral("INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (%1, 31, '01.01.2000')")
                .arg(200000 + i);
  ExecCommitted(rows);
  Fresh([](TReportPrm& p) {
    p.IsShowPrmDlg = true;
    p.IndexSelTpPrsLstPriz = 1;
    p.IsPrmUslGrpChecked = true;
    p.UslGrpIdSet.Set("1");
    p.YearBithBeg = 1990;
    p.YearBithEnd = 1999;
    p.IsPrmDoctChecked = true;
    p.DoctIdSet.Set("2");
  });
  const std::vector<char> before = Bytes(Prm);
  TBoxes boxes;
  int listed = 0;
  TDlgScript script([&](QWidget* w) {
    // The order of the tests: a message box is answered first, and a window without the doctor
    // frame, such as the chooser, is left to the poll below.
    if (boxes.Handle(w)) return;
    QWidget* doct = w->findChild<QWidget*>(QStringLiteral("framePrmDoct"));
    if (!doct) return;
    // The doctor chooser is a modal of its own: every doctor but the last ticked.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [w, poll, &listed] {
      // As long as the parameter dialog is the active modal window the chooser is not open yet, so
      // the check is repeated after 20 ms. The timer goes on firing in the chooser's event loop.
      QWidget* c = QApplication::activeModalWidget();
      if (!c || c == w) {
        QTimer::singleShot(20, *poll);
        return;
      }
      auto* list = c->findChild<QListWidget*>();
      listed = list->count();
      // With the last doctor unticked the choice is 700 of 701 and not the whole list, for which
      // the doctor field can also hold -1.
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(i + 1 < list->count() ? Qt::Checked : Qt::Unchecked);
      ZephrinTest::ClickOk(c);
    };
    // Started before the click, because click() does not return until the chooser is closed; armed
    // after it, the poll would come too late.
    QTimer::singleShot(20, *poll);
    doct->findChild<QToolButton*>(QStringLiteral("spBtnPrmSel"))->click();
    ZephrinTest::ClickOk(w);
  });
  // 2 although OK was pressed in both windows: the refusal comes after the dialog and makes the
  // call count as cancelled.
  EXPECT_EQ(Intf->ShowRepPrm114(), 2);
  EXPECT_EQ(listed, 701) << Messages().toStdString();
  ASSERT_EQ(boxes.Texts.size(), 1) << Messages().toStdString();
  EXPECT_TRUE(boxes.Texts[0].startsWith(QStringLiteral("Выбрано слишком много значений: Врачи — 700; помещается не более ")))
      << boxes.Texts[0].toStdString();
  EXPECT_EQ(Bytes(Prm), before);
}

// Without a doctor working today the doctor list is empty: no doctor is chosen.
TEST_F(ZephrinReports, Form039WithoutDoctors) {
  ExecCommitted({"DELETE FROM DOCTPODR"});
  Fresh([](TReportPrm& p) {
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 2);
    p.DoctId = -1;
  });
  TDlgScript cancel(&ZephrinTest::Cancel);
  EXPECT_EQ(Intf->ShowRepPrmF039(), 2);
  EXPECT_EQ(Messages(), QStringLiteral("Не указан Врач!"));
}

TEST_F(ZephrinReports, ModesEnableTheChangedStates) {
  Fresh([](TReportPrm& p) {
    // Mode 5 does not offer the changed states, yet the block has them on, so the test sees how
    // the box treats a value it cannot use.
    p.RepMode = 5;
    p.IsViewChangeStat = true;
  });
  Prm.IsShowPrmDlg = true;
  QList<bool> seen;
  QString shownMode;
  TDlgScript script([&](QWidget* w) {
    auto* box = Child<QCheckBox>(w, "chBxViewChangeStat");
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
      if (r->isChecked()) shownMode = r->text();
    // Two pairs of enabled and checked are recorded: before the mode is changed the box is
    // disabled but still ticked, after it the box is enabled and the tick is gone.
    seen << box->isEnabled() << box->isChecked();
    for (QRadioButton* r : w->findChildren<QRadioButton*>())
      if (r->text() == QStringLiteral("По льготам")) r->click();
    seen << box->isEnabled() << box->isChecked();
    // Ticked again, since the change of mode has cleared it; the true expected in the block below
    // is this tick and not the value handed in.
    box->setChecked(true);
    ZephrinTest::ClickOk(w);
  });
  EXPECT_EQ(Intf->ShowParam3(), 1);
  EXPECT_EQ(shownMode, QStringLiteral("По цели госпитализации"));
  EXPECT_EQ(seen, (QList<bool>{false, true, true, false}));
  EXPECT_EQ(Prm.RepMode, 3);
  EXPECT_TRUE(Prm.IsViewChangeStat);
}

TEST_F(ZephrinReports, ReferralKindsByCode) {
  Fresh([](TReportPrm& p) { p.MedDirIdSet.Set("101, 122"); });
  Prm.IsShowPrmDlg = true;
  QList<bool> kept;
  int total = 0;
  TDlgScript script([&](QWidget* w) {
    auto* list = w->findChild<QListWidget*>();
    total = list->count();
    // Rows 0 and 21 hold the codes 101 and 122, that is 101 plus the row. Row 1 is the control:
    // its code was not handed in, so it must be unticked.
    kept << (list->item(0)->checkState() == Qt::Checked) << (list->item(21)->checkState() == Qt::Checked)
         << (list->item(1)->checkState() == Qt::Checked);
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setCheckState(list->item(i)->text() == QStringLiteral("Анализ мочи общий") ? Qt::Checked
                                                                                               : Qt::Unchecked);
    ZephrinTest::ClickOk(w);
  });
  EXPECT_EQ(Intf->ShowRepPrmVisMedDir(), 1);
  EXPECT_EQ(total, 22);
  EXPECT_EQ(kept, (QList<bool>{true, true, false}));
  EXPECT_EQ(Prm.MedDirIdSet.Get(), "103");
}

TEST_F(ZephrinReports, Form039DoctorSelectsHisSpeciality) {
  Fresh([](TReportPrm& p) {
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 31);
    p.DoctId = 1;
    p.MdSpcId = -1;
  });
  Prm.IsShowPrmDlg = true;
  QString spc;
  TDlgScript script([&](QWidget* w) {
    auto* doct = Child<QComboBox>(w, "cmbBxDoct");
    // The item reads code, then full name. Setting the index is enough to move the speciality box,
    // which is read in the next statement without further events.
    doct->setCurrentIndex(doct->findText(QStringLiteral("102, Петрова Анна Борисовна")));
    spc = Child<QComboBox>(w, "cmbBxMedSpcCd")->currentText();
    ZephrinTest::ClickOk(w);
  });
  EXPECT_EQ(Intf->ShowRepPrmF039(), 1) << Messages().toStdString();
  EXPECT_TRUE(spc.contains(QStringLiteral("Хирургия"))) << spc.toStdString();
  EXPECT_EQ(Prm.DoctId, 2);
  EXPECT_EQ(Prm.MdSpcId, 28);
}

// A kept doctor no longer listed starts on the empty item and gives -1; the
// chosen specialities are their MDSPC_ID list, the field the reports read.
TEST_F(ZephrinReports, DistrictDialogDoctorAndSpecialities) {
  Fresh([](TReportPrm& p) {
    p.DoctId = 9;
    // Goes in under the code field and has to come out unchanged, while the 28 typed in the dialog
    // lands in MdSpcIdSet.
    p.MdSpcCdSet.Set("76");
  });
  Prm.IsShowPrmDlg = true;
  QString shown;
  TDlgScript script([&](QWidget* w) {
    shown = Child<QComboBox>(w, "cmbBxDoctCd")->currentText();
    Child<QLineEdit>(w, "edMedSpcCdSet")->setText(QStringLiteral("28"));
    Child<QLineEdit>(w, "edUchCdSet")->setText(QStringLiteral("-1"));
    ZephrinTest::ClickOk(w);
  });
  EXPECT_EQ(Intf->ShowRepPrm501(), 1) << Messages().toStdString();
  EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
  EXPECT_EQ(Prm.DoctId, -1);
  EXPECT_EQ(Prm.MdSpcIdSet.Get(), "28");
  EXPECT_EQ(Prm.MdSpcCdSet.Get(), "76");
  EXPECT_EQ(Prm.UchCdSet.Get(), "-1");
}

// The mode sets the boxes as it demands, whatever they were; a mode without
// its own line checked is refused; the age chooser offers no service date.
TEST_F(ZephrinReports, RequestModes) {
  Fresh([](TReportPrm& p) {
    // The block contradicts itself: mode 0 asks for an age, but it is the years box that is
    // switched on. The first pair recorded shows that the mode wins when the dialog opens.
    p.IndexSelTpPrsLstPriz = 0;
    p.IsPrmUslGrpChecked = true;
    p.UslGrpIdSet.Set("1");
    p.IsPrmYearBith = true;
  });
  Prm.IsShowPrmDlg = true;
  QList<bool> boxes;
  QStringList messages;
  // Starts as true, so the test fails if the age chooser is not reached or has no such box.
  bool serviceDateOffered = true;
  int step = 0;
  TDlgScript script([&](QWidget* w) {
    // The script runs for the chooser too, which is known by its object name; it is looked at and
    // cancelled, and the parameter dialog comes back.
    if (w->objectName() == QLatin1String("frmRepPrmPrsAge")) {
      for (QCheckBox* b : w->findChildren<QCheckBox*>())
        if (b->text() == QStringLiteral("По дате оказания услуги")) serviceDateOffered = b->isVisible();
      ZephrinTest::Cancel(w);
      return;
    }
    if (step++ > 0) return ZephrinTest::Cancel(w);  // back from the age chooser
    auto* mode = Child<QComboBox>(w, "cmbBxSelTp");
    auto* age = Child<QWidget>(w, "framePrmPrsAge")->findChild<QCheckBox*>();
    auto* years = Child<QWidget>(w, "framePrmYearBith")->findChild<QCheckBox*>();
    const auto pick = [mode](int i) {
      // setCurrentIndex does not emit activated(), which Qt sends for a user's choice, so the
      // signal is raised by hand to let the dialog apply the mode.
      mode->setCurrentIndex(i);
      emit mode->activated(i);
    };
    boxes << age->isChecked() << years->isChecked();
    pick(1);
    boxes << age->isChecked() << years->isChecked();
    pick(0);
    boxes << age->isChecked() << years->isChecked();
    age->click();  // off
    ZephrinTest::ClickOk(w);
    messages << Errors.Messages;
    Errors.Messages.clear();
    pick(1);
    years->click();  // off
    ZephrinTest::ClickOk(w);
    messages << Errors.Messages;
    // Back to mode 0 for the age chooser, which is then opened by a queued click: the script has
    // to return first, as it is needed for the chooser's window.
    pick(0);
    QToolButton* choose = Child<QWidget>(w, "framePrmPrsAge")->findChild<QToolButton*>();
    QMetaObject::invokeMethod(choose, [choose] { choose->click(); }, Qt::QueuedConnection);
  });
  EXPECT_EQ(Intf->ShowRepPrm114(), 2);
  // Pairs of age and years: mode 0 gives true, false; mode 1 gives false, true; mode 0 again true,
  // false. The years box switched on in the block leaves no trace.
  EXPECT_EQ(boxes, (QList<bool>{true, false, false, true, true, false}));
  EXPECT_EQ(messages, (QStringList{QStringLiteral("Не выбран возраст!"), QStringLiteral("Не выбран год рождения!")}));
  EXPECT_FALSE(serviceDateOffered);
}

TEST_F(ZephrinReports, PayerAmongTheRepresentatives) {
  Fresh([](TReportPrm& p) {
    p.PrsCd = 100;
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 31);
  });
  Prm.IsShowPrmDlg = true;
  QStringList descr;
  // Three readings of the payer list: on opening, after typing a later end date, and after the
  // refresh. The first two have to be equal.
  QList<QStringList> lists;
  TBoxes boxes;
  TDlgScript script([&](QWidget* w) {
    if (boxes.Handle(w)) return;
    descr << Child<QLabel>(w, "lblPrsDescr")->text() << Child<QComboBox>(w, "cmbBxPrsCrd")->currentText();
    auto* par = Child<QComboBox>(w, "cmbBxCntrctPrsPar");
    lists << Items(par);
    // A new period counts only after the refresh.
    Child<QLineEdit>(w, "dtTmPckEhDtEnd")->setText(QStringLiteral("31.03.2024"));
    lists << Items(par);
    Child<QToolButton>(w, "spBtnRefresh")->click();
    lists << Items(par);
    par->setCurrentIndex(par->findText(QStringLiteral("500, Алексеев Петр Ильич")));
    ZephrinTest::ClickOk(w);
  });
  EXPECT_EQ(Intf->ShowPrmSelPrsParCertifPay(), 1) << Messages().toStdString();
  EXPECT_EQ(descr, (QStringList{"Сидоров Иван Петрович, М, 01.02.1980", "Т 123 А"}));
  const QStringList jan{"", "200, Сидорова Мария Ивановна"};
  ASSERT_EQ(lists.size(), 3);
  EXPECT_EQ(lists[0], jan);  // listed once: the own contract and the one it depends on
  EXPECT_EQ(lists[1], jan);
  // The payment of 5 March brings in 500. The items follow the names and not the ids: Алексеев
  // stands before Сидорова though 500 is more than 200.
  EXPECT_EQ(lists[2], (QStringList{"", "500, Алексеев Петр Ильич", "200, Сидорова Мария Ивановна"}));
  EXPECT_EQ(Prm.PrsRepresId, 500);
  EXPECT_EQ(Prm.DtEnd, Day(2024, 3, 31));
  EXPECT_TRUE(boxes.Texts.isEmpty());
}

// The patient himself as the payer: the question, No keeps the dialog open
// with the message, Yes confirms -1; no card gives an empty card text.
TEST_F(ZephrinReports, PayerThePatientHimself) {
  Fresh([](TReportPrm& p) {
    // Patient 300 has contract 2, but no annex or payment is entered for it; the payment of 20
    // January is booked on contract 3, of patient 100. His payer list therefore has nothing but
    // the empty item.
    p.PrsCd = 300;
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 31);
  });
  Prm.IsShowPrmDlg = true;
  QList<QStringList> lists;
  QStringList messages;
  TBoxes boxes;
  int step = 0;
  TDlgScript script([&](QWidget* w) {
    if (boxes.Handle(w)) return;
    if (step++ > 0) return;  // the dialog again after a box
    lists << Items(Child<QComboBox>(w, "cmbBxCntrctPrsPar")) << Items(Child<QComboBox>(w, "cmbBxPrsCrd"));
    // Run from the event loop and not from the script: ClickOk opens the question, and the script
    // has to be free to answer it.
    QMetaObject::invokeMethod(
        w,
        [&, w] {
          boxes.Answer = QMessageBox::No;
          // Returns after the box has been answered, so the message about the missing
          // representative is there to be copied, and Answer can be changed for the second OK.
          ZephrinTest::ClickOk(w);
          messages << Errors.Messages;
          boxes.Answer = QMessageBox::Yes;
          ZephrinTest::ClickOk(w);
        },
        Qt::QueuedConnection);
  });
  EXPECT_EQ(Intf->ShowPrmSelPrsParCertifPay(), 1) << Messages().toStdString();
  // An empty payer list still has its empty item, whereas a patient without a card gets a card box
  // with no item.
  EXPECT_EQ(lists, (QList<QStringList>{QStringList{""}, QStringList{}}));
  const QString ask = QStringLiteral("Представитель не указан. Сформировать справку для пациента?");
  EXPECT_EQ(boxes.Texts, (QStringList{ask, ask}));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Не указан представитель пациента!")});
  EXPECT_EQ(Prm.PrsRepresId, -1);
  EXPECT_TRUE(Prm.PrsCrdNmb.IsEmpty());
}

// A text that is no date: the box, and the kept date stays.
TEST_F(ZephrinReports, PayerBadDateKeepsTheDate) {
  Fresh([](TReportPrm& p) {
    p.PrsCd = 999;  // no such patient: empty description and lists
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 31);
  });
  Prm.IsShowPrmDlg = true;
  TBoxes boxes;
  QString descr;
  int step = 0;
  TDlgScript script([&](QWidget* w) {
    if (boxes.Handle(w)) return;
    if (step++ > 0) return;
    descr = Child<QLabel>(w, "lblPrsDescr")->text();
    auto* beg = Child<QLineEdit>(w, "dtTmPckEhDtBeg");
    // Setting the text does not raise the box yet; that happens when the focus leaves the edit,
    // which Leave() brings about in the queued call.
    beg->setText(QStringLiteral("31.02.2024"));
    QMetaObject::invokeMethod(
        w,
        [w, beg] {
          ZephrinReports::Leave(beg);
          ZephrinTest::ClickOk(w);
        },
        Qt::QueuedConnection);
  });
  EXPECT_EQ(Intf->ShowPrmSelPrsParCertifPay(), 1) << Messages().toStdString();
  EXPECT_TRUE(descr.isEmpty());
  // At least two: the date warning and then the question about the patient, as nobody is chosen.
  // ASSERT, because front() needs an element.
  ASSERT_GE(boxes.Texts.size(), 2);
  EXPECT_EQ(boxes.Texts.front(), QStringLiteral("Неверная начальная дата!"));
  EXPECT_EQ(Prm.DtBeg, Day(2024, 1, 1));
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Messages().toStdString();
}

// Every dialog operation of the interface (6 to 41) on one block, each
// confirming itself; the change-log years start with none checked, so that
// one stays open with its message.
TEST_F(ZephrinReports, TheWholeSlotTableConfirmsItself) {
  TReestrPrm reestr;
  // The interface made in SetUp has no registry block, which slots 34 and 35 need, so it is
  // released and made anew with one.
  Intf.Reset();
  Create(&reestr);
  struct Row {
    int Slot;
    std::function<void(TReportPrm&)> In;
    std::function<std::int32_t(IntfZephrin&)> Call;
    std::int32_t Result;
  };
  const auto none = [](TReportPrm&) {};
  const auto codes = [](TReportPrm& p) {
    p.DSUnCdBeg.Set("A00");
    p.DSUnCdEnd.Set("B99");
  };
  const auto months = [](TReportPrm& p) {
    p.OssidHdIdBeg = 202401;
    p.OssidHdIdEnd = 202402;
  };
  // Stays alive until the end of the test, since the row for slot 41 holds it by reference and
  // passes its length, 2, along with it.
  const std::uint8_t kinds[] = {9, 44};
  // A row marked none runs on a block as Fresh leaves it; the others first get values for their
  // dialog, such as a list of insurers or a range of months.
  const Row rows[] = {
      {6, none, [](IntfZephrin& z) { return z.ShowParam3(); }, 1},
      {7, none, [](IntfZephrin& z) { return z.ShowRepPrm0(); }, 1},
      {8, none, [](IntfZephrin& z) { return z.ShowRepPrm01(); }, 1},
      {9, none, [](IntfZephrin& z) { return z.ShowRepPrm02(); }, 1},
      {10, none, [](IntfZephrin& z) { return z.ShowDlgPrsSex(); }, 1},
      {11, [](TReportPrm& p) { p.TppIdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowDlgTpPay(); }, 1},
      {12, [](TReportPrm& p) { p.UchCdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowDlgUch(); }, 1},
      {13,
       [](TReportPrm& p) {
         p.UchCdSet.Set("-1");
         p.RegChronIdSet.Set("-1");
       },
       [](IntfZephrin& z) { return z.ShowDlgRegChron(); }, 1},
      {14,
       [&](TReportPrm& p) {
         codes(p);
         p.CtgAgeCdSet.Set("-1");
         p.DSChCdSet.Set("-1");
         p.UchCdSet.Set("-1");
       },
       [](IntfZephrin& z) { return z.ShowDlgUchExt(); }, 1},
      {15, codes, [](IntfZephrin& z) { return z.ShowRepPrm040(); }, 1},
      {16, none, [](IntfZephrin& z) { return z.ShowRepPrm001(); }, 1},
      {17, none, [](IntfZephrin& z) { return z.ShowRepPrm0002(); }, 1},
      {18, none, [](IntfZephrin& z) { return z.ShowRepPrm0002Ext(); }, 1},
      {19, none, [](IntfZephrin& z) { return z.ShowRepPrm010(); }, 1},
      {20, months, [](IntfZephrin& z) { return z.ShowRepPrm020Tmp(); }, 1},
      {21, none, [](IntfZephrin& z) { return z.ShowRepPrm021Tmp(); }, 1},
      {22, none, [](IntfZephrin& z) { return z.ShowRepPrm022(); }, 1},
      {23, [](TReportPrm& p) { p.PodrIdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowDlgPodr(); }, 1},
      {24, [](TReportPrm& p) { p.DoctIdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowDlgDoct(); }, 1},
      {25, [](TReportPrm& p) { p.InsCmpIdSet.Set("-1"); }, [](IntfZephrin& z) { return z.ShowRepPrm03(); }, 1},
      {26, none, [](IntfZephrin& z) { return z.ShowRepPrm025(); }, 1},
      {27, none, [](IntfZephrin& z) { return z.ShowRepPrmVisMedDir(); }, 1},
      {28, none, [](IntfZephrin& z) { return z.ShowRepPrm111(); }, 1},
      {29, none, [](IntfZephrin& z) { return z.ShowRepPrm113(); }, 1},
      {30,
       [](TReportPrm& p) {
         p.IsPrmUslGrpChecked = true;
         p.UslGrpIdSet.Set("1");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm114(); }, 1},
      {31, none, [](IntfZephrin& z) { return z.ShowRepPrm501(); }, 1},
      {32,
       [&](TReportPrm& p) {
         months(p);
         p.InsCmpIdSet.Set("-1");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm102(); }, 1},
      {33, [](TReportPrm& p) { p.DoctId = 2; }, [](IntfZephrin& z) { return z.ShowRepPrmF039(); }, 1},
      {34, none, [](IntfZephrin& z) { return z.ShowDlgOssidHdItm(5, 202403); }, 1},
      {35, none, [](IntfZephrin& z) { return z.ShowDlgAccUsl("700"); }, 1},
      {36, none, [](IntfZephrin& z) { return z.ShowDlgLogChange(); }, 2},
      {37,
       [&](TReportPrm& p) {
         months(p);
         p.OssidAccTpIdSet.Set("0");
       },
       [](IntfZephrin& z) { return z.ShowRepPrm_01(); }, 1},
      {38, [](TReportPrm& p) { p.DBFFileName.Set("/tmp/a.dbf"); },
       [](IntfZephrin& z) { return z.ShowPrmLoadDBFToFDB(); }, 1},
      {39, [](TReportPrm& p) { p.XMLFileNameL.Set("/tmp/l.xml"); },
       [](IntfZephrin& z) { return z.ShowPrmLoadXMLToFDB(); }, 1},
      {40, [](TReportPrm& p) { p.PrsCd = 100; }, [](IntfZephrin& z) { return z.ShowPrmSelPrsParCertifPay(); }, 1},
      {41, none, [&](IntfZephrin& z) { return z.ShowCustomDlg(3, kinds, 2, true); }, 1},
  };
  TBoxes boxes;
  bool cancelOpen = false;  // the row of a dialog that stays open
  TDlgScript script([&](QWidget* w) {
    // Cancels only while a row expected to stay open is running. On the other rows a window is
    // left alone, so the script cannot hide a dialog that failed to confirm itself.
    if (!boxes.Handle(w) && cancelOpen) ZephrinTest::Cancel(w);
  });
  // One less than the first slot, as it is raised before the comparison. A row left out, doubled
  // or out of order breaks the count, which has to end at 41.
  int slot = 5;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Slot);
    EXPECT_EQ(r.Slot, ++slot);
    Fresh(r.In);
    cancelOpen = r.Result != 1;
    reestr.OssidHdItmIdSet.Set("-1");
    EXPECT_EQ(r.Call(*Intf.Get()), r.Result) << Messages().toStdString();
    if (r.Result == 1) {
      EXPECT_TRUE(Errors.Messages.isEmpty()) << Messages().toStdString();
    }
  }
  EXPECT_EQ(slot, 41);
  EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("Представитель не указан. Сформировать справку для пациента?")});
}

namespace {
// A doctor id past 16 bits goes into the doctor dialogs, is the one shown and
// comes back on OK; doctor 1 (65537 in 16 bits) is listed beside him. Form
// 039 gives back his speciality 65537 (speciality 1 listed too). Form 039
// without any listed doctor gives the kept id back.
TEST_F(ZephrinReports, ADoctorIdPast16BitsSurvivesTheDialog) {
  // 65537 is 65536 + 1, so cut to 16 bits it becomes 1. A doctor 1 and a speciality 1 both exist
  // here, which means a cut id would select a wrong but existing item, and the checks on the shown
  // name and the returned id would catch it.
  ExecCommitted({"UPDATE DOCTSPEC SET MDSPC_ID = 27 WHERE DOCTSPC_ID = 11",
                 "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (65537, '103', "
                 "'Вагин', 'Пётр', 'Ильич')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (65537, 77, "
                 "'Кардиология', 1, '01.01.2000')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDEDCTNTP_ID, MDSPC_DT_BEG) VALUES (1, 78, "
                 "'Неврология', 1, '01.01.2000')",
                 "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 65537, 65537)",
                 "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (12, 31, '01.01.2000')"});
  const struct {
    const char* Name;
    const char* Box;
    std::function<std::int32_t(IntfZephrin&)> Call;
  } cases[] = {
      {"0002", "cmbBxDoctCd", [](IntfZephrin& z) { return z.ShowRepPrm0002(); }},
      {"501", "cmbBxDoctCd", [](IntfZephrin& z) { return z.ShowRepPrm501(); }},
      {"F039", "cmbBxDoct", [](IntfZephrin& z) { return z.ShowRepPrmF039(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh([](TReportPrm& p) {
      p.DtBeg = Day(2024, 1, 1);
      p.DtEnd = Day(2024, 1, 31);
      p.DoctId = 65537;
    });
    Prm.IsShowPrmDlg = true;
    QString shown;
    TDlgScript script([&](QWidget* w) {
      shown = Child<QComboBox>(w, c.Box)->currentText();
      ZephrinTest::ClickOk(w);
    });
    EXPECT_EQ(c.Call(*Intf.Get()), 1) << Messages().toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Вагин"))) << shown.toStdString();
    EXPECT_EQ(Prm.DoctId, 65537);
    // Form 039 gives back the doctor's speciality, also past 16 bits.
    if (QLatin1String(c.Name) == QLatin1String("F039")) EXPECT_EQ(Prm.MdSpcId, 65537);
  }
  // Empties the doctor list, as in Form039WithoutDoctors. There the block held -1 and was refused;
  // here it holds an id, which is enough for OK to pass.
  ExecCommitted({"DELETE FROM DOCTPODR"});
  Fresh([](TReportPrm& p) {
    p.DtBeg = Day(2024, 1, 1);
    p.DtEnd = Day(2024, 1, 31);
    p.DoctId = 65537;
  });
  Prm.IsShowPrmDlg = true;
  TDlgScript ok([](QWidget* w) { ZephrinTest::ClickOk(w); });
  EXPECT_EQ(Intf->ShowRepPrmF039(), 1) << Messages().toStdString();
  EXPECT_EQ(Prm.DoctId, 65537);
}
}  // namespace
