// The registry XML load: the pair's person and comment readers, the check
// pass and the write pass on a fresh database, the refusals, cancel and
// XML that is not well formed.
#include "CancelRow.h"
#include "Indic.h"
#include "LoadXmlFixture.h"
#include "MsgRecorder.h"
#include "RegXmlCase.h"
#include "RegXmlPers.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnPrsIns.h"
#include "XMLDocument.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <unordered_set>
#include <gtest/gtest.h>

namespace {
// libxml2's blocks allocated while it lives and not yet freed: a counting
// allocator hooked with xmlMemSetup (blocks made before it pass through).
class TXmlBlocks {
public:
  TXmlBlocks() {
    xmlMemGet(&FFree, &FMalloc, &FRealloc, &FStrdup);
    Blocks().clear();
    xmlMemSetup(Free, Malloc, Realloc, Strdup);
  }
  ~TXmlBlocks() { xmlMemSetup(FFree, FMalloc, FRealloc, FStrdup); }
  TXmlBlocks(const TXmlBlocks&) = delete;
  TXmlBlocks& operator=(const TXmlBlocks&) = delete;
  size_t Live() const { return Blocks().size(); }

private:
  static std::unordered_set<void*>& Blocks() {
    static std::unordered_set<void*> blocks;
    return blocks;
  }
  static void* Malloc(size_t n) {
    void* p = std::malloc(n);
    if (p) Blocks().insert(p);
    return p;
  }
  static void Free(void* p) {
    Blocks().erase(p);
    std::free(p);
  }
  static void* Realloc(void* p, size_t n) {
    const bool ours = !p || Blocks().erase(p) > 0;
    void* q = std::realloc(p, n);
    if (q && ours) Blocks().insert(q);
    else if (!q && p && ours) Blocks().insert(p);
    return q;
  }
  static char* Strdup(const char* s) {
    const size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(Malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
  }
  xmlFreeFunc FFree = nullptr;
  xmlMallocFunc FMalloc = nullptr;
  xmlReallocFunc FRealloc = nullptr;
  xmlStrdupFunc FStrdup = nullptr;
};

// The element of a snippet, kept with its document.
struct TRegXmlSnippet {
  explicit TRegXmlSnippet(const QString& xml) { Doc.LoadFromBytes(xml.toUtf8()); }
  TXmlNode* Root() { return Doc.DocumentElement(); }
  TXMLDocument Doc;
};

const char* const cRxCounts =
    "SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSINS) || '/' || (SELECT COUNT(*) FROM PERSPAR) "
    "|| '/' || (SELECT COUNT(*) FROM VISITMED) || '/' || (SELECT COUNT(*) FROM VISITUSL) || '/' || (SELECT COUNT(*) FROM "
    "VISITDS) || '/' || (SELECT COUNT(*) FROM PERSCRD) FROM RDB$DATABASE";

// ---------------------------------------------------------------- comments

struct TRxSlComment {
  const char* Name;
  QString Text;
  bool Ok;
  QStringList OsSluch;
  bool Telemed;
};

TEST(RegXmlComment, CaseCommentRules) {
  const std::vector<TRxSlComment> cases = {
      {"no brace rejected", "os_sluch: 2", false, {}, false},
      {"brace with invalid JSON: no values", "{os_sluch: [2]", true, {}, false},
      {"byte-order mark skipped", QStringLiteral("\uFEFF{\"os_sluch\":[2],\"telemed\":1}"), true, {"2"}, true},
      {"valid JSON, not an object", "[{\"os_sluch\":[2]}]", false, {}, false},
      {"codes 2, 5, 6 all kept", "{\"os_sluch\":[2,5,6]}", true, {"2", "5", "6"}, false},
      {"wrong types and non-integers ignored", "{\"os_sluch\":[\"3\",4.5,7,null],\"telemed\":\"1\"}", true, {"7"}, false},
      {"os_sluch not an array", "{\"os_sluch\":2}", true, {}, false},
      {"telemed 1.4 rounds to 1", "{\"telemed\":1.4}", true, {}, true},
      {"telemed 0", "{\"telemed\":0}", true, {}, false},
      {"telemed 1.5 rounds to 2", "{\"telemed\":1.5}", true, {}, false},
      {"telemed 0.5 rounds to 0", "{\"telemed\":0.5}", true, {}, false},
      {"telemed 2", "{\"telemed\":2}", true, {}, false},
  };
  for (const TRxSlComment& c : cases) {
    SCOPED_TRACE(c.Name);
    TSL sl(nullptr);
    sl.ComentSl = c.Text;
    sl.OsSluchLst = QStringList{QStringLiteral("stale")};
    EXPECT_EQ(sl.ParseComment(), c.Ok);
    if (!c.Ok) {
      EXPECT_EQ(sl.LastError, QStringLiteral("Некорректное заполнение поля COMENTSL = '%1'").arg(c.Text));
    } else {
      EXPECT_EQ(sl.OsSluchLst, c.OsSluch);
    }
    EXPECT_EQ(sl.Telemed, c.Telemed);
  }
}

TEST(RegXmlComment, ServiceCommentRules) {
  const struct {
    const char* Text;
    bool Ok;
    double Yet;
    QStringList VidVme;
  } cases[] = {
      {"yet 2.5", false, 0, {}},
      {"{\"yet\":2.5,\"vid_vme\":[\"A16.01.001\",3],\"npl_koef\":0.5}", true, 2.5, {"A16.01.001"}},
      {"{\"yet\":\"2.5\"}", true, 0, {}},
      {"}", true, 0, {}},
      {"7", false, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TUSLXML u(nullptr);
    u.ComentU = QString::fromUtf8(c.Text);
    EXPECT_EQ(u.ParseComment(), c.Ok);
    if (!c.Ok) {
      EXPECT_EQ(u.LastError, QStringLiteral("Некорректное заполнение поля COMENTU = '%1'").arg(u.ComentU));
    }
    EXPECT_DOUBLE_EQ(u.Yet, c.Yet);
    EXPECT_EQ(u.VidVmeLst, c.VidVme);
  }
}

// A bad integer or date anywhere below "Z_SL" fails its reading with the
// conversion text; the other values are read.
TEST(RegXmlRead, CaseRecordReadsAndFailsOnBadValues) {
  TRegXmlSnippet ok(XmlZSl(7, 1,
                           XmlSl(XmlUsl("1", "2024-03-01", "<VID_VME>A16.01.001</VID_VME><MR_USL_N><MR_N>1</MR_N></MR_USL_N>") +
                                     XmlUsl("2", "2024-03-02"),
                                 "<DS2>I10</DS2><DS2>E11.9</DS2><KSG_KPG><N_KSG>st01.001</N_KSG></KSG_KPG>") +
                               XmlSl(XmlUsl("3", "2024-03-02")),
                           "<NPR_MO>000006</NPR_MO><NPR_DATE>2024-02-20</NPR_DATE>"));
  TZ_SL z(nullptr);
  ASSERT_TRUE(z.LoadFromNode(ok.Root())) << z.LastError.toStdString();
  EXPECT_EQ(z.IdCase, 7);
  EXPECT_EQ(z.UslOk, 1);
  EXPECT_EQ(z.NprDate.toDate(), QDate(2024, 2, 20));
  ASSERT_EQ(z.SlLst.size(), 2u);
  const TSL& sl = *z.SlLst.front();
  EXPECT_EQ(sl.Ds2, QStringList({"I10", "E11.9"}));
  EXPECT_EQ(sl.KsgKpg->NKsg.toString(), QStringLiteral("st01.001"));
  ASSERT_EQ(sl.UslLst.size(), 2u);
  EXPECT_EQ(sl.UslLst.front()->MrUslNLst.size(), 1u);
  EXPECT_EQ(RegXmlDsCode(QStringLiteral("J06.9")), QStringLiteral("J069"));

  const struct {
    const char* What;
    QString Xml;
    QString Error;
  } bad[] = {
      {"integer of Z_SL", XmlZSl(1, 3, QString(), "<RSLT>x</RSLT>"), "'x' не является целым числом"},
      {"date of SL", XmlZSl(1, 3, XmlSl(QString(), "<DATE_1>01.03.2024</DATE_1>")), "'01.03.2024' не является датой"},
      {"number of USL", XmlZSl(1, 3, XmlSl(XmlUsl("1", "2024-03-01", "<KOL_USL>1,5</KOL_USL>"))), "'1,5' не является числом"},
      {"integer of MR_USL_N", XmlZSl(1, 3, XmlSl(XmlUsl("1", "2024-03-01", "<MR_USL_N><PRVS>a</PRVS></MR_USL_N>"))),
       "'a' не является целым числом"},
      {"unused integer KD_Z", XmlZSl(1, 3, QString(), "<KD_Z>?</KD_Z>"), "'?' не является целым числом"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.What);
    TRegXmlSnippet doc(c.Xml);
    TZ_SL zb(nullptr);
    EXPECT_FALSE(zb.LoadFromNode(doc.Root()));
    EXPECT_EQ(zb.LastError, c.Error);
  }
}

// ---------------------------------------------------------------- the person

TEST_F(LoadXmlTest, PersonValuesReachThePatientAndRepresentative) {
  const struct {
    const char* What;
    QString Pers, Pacient;
    bool Ok;
    QString Error, PolicyNmb, Sex;
    QDate PolicyBeg;
    bool Repres;
  } cases[] = {
      {"NPOLIS before ENP", XmlPers("1"), XmlPacient("1", "<ENP>9999</ENP>"), true, "", "1234567890", "М", QDate(1980, 7, 14), false},
      {"ENP without NPOLIS", XmlPers("1"), "<PACIENT><ID_PAC>1</ID_PAC><ENP>9999</ENP><SMO>39001</SMO></PACIENT>", true, "",
       "9999", "М", QDate(1980, 7, 14), false},
      {"birth 2001-03-10: policy from 2001-04-08",
       "<PERS><ID_PAC>1</ID_PAC><FAM>Петрова</FAM><IM>Анна</IM><W>2</W><DR>2001-03-10</DR></PERS>", XmlPacient("1"), true, "",
       "1234567890", "Ж", QDate(2001, 4, 8), false},
      {"W 3 keeps the guessed sex", "<PERS><ID_PAC>1</ID_PAC><FAM>Кузина</FAM><IM>Анна</IM><OT>Петровна</OT><W>3</W></PERS>",
       XmlPacient("1"), true, "", "1234567890", "Ж", QDate(), false},
      {"W 2 overrides the guess", XmlPers("1", "<W>2</W>"), XmlPacient("1"), true, "", "1234567890", "Ж", QDate(), false},
      {"no FAM_P: no representative", XmlPers("1", "<IM_P>Мария</IM_P><W_P>2</W_P><DR_P>1955-01-01</DR_P>"), XmlPacient("1"),
       true, "", "1234567890", "М", QDate(), false},
      {"FAM_P with W_P and DR_P", XmlPers("1", "<FAM_P>Иванова</FAM_P><IM_P>Мария</IM_P><W_P>2</W_P><DR_P>1955-01-01</DR_P>"),
       XmlPacient("1"), true, "", "1234567890", "М", QDate(), true},
      {"FAM_P without W_P fails", XmlPers("1", "<FAM_P>Иванова</FAM_P><DR_P>1955-01-01</DR_P>"), XmlPacient("1"), false,
       "'' не является целым числом", "", "", QDate(), false},
      {"unknown insurer fails", XmlPers("1"), "<PACIENT><ID_PAC>1</ID_PAC><NPOLIS>1</NPOLIS><SMO>77777</SMO></PACIENT>", false,
       "Значение поля 'СМО' не найдено в справочнике 'СМО'", "", "", QDate(), false},
      {"bad VPOLIS fails the reading", XmlPers("1"), XmlPacient("1", "<VPOLIS>z</VPOLIS>"), false,
       "'z' не является целым числом", "", "", QDate(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TRegXmlSnippet pers(c.Pers), pac(c.Pacient);
    TPerson patient(DtMdObj()), repres(DtMdObj());
    TPers p(DtMdObj());
    ASSERT_TRUE(p.LoadFromPersNode(pers.Root())) << p.LastError.toStdString();
    p.SetPerson(&patient);
    p.SetRepres(&repres);
    const bool ok = p.LoadPacient(pac.Root()) && p.WriteToPerson();
    EXPECT_EQ(ok, c.Ok);
    EXPECT_EQ(p.LastError, c.Error);
    if (!ok) continue;
    EXPECT_EQ(patient.Hist()->Sex(), c.Sex);
    ASSERT_EQ(patient.InsLst()->Count(), 1);
    auto* ins = static_cast<TPrsIns*>(patient.InsLst()->GetItem(0));
    EXPECT_EQ(ins->Value(QStringLiteral("PRSINS_POLICY_NMB")).toString(), c.PolicyNmb);
    // A missing "VPOLIS" is no policy kind (NULL), the insurer's key is found.
    EXPECT_EQ(ins->Value(QStringLiteral("PLCYTP_ID")).isNull(), !c.Pacient.contains(QStringLiteral("VPOLIS")));
    EXPECT_EQ(ins->Value(QStringLiteral("INSC_CD")).toInt(), 1);
    if (c.PolicyBeg.isValid()) {
      EXPECT_EQ(ins->Value(QStringLiteral("PRSINS_DT_BEG")).toDate(), c.PolicyBeg);
    }
    EXPECT_EQ(repres.Hist()->Surname().isEmpty(), !c.Repres);
    if (c.Repres) {
      EXPECT_EQ(repres.DtBirth(), QDate(1955, 1, 1));
    }
  }
}

// ---------------------------------------------------------------- the loader

// A clean pair writes every record in one transaction and lists the rows;
// a representative is linked; loading the pair again adds nothing.
TEST_F(LoadXmlTest, CleanPairWritesAllAndReloadAddsNothing) {
  const QString l = WritePair(XmlPers("P1", "<FAM_P>Иванова</FAM_P><IM_P>Мария</IM_P><W_P>2</W_P><DR_P>1955-01-01</DR_P>") +
                                  XmlPers("P2", "<FAM>Сидоров</FAM>"),
                              XmlZap(1, "P1") + XmlZap(2, "P2"));
  QStringList lines;
  QString error;
  ASSERT_TRUE(LoadPair(l, lines, &error)) << error.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("3/2/1/2/2/2/1"));
  EXPECT_TRUE(lines.filter(QStringLiteral("Полис:")).size() == 2) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("VISMED:")).size(), 2);
  EXPECT_EQ(ValueCommitted("SELECT FAMREL_ID FROM PERSPAR").toInt(), 1);
  QStringList again;
  ASSERT_TRUE(LoadPair(l, again, &error)) << error.toStdString();
  EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("3/2/1/2/2/2/1"));
  EXPECT_TRUE(again.filter(QStringLiteral("VISMED:")).isEmpty()) << again.join('\n').toStdString();
}

// A patient of several ZAP is written once; each of his ZAP still posts its
// policy under his key: found again (updated), or refused with another number.
TEST_F(LoadXmlTest, APatientOfSeveralZapIsWrittenOnceAndPostsEachPolicy) {
  const auto zap = [](int n, const QString& day, const QString& pacient) {
    return QStringLiteral("<ZAP><N_ZAP>%1</N_ZAP>%2%3</ZAP>")
        .arg(n)
        .arg(pacient, XmlZSl(n, 3, XmlSl(XmlUsl(QStringLiteral("1"), day))));
  };
  const QString l = WritePair(XmlPers("P1") + XmlPers("P2", "<FAM>Сидоров</FAM>"),
                              zap(1, "2024-03-01", XmlPacient("P1")) + zap(2, "2024-03-01", XmlPacient("P2")) +
                                  zap(3, "2024-03-02", XmlPacient("P1")) +
                                  zap(4, "2024-03-03", XmlPacient("P1", "<NPOLIS>555</NPOLIS>")));
  QStringList lines;
  QString error;
  ASSERT_TRUE(LoadPair(l, lines, &error)) << error.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(ValueCommitted("SELECT (SELECT COUNT(*) FROM PERSON) || '/' || (SELECT COUNT(*) FROM PERSHIST) || '/' || "
                           "(SELECT COUNT(*) FROM PERSINS) || '/' || (SELECT LIST(N, ' ') FROM (SELECT COUNT(*) AS N FROM "
                           "VISITMED GROUP BY PRS_CD ORDER BY 1)) FROM RDB$DATABASE")
                .toString()
                .toStdString(),
            "2/2/2/1 1");
  EXPECT_EQ(lines.filter(QStringLiteral("Полис:")).size(), 3) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("Полис не добавлен")).size(), 1) << lines.join('\n').toStdString();
}

