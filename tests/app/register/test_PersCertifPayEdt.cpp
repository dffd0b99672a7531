// The certificate editor and the payment choice offscreen on the
// certificate fixture: the open routines, the editor's look by state, the
// boxes written as they are left, the representative choice, the payment
// choice (rows, totals, check-all, a line counted under the other kind,
// Cancel giving the items back) and OK with its checks, numbering and a
// refused save.
#include "CertifWinFixture.h"

#include "AppProc.h"
#include "DataSet.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "PersCertifPayEdt.h"
#include "PersRepres.h"
#include "PrmPersCertifPayItm.h"
#include "Screenshot.h"
#include "ServerPair.h"
#include "UnPersCertifPay.h"
#include "UnPerson.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QToolButton>

namespace {

using TEdt = TfrmPersCertifPayEdt;
using TChoice = TfrmPrmPersCertifPayItm;

// QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand. Without it
// the editor's handler would not run and the certificate would keep its old value while the box
// shows the new text.
void Leave(QLineEdit* box, const QString& text) {
  box->setText(text);
  emit box->editingFinished();
}

// As with Leave, setDate alone changes the box but does not finish the edit.
void LeaveDate(QDateEdit* box, const QDate& date) {
  box->setDate(date);
  emit box->editingFinished();
}

QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// The choice of the sum box's kind through the editor's look-up.
void LookUp(TEdt* f, QLineEdit* box) {
  box->setFocus();
  f->activateWindow();
  // QAction::trigger does nothing on a disabled action, so the action is enabled first. What opens
  // depends on the box given the focus above: the representatives' list for the person box, the
  // payment choice for a sum box.
  f->actLookup->setEnabled(true);
  f->actLookup->trigger();
}

// Column 0 carries the check box and is skipped, so the texts start with the payment date in
// column 1.
QStringList RowTexts(const QTreeWidgetItem* row) {
  QStringList out;
  for (int c = 1; c < row->columnCount(); ++c) out << row->text(c);
  return out;
}

// Runs the editor through its real open routines. Each helper arms a callback before the modal
// call, because that call blocks until the editor closes, and the checks have to run while it is
// open.
class CertifEdtTest : public CertifWinTest {
protected:
  // Returns the editor's dialog result. If the callback leaves the editor open, Cancel is clicked
  // for it, since otherwise the modal call would not return and the test would hang. A callback
  // that closes the editor itself, say by a successful OK, keeps its own result.
  int Ins(int nmb, qint16 corr, const std::function<void(TEdt*)>& act, int prsId = 10) {
    OnModal<TEdt>([act](TEdt* f) {
      act(f);
      if (f->isVisible()) f->btnCancel->click();
    });
    // Reset on each call, so that an id from an earlier insert in the same test cannot pass for a
    // new one. It still being -1 afterwards means no certificate was saved.
    NewId = -1;
    return ExecPersCertifPayIns(DtMdObj(), prsId, nmb, NewId, corr);
  }
  int Edt(int id, const std::function<void(TEdt*)>& act) {
    OnModal<TEdt>([act](TEdt* f) {
      act(f);
      if (f->isVisible()) f->btnCancel->click();
    });
    return ExecPersCertifPayEdt(DtMdObj(), id);
  }
  // A new certificate of 5 March 2024 with the sum of kind 1 typed in.
  static void Fill(TEdt* f, const QString& sm1, const QString& taxInsp) {
    // The date, year and tax office are left as a user would leave them. The sum is set without
    // editingFinished, so a bad sum such as 10,5 is first met by the check that OK makes.
    LeaveDate(f->dtTmPckEhDt, QDate(2024, 3, 5));
    Leave(f->dbEdEhPrsCrtfPayYearRep, "2024");
    f->dbEdEhPrsCrtfPaySm1->setText(sm1);
    Leave(f->edTaxInspCd, taxInsp);
  }
  int NewId = -1;
};

TEST_F(CertifEdtTest, OpenRoutinesShowTheCertificateByItsState) {
  const int stored = StoreCertif(5, 0, "'05.03.2024'", "1500.00", 11);
  // One row for each way to open the editor. The number and correction passed to the insert
  // routine decide the look: -1 and 0 give a new certificate, 5 and 1 a correction of number 5, 5
  // and 999 its annulment, where the correction box is locked. Counter numbering locks the number
  // box instead.
  const struct {
    const char* name;
    int nmb, corr;  // corr -1: the stored certificate
    bool autoNmb;
    const char *status, *nmbText, *corrText, *sm1;
    bool corrRo, nmbRo;
  } cases[] = {
      {"new", -1, 0, false, "Новая запись", "-1", "0", "0.00", false, false},
      {"correction", 5, 1, false, "Новая запись", "5", "1", "0.00", false, false},
      {"annulment", 5, 999, false, "Новая запись", "5", "999", "0.00", true, false},
      {"numbered", -1, 0, true, "Новая запись", "-1", "0", "0.00", false, true},
      {"stored", 0, -1, false, "Изменение", "5", "0", "1500.00", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gGlbVar->IsCalcPrscertifpayNmb = c.autoNmb;
    bool shown = false;
    const auto look = [&](TEdt* f) {
      shown = true;
      EXPECT_EQ(f->windowTitle(), "Редактирование справки об оплате медицинских услуг");
      EXPECT_EQ(f->lblPersDescr->text(), "10, Петров Иван , М, 01.02.1980");
      EXPECT_EQ(f->lblDSStatus->text(), c.status);
      // The status is green for a stored certificate and dark blue for a new one.
      EXPECT_EQ(TextColor(f->lblDSStatus), c.corr == -1 ? QColor(0, 128, 0) : QColor(0, 0, 128));
      EXPECT_EQ(f->dbEdEhPrsCrtfPayNmb->text(), c.nmbText);
      EXPECT_EQ(f->dbEdEhPrsCrtfPayCorr->text(), c.corrText);
      EXPECT_EQ(f->dbEdEhPrsCrtfPaySm1->text(), c.sm1);
      EXPECT_EQ(f->dbEdEhPrsCrtfPayCorr->isReadOnly(), c.corrRo);
      EXPECT_EQ(f->dbEdEhPrsCrtfPayNmb->isReadOnly(), c.nmbRo);
      EXPECT_TRUE(f->dbEdEhPrsCrtfPaySm1->isReadOnly());
      EXPECT_EQ(f->dbEdEhPrsIdPar->text(), c.corr == -1 ? "11" : "");
      EXPECT_EQ(f->PersCertifPay()->Modified(), c.corr != -1);  // a new one is always written
    };
    // Both routines return 0, which is QDialog::Rejected, because the callback only looks and the
    // helper then clicks Cancel.
    EXPECT_EQ(c.corr == -1 ? Edt(stored, look) : Ins(c.nmb, qint16(c.corr), look), 0);
    // The expectations sit in the callback, so a case whose editor never opened would pass without
    // this check.
    EXPECT_TRUE(shown);
    if (c.corr != -1) {
      EXPECT_EQ(NewId, -1);
    }
  }
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();

  // A patient or a certificate that cannot be loaded: its text, no editor
  // (the waiter for it is still armed, and is disarmed here).
  bool shown = false;
  EXPECT_EQ(Ins(-1, 0, [&](TEdt*) { shown = true; }, 999), 0);
  EXPECT_EQ(Boxes.Last(), "Пациент с кодом: 999 не найден!");
  // The count of 1 proves that no editor took the waiter. Left armed, it could catch the editor of
  // the next call.
  EXPECT_EQ(EndModalWaiters(), 1);
  // The stored certificate is moved to a patient who does not exist, so that loading the
  // certificate works and loading its patient is what fails.
  ExecCommitted({QStringLiteral("UPDATE PERSCERTIFPAY SET PRS_ID = 998 WHERE PRSCRTFP_ID = %1").arg(stored)});
  EXPECT_EQ(Edt(stored, [&](TEdt*) { shown = true; }), 0);
  EXPECT_EQ(Boxes.Last(), "Пациент с кодом: 998 не найден!");
  EXPECT_EQ(EndModalWaiters(), 1);
  EXPECT_FALSE(shown);
}

TEST_F(CertifEdtTest, LeavingABoxWritesItAndRefusesWhatIsNoValue) {
  Ins(-1, 0, [&](TEdt* f) {
    TPersCertifPay* c = f->PersCertifPay();
    LeaveDate(f->dtTmPckEhDt, QDate(2024, 3, 5));
    Leave(f->dbEdEhPrsCrtfPayYearRep, "2023");
    // The spaces around the key are dropped before it is looked up.
    Leave(f->dbEdEhPrsIdPar, " 11 ");
    Leave(f->dbEdEhPrsCrtfPayNmb, "7");
    Leave(f->dbEdEhPrsCrtfPayCorr, "2");
    // The quotes have to come back unchanged in the notes.
    Leave(f->dbEdPrsCrtfPayNotes, "Оплата 'наличными'");
    Leave(f->edTaxInspCd, "0101");
    EXPECT_EQ(c->Dt(), QDate(2024, 3, 5));
    EXPECT_EQ(c->YearRep(), 2023);
    EXPECT_EQ(c->PersonPar()->Id(), 11);
    EXPECT_EQ(f->lblPersParDescr->text(), "11, Петрова Анна , Ж, 01.02.1950");
    EXPECT_EQ(c->Nmb(), 7);
    EXPECT_EQ(c->Corr(), 2);
    EXPECT_EQ(c->Notes(), "Оплата 'наличными'");
    EXPECT_EQ(c->TaxInspCd(), "0101");
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
    // A key of no person and texts that are no numbers leave the values as they were.
    const struct {
      QLineEdit* box;
      const char *text, *error;
    } bad[] = {
        {f->dbEdEhPrsIdPar, "999", "Пациент с кодом: 999 не найден!"},
        {f->dbEdEhPrsIdPar, "1; DROP", "'1; DROP' не является целым числом"},
        {f->dbEdEhPrsCrtfPayYearRep, "20x4", "'20x4' не является целым числом"},
        {f->dbEdEhPrsCrtfPayNmb, "", "'' не является целым числом"},
    };
    for (const auto& b : bad) {
      // Cleared per row, so that Last cannot return the message of the row before.
      Boxes.Clear();
      Leave(b.box, QString::fromUtf8(b.text));
      EXPECT_EQ(Boxes.Last(), b.error) << b.text;
    }
    EXPECT_EQ(c->PersonPar()->Id(), 11);
    EXPECT_EQ(c->YearRep(), 2023);
    EXPECT_EQ(c->Nmb(), 7);
    // OK with a bad box stays open and writes nothing.
    Boxes.Clear();
    // The certificate still has the year 2023, but the box shows 20x4. OK reads the boxes again
    // instead of trusting the last good value, so it stops on the text the user sees.
    f->btnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Boxes.Last(), "'20x4' не является целым числом");
    // An empty person box is a valid entry, unlike an empty number: it removes the representative,
    // which the certificate holds as id -1, and clears the description.
    Leave(f->dbEdEhPrsIdPar, "");
    EXPECT_EQ(c->PersonPar()->Id(), -1);
    EXPECT_EQ(f->lblPersParDescr->text(), "");
  });
  EXPECT_EQ(CertifCount(), 0);
}

TEST_F(CertifEdtTest, RepresentativeComesFromThePatientsList) {
  int listed = 0;
  Ins(-1, 0, [&](TEdt* f) {
    // The list opens from inside the editor's callback as a second modal dialog, so its waiter
    // must be armed before LookUp, which returns once that list is closed.
    OnModal<TfrmPersRepres>([&](TfrmPersRepres* r) {
      listed = r->dSrcActive->DataSet()->RecordCount();
      r->btnOk->click();
    });
    LookUp(f, f->dbEdEhPrsIdPar);
    EXPECT_EQ(f->dbEdEhPrsIdPar->text(), "11");
    EXPECT_EQ(f->PersCertifPay()->PersonPar()->Id(), 11);
    EXPECT_EQ(f->lblPersParDescr->text(), "11, Петрова Анна , Ж, 01.02.1950");
  });
  // Checked outside the callbacks, so a list that never opened fails here with 0.
  EXPECT_EQ(listed, 1);
}

class CertifChoiceTest : public CertifEdtTest {
protected:
  // The certificate covers the cash line of payment 300 under kind 1 and
  // its cashless line under kind 2; the candidates of kind 1 are loaded.
  void SetUp() override {
    CertifEdtTest::SetUp();
    Certif = NewCertif();
    ASSERT_TRUE(Certif->LoadPayItmCandidates(2));
    Certif->AddPayItm(*Certif->PayItmCandLst()->Item(1));  // 300/2 under kind 2
    // Kind 1 is loaded last on purpose: Choose opens the dialog for kind 1 and loads no candidates
    // itself, so the dialog shows what this call leaves in the certificate.
    ASSERT_TRUE(Certif->LoadPayItmCandidates(1));
    Certif->AddPayItm(*Certif->PayItmCandLst()->Item(0));  // 300/1 under kind 1
  }
  // The dialog gets a plain pointer to Certif and works on its items directly. The fixture stays
  // the owner and outlives the dialog, which is destroyed on return, so a test can compare the
  // items afterwards. The certificate and the kind are set before exec.
  int Choose(const std::function<void(TChoice*)>& act) {
    std::unique_ptr<TChoice> dlg(TFormBase::CreateObj<TChoice>(nullptr, DtMdObj()));
    dlg->SetPersCertifPay(Certif.get());
    dlg->SetUslTpId(1);
    OnModal<TChoice>([act](TChoice* f) {
      act(f);
      if (f->isVisible()) f->btnCancel->click();
    });
    return dlg->exec();
  }
  // setCheckState does not emit itemClicked, and the total is counted on the click. The signal is
  // therefore sent by hand, as a mouse click on the box would send it.
  static void Tick(TChoice* f, int row, bool checked) {
    QTreeWidgetItem* item = f->lstVwPersCertifPayItm->topLevelItem(row);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    emit f->lstVwPersCertifPayItm->itemClicked(item, 0);
  }
  std::unique_ptr<TPersCertifPay> Certif;
};

TEST_F(CertifChoiceTest, RowsTotalsAndCancelGivingTheItemsBack) {
  Choose([&](TChoice* f) {
    QTreeWidget* lst = f->lstVwPersCertifPayItm;
    EXPECT_EQ(f->windowTitle(), "Выбор элементов оплаты (вид услуги: Стандартный)");
    ASSERT_EQ(lst->topLevelItemCount(), 5);
    // The expected rows in list order. The third payment has a contract without dates, so its
    // period is a bare dash, and the last has no operation type, which matters for the total
    // below.
    const struct {
      QStringList texts;
      bool tickable, checked;
    } rows[] = {
        {{"10.02.2024", "1 / 1", "01.01.2024 - 31.12.2024", "Приход", "Наличный расчет", "1500.00"}, true, true},
        {{"10.02.2024", "1 / 1", "01.01.2024 - 31.12.2024", "Приход", "Безналичный расчет", "200.50"}, false, false},
        {{"01.03.2024", "2 / 1", " - ", "Приход", "Наличный расчет", "100.00"}, true, false},
        {{"02.03.2024", "1 / 1", "01.01.2024 - 31.12.2024", "Возврат прихода", "Наличный расчет", "300.00"}, true, false},
        {{"03.03.2024", "1 / 1", "01.01.2024 - 31.12.2024", "", "Наличный расчет", "50.00"}, true, false},
    };
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const QTreeWidgetItem* item = lst->topLevelItem(i);
      EXPECT_EQ(RowTexts(item), rows[i].texts);
      EXPECT_EQ(item->flags().testFlag(Qt::ItemIsUserCheckable), rows[i].tickable);
      EXPECT_EQ(item->checkState(0) == Qt::Checked, rows[i].checked);
    }
    // The line counted in sum 2 says so and cannot be ticked.
    EXPECT_EQ(lst->topLevelItem(1)->toolTip(1), "Учтено по виду услуги: Высокотехнологичный");
    EXPECT_FALSE(lst->topLevelItem(1)->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_EQ(f->lblSm->text(), "Итого: 1500.00 руб.");
    // 1500.00 for the payment less 300.00 for the refund gives 1200.00.
    Tick(f, 3, true);  // the refund with its payment: their difference
    EXPECT_EQ(f->lblSm->text(), "Итого: 1200.00 руб.");
    // Check-all changes the boxes only, and never the greyed line.
    f->spBtnCheckAll->click();
    // The boxes were set without a click, so neither the label nor the certificate's sum has moved
    // yet.
    EXPECT_EQ(f->lblSm->text(), "Итого: 1200.00 руб.");
    EXPECT_NE(lst->topLevelItem(1)->checkState(0), Qt::Checked);
    // Sums are held in ten-thousandths: 12000000 is 1200.00.
    EXPECT_EQ(Certif->GetPayItmSum(1), 12000000);
    // Space on the first row unticks it and counts the rest: 100 - 300 + 0.
    lst->setCurrentItem(lst->topLevelItem(0));
    // The key acts on the current row, hence setCurrentItem before it. Handling it counts the
    // ticks left by check-all as well.
    TypeKey(lst, Qt::Key_Space, " ");
    EXPECT_EQ(lst->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // The line of 50.00 has no operation type and adds 0, which leaves 100.00 less 300.00.
    EXPECT_EQ(f->lblSm->text(), "Итого: -200.00 руб.");
    EXPECT_EQ(Items(Certif->PayItmLst()), "300/2/2 301/1/1 302/1/1 306/1/1");
  });
  // Cancel: the items of kind 1 are those before the dialog; kind 2 untouched.
  EXPECT_EQ(Certif->GetPayItmSum(1), 15000000);
  // 2005000 is 200.50, the cashless line that the dialog showed greyed.
  EXPECT_EQ(Certif->GetPayItmSum(2), 2005000);
  EXPECT_EQ(Certif->PayItmLst()->Count(), 2);
}

TEST_F(CertifChoiceTest, OkNeedsATickedRowAndKeepsTheTicked) {
  const int result = Choose([&](TChoice* f) {
    f->spBtnUncheckAll->click();
    // With no row ticked OK gives a message and leaves the dialog open, so the same dialog can be
    // used for the second try.
    f->btnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Boxes.Last(), "Нет выбранных элементов!");
    Tick(f, 2, true);
    f->btnOk->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(Items(Certif->PayItmLst()), "300/2/2 301/1/1");
  EXPECT_EQ(Certif->GetPayItmSum(1), 1000000);
}

TEST_F(CertifEdtTest, SumKeepsItsValueWhenTheChoiceIsCancelledOrFindsNothing) {
  // The sum of 100.00 is stored without payment lines behind it, so a recount from the lines would
  // show as a changed value.
  const int stored = StoreCertif(5, 0, "'05.03.2024'", "100.00");
  Edt(stored, [&](TEdt* f) {
    bool chosen = false;
    // Ticking the first row puts a line into the certificate while the dialog is open. After
    // Cancel both the sum and the empty item list must be as before.
    OnModal<TChoice>([&](TChoice* c) {
      chosen = true;
      c->lstVwPersCertifPayItm->topLevelItem(0)->setCheckState(0, Qt::Checked);
      emit c->lstVwPersCertifPayItm->itemClicked(c->lstVwPersCertifPayItm->topLevelItem(0), 0);
      c->btnCancel->click();
    });
    LookUp(f, f->dbEdEhPrsCrtfPaySm1);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(f->dbEdEhPrsCrtfPaySm1->text(), "100.00");
    EXPECT_EQ(f->PersCertifPay()->PayItmLst()->Count(), 0);
    // No payment in the period of 2023: the search's text, the sum as it was.
    LeaveDate(f->dtTmPckEhDt, QDate(2023, 6, 1));
    // The searched period runs from 1 January of the report year to the certificate's date, so
    // both boxes are moved to 2023.
    Leave(f->dbEdEhPrsCrtfPayYearRep, "2023");
    // No waiter is armed, because with nothing found the choice does not open.
    LookUp(f, f->dbEdEhPrsCrtfPaySm1);
    EXPECT_EQ(Boxes.Last(), "Оплаченных договоров за период: 01.01.2023 - 01.06.2023 не найдено!");
    EXPECT_EQ(f->dbEdEhPrsCrtfPaySm1->text(), "100.00");
  });
}

TEST_F(CertifEdtTest, OkSavesANumberedCertificateWithItsChosenLines) {
  gGlbVar->IsCalcPrscertifpayNmb = true;
  const int result = Ins(-1, 0, [&](TEdt* f) {
    LeaveDate(f->dtTmPckEhDt, QDate(2024, 3, 5));
    Leave(f->dbEdEhPrsCrtfPayYearRep, "2024");
    OnModal<TChoice>([](TChoice* c) {
      // No click is sent here: OK takes the lines from the check boxes themselves, whatever total
      // was last shown.
      c->lstVwPersCertifPayItm->topLevelItem(0)->setCheckState(0, Qt::Checked);
      c->btnOk->click();
    });
    LookUp(f, f->dbEdEhPrsCrtfPaySm2);
    EXPECT_EQ(f->dbEdEhPrsCrtfPaySm2->text(), "1500.00");
    // The number stays -1 while the editor is open; the counter is drawn during the save.
    EXPECT_EQ(f->dbEdEhPrsCrtfPayNmb->text(), "-1");
    Leave(f->edTaxInspCd, "7701");
    f->btnOk->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
  ASSERT_NE(NewId, -1);
  // Read back as committed data. The counter stood at 10, so the number is 11, with correction 0.
  // The chosen 1500.00 is in the second sum and the first stays 0.00.
  EXPECT_EQ(VarToStr(ValueCommitted(QStringLiteral("SELECT PRSCRTFP_NMB || ' ' || PRSCRTFP_CORR || ' ' || PRSCRTFP_SM_1 || "
                                                   "' ' || PRSCRTFP_SM_2 || ' ' || USER_ID || ' ' || LPU_ID FROM PERSCERTIFPAY "
                                                   "WHERE PRSCRTFP_ID = %1")
                                        .arg(NewId))),
            "11 0 0.00 1500.00 3 5");
  EXPECT_EQ(Stored(), "300/1/2");
  EXPECT_EQ(ValueCommitted("SELECT DNMB_VAL_LAST FROM DOCNMB").toInt(), 11);
}

// Two workstations on a server: a new certificate is numbered at the end of its save, so while the save
// writes its row another workstation draws the next number of the same counter at once, and the
// certificate takes the one after.
class CertifEdtServerTest : public CertifEdtTest {
protected:
  void SetUp() override {
    CertifEdtTest::SetUp();
    // The pair needs the open database of the base fixture, so it starts after the base SetUp and
    // is stopped before the base TearDown.
    ASSERT_TRUE(Pair.Start(Db(), DbPath()));
  }
  void TearDown() override {
    Pair.Stop();
    CertifEdtTest::TearDown();
  }
  TServerPair Pair;
};

TEST_F(CertifEdtServerTest, ANewCertificateLocksItsCounterOnlyAtTheEndOfItsSave) {
  gGlbVar->IsCalcPrscertifpayNmb = true;
  int meanwhile = 0;
  QString err;
  TIBSQL::SetExecObserver([&](const TIBSQL& s) {
    // The space after the table name keeps out tables whose names merely begin the same way. The
    // test on meanwhile lets the draw happen once.
    if (meanwhile != 0 || !s.SQL().startsWith(QStringLiteral("INSERT INTO PERSCERTIFPAY "))) return;
    meanwhile = -2;  // the draw below runs statements too
    // The draw runs in the second workstation's own write transaction, while the save's
    // transaction is still open. If the save had already locked the counter, this draw could not
    // get its number.
    TIBTransaction* tr = Pair.ObjB()->IBTrWrite();
    tr->StartTransaction();
    meanwhile = GetNextDocNmb(5, 3, tr, err, QDate(2024, 3, 5));
    // The commit makes 11 final and releases the counter before the save goes on to draw from it.
    tr->Commit();
  });
  const int result = Ins(-1, 0, [](TEdt* f) {
    Fill(f, "10.00", "7701");
    f->btnOk->click();
  });
  // The observer holds references to locals of this test, so it is removed before they go out of
  // scope.
  TIBSQL::SetExecObserver({});
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join('|').toStdString();
  // The second workstation got 11 in the middle of the save, so the certificate has to be stored
  // with 12.
  ASSERT_EQ(meanwhile, 11) << err.toStdString();
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT PRSCRTFP_NMB FROM PERSCERTIFPAY WHERE PRSCRTFP_ID = %1").arg(NewId)).toInt(),
            12);
}

TEST_F(CertifEdtTest, OkRefusesAndStaysOpenWritingNothing) {
  // An unchanged certificate of today closes as cancelled.
  const int today = StoreCertif(3, 0, "CURRENT_DATE");
  Boxes.Clear();
  bool open = true;
  EXPECT_EQ(Edt(today, [&](TEdt* f) {
              f->btnOk->click();
              open = f->isVisible();
            }),
            QDialog::Rejected);
  EXPECT_FALSE(open);
  EXPECT_TRUE(Boxes.Texts().isEmpty());
  StoreCertif(11, 0, "'01.03.2024'");  // the number the counter gives next
  // Each row breaks one check and has valid values elsewhere. The last two meet the same stored
  // number 11, once typed in and once drawn from the counter, which stands at 10.
  const struct {
    const char* name;
    bool autoNmb;
    const char *nmb, *sm1, *taxInsp, *error;
  } cases[] = {
      {"no sum", false, "20", "0.00", "7701", "Не указано значение суммы справки!"},
      {"no tax office", false, "20", "10.00", "", "Не указано значение 'Код налоговой инспекции'!"},
      {"short tax office", false, "20", "10.00", "77", "Длина значения 'Код налоговой инспекции' не равна 4 символов!"},
      {"path as tax office", false, "20", "10.00", "../x", "Код налоговой инспекции должен состоять из 4 цифр!"},
      {"sum no number", false, "20", "10,5", "7701", "'10,5' не является числом"},
      {"duplicate number", false, "11", "10.00", "7701", "Справка с таким номером уже существует!"},
      {"duplicate from the counter", true, "-1", "10.00", "7701", "Справка с таким номером уже существует!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gGlbVar->IsCalcPrscertifpayNmb = c.autoNmb;
    Boxes.Clear();
    EXPECT_EQ(Ins(-1, 0,
                  [&](TEdt* f) {
                    Fill(f, QString::fromUtf8(c.sm1), QString::fromUtf8(c.taxInsp));
                    // With counter numbering the number box is read-only and keeps its -1.
                    if (!c.autoNmb) Leave(f->dbEdEhPrsCrtfPayNmb, c.nmb);
                    f->btnOk->click();
                    EXPECT_TRUE(f->isVisible());
                  }),
              QDialog::Rejected);
    EXPECT_EQ(Boxes.Last(), c.error);
    EXPECT_EQ(CertifCount(), 2);
    // In the last case the counter had given 11 before the duplicate was found. The value is still
    // 10, so the draw is undone together with the refused save.
    EXPECT_EQ(ValueCommitted("SELECT DNMB_VAL_LAST FROM DOCNMB").toInt(), 10);
    // A refused save must end its transaction, or the editor would stay open with locks held.
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  }
}

// Both dialogs are closed by the helpers' Cancel after the picture is taken, so the typed notes
// are not saved.
TEST_F(CertifChoiceTest, Screenshots) {
  Choose([](TChoice* f) { SaveScreenshot(*f, "frmPrmPersCertifPayItm"); });
  const int stored = StoreCertif(5, 1, "'05.03.2024'", "1500.00", 11);
  Edt(stored, [](TEdt* f) {
    Leave(f->dbEdPrsCrtfPayNotes, "Оплата за 2024 год");
    SaveScreenshot(*f, "frmPersCertifPayEdt");
  });
}

}  // namespace
