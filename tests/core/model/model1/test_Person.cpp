// Patient and name history on a real database.
#include "DbFixture.h"
#include "DbCreate.h"
#include "DMObj.h"
#include "DTools2Qry.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "PrintQString.h"
#include "StrList.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnPrsCrd.h"
#include "UnPrsDir.h"
#include "UnPrsLPU.h"
#include "UnPrsIns.h"
#include "UnPrsScSt.h"
#include "VarUtils.h"
#include "XMLDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

TEST(PrsHistNames, SexFromPatronymic) {
  // Where the patronymic decides the sex, the value set before is the opposite one, so only the
  // patronymic can have produced the result. Ли and the empty text decide nothing and leave М.
  // Only the first letter is raised: "Али КЫЗЫ" keeps its capitals.
  struct Case { QVariant patr; const char* before; const char* stored; const char* sex; } cases[] = {
      {QVariant("иванович"), "Ж", "Иванович", "М"}, {QVariant("Мамед оглы"), "Ж", "Мамед оглы", "М"},
      {QVariant("петровна"), "М", "Петровна", "Ж"}, {QVariant("Али КЫЗЫ"), "М", "Али КЫЗЫ", "Ж"},
      {QVariant("Ли"), "М", "Ли", "М"},           {QVariant(""), "М", "", "М"},
  };
  for (const Case& c : cases) {
    TPrsHist h(nullptr);
    h.SetSex(c.before);
    // Cleared after SetSex, so that the flag checked below can only come from SetPatronymic. It is
    // expected even for the empty patronymic.
    h.SetModified(false);
    h.SetPatronymic(c.patr);
    EXPECT_EQ(h.PatronymicText(), QString::fromUtf8(c.stored));
    EXPECT_EQ(h.Sex(), QString::fromUtf8(c.sex)) << c.stored;
    EXPECT_TRUE(h.Modified());
  }
  TPrsHist h(nullptr);
  h.SetSex("М");
  h.SetPatronymic(VarNull());  // Null: no change at all
  EXPECT_EQ(h.Sex(), "М");
  h.SetSurname("иванов");
  EXPECT_EQ(h.Surname(), QStringLiteral("Иванов"));
  h.SetModified(false);
  // The stored surname is already Иванов, and setting an equal value must not mark the record as
  // changed.
  h.SetSurname("Иванов");
  EXPECT_FALSE(h.Modified());
}

TEST(PersonDescr, AgeWords) {
  // Ages 1, 3 and 4 print the extended age with two decimals, as in 4.11; the ages from 11 up
  // print whole years only. The tails pin the exact wording, so a change to the age words must be
  // made here too.
  struct Case { short age; double ext; const char* tail; } cases[] = {
      {1, 1.0, "Возраст: 1.00 год.мес"}, {3, 3.02, "Возраст: 3.02 года.мес"}, {11, 11.0, "Возраст: 11 год"},
      {21, 21.0, "Возраст: 21 год"},     {25, 25.0, "Возраст: 25 лет"},       {4, 4.11, "Возраст: 4.11 года.мес"},
      {35, 35.0, "Возраст: 35 лет"},     {12, 12.0, "Возраст: 12 года"},
  };
  for (const Case& c : cases) {
    TPerson p(nullptr);
    p.SetAge(c.age);
    p.SetAgeExt(c.ext);
    QString text;
    p.GetDescrText(true, text);
    // Only the tail is compared, because the part before the age is checked separately below.
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail))) << text.toStdString();
  }
  TPerson p(nullptr);
  p.SetId(5);
  p.Hist()->SetSurname("Петров");
  p.Hist()->SetName("Пётр");
  p.SetDtBirth(QDate(1990, 3, 4));
  QString text;
  p.GetDescrText(true, text);
  // The blank before the second comma is left by the empty patronymic, and Ж is what a record
  // reports when no sex was set. No age was given, so no age text follows the birth date.
  EXPECT_EQ(text, QStringLiteral("5, Петров Пётр , Ж, 04.03.1990"));
}

namespace {
class PersonTest : public DbTest {
protected:
  // Reads one number as the database now holds it; text values such as '41' are converted as well.
  int Scalar(const QString& sql) {
    TPrsHist probe(DtMdObj());
    // Ends a read transaction left open by an earlier load, so that the query runs in a new one
    // and can see rows committed in the meantime.
    if (DtMdObj()->IBTrRead()->InTransaction()) DtMdObj()->IBTrRead()->Commit();
    return QryGetValue(probe.Query(), sql, 0).toInt();
  }
  // Builds an unsaved patient that the caller owns. Everyone made here shares the first name,
  // patronymic and birth date, so two with one surname count as the same person unless their SNILS
  // differ.
  std::unique_ptr<TPerson> NewPerson(const QString& surname, const QVariant& snils = VarNull()) {
    auto p = std::make_unique<TPerson>(DtMdObj());
    p->Hist()->SetSurname(surname);
    p->Hist()->SetName("Иван");
    p->Hist()->SetPatronymic("Петрович");
    p->SetDtBirth(QDate(1980, 5, 6));
    p->SetSnils(snils);
    // A fixed old date, so that name records added by the tests with dates from 2010 on are later
    // than this one.
    p->Hist()->SetDtUpdate(QDate(2000, 1, 1));
    // Marks the patient as new, so that Save or Post inserts it; a test that wants another state
    // sets it afterwards.
    p->SetDataSetState(dssInsert);
    return p;
  }
};
}  // namespace