// One error of the check pass writes nothing: the list holds it, the load
// ends with the check text; "ID_PAC" ignores letter case and the first of
// two equal ones is used.
TEST_F(LoadXmlTest, CheckPassErrorWritesNothingAndIdPacMatching) {
  const QString bad = XmlZSl(2, 3, XmlSl(XmlUsl("1", "2024-03-01", "<CODE_USL>9.9.9</CODE_USL>")));
  QStringList lines;
  QString error;
  EXPECT_FALSE(LoadPair(WritePair(XmlPers("P1") + XmlPers("P2"), XmlZap(1, "P1") + XmlZap(2, "P2", bad)), lines, &error));
  EXPECT_EQ(error, QStringLiteral("При проверке исходных данных обнаружены ошибки!"));
  EXPECT_EQ(lines, QStringList({QStringLiteral("Не найдена услуга: '9.9.9' (телеаудио = 0)")}));
  EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("0/0/0/0/0/0/0"));

  lines.clear();
  ASSERT_TRUE(LoadPair(WritePair(XmlPers("ab1") + XmlPers("AB1", "<FAM>Второй</FAM>"), XmlZap(1, "Ab1")), lines, &error))
      << error.toStdString();
  EXPECT_EQ(ValueCommitted("SELECT UPPER(PRS_SURNAME) FROM PERSHIST").toString(), QStringLiteral("ИВАНОВ"));
}

