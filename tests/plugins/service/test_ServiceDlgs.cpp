// The parameter dialogs of the service operations, through their slots
// and driven through their controls: cancel writes nothing, the
// substitution flag starts unchecked at every opening, the district-link
// dialog takes a changed date and the cleared box and stays open on a date
// that is none, and the department list checks and returns every
// department for "-1".
#include "AppProcObj.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "ModalDriver.h"
#include "PelloraIntfObj.h"
#include "PrmPrsUchLink.h"
#include "PrmUpdDSChar.h"
#include "RepPrm0.h"
#include "RepPrmPodr.h"
#include "Screenshot.h"
#include "ServiceTest.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "UframeDtBegDtEnd.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

class ServiceDlgs : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    auto* obj = new TServiceIntfObj(&Prm);
    *Intf.Out() = obj;
    obj->AddRef();
    obj->SetDBHandle(Db()->Handle());
    obj->SetHelpContext(77);
    Obj = obj;
  }
  void TearDown() override {
    Intf.Reset();
    ServiceTest::TearDown();
  }
  TIntfPtr<IntfPellora> Intf;
  TServiceIntfObj* Obj = nullptr;
};

TEST_F(ServiceDlgs, CancelLeavesTheBlockAndGivesCancel) {
  struct Case {
    const char* Name;
    std::function<std::int32_t()> Call;
    std::function<void(QWidget*)> Press;
  };
  auto cancelBase = [](QWidget* w) { static_cast<TfrmRepPrmBase*>(w)->btnCancel->click(); };
  const Case cases[] = {
      {"upd ds char", [&] { return Obj->ShowDlgUpdDSChar(); }, cancelBase},
      {"prs uch link", [&] { return Obj->ShowDlgPrsUchLink(); },
       [](QWidget* w) { static_cast<TfrmPrmPrsUchLink*>(w)->btnCancel->click(); }},
      {"rep prm 0", [&] { return Obj->ShowDlgRepPrm0(); }, cancelBase},
  };
  Prm.DtBeg = DateToPrm(QDate(2024, 1, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 1, 31));
  Prm.Dt = DateToPrm(QDate(2023, 6, 1));
  Prm.IsUchLinkAddrReg = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<char> before = Bytes(Prm);
    int seen = 0;
    OnModal<QDialog>([&](QDialog* d) {
      ++seen;
      // Moved, so that a write on OK would be seen.
      if (auto* p = qobject_cast<TfrmRepPrm0*>(d)) p->frameDtBegDtEnd->dtTmPckDtBeg->setDate(QDate(2020, 1, 1));
      c.Press(d);
    });
    EXPECT_EQ(c.Call(), 2);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Bytes(Prm), before);
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}

// Slot 44: the period goes in and out with the help context; the box is
// unchecked at each opening, and only a confirmed checked box sets the flag.
TEST_F(ServiceDlgs, SubstitutionFlagStartsUncheckedEachTime) {
  Prm.DtBeg = DateToPrm(QDate(2024, 2, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 2, 29));
  Prm.IsUpdExecute = false;
  QList<bool> checkedAtOpening;
  for (int round = 0; round < 2; ++round) {
    OnModal<TfrmPrmUpdDSChar>([&](TfrmPrmUpdDSChar* d) {
      checkedAtOpening << d->chBxUpdExecute->isChecked();
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Параметры"));
      EXPECT_EQ(d->HelpContext(), 77);
      EXPECT_EQ(d->chBxUpdExecute->text(), QStringLiteral("Выполнить подстановку"));
      EXPECT_EQ(gfrmPrmUpdDSChar, d);
      if (round == 0) SaveScreenshot(*d, QStringLiteral("frmPrmUpdDSChar"));
      d->chBxUpdExecute->setChecked(true);
      d->frameDtBegDtEnd->dtTmPckDtEnd->setDate(QDate(2024, 3, 10));
      d->btnOk->click();
    });
    EXPECT_EQ(Obj->ShowDlgUpdDSChar(), 1);
    EXPECT_TRUE(Prm.IsUpdExecute);
    EXPECT_EQ(PrmToDate(Prm.DtBeg), QDate(2024, 2, 1));
    EXPECT_EQ(PrmToDate(Prm.DtEnd), QDate(2024, 3, 10));
  }
  EXPECT_EQ(checkedAtOpening, QList<bool>({false, false}));
  EXPECT_EQ(gfrmPrmUpdDSChar, nullptr);
  // Confirmed unchecked: the next substitution only lists.
  OnModal<TfrmPrmUpdDSChar>([&](TfrmPrmUpdDSChar* d) { d->btnOk->click(); });
  EXPECT_EQ(Obj->ShowDlgUpdDSChar(), 1);
  EXPECT_FALSE(Prm.IsUpdExecute);
}