// The steps build on each other: the first patient saved is the one that every later duplicate is
// compared with.
TEST_F(PersonTest, SaveLoadOnDateAndDuplicates) {
  auto p = NewPerson("Сидоров", "112-233-445 95");
  ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  const int id = p->Id();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PERSHIST WHERE PRS_ID = %1").arg(id)), 1);
  // A later name record: the load picks the one valid on the date.
  ExecCommitted({QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, "
                                "PRS_DT_UPDATE) VALUES (900, %1, 'Новиков', 'Иван', 'М', '01.01.2010')").arg(id)});
  TPerson l(DtMdObj());
  l.SetId(id);
  // Asks for the whole name history besides the record valid on the date; without it the count of
  // two below would have no list to come from.
  l.AddDetail(odPersHist);
  ASSERT_TRUE(l.LoadOnDate(QDate(2005, 1, 1))) << l.LastError().toStdString();
  EXPECT_EQ(l.Hist()->Surname(), QStringLiteral("Сидоров"));
  // Born on 6 May 1980, the patient is still 24 on 1 January 2005, since that year's birthday has
  // not come. The age follows the date of the load, not today.
  EXPECT_EQ(l.Age(), 24);
  EXPECT_EQ(l.HistLst()->Count(), 2);
  // The same object is loaded again for a date after 1 January 2010, so its current name record
  // must be replaced by number 900.
  ASSERT_TRUE(l.LoadOnDate(QDate(2011, 1, 1)));
  EXPECT_EQ(l.Hist()->Surname(), QStringLiteral("Новиков"));
  EXPECT_EQ(l.Hist()->Id(), 900);
  TPerson none(DtMdObj());
  none.SetId(4242);
  // An unknown key is a failed load with a message that names the key, not an empty patient.
  EXPECT_FALSE(none.LoadOnDate(QDate::currentDate()));
  EXPECT_EQ(none.LastError(), QStringLiteral("Пациент с кодом: 4242 не найден!"));

  // Duplicates: no SNILS -> same names suffice; another SNILS -> inserted; same -> SNILS text.
  const int gen = Scalar("SELECT GEN_ID(GEN_PRS_CD, 0) FROM RDB$DATABASE");
  TStringList log;
  // Typed in lower case; the surname setter raises the first letter, so the name still equals the
  // stored one.
  auto dup = NewPerson("сидоров");
  // Post works inside a transaction that the caller opens and commits, whereas Save above was
  // called without one. The three posts share this one.
  DtMdObj()->IBTrWrite()->StartTransaction();
  // A duplicate is not a failure of Post: it returns true, takes over the stored key and reports
  // the case through Duplicate.
  ASSERT_TRUE(dup->Post(&log));
  EXPECT_TRUE(dup->Found());
  EXPECT_TRUE(dup->Duplicate());
  EXPECT_EQ(dup->Id(), id);
  auto same = NewPerson("Сидоров", "112-233-445 95");
  ASSERT_TRUE(same->Post(&log));
  EXPECT_TRUE(same->Duplicate());
  // The SNILS differs from the stored one in its last digit only, which is enough to make a second
  // patient of the same name.
  auto other = NewPerson("Сидоров", "112-233-445 96");
  ASSERT_TRUE(other->Post(&log)) << other->LastError().toStdString();
  EXPECT_FALSE(other->Duplicate());
  EXPECT_NE(other->Id(), id);
  DtMdObj()->IBTrWrite()->Commit();
  // Reading with a step of 0 does not move the generator. Three posts moved it by one, so neither
  // duplicate used up a key; a generator is not rolled back, so a wasted number would show here.
  EXPECT_EQ(Scalar("SELECT GEN_ID(GEN_PRS_CD, 0) FROM RDB$DATABASE"), gen + 1);
  // The first line belongs to the post without a SNILS, so it has the general duplicate text.
  EXPECT_TRUE(log.Strings(0).startsWith("Пациент: ")) << log.Strings(0).toStdString();
  EXPECT_TRUE(log.Strings(0).endsWith(" уже существует!"));
  bool snilsText = false;
  for (int i = 0; i < log.Count(); ++i) snilsText = snilsText || log.Strings(i).contains(", СHИЛС: 112-233-445 95 уже");
  EXPECT_TRUE(snilsText);
  // An interactive save of a duplicate learns that nothing was written.
  auto again = NewPerson("Сидоров");
  // Unlike Post, Save returns false for a duplicate, so that a user is not left believing the card
  // was stored.
  EXPECT_FALSE(again->Save());
  EXPECT_TRUE(again->LastError().contains("уже существует!"));
}

TEST_F(PersonTest, DocumentTaxCodeIsReadPadded) {
  // The document keys and tax codes differ on purpose, 14 against 21, so a mix-up of the two would
  // show. The third document has no code.
  ExecCommitted({"INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_CD_FNS) VALUES (14, 'Паспорт', 21)",
                 "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_CD_FNS) VALUES (3, 'Свидетельство о рождении', 3)",
                 "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME) VALUES (9, 'Иной документ')"});
  // Code 3 must come back as 03, padded to two digits. A document without a code and a patient
  // without a document both give an empty text.
  struct Case { const char* surname; QVariant dcmPrsId; const char* cdFns; } cases[] = {
      {"Авдеев", 14, "21"}, {"Борисов", 3, "03"}, {"Васильев", 9, ""}, {"Громов", VarNull(), ""}};
  for (const Case& c : cases) {
    // Each case has its own surname, otherwise the later patients would be taken for duplicates of
    // the first and Save would fail.
    auto p = NewPerson(c.surname);
    p->DcmPrsId = c.dcmPrsId;
    ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
    TPerson l(DtMdObj());
    l.SetId(p->Id());
    // Only the key is set on this object, so the tax code must come from the database through the
    // patient's document.
    ASSERT_TRUE(l.LoadOnDate(QDate::currentDate())) << l.LastError().toStdString();
    EXPECT_EQ(l.DcmPrsCdFns(), QString::fromUtf8(c.cdFns)) << c.surname;
  }
}