// The refusals of the load, each with its text; nothing is written.
TEST_F(LoadXmlTest, RefusalsGiveTheirTexts) {
  const QString persons = XmlPers("P1");
  const QString noPacient =
      QStringLiteral("<ZAP><N_ZAP>1</N_ZAP>%1</ZAP>").arg(XmlZSl(5, 3, XmlSl(XmlUsl("1", "2024-03-01"))));
  const struct {
    const char* What;
    std::function<QString()> Pair;
    QString Error;
    QStringList Lines;
  } cases[] = {
      {"ID_PAC not in the L file", [&] { return WritePair(persons, XmlZap(1, "P9")); },
       "При проверке исходных данных обнаружены ошибки!", {"ID_PAC: P9 не найден в файле L"}},
      {"ZAP without PACIENT", [&] { return WritePair(persons, XmlZap(1, "P1") + noPacient); },
       "При проверке исходных данных обнаружены ошибки!", {"Нет элемента PACIENT (IDCASE = 5)"}},
      {"another institution's account",
       [&] {
         return WritePair(persons, XmlZap(1, "P1"), "HM1", "HM1.XML", "ZL_LIST", "<SCHET><CODE_MO>000006</CODE_MO></SCHET>");
       },
       "При проверке исходных данных обнаружены ошибки!", {"Код загружаемого ЛПУ отличается от кода установленного ЛПУ"}},
      {"Z_SL without SL",
       [&] { return WritePair(persons, XmlZap(1, "P1", XmlZSl(4, 3, QString()))); },
       "При проверке исходных данных обнаружены ошибки!", {"Нет элемента SL (IDCASE = 4)"}},
      {"SL without USL", [&] { return WritePair(persons, XmlZap(1, "P1", XmlZSl(4, 3, XmlSl(QString())))); },
       "При проверке исходных данных обнаружены ошибки!", {"Нет элемента USL (IDCASE = 4)"}},
      {"empty FILENAME1", [&] { return WritePair(persons, XmlZap(1, "P1"), " "); },
       "В файле " + FDir.filePath("LM1.XML") + " не указано имя файла случаев (FILENAME1)", {}},
      {"FILENAME1 with a path", [&] { return WritePair(persons, XmlZap(1, "P1"), "../HM1"); },
       "Недопустимое имя файла в FILENAME1: ../HM1", {}},
      {"FILENAME1 with a drive", [&] { return WritePair(persons, XmlZap(1, "P1"), "C:HM1"); },
       "Недопустимое имя файла в FILENAME1: C:HM1", {}},
      {"H root not ZL_LIST", [&] { return WritePair(persons, XmlZap(1, "P1"), "HM1", "HM1.XML", "PERS_LIST"); },
       "Файл " + FDir.filePath("HM1.XML") + " не является файлом ZL_LIST", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QStringList lines;
    QString error;
    EXPECT_FALSE(LoadPair(c.Pair(), lines, &error));
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(lines, c.Lines);
    EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("0/0/0/0/0/0/0"));
  }
}

