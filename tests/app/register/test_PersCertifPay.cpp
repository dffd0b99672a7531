// Payment certificates on a fresh database: numbering and the return of
// numbers, the candidate payments of a service kind with the owner filter
// and child contracts, the sums with refunds, each payment line counted
// once, the checks, and the load and save round trip with its refusals.
#include "CertifPayFixture.h"
#include "IBQuery.h"

namespace {

// The cases depend on each other: each takes a number from the counter as the one before left it,
// so their order must stay.
TEST_F(CertifPayTest, NumbersComeFromTheCounterAndReturnOnTheirDate) {
  auto c = NewCertif();
  // The number is taken and the certificate posted in one write, so that a failed post does not
  // use up a number.
  ASSERT_TRUE(InWrite([&] { return c->TakeNextNmb() && c->Post(nullptr); })) << c->LastError().toStdString();
  EXPECT_EQ(c->Nmb(), 11);
  // Deleting the first issue gives its number back for its date only.
  auto loaded = std::make_unique<TPersCertifPay>(DtMdObj());
  loaded->SetId(c->Id());
  ASSERT_TRUE(loaded->Load()) << loaded->LastError().toStdString();
  ASSERT_TRUE(loaded->Delete()) << loaded->LastError().toStdString();
  // The returned number is stored with the date of its certificate, 05.03, and only a certificate
  // of that date may take it.
  EXPECT_EQ(VarToStr(ValueCommitted("SELECT DNMBD_VAL || ' ' || DNMBD_DT FROM DOCNMBDEL")), "11 2024-03-05");
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSCERTIFPAY").toInt(), 0);
  const struct {
    QDate dt;
    int nmb;
  } next[] = {{QDate(2024, 3, 4), 12}, {QDate(2024, 3, 5), 11}, {QDate(2024, 3, 5), 13}};
  // On 04.03 the returned 11 does not fit, so the counter moves on to 12. On 05.03 the 11 is taken
  // and leaves the store. The next one of that date finds it empty and gets 13.
  for (const auto& n : next) {
    auto d = NewCertif();
    d->SetDt(n.dt);
    ASSERT_TRUE(InWrite([&] { return d->TakeNextNmb(); })) << d->LastError().toStdString();
    EXPECT_EQ(d->Nmb(), n.nmb) << n.dt.toString().toStdString();
  }
  auto none = NewCertif();
  // Counters are kept by year, and the date of the certificate picks the year, so a date in 2023
  // fails for want of a row.
  none->SetDt(QDate(2023, 12, 30));
  EXPECT_FALSE(InWrite([&] { return none->TakeNextNmb(); }));
  EXPECT_EQ(none->LastError(), "Для вида документа 'Справка об оплате медицинских услуг' не определена запись 2023 года для "
                               "счетчика! (см. Сервис - Нумератор)");
  // A correction and an annulment keep their number to themselves.
  for (qint16 corr : {qint16(1), TPersCertifPay::cCorrAnnul}) {
    // The number 7 is set by hand, and both kinds go through the full save and delete, where an
    // ordinary certificate would give its number back.
    auto k = NewCertif();
    k->SetNmb(7);
    k->SetCorr(corr);
    ASSERT_TRUE(k->Save()) << k->LastError().toStdString();
    ASSERT_TRUE(k->Delete()) << k->LastError().toStdString();
  }
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMBDEL").toInt(), 0);  // 11 was taken again; 7 never returned
  ExecCommitted({"UPDATE DOCNMB SET DNMB_SQNTL = 0"});
  auto plain = NewCertif();
  // This certificate is neither a correction nor an annulment, so only the counter's changed
  // setting can keep 20 from being returned.
  plain->SetNmb(20);
  ASSERT_TRUE(plain->Save());
  ASSERT_TRUE(plain->Delete());
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM DOCNMBDEL WHERE DNMBD_VAL = 20").toInt(), 0);  // not a sequential counter
}

TEST_F(CertifPayTest, CandidatesFollowTheOwnerTheChildContractsAndThePeriod) {
  // Payment 300 is offered under both kinds, since the third part of an item is the kind asked
  // for. With representative 11 only 304 is left, and the patient's other payments drop out. A par
  // of -1 means no representative.
  const struct {
    const char* name;
    int par, personId;
    qint16 kind;
    const char* items;  // payment/mode/kind
    const char* error;
  } cases[] = {
      {"patient, kind 1", -1, 10, 1, "300/1/1 300/2/1 301/1/1 302/1/1 306/1/1", nullptr},
      {"patient, kind 2", -1, 10, 2, "300/1/2 300/2/2", nullptr},
      {"with the representative", 11, 10, 1, "304/1/1", nullptr},
      {"nothing paid", -1, 11, 1, "", "Оплаченных договоров за период: 01.01.2024 - 05.03.2024 не найдено!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cert = NewCertif(c.par);
    cert->Person()->SetId(c.personId);
    // Finding nothing counts as a failure: the call returns false with a message naming the
    // period, and the list is empty.
    EXPECT_EQ(cert->LoadPayItmCandidates(c.kind), c.error == nullptr) << cert->LastError().toStdString();
    EXPECT_EQ(Items(cert->PayItmCandLst()), c.items);
    if (c.error) {
      EXPECT_EQ(cert->LastError(), c.error);
    }
  }
  auto cert = NewCertif();
  ASSERT_TRUE(cert->LoadPayItmCandidates(1));
  // Item 1 is the second payment mode of payment 300, so the sum belongs to one payment line and
  // not to the whole payment.
  EXPECT_EQ(cert->PayItmCandLst()->Item(1)->Sm(), 2005000);  // 200.50 in units of 0.0001
  EXPECT_EQ(cert->PayItmCandLst()->Item(0)->CntrctNmb(), 1);
  EXPECT_EQ(cert->PayItmCandLst()->Item(0)->PayDt(), QDate(2024, 2, 10));
}

TEST_F(CertifPayTest, SumsCountEachPaymentLineOnceWithRefunds) {
  auto cert = NewCertif();
  ASSERT_TRUE(cert->LoadPayItmCandidates(1));
  // All five candidates are added, the refund and the other check type among them; it is left to
  // the sum to give each its sign or to skip it.
  for (int i = 0; i < cert->PayItmCandLst()->Count(); ++i) cert->AddPayItm(*cert->PayItmCandLst()->Item(i));
  // 1500 + 200.50 + 100 - 300; the other check type counts nothing.
  EXPECT_EQ(cert->GetPayItmSum(1), 15005000);
  EXPECT_EQ(cert->GetPayItmSum(2), 0);
  // Loading candidates of another kind refills only the candidate list; the items already chosen
  // stay.
  ASSERT_TRUE(cert->LoadPayItmCandidates(2));
  // Payment and mode identify a line, so adding it under kind 2 moves it there. The list keeps
  // five items and 1500 passes from the first sum to the second, leaving 1500.50 - 1500 = 0.50. A
  // second copy would count 1500 twice.
  cert->AddPayItm(*cert->PayItmCandLst()->Item(0));  // the cash line of payment 300, now under kind 2
  EXPECT_EQ(Items(cert->PayItmLst()), "300/1/2 300/2/1 301/1/1 302/1/1 306/1/1");
  EXPECT_EQ(cert->GetPayItmSum(1), 5000);  // .50
  EXPECT_EQ(cert->GetPayItmSum(2), 15000000);
  EXPECT_EQ(cert->GetPayItmSum(1) + cert->GetPayItmSum(2), 15005000);  // not more than was paid
}

TEST_F(CertifPayTest, ChecksBeforeSavingAndPrinting) {
  // Sums are in units of 0.0001, so 99 is less than a cent and is refused, while 100 is exactly
  // 0.01 and passes. The tax code is trimmed, then checked for being empty, for its length and for
  // digits; "../x" has four characters and so reaches the last check.
  const struct {
    qint64 sm1, sm2;
    const char* taxInsp;
    const char* error;
  } cases[] = {
      {0, 0, "7701", "Не указано значение суммы справки!"},
      {0, 99, "7701", "Не указано значение суммы справки!"},
      {0, 100, " 7701 ", nullptr},
      {15000000, 0, "", "Не указано значение 'Код налоговой инспекции'!"},
      {15000000, 0, "770", "Длина значения 'Код налоговой инспекции' не равна 4 символов!"},
      {15000000, 0, "77011", "Длина значения 'Код налоговой инспекции' не равна 4 символов!"},
      {15000000, 0, "../x", "Код налоговой инспекции должен состоять из 4 цифр!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taxInsp);
    auto cert = NewCertif();
    cert->SetSm1(c.sm1);
    cert->SetSm2(c.sm2);
    cert->SetTaxInspCd(QString::fromUtf8(c.taxInsp));
    EXPECT_EQ(cert->CheckSmAndTaxInsp(), c.error == nullptr);
    if (c.error) {
      EXPECT_EQ(cert->LastError(), c.error);
    }
  }
  const struct {
    const char *surname, *name, *patronymic, *error;
  } signers[] = {
      {"Иванова", "Анна", "Петровна", nullptr},
      {" ", "Анна", "Петровна", "Не указана фамилия подписанта справки!"},
      {"Иванова", "", "Петровна", "Не указано имя подписанта справки!"},
      {"Иванова", "Анна", " ", "Не указано отчество подписанта справки!"},
  };
  // A name of spaces alone is refused like an empty one, and each bad case spoils one part so that
  // the message can be matched to it.
  for (const auto& s : signers) {
    auto cert = NewCertif();
    cert->UsGrant()->SetUsgrSurname(QString::fromUtf8(s.surname));
    cert->UsGrant()->SetUsgrName(QString::fromUtf8(s.name));
    cert->UsGrant()->SetUsgrPatronymic(QString::fromUtf8(s.patronymic));
    EXPECT_EQ(cert->CheckSigner(), s.error == nullptr) << s.surname;
    if (s.error) {
      EXPECT_EQ(cert->LastError(), s.error);
    }
  }
}

TEST_F(CertifPayTest, SaveAndLoadRoundTripWithTheStoredItemsEqualToTheList) {
  auto cert = NewCertif(11);
  // With representative 11 the single candidate is 304/1/1, which makes item 0 certain.
  ASSERT_TRUE(cert->LoadPayItmCandidates(1));
  cert->AddPayItm(*cert->PayItmCandLst()->Item(0));
  cert->SetNmb(5);
  cert->SetSm1(cert->GetPayItmSum(1));
  // The second sum has no item behind it: a save stores the sums as they were set and does not
  // work them out from the list.
  cert->SetSm2(5000);
  cert->SetTaxInspCd(QStringLiteral(" 0101 "));
  // Notes of 100 characters come back as 80, cut without an error.
  cert->SetNotes(QString(100, QLatin1Char('x')));
  ASSERT_TRUE(cert->Save()) << cert->LastError().toStdString();
  // A second object does the loading, so the values compared come from the database and not from
  // the memory of the saved one.
  TPersCertifPay back(DtMdObj());
  back.SetId(cert->Id());
  ASSERT_TRUE(back.Load()) << back.LastError().toStdString();
  EXPECT_EQ(back.Nmb(), 5);
  EXPECT_EQ(back.Corr(), 0);
  EXPECT_EQ(back.Dt(), QDate(2024, 3, 5));
  EXPECT_EQ(back.Year(), 2024);
  EXPECT_EQ(back.YearRep(), 2024);
  EXPECT_EQ(back.DtRepEnd(), QDate(2024, 12, 31));
  EXPECT_EQ(back.Sm1(), 7000000);
  EXPECT_EQ(back.Sm2(), 5000);
  EXPECT_EQ(back.TaxInspCd(), "0101");  // a code with its leading zero
  EXPECT_EQ(back.Notes(), QString(80, QLatin1Char('x')));
  EXPECT_EQ(back.PersonPar()->Id(), 11);
  EXPECT_EQ(back.LPU()->LpuInn(), "7701234567");
  EXPECT_EQ(back.UsGrant()->UsgrSurname(), "Иванова");
  // Loading fills the fields without marking the certificate as changed.
  EXPECT_FALSE(back.Modified());
  EXPECT_EQ(Items(back.PayItmLst()), "304/1/1");

  // An item removed from the list goes from the database too.
  auto edit = std::make_unique<TPersCertifPay>(DtMdObj());
  edit->SetId(cert->Id());
  ASSERT_TRUE(edit->Load());
  // The loaded certificate is put into the edit state before it is changed, so that the save
  // updates its row instead of adding one.
  edit->SetDataSetState(dssEdit);
  edit->PayItmLst()->Remove(0);
  edit->SetSm1(0);
  ASSERT_TRUE(edit->Save()) << edit->LastError().toStdString();
  EXPECT_EQ(Stored(), "");

  // A new certificate under the same key writes nothing.
  auto twin = NewCertif(11);
  twin->SetNmb(5);
  // The twin carries an item on purpose: if the refusal came after the items were written,
  // Stored() would show it.
  twin->AddPayItm(*cert->PayItmCandLst()->Item(0));
  EXPECT_FALSE(twin->Save());
  EXPECT_EQ(twin->LastError(), "Справка с таким номером уже существует!");
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM PERSCERTIFPAY").toInt(), 1);
  EXPECT_EQ(Stored(), "");
  // Without the representative the key differs.
  auto own = NewCertif();
  // The number 5 is free again for the patient alone, because the representative is part of the
  // key.
  own->SetNmb(5);
  ASSERT_TRUE(own->Save()) << own->LastError().toStdString();
}

// A save of a loaded certificate writes only what it changed: an item and a
// note another user wrote meanwhile stay; a sum both changed refuses the save.
TEST_F(CertifPayTest, ASaveKeepsWhatAnotherWroteMeanwhile) {
  auto cert = NewCertif();
  ASSERT_TRUE(cert->LoadPayItmCandidates(1));
  cert->AddPayItm(*cert->PayItmCandLst()->Item(0));
  cert->SetNmb(5);
  ASSERT_TRUE(cert->Save()) << cert->LastError().toStdString();
  const QString id = QString::number(cert->Id());
  // Each call gives a separate object with its own picture of the row as loaded. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  const auto open = [&] {
    auto edit = std::make_unique<TPersCertifPay>(DtMdObj());
    edit->SetId(cert->Id());
    EXPECT_TRUE(edit->Load()) << edit->LastError().toStdString();
    edit->SetDataSetState(dssEdit);
    return edit;
  };
  auto edit = open();
  // The other user's write comes after the load, so the object in hand knows neither the item 305
  // nor the note.
  ExecCommitted({"INSERT INTO PERSCERTIFPAYITM (PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID) VALUES (" + id + ", 305, 1, 1)",
                 "UPDATE PERSCERTIFPAY SET PRSCRTFP_NOTES = 'Б' WHERE PRSCRTFP_ID = " + id});
  edit->SetSm2(5000);
  ASSERT_TRUE(edit->Save()) << edit->LastError().toStdString();
  // Item 305 would be lost if the save replaced the stored items with its own list; only
  // differences from the loaded list are written.
  EXPECT_EQ(Stored(), Items(cert->PayItmLst()) + " 305/1/1");
  EXPECT_EQ(VarToStr(ValueCommitted("SELECT PRSCRTFP_NOTES || '|' || PRSCRTFP_SM_2 FROM PERSCERTIFPAY")), "Б|0.50");

  // A fresh load takes in the earlier changes, so the refusal below can come only from the new
  // write to the sum.
  edit = open();
  ExecCommitted({"UPDATE PERSCERTIFPAY SET PRSCRTFP_SM_2 = 1 WHERE PRSCRTFP_ID = " + id});
  // Loaded as 0.50, the sum is now 1.00 in the database and 2.00 in the object. Both sides have
  // moved from the loaded value, so neither can be overwritten unseen.
  edit->SetSm2(20000);
  EXPECT_FALSE(edit->Save());
  EXPECT_EQ(edit->LastError(), cRowChangedByAnother);
  // After the refusal the object keeps the value entered, and the database keeps the other user's
  // 1.00.
  EXPECT_EQ(edit->Sm2(), 20000);
  EXPECT_EQ(VarToStr(ValueCommitted("SELECT PRSCRTFP_SM_2 || '' FROM PERSCERTIFPAY")), "1.00");
}

TEST_F(CertifPayTest, SettersFlagAChangeOnly) {
  auto cert = NewCertif();
  // The flag is cleared first because filling a new certificate may already have set it.
  cert->SetModified(false);
  cert->SetNmb(cert->Nmb());
  cert->SetTaxInspCd(cert->TaxInspCd());
  EXPECT_FALSE(cert->Modified());
  cert->SetDt(QDate(2025, 1, 2));
  EXPECT_TRUE(cert->Modified());
  EXPECT_EQ(cert->Year(), 2025);
  // A new date moves the year of the certificate, but the reporting year is a value of its own and
  // stays at 2024.
  EXPECT_EQ(cert->YearRep(), 2024);
}

}  // namespace