TEST_F(PersonTest, AddressTextThatFailsLoadsEmpty) {
  // The classifier procedure fails for every classifier address.
  ExecCommitted(
      {"CREATE OR ALTER PROCEDURE ADDR_UNPACK_KLADR (ADDR_ID_IN INTEGER, STRT_ID_IN INTEGER) RETURNS (RGN_CD VARCHAR(2), "
       "DISTR_CD VARCHAR(3), TOWN_CD VARCHAR(3), NASPN_CD VARCHAR(3), STRT_CD VARCHAR(17), RGN_NAME VARCHAR(40), "
       "DISTR_NAME VARCHAR(40), TOWN_NAME VARCHAR(40), NASPN_NAME VARCHAR(40), STRT_NAME VARCHAR(40), RGN_SOCR VARCHAR(10), "
       "DISTR_SOCR VARCHAR(10), TOWN_SOCR VARCHAR(10), NASPN_SOCR VARCHAR(10), STRT_SOCR VARCHAR(10)) AS "
       "BEGIN RGN_CD = CAST(1 / 0 AS VARCHAR(2)); SUSPEND; END",
       "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, ADDR_ID_REG, PRS_ADDR_PLC, PRS_HS_NMB_PLC) "
       "VALUES (77, '06.05.1980', 5, ',,,,,,,,Ленина,ул', 3)",
       "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
       "VALUES (1, 77, 'Сидоров', 'Иван', 'М', '01.01.2000')"});
  TPerson p(DtMdObj());
  p.SetId(77);
  ASSERT_TRUE(p.LoadOnDate(QDate::currentDate())) << p.LastError().toStdString();
  // The registration address has a classifier key, so it goes through the procedure that divides
  // by zero. The error costs only this text: it loads as null and the load goes on.
  EXPECT_TRUE(VarIsNull(p.AddrReg()));
  // This address is stored as text, so the failing procedure does not touch it. Eight empty items
  // stand before the street pair, and the house number comes from its own column.
  EXPECT_EQ(VarToStr(p.AddrPlc()), QStringLiteral("ул. Ленина, д.3"));
  EXPECT_EQ(p.Hist()->Surname(), QStringLiteral("Сидоров"));
}

// A "%1" typed in a value is stored as typed, new and edited.
TEST_F(PersonTest, PlaceholdersInValuesAreStoredAsTyped) {
  // If statement text were put together by repeated arg calls, a mark inside a value already
  // inserted would be replaced by the next value. Ли%1 would then be stored with something else at
  // its end.
  auto p = NewPerson("Ли%1");
  p->PaspDescr = QStringLiteral("ОВД %1 района %2");
  ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  TPerson l(DtMdObj());
  l.SetId(p->Id());
  ASSERT_TRUE(l.LoadOnDate(QDate::currentDate())) << l.LastError().toStdString();
  EXPECT_EQ(l.Hist()->Surname(), QStringLiteral("Ли%1"));
  EXPECT_EQ(VarToStr(l.PaspDescr), QStringLiteral("ОВД %1 района %2"));
  // The marks are in reverse order here and go through the update path, which the first save did
  // not use.
  l.Hist()->SetName("%2%1");
  l.PaspDescr = QStringLiteral("%1");
  l.SetDataSetState(dssEdit);
  ASSERT_TRUE(l.Save()) << l.LastError().toStdString();
  TPerson back(DtMdObj());
  back.SetId(p->Id());
  ASSERT_TRUE(back.LoadOnDate(QDate::currentDate()));
  EXPECT_EQ(back.Hist()->Name(), QStringLiteral("%2%1"));
  EXPECT_EQ(VarToStr(back.PaspDescr), QStringLiteral("%1"));
}