// The H file is the header's FILENAME1 + ".XML" beside the L file, whatever
// the letter case of the file on disk.
TEST_F(LoadXmlTest, HFileNameComesFromTheHeader) {
  const QString l = WritePair(XmlPers("P1"), XmlZap(1, "P1"), "Hm1", "hm1.xml");
  QStringList lines;
  QString error, h;
  ASSERT_TRUE(LoadPair(l, lines, &error, &h)) << error.toStdString();
  EXPECT_EQ(h, FDir.filePath("hm1.xml"));
}

// Cancel on the progress form ends either pass with its text and rolls
// back; the write pass's lines of rolled-back rows are dropped.
TEST_F(LoadXmlTest, CancelInEitherPassRollsBack) {
  const QString l = WritePair(XmlPers("P1") + XmlPers("P2"), XmlZap(1, "P1") + XmlZap(2, "P2"));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    QStringList lines;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (pass == 1 && lines.isEmpty()) return;  // the write pass has written its first rows
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* indic = qobject_cast<TfrmIndic*>(w); indic && indic->isVisible()) indic->btnCancel->click();
    });
    poll.start();
    const TCancelRow row("plugins/service/exchange/DMLoadXMLToFDB.cpp", "LoadHFile", TCancelAt::ByTheTest);
    QString error;
    EXPECT_FALSE(LoadPair(l, lines, &error));
    poll.stop();
    EXPECT_EQ(error, QStringLiteral("Процесс прерван пользователем!"));
    EXPECT_EQ(lines, pass == 1 ? QStringList{error} : QStringList{});
    EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("0/0/0/0/0/0/0"));
  }
}