// Slot 47: today and the registration address at opening; a changed date
// and the cleared box reach Dt and IsUchLinkAddrReg. A date that is none
// keeps the dialog open with the conversion message.
TEST_F(ServiceDlgs, DistrictLinkTakesTheDateAndTheBox) {
  QString shownDate;
  bool shownBox = false, stillOpen = false, hiddenModes = false;
  QStringList errorsAtBadDate;
  OnModal<TfrmPrmPrsUchLink>([&](TfrmPrmPrsUchLink* d) {
    shownDate = d->mEdDtBeg->text();
    shownBox = d->chBxUchLinkAddrReg->isChecked();
    hiddenModes = d->mEdDtEnd->isHidden() && !d->mEdDtEnd->isEnabled() && d->btnUchByAddr->isHidden() &&
                  d->lstBxUch->isHidden() && d->lblDtRecBeg->text().isEmpty();
    SaveScreenshot(*d, QStringLiteral("frmPrmPrsUchLink"));
    d->mEdDtBeg->setText(QStringLiteral("31.02.2024"));
    d->btnOk->click();
    stillOpen = d->isVisible();
    errorsAtBadDate = Errors.Messages;
    d->mEdDtBeg->setText(QStringLiteral("05.03.2024"));
    d->chBxUchLinkAddrReg->click();
    d->btnOk->click();
  });
  Prm.Dt = DateToPrm(QDate(2000, 1, 1));
  Prm.IsUchLinkAddrReg = true;
  EXPECT_EQ(Obj->ShowDlgPrsUchLink(), 1);
  EXPECT_EQ(shownDate, Today().toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_TRUE(shownBox);
  EXPECT_TRUE(hiddenModes);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(errorsAtBadDate, QStringList(QStringLiteral("'31.02.2024' не является датой")));
  EXPECT_EQ(PrmToDate(Prm.Dt), QDate(2024, 3, 5));
  EXPECT_FALSE(Prm.IsUchLinkAddrReg);
}

// Slot 48: the period dialog with the help context, the period back on OK.
TEST_F(ServiceDlgs, PeriodDialogGivesThePeriod) {
  Prm.DtBeg = DateToPrm(QDate(2024, 4, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 4, 30));
  QDate shownBeg;
  OnModal<TfrmRepPrm0>([&](TfrmRepPrm0* d) {
    EXPECT_EQ(d->HelpContext(), 77);
    shownBeg = d->frameDtBegDtEnd->dtTmPckDtBeg->date();
    d->frameDtBegDtEnd->dtTmPckDtBeg->setDate(QDate(2024, 4, 2));
    d->btnOk->click();
  });
  EXPECT_EQ(Obj->ShowDlgRepPrm0(), 1);
  EXPECT_EQ(shownBeg, QDate(2024, 4, 1));
  EXPECT_EQ(PrmToDate(Prm.DtBeg), QDate(2024, 4, 2));
  EXPECT_EQ(PrmToDate(Prm.DtEnd), QDate(2024, 4, 30));
}

// The department list of the current institution: "-1" checks every
// department and OK returns every id; a list of ids checks those.
TEST_F(ServiceDlgs, DepartmentListChecksAndReturnsIds) {
  struct Case {
    QStringList In;
    QList<bool> Checked;
    QStringList Out;
    bool Ok;
  };
  const Case cases[] = {
      {{QStringLiteral("-1")}, {true, true}, {QStringLiteral("31"), QStringLiteral("32")}, true},
      {{QStringLiteral(" 32 "), QStringLiteral("61")}, {false, true}, {QStringLiteral("32")}, true},
      {{QStringLiteral("32")}, {false, true}, {QStringLiteral("32")}, false},
  };
  bool shot = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In.join(QLatin1Char(',')).toStdString());
    TStringList ids;
    for (const QString& id : c.In) ids.Add(id);
    TfrmRepPrmPodr dlg(nullptr, Obj->DtMdObj.get());
    dlg.SetPodrIdLst(&ids);
    QStringList items;
    QList<bool> checked;
    OnModal<TfrmRepPrmPodr>([&](TfrmRepPrmPodr* d) {
      TCheckListBox* box = d->frameChLstBox->chLstBox;
      for (int i = 0; i < box->Count(); ++i) {
        items << box->ItemText(i);
        checked << box->Checked(i);
      }
      if (!shot) SaveScreenshot(*d, QStringLiteral("frmRepPrmPodr"));
      shot = true;
      (c.Ok ? d->btnOk : d->btnCancel)->click();
    });
    EXPECT_EQ(dlg.exec(), c.Ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Подразделение ЛПУ"));
    EXPECT_EQ(dlg.frameChLstBox->lblHead->text(), QStringLiteral("Подразделение ЛПУ:"));
    EXPECT_EQ(items, QStringList({QStringLiteral("01, Терапия"), QStringLiteral("02, Хирургия")}));
    EXPECT_EQ(checked, c.Checked);
    QStringList out;
    for (int i = 0; i < ids.Count(); ++i) out << ids.Strings(i);
    EXPECT_EQ(out, c.Ok ? c.Out : c.In);
  }
  EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join(QLatin1Char('\n')).toStdString();
}