TEST_F(PersonTest, BadInputIsRefused) {
  MsgRecorder msgs;
  // Each row spoils one field of a patient that is otherwise valid. The long surname has 46
  // letters against the limit of 40. The bad SNILS has no fixed message, so its expected text is
  // empty.
  struct Case { const char* surname; QDate birth; QVariant snils; const char* msg; } cases[] = {
      {"", QDate(1980, 1, 1), VarNull(), "Поля: \rФамилия, Имя\rдолжны быть заполнены!"},
      {"Петров", QDate(2200, 1, 1), VarNull(), "Неверная дата рождения"},
      {"Петров", QDate(), VarNull(), "Неверная дата рождения"},
      {"ОченьДлиннаяФамилияКотораяНеВлезаетВСороковник", QDate(1980, 1, 1), VarNull(), "длиннее 40"},
      {"Петров", QDate(1980, 1, 1), QVariant("12-34"), ""},
  };
  for (const Case& c : cases) {
    auto p = NewPerson(c.surname, c.snils);
    // Replaces the valid birth date from NewPerson; an invalid QDate stands for a date that was
    // not given.
    p->SetDtBirth(c.birth);
    EXPECT_FALSE(p->Save()) << c.surname;
    EXPECT_TRUE(p->LastError().contains(QString::fromUtf8(c.msg))) << p->LastError().toStdString();
    // Every text contains the empty one, so for the SNILS row this line is what proves that an
    // error was reported.
    EXPECT_FALSE(p->LastError().isEmpty());
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PERSON"), 0);
  // The generator still stands at 0, so the input was refused before a key was taken; rolling back
  // could not have restored it.
  EXPECT_EQ(Scalar("SELECT GEN_ID(GEN_PRS_CD, 0) FROM RDB$DATABASE"), 0);
}

TEST_F(PersonTest, AnonymousNumberTakenWithTheSave) {
  MsgRecorder msgs;
  // The counter starts at 41, and the number 0042 is already in use as a surname although the
  // counter has not reached it.
  ExecCommitted({"INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (1, 'ANONIM_NMB', '41')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX) VALUES (500, 1, '0042', 'А', 'М')"});
  auto p = NewPerson("0042");
  p->SetAnonim(true);
  // The check looks at the stored surnames, not at the counter, which is why 0042 is refused.
  EXPECT_FALSE(p->Hist()->CheckFields(true));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Фамилия(№): 0042 для анонимного пациента уже существует! Измените фамилию(№)."));
  p->Hist()->SetSurname("Аноним");
  EXPECT_FALSE(p->Hist()->CheckFields(true));
  EXPECT_EQ(msgs.Last(), QStringLiteral("Для анонимного пациента поле 'Фамилия' должно быть числом."));
  // A save that fails leaves the counter where it was.
  p->Hist()->SetSurname("0043");
  // The surname is valid by now, so the birth date is the only reason for the save to fail.
  p->SetDtBirth(QDate(2200, 1, 1));
  EXPECT_FALSE(p->Save());
  EXPECT_EQ(Scalar("SELECT GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'ANONIM_NMB'"), 41);
  p->SetDtBirth(QDate(1970, 1, 1));
  ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  // The counter takes the number that was saved, 0043, and so moves from 41 to 43; adding one
  // would have given 42.
  EXPECT_EQ(Scalar("SELECT GLBV_VALUE FROM GLBVAR WHERE GLBV_CD = 'ANONIM_NMB'"), 43);
}

TEST_F(PersonTest, DependantsAndXml) {
  auto p = NewPerson("Орлов");
  ASSERT_TRUE(p->Save());
  // An account row that refers to the patient is enough to block the delete, and the message must
  // name the table.
  ExecCommitted({QStringLiteral("INSERT INTO PERSACCOUNT (PRSACC_NMB, PRS_ID) VALUES ('1', %1)").arg(p->Id())});
  EXPECT_FALSE(p->Delete());
  EXPECT_EQ(p->LastError(), QStringLiteral("Существуют зависимые объекты в таблице \"Лицевой счет пациента\" (PERSACCOUNT)"));

  TObjModelLst lst(true, &ObjModelCreate<TPerson>, nullptr);
  lst.SetXmlListName("PersonLst");
  lst.SetXmlItemName("PersonObj");
  lst.SetXmlFileName("PERSON");
  // The released pointer passes to the list and p is null from here on, so the key is compared
  // through the list at the end.
  lst.Add(p.release());
  lst.GetItem(0)->SetXmlName("PersonObj");
  QTemporaryDir dir;
  ASSERT_TRUE(lst.SaveToXmlFile(dir.path()));
  // The reading list must have the same list, item and file names as the writing one, or it would
  // not find the file or its elements. It works without a data module.
  TObjModelLst back(true, &ObjModelCreate<TPerson>, nullptr);
  back.SetXmlListName("PersonLst");
  back.SetXmlItemName("PersonObj");
  back.SetXmlFileName("PERSON");
  ASSERT_TRUE(back.LoadFromXmlFile(dir.path())) << back.LastError().toStdString();
  ASSERT_EQ(back.Count(), 1);
  auto* r = static_cast<TPerson*>(back.GetItem(0));
  EXPECT_EQ(r->Hist()->Surname(), QStringLiteral("Орлов"));
  EXPECT_EQ(r->Hist()->PatronymicText(), QStringLiteral("Петрович"));
  EXPECT_EQ(r->Hist()->Sex(), QStringLiteral("М"));
  EXPECT_EQ(r->DtBirth(), QDate(1980, 5, 6));
  EXPECT_EQ(r->Id(), lst.GetItem(0)->Id());
}

// A date element of the patient's XML that is no date (30 February) fails the
// load with the element named, as the case reader does; a good one is read.
TEST_F(PersonTest, AnUnreadableDateOfTheXmlFailsTheLoad) {
  // An empty Error means that the load must succeed. 30.02.1980 has the right shape but is no real
  // day, while 1980-05-06 is a real day in a form that is not accepted; only day.month.year
  // passes.
  const struct {
    const char* Element;
    const char* Text;
    const char* Error;
  } cases[] = {
      {"PRS_DT_BITH", "30.02.1980", "Элемент <PRS_DT_BITH>: '30.02.1980' не является датой"},
      {"PRS_PASP_DT", "30.02.1980", "Элемент <PRS_PASP_DT>: '30.02.1980' не является датой"},
      {"PRS_DT_BITH", "1980-05-06", "Элемент <PRS_DT_BITH>: '1980-05-06' не является датой"},
      {"PRS_DT_BITH", "06.05.1980", ""},
      {"PRS_PASP_DT", "06.05.1980", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Element) + " " + c.Text);
    TXMLDocument doc;
    // Both values go into one arg call, which fills both uses of %1 in a single pass and does not
    // search the inserted texts for marks.
    doc.LoadFromBytes(QStringLiteral("<PersonObj><PRS_ID>7</PRS_ID><PRS_SURNAME>Орлов</PRS_SURNAME><%1>%2</%1></PersonObj>")
                          .arg(QLatin1String(c.Element), QLatin1String(c.Text))
                          .toUtf8());
    TPerson p(nullptr);
    const bool ok = p.LoadFromXml(doc.DocumentElement());
    // Compared for the good dates too, where the error must stay empty.
    EXPECT_EQ(p.LastError(), QString::fromUtf8(c.Error));
    EXPECT_EQ(ok, !*c.Error);
    // The birth date is wrapped in a QVariant so that both branches have one type and can be
    // compared with the same expected value.
    if (ok) EXPECT_EQ(QString(c.Element) == "PRS_DT_BITH" ? QVariant(p.DtBirth()) : p.PaspDt(), QVariant(QDate(1980, 5, 6)));
  }
}