// XML that is not well formed in either file raises the XML layer's text in
// the Russian frame; nothing is written and no transaction stays open.
TEST_F(LoadXmlTest, MalformedXmlRaisesAndWritesNothing) {
  const QString l = WritePair(XmlPers("P1"), XmlZap(1, "P1") + "<ZAP><N_ZAP>2</N_ZAP>");
  QStringList lines;
  TDtMdLoadXMLToFDB loader(nullptr, DtMdObj());
  loader.SetMsgLst(&lines);
  loader.SetLFileName(l);
  ASSERT_TRUE(loader.LoadLFile());
  try {
    loader.LoadHFile();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ошибка чтения XML-файла %1: ").arg(FDir.filePath("HM1.XML"))))
        << e.Message().toStdString();
  }
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("0/0/0/0/0/0/0"));
  WriteText(l, QStringLiteral("<PERS_LIST><PERS><ID_PAC>1</PERS></PERS_LIST>"));
  EXPECT_THROW(loader.LoadLFile(), Exception);
  WriteText(l, QStringLiteral("<!DOCTYPE x [<!ENTITY a \"b\">]><PERS_LIST/>"));
  EXPECT_THROW(loader.LoadLFile(), Exception);
  // An H file with a DTD is refused, and its reader with all it holds (the
  // file descriptor among it) is freed: no block of libxml2 stays behind.
  WritePair(XmlPers("P1"), XmlZap(1, "P1"));
  ASSERT_TRUE(loader.LoadLFile());
  WriteText(FDir.filePath("HM1.XML"), QStringLiteral("<!DOCTYPE x [<!ENTITY a \"b\">]><ZL_LIST><ZAP>&a;</ZAP></ZL_LIST>"));
  const auto refused = [&] {
    try {
      loader.LoadHFile();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("содержит DTD"))) << e.Message().toStdString();
    }
  };
  refused();  // libxml2's lazily made globals come first
  {
    TXmlBlocks blocks;
    refused();
    xmlResetLastError();  // the library's last error text is no block of the file
    EXPECT_EQ(blocks.Live(), 0u);
  }
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  loader.SetMsgLst(nullptr);
}
}  // namespace