TEST_F(PersonTest, ListLoadSetBasedMatchesPerItem) {
  for (const char* name : {"Зайцев", "Волков"}) {
    auto p = NewPerson(name);
    ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  }
  // Gives both patients a free-form address, so that the comparison also covers the splitting of
  // the text; the town is the third pair and the street the fifth.
  ExecCommitted({"UPDATE PERSON SET PRS_ADDR_REG = ',,,,Энск,г,,,Мира,ул', PRS_HS_NMB_REG = 3"});
  // Turns a list into one line per patient with description, registration address and name record
  // key. Equal results therefore mean the same patients in the same order.
  auto lines = [](TPersonLst& lst) {
    QStringList out;
    for (int i = 0; i < lst.Count(); ++i) {
      auto* p = static_cast<TPerson*>(lst.GetItem(i));
      QString t;
      p->GetDescrText(true, t);
      out << t + "|" + VarToStr(p->AddrReg()) + "|" + QString::number(p->Hist()->Id());
    }
    return out;
  };
  TPersonLst a(DtMdObj()), b(DtMdObj());
  // The qualified call bypasses the override in TPersonLst and runs the base loading, item by
  // item; the next line runs the list's own version.
  ASSERT_TRUE(a.TObjModelLst::LoadAll()) << a.LastError().toStdString();
  ASSERT_TRUE(b.LoadAll()) << b.LastError().toStdString();
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(lines(a), lines(b));
  // Two lists that both lost the address would still be equal, so its text is checked once against
  // a known value.
  EXPECT_TRUE(lines(b)[0].contains(QStringLiteral("г. Энск, ул. Мира, д.3"))) << lines(b)[0].toStdString();
}

TEST_F(PersonTest, PolicyAndSocialStatusPostLoadAndXml) {
  auto p = NewPerson("Лебедев");
  TPrsInsLst* ins = p->InsLst();
  // AddNew returns the position of the new item and GetItem turns it into the object, which stays
  // in the patient's list.
  TObjModel* pol = ins->GetItem(ins->AddNew(DtMdObj()));
  pol->SetDataSetState(dssInsert);
  static_cast<TPrsIns*>(pol)->SetValue("PRSINS_POLICY_SER", "АБ");
  // The apostrophe would end a quoted SQL literal too early if the value were pasted into a
  // statement, so it must come back unchanged after the load.
  static_cast<TPrsIns*>(pol)->SetValue("PRSINS_POLICY_NMB", "O'12345");
  static_cast<TPrsIns*>(pol)->SetValue("PRSINS_DT_BEG", QDate(2020, 2, 3));
  TPrsScStLst* scs = p->ScStLst();
  TObjModel* st = scs->GetItem(scs->AddNew(DtMdObj()));
  st->SetDataSetState(dssInsert);
  static_cast<TPrsScSt*>(st)->SetValue("PRSSCST_JOB_NAME", "Завод");
  // The card gets no state here, unlike the policy and the social status, and the save of the
  // patient must store it all the same.
  auto* crd = static_cast<TPrsCrd*>(p->CrdLst()->GetItem(p->CrdLst()->AddNew(DtMdObj())));
  crd->SetValue("PRSCRD_NMB", "77");
  ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  const int id = p->Id();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PERSCRD WHERE PRS_CD = %1 AND PRSCRD_NMB = '77'").arg(id)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PERSINS WHERE PRS_CD = %1").arg(id)), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PERSSOCST WHERE PRS_CD = %1").arg(id)), 1);

  TPerson loaded(DtMdObj());
  loaded.SetId(id);
  // The child lists to be read are named before the load, which then fills them together with the
  // patient.
  loaded.AddDetail(odPersIns);
  loaded.AddDetail(odPersSocSt);
  // The date lies after the start of the policy on 3 February 2020, and the policy has no end.
  ASSERT_TRUE(loaded.LoadOnDate(QDate(2021, 1, 1))) << loaded.LastError().toStdString();
  ASSERT_EQ(loaded.InsLst()->Count(), 1);
  ASSERT_EQ(loaded.ScStLst()->Count(), 1);
  auto* lp = static_cast<TPrsIns*>(loaded.InsLst()->GetItem(0));
  EXPECT_EQ(lp->OwnerId(), id);
  EXPECT_EQ(lp->Value("PRSINS_POLICY_NMB").toString(), QStringLiteral("O'12345"));
  EXPECT_EQ(lp->Value("PRSINS_DT_BEG").toDate(), QDate(2020, 2, 3));
  // An end date that was not set must come back as null and not as some default date.
  EXPECT_TRUE(VarIsNull(lp->Value("PRSINS_DT_END")));
  // The policy's identifier is the trigger's: an update of the loaded policy leaves its 16 bytes alone.
  const auto uuid = [this, id] {
    TIBQuery q;
    q.SetDatabase(Db());
    q.SetTransaction(DtMdObj()->IBTrRead());
    q.SetSQL(QStringLiteral("SELECT UUID_TO_CHAR(PRSINS_UUID) FROM PERSINS WHERE PRS_CD = %1").arg(id));
    q.Open();
    const QString text = q.Field(0)->AsString();
    q.Close();
    return text;
  };
  const QString before = uuid();
  // Sixteen bytes print as 32 hexadecimal digits and four hyphens, 36 characters. The check also
  // rules out an empty text, which would make the later comparison meaningless.
  EXPECT_EQ(before.size(), 36);
  // Saves the policy by itself, without its patient.
  lp->SetDataSetState(dssEdit);
  lp->SetValue("PRSINS_POLICY_NMB", "O'99");
  ASSERT_TRUE(lp->Save()) << lp->LastError().toStdString();
  EXPECT_EQ(uuid(), before);

  // Made with false because the patient added below is a local object, which the list must not
  // delete; the list that reads the file back creates its own patients and is made with true.
  TObjModelLst lst(false, &ObjModelCreate<TPerson>, nullptr);
  lst.SetXmlListName("PersonLst");
  lst.SetXmlItemName("PersonObj");
  lst.SetXmlFileName("PERSON");
  lst.Add(&loaded);
  loaded.SetXmlName("PersonObj");
  QTemporaryDir dir;
  ASSERT_TRUE(lst.SaveToXmlFile(dir.path()));
  TObjModelLst back(true, &ObjModelCreate<TPerson>, nullptr);
  back.SetXmlListName("PersonLst");
  back.SetXmlItemName("PersonObj");
  back.SetXmlFileName("PERSON");
  ASSERT_TRUE(back.LoadFromXmlFile(dir.path())) << back.LastError().toStdString();
  auto* r = static_cast<TPerson*>(back.GetItem(0));
  ASSERT_EQ(r->InsLst()->Count(), 1);
  ASSERT_EQ(r->ScStLst()->Count(), 1);
  auto* rp = static_cast<TPrsIns*>(r->InsLst()->GetItem(0));
  EXPECT_EQ(rp->Id(), -1);  // the policy's XML carries no key: a post finds it by its natural key
  EXPECT_EQ(rp->Value("PRSINS_POLICY_SER").toString(), QStringLiteral("АБ"));
  EXPECT_EQ(rp->Value("PRSINS_DT_BEG").toDate(), QDate(2020, 2, 3));
  EXPECT_EQ(static_cast<TPrsScSt*>(r->ScStLst()->GetItem(0))->Value("PRSSCST_JOB_NAME").toString(),
            QStringLiteral("Завод"));
}

// The loaders' path: the same patient posted twice with a policy, a social
// status, a card, a referral and an attachment adds nothing the second time;
// every child takes the stored key (the card, keyless, its holder).
TEST_F(PersonTest, PatientPostedTwiceWithAllFiveListsAddsNothing) {
  // knownId: posted as the patient known under that key (PostKnown); lines: the post's log.
  const auto post = [&](unsigned char state, int knownId = -1, QStringList* lines = nullptr) {
    // Every call builds a new patient with the same content, so nothing but the database can
    // connect one post with the next.
    auto p = NewPerson("Орлов", "112-233-445 95");
    // Replaces the insert state from NewPerson. The children get no state of their own, so their
    // posts have to find or insert by themselves.
    p->SetDataSetState(state);
    auto* pol = static_cast<TPrsIns*>(p->InsLst()->GetItem(p->InsLst()->AddNew(DtMdObj())));
    pol->SetTppCd(1);
    pol->SetDtBeg(QDate(2022, 1, 10));
    pol->SetPolicyNmb(QStringLiteral("5001"));
    auto* st = static_cast<TPrsScSt*>(p->ScStLst()->GetItem(p->ScStLst()->AddNew(DtMdObj())));
    st->SetScStId(1);
    st->SetDtBeg(QDate(2022, 1, 10));
    auto* crd = static_cast<TPrsCrd*>(p->CrdLst()->GetItem(p->CrdLst()->AddNew(DtMdObj())));
    crd->SetCrdNmb(QStringLiteral("K-1"));
    auto* dir = static_cast<TPrsDir*>(p->DirLst()->GetItem(p->DirLst()->AddNew(DtMdObj())));
    dir->SetValue(QStringLiteral("LPU_ID"), 1);
    dir->SetDt(QDate(2022, 2, 1));
    dir->SetNmb(QStringLiteral("N1"));
    auto* lpu = static_cast<TPrsLPU*>(p->LpuLst()->GetItem(p->LpuLst()->AddNew(DtMdObj())));
    lpu->SetLpuId(1);
    lpu->SetDtBeg(QDate(2022, 1, 1));
    // The patient and all five child lists are posted in one transaction, and it is committed
    // before the counts are read.
    DtMdObj()->IBTrWrite()->StartTransaction();
    TStringList log;
    // The value -1 selects the ordinary Post; any other value is passed to PostKnown as the key of
    // a stored patient.
    EXPECT_TRUE(knownId == -1 ? p->Post(&log) : p->PostKnown(knownId, &log)) << p->LastError().toStdString();
    DtMdObj()->IBTrWrite()->Commit();
    // A null lines ends the loop before its first step, so callers that do not need the log can
    // leave it out.
    for (int i = 0; lines && i < log.Count(); ++i) lines->append(log.Strings(i));
    return p;
  };
  // Seven counts in one text: patients, name records, policies, social statuses, cards, referrals
  // and attachments. One comparison thus covers all the tables, and a failure shows which one
  // grew.
  const QString counts = QStringLiteral(
      "SELECT (SELECT COUNT(*) FROM PERSON) || ' ' || (SELECT COUNT(*) FROM PERSHIST) || ' ' || (SELECT COUNT(*) FROM PERSINS) || ' ' || "
      "(SELECT COUNT(*) FROM PERSSOCST) || ' ' || (SELECT COUNT(*) FROM PERSCRD) || ' ' || (SELECT COUNT(*) FROM PERSDIR) || ' ' || "
      "(SELECT COUNT(*) FROM PERSLPU) FROM RDB$DATABASE");
  const auto first = post(dssInsert);
  ASSERT_NE(first->Id(), -1);
  const QString once = ValueCommitted(counts).toString();
  EXPECT_EQ(once, QStringLiteral("1 1 1 1 1 1 1"));
  // A browse-state post finds everything again; the post of the known
  // patient does the same without the patient's finds, with the same lines.
  QStringList browseLines, knownLines;
  const auto second = post(dssBrowse, -1, &browseLines);
  EXPECT_EQ(ValueCommitted(counts).toString(), once);
  const auto third = post(dssBrowse, first->Id(), &knownLines);
  EXPECT_EQ(ValueCommitted(counts).toString(), once);
  // Skipping the search for the patient must not change what the log says, so the lines are
  // compared in full and in order.
  EXPECT_EQ(knownLines, browseLines);
  for (const auto& again : {second.get(), third.get()}) {
    EXPECT_EQ(again->Id(), first->Id());
    EXPECT_EQ(again->InsLst()->GetItem(0)->Id(), first->InsLst()->GetItem(0)->Id());
    EXPECT_FALSE(again->InsLst()->GetItem(0)->Inserted());
    // The card has no key to compare, so the holder it was found under is checked instead.
    EXPECT_EQ(static_cast<TPrsCrd*>(again->CrdLst()->GetItem(0))->FoundPrsCd(), first->Id());
    using TLsts = std::pair<TPrsChildLst*, TPrsChildLst*>;
    // The other three lists share a base class, so one loop can compare the item just posted with
    // the one from the first post.
    for (const auto& [mine, stored] : {TLsts(again->ScStLst(), first->ScStLst()), TLsts(again->DirLst(), first->DirLst()),
                                       TLsts(again->LpuLst(), first->LpuLst())}) {
      EXPECT_FALSE(mine->GetItem(0)->Inserted());
      EXPECT_EQ(mine->GetItem(0)->Id(), stored->GetItem(0)->Id());
    }
  }
}