// Texts the database cannot hold are listed by the check pass, one line per
// value naming the ID_PAC and the field, instead of a rolled-back load with a
// server text; nothing is written. An issuer longer than its column loads as
// its first 128 characters.
TEST_F(LoadXmlTest, OverLongAndUnstorableValuesAreListedInTheCheckPass) {
  const QString fam45 = QString(45, QChar(0x0424));
  const QString l = WritePair(
      XmlPers("P1", QStringLiteral("<FAM>%1</FAM><TEL>%2</TEL>").arg(fam45, QString(20, '7'))) +
          XmlPers("P2", QStringLiteral("<FAM>&#1240;лиева</FAM><DOCORG>ОВД &#128512;</DOCORG>")),
      QStringLiteral("<ZAP><N_ZAP>1</N_ZAP>%1%2</ZAP>")
              .arg(XmlPacient("P1", QStringLiteral("<SPOLIS>%1</SPOLIS><NPOLIS>%2</NPOLIS>").arg(QString(20, '1'), QString(30, '2'))),
                   XmlZSl(1, 3, XmlSl(XmlUsl("1", "2024-03-01")))) +
          XmlZap(2, "P2"));
  QStringList lines;
  QString error;
  EXPECT_FALSE(LoadPair(l, lines, &error));
  EXPECT_EQ(error, QStringLiteral("При проверке исходных данных обнаружены ошибки!"));
  for (const QString& line : OverLongAndUnstorableLines())
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(ValueCommitted(cRxCounts).toString(), QStringLiteral("0/0/0/0/0/0/0"));
  lines.clear();
  const QString org = QString(150, QChar(0x0416));
  ASSERT_TRUE(LoadPair(WritePair(XmlPers("P1", QStringLiteral("<DOCORG>%1</DOCORG>").arg(org)), XmlZap(1, "P1")), lines, &error))
      << error.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(ValueCommitted("SELECT PRS_PASP_DESCR FROM PERSON").toString(), org.left(128));
}