// The copy of the latest name record on PERSON (what the register list of
// all patients walks) after every way a name record is written.
TEST_F(PersonTest, TheLatestNameRecordIsCopiedOntoThePatientByEveryWrite) {
  // Returns surname, name, patronymic, date and count joined by bars. Joining with a null would
  // make the whole text null, so each column is replaced by a hyphen when it is empty.
  auto copy = [this](int id) {
    TPrsHist probe(DtMdObj());
    if (DtMdObj()->IBTrRead()->InTransaction()) DtMdObj()->IBTrRead()->Commit();
    return VarToStr(QryGetValue(probe.Query(),
                                QStringLiteral("SELECT COALESCE(PRS_CUR_SURNAME_UP, '-') || '|' || "
                                               "COALESCE(PRS_CUR_NAME_UP, '-') || '|' || COALESCE(PRS_CUR_PATRONYMIC_UP, "
                                               "'-') || '|' || COALESCE(CAST(PRS_CUR_DT_UPDATE AS VARCHAR(10)), '-') "
                                               "|| '|' || COALESCE(CAST(PRS_CUR_CNT AS VARCHAR(9)), '-') FROM PERSON WHERE PRS_CD = %1")
                                    .arg(id),
                                0))
        .toStdString();
  };
  auto p = NewPerson("Сидоров");
  ASSERT_TRUE(p->Save()) << p->LastError().toStdString();
  const int id = p->Id();
  // The names are copied in capitals. The last number counts the records that share the latest
  // date, not all records of the patient.
  EXPECT_EQ(copy(id), "СИДОРОВ|ИВАН|ПЕТРОВИЧ|2000-01-01|1") << "a new card";

  // This record has no patronymic, so the hyphen below shows that the copy takes over the whole
  // record and keeps nothing of the older one. The count stays 1 although two records now exist,
  // as only one has the date 2010.
  TPrsHist later(DtMdObj());
  later.SetOwnerId(id);
  later.SetSurname("Новиков");
  later.SetName("Иван");
  later.SetSex("М");
  later.SetDtUpdate(QDate(2010, 1, 1));
  later.SetDataSetState(dssInsert);
  ASSERT_TRUE(later.Save()) << later.LastError().toStdString();
  EXPECT_EQ(copy(id), "НОВИКОВ|ИВАН|-|2010-01-01|1") << "a new name record";

  TPrsHist edit(DtMdObj());
  edit.SetId(later.Id());
  // Loading first keeps the date of the record, so after the new surname it is still the latest
  // one.
  ASSERT_TRUE(edit.Load()) << edit.LastError().toStdString();
  edit.SetSurname("Новикова");
  edit.SetDataSetState(dssEdit);
  ASSERT_TRUE(edit.Save()) << edit.LastError().toStdString();
  EXPECT_EQ(copy(id), "НОВИКОВА|ИВАН|-|2010-01-01|1") << "the latest record edited";
  ExecCommitted({QStringLiteral("UPDATE PERSHIST SET PRS_SURNAME = 'Сидорова' WHERE PRS_ID = %1 AND "
                                "PRS_DT_UPDATE = '01.01.2000'").arg(id)});
  // The edited record from 2000 is not the latest, so the copy must not follow it; the new surname
  // Сидорова appears only after the delete below.
  EXPECT_EQ(copy(id), "НОВИКОВА|ИВАН|-|2010-01-01|1") << "an earlier record edited";

  // With the record of 2010 gone, the copy must be built again from the one that remains,
  // including its patronymic and the surname changed meanwhile.
  ASSERT_TRUE(edit.Delete()) << edit.LastError().toStdString();
  EXPECT_EQ(copy(id), "СИДОРОВА|ИВАН|ПЕТРОВИЧ|2000-01-01|1") << "the latest record deleted";

  // A load: the name records stored before their patient, two of one date;
  // then one record moved to another patient.
  ExecCommitted({"INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (801, 7000, 'Орлов', 'Олег', 'М', '01.01.2020')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (802, 7000, 'Орлова', 'Ольга', 'Ж', '01.01.2020')",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (7000, '01.01.1990')"});
  // Both records have the same date, so the count is 2 and record 802, the one with the higher
  // key, supplies the names.
  EXPECT_EQ(copy(7000), "ОРЛОВА|ОЛЬГА|-|2020-01-01|2") << "a load, two records of one date";
  ExecCommitted({QStringLiteral("UPDATE PERSHIST SET PRS_ID = %1 WHERE PRSHIST_ID = 802").arg(id)});
  // Moving a record changes two patients: the old one falls back to record 801 with a count of 1,
  // and the new one must pick up the moved record.
  EXPECT_EQ(copy(7000), "ОРЛОВ|ОЛЕГ|-|2020-01-01|1") << "a record moved away";
  EXPECT_EQ(copy(id), "ОРЛОВА|ОЛЬГА|-|2020-01-01|1") << "a record moved in";
  ExecCommitted({"DELETE FROM PERSHIST WHERE PRS_ID = 7000"});
  // Without name records the count is 0 and not null, which would show as a hyphen; the other four
  // columns are emptied.
  EXPECT_EQ(copy(7000), "-|-|-|-|0") << "every record deleted";

  // A database whose patients were stored before the copy: the closing block
  // of the copy's section of the reference script fills it.
  ExecCommitted({"UPDATE PERSON SET PRS_CUR_SURNAME_UP = NULL, PRS_CUR_NAME_UP = NULL, PRS_CUR_PATRONYMIC_UP = NULL, "
                 "PRS_CUR_DT_UPDATE = NULL, PRS_CUR_CNT = NULL"});
  QFile script(ReferenceScriptPath());
  ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << ReferenceScriptPath().toStdString();
  const QString text = QString::fromUtf8(script.readAll());
  // Looks first for the name PERSON_AI_CUR and then for the first block after it, so earlier
  // blocks of the script are not taken. Renaming that trigger or moving the block in front of it
  // breaks this search.
  const int from = int(text.indexOf(QLatin1String("EXECUTE BLOCK", 13), text.indexOf(QLatin1String("PERSON_AI_CUR"))));
  const int to = int(text.indexOf(QLatin1String("END^"), from));
  // A search that finds nothing gives -1, so this stops the test before a wrong piece of the
  // script is run.
  ASSERT_TRUE(from > 0 && to > from);
  // Declared before the statement that uses it, so it is destroyed after that statement.
  TIBTransaction tr;
  tr.SetDefaultDatabase(Db());
  TIBSQL fill;
  fill.SetTransaction(&tr);
  fill.SetParamCheck(false);  // the block's own variables
  tr.StartTransaction();
  // The three extra characters keep the word END and leave out the ^ after it, which is the
  // script's terminator and not part of the statement.
  fill.SetSQL(text.mid(from, to - from + 3));
  fill.ExecQuery();
  // The filled columns must be committed before copy reads them in another transaction.
  tr.Commit();
  EXPECT_EQ(copy(id), "ОРЛОВА|ОЛЬГА|-|2020-01-01|1") << "filled for the patients stored before";
}

// A window's patient read again on each activation: a failure is told once
// (closing the box activates the window again and the read fails again),
// and again only after a read that succeeded.
TEST_F(PersonTest, WindowPatientTellsAFailedReloadOnce) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (7100, '01.01.1990')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (901, 7100, 'Орлов', 'Олег', 'М', '01.01.2020')"});
  TPerson handed(DtMdObj());
  handed.SetId(7100);
  TWindowPatient held;
  MsgRecorder boxes;
  held.Take(&handed);
  // Taking over a patient that can be read must not show a box.
  EXPECT_TRUE(boxes.Texts().isEmpty());
  const int kept = held.Id();
  // The patient gone from under the window: told at the first read only.
  ExecCommitted({"UPDATE PERSON SET PRS_CD = 7101 WHERE PRS_CD = 7100"});
  // The update above gave the stored patient another key, so 7100 now matches nothing and the
  // reads below must fail.
  held.Person()->SetId(kept);
  EXPECT_FALSE(held.Reload());
  EXPECT_FALSE(held.Reload());
  EXPECT_FALSE(held.Reload());
  EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(" | ").toStdString();
  // Back again: read; gone again: told again.
  ExecCommitted({"UPDATE PERSON SET PRS_CD = 7100 WHERE PRS_CD = 7101"});
  // The successful read says nothing, but it ends the silence, so the next failure is told again.
  EXPECT_TRUE(held.Reload());
  ExecCommitted({"UPDATE PERSON SET PRS_CD = 7101 WHERE PRS_CD = 7100"});
  held.Person()->SetId(kept);
  EXPECT_FALSE(held.Reload());
  // Four failed reads give two boxes: one for the first three and one for the failure after the
  // successful read.
  EXPECT_EQ(boxes.Texts().size(), 2);
}
