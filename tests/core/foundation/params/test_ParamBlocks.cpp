/*
 * Checks how parameter blocks are created, loaded from INI files and saved to them, and how their
 * fixed-capacity text fields take values. The ParamBlocks tests write small INI files into a
 * temporary directory, let a block load them, save the block again and compare the key=value lines
 * read back as plain text. ReadKeys and WriteKeys do this plain reading and writing without the
 * blocks' own code, so the file content is judged independently of it. The last two tests work on
 * text fields and a record in memory and use no files.
 */
#include "CRMConst.h"
#include "CRMPrm.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "MsgRecorder.h"
#include "OssidPrm.h"
#include "RepPrm.h"
#include "UnEPMCPrm.h"
#include "UnSysPrm.h"
#include "UnVarPrm.h"
#include "VarUtils.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using TKeys = QMap<QString, QString>;

// The key=value lines of the file (one section is enough here).
TKeys ReadKeys(const QString& fileName) {
  // A file that cannot be opened gives an empty map, so a save that wrote nothing shows up as
  // missing keys in the caller's comparison. A key that occurs twice keeps its last value.
  TKeys keys;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const int eq = line.indexOf(QLatin1Char('='));
    // Only the first '=' splits the line, so a value may contain more of them. The test eq > 0
    // drops lines without '=' (-1) and lines with an empty key (0).
    if (eq > 0 && !line.startsWith(QLatin1Char('['))) keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return keys;
}

// Returns void because ASSERT_TRUE needs it. A failed open leaves only this function: the failure
// is recorded, but the calling test goes on.
void WriteKeys(const QString& fileName, const QString& section, const TKeys& keys) {
  QFile f(fileName);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  // Declared after the file so that it is destroyed first and flushes its buffer while the file is
  // still open.
  QTextStream out(&f);
  out << "[" << section << "]\n";
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) out << it.key() << "=" << it.value() << "\n";
}

// Another value of the same kind: integers + 1 (Booleans flip), dates a day
// later, numbers + 1, enumeration names the other value, texts one "7" more.
QString OtherValue(const QString& v) {
  // The order of the checks below matters: an integer such as "5" is also a valid number, so it
  // has to be caught before StrToFloat sees it.
  static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
  if (v == QLatin1String("ekFactHrm")) return QStringLiteral("ekWorkKnd");
  if (v == QLatin1String("ffDBF")) return QStringLiteral("ffCSV");
  // "1" becomes "0" and "0" becomes "1", so a flag stays a valid flag; "-1" becomes "0" and "100"
  // becomes "101".
  if (integer.match(v).hasMatch()) return v == QLatin1String("1") ? QStringLiteral("0") : QString::number(v.toLongLong() + 1);
  if (const auto d = StrToDate(v)) return DateToStr(d->addDays(1));
  if (const auto f = StrToFloat(v)) return FloatToStr(*f + 1.5);
  return v + QLatin1Char('7');
}

// The members of REPPRM.INI as the block's documentation lists them.
const QStringList& RepPrmKeys() {
  // The literals are joined and then split at single spaces, so each one but the last must end
  // with a space; without it two names would merge into one key. A member added to the saved file
  // has to be added here too, or the first test fails.
  static const QStringList keys = QStringLiteral(
      "AddrId CntrctDurationId CntrctTpId CntrctTpIdSet CtgAgeCdSet CtgNasId CtgWBId DataTpIdSet DateMode "
      "DBFFileName DoctCd DoctId DoctIdSet DSChCdSet DSId DSUnCd DSUnCdBeg DSUnCdEnd DSTpId Dt DtBeg DtEnd "
      "DtOssidHdCurrBeg DtCalcAge EnvKnd ExtNtfSelTpId FileNameShar FileFormatShar GrpZdIdSet HspLstSelTpId "
      "IndexSelTpPrsLstPriz InsCmpId InsCmpIdSet IshdZabIdSet IsCloseAfterExecute IsCompositeReport "
      "CorrDataChecked IsCheckDocPattern IsDataInReestr IsDuplexPrint IsOnlyBranch IsPrsDataOnly "
      "IsPrsSlDspNotExists IsUpdateFDBEnabled IsPrmCtgNasChecked IsPrmCntrctDurationChecked "
      "IsPrmCntrctTpChecked IsPrmDoctChecked IsPrmDSCharChecked IsPrmDSTpChecked IsPrmDSBegDSEndChecked "
      "IsPrmDtChecked IsPrmDtCalcAge IsInsCmpChecked IsPrmIshdZabChecked IsJobChecked IsPrmLPUChecked "
      "IsPrmMdSpc IsPrmMdExmTpChecked IsPrmOperUETChecked IsPrmPodrChecked IsPrsAgeChecked "
      "IsPrmPrsCsDayCntChecked IsPrmPrsSexChecked IsPrmPrsCharChecked IsPrmPrsMethodAttachChecked "
      "IsPrmPrvlgChecked PrmRCCWChecked PrmOssidAccTpChecked PrmOssidAccTpSetChecked IsPrmOssidTpChecked "
      "IsPrmRgnChecked IsPrmRgnTpChecked IsPrmRsltObrChecked PrmSpcOccurChecked PrmSpcOccurSetChecked "
      "IsPrmTpPayChecked PrmUchSetChecked IsPrmUslChecked IsPrmUslGrpChecked IsPrmUserChecked PrmVisGlChecked "
      "PrmVisGlSetChecked IsPrmYearBith IsWorkEnvExists IsShowDataActualOnly IsShowEmergency IsShowMedSpc "
      "IsUchLinkAddrReg IsUpdExecute IsUseCurrentDate IsShowColBand IsShowColumnHeader JobId JobIdSet "
      "LPUIdSet LPUCd MdExmDirIdSet MdExmTpId MdExmTpIdSet MdSpcCd MdSpcCdSet MdSpcId MdSpcIdSet "
      "OperUETIdSet MedDirIdSet NrsIdSet PageNmb PodrId PodrIdSet PodrCdJoinSet PrsAge PrsAgeBeg PrsAgeEnd "
      "PrsAgeExtBeg PrsAgeExtEnd PrsCsDayCntBeg PrsCsDayCntEnd PrsCharIdSet PrsLinkSelectMode "
      "PrsLinkReceiverMode PrsMethodAttachIdSet PrsSex PrvlgIdSet RCCWCdSet OssidAccIdSet OssidAccTpId "
      "OssidAccTpIdSet RepGroupKindId OssidHdId OssidHdIdBeg OssidHdIdEnd OssidTpCdSet RegChronIdSet RgnCd "
      "RgnCdSet RgnTpCd RgnTpIdSet RsltObrIdSet ScStId SpcOccurId SpcOccurIdSet TppId TppIdSet UchCd "
      "UchCdSet UslCdUETSet UslIdSet UslTpIdSet UslIdMain UslIdAdd UslGrpIdSet UserIdSet VisGlId VisGlIdSet "
      "VisMdId XSDFileName XMLFileNameInp XMLFileNameOut XMLFileNameL Year YearBith YearBithBeg YearBithEnd")
      .split(QLatin1Char(' '));
  return keys;
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty directory
// of its own, which is removed with the object.
class ParamBlocks : public ::testing::Test {
protected:
  // Only builds the path and creates nothing, which is why a name like "missing.ini" can stand for
  // a file that does not exist.
  QString File(const char* name) const { return Dir.filePath(QLatin1String(name)); }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(ParamBlocks, RepPrmFirstSaveHoldsEveryKeyWithItsDefault) {
  const TReportPrm p;
  p.SaveToIni(QStringLiteral("RepPrm"), File("REPPRM.INI"));
  const TKeys keys = ReadKeys(File("REPPRM.INI"));
  QStringList expected = RepPrmKeys();
  QStringList saved = keys.keys();
  // Both lists are brought into the same order, since the documented order differs from the map's.
  // Letter case is ignored only for sorting: the comparison after it is exact, so a missing key,
  // an extra key or a key in another case fails.
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  std::sort(saved.begin(), saved.end(), [](auto& a, auto& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_EQ(saved, expected);
  for (const char* one : {"IsPrmDtChecked", "IsUseCurrentDate", "IsShowColBand", "IsShowColumnHeader", "DateMode",
                          "HspLstSelTpId", "IsUchLinkAddrReg"})
    EXPECT_EQ(keys.value(QLatin1String(one)), QStringLiteral("1")) << one;
  EXPECT_EQ(keys.value(QStringLiteral("PrsAgeEnd")), QStringLiteral("100"));
  EXPECT_EQ(keys.value(QStringLiteral("CntrctTpIdSet")), QStringLiteral("-1"));
  // Dt is expected as a bare date, without a time part.
  EXPECT_EQ(keys.value(QStringLiteral("Dt")), DateToStr(Today()));
  EXPECT_EQ(keys.value(QStringLiteral("EnvKnd")), QStringLiteral("ekFactHrm"));
  EXPECT_EQ(keys.value(QStringLiteral("FileFormatShar")), QStringLiteral("ffDBF"));
}

// Every key of the file changed to another value of its kind reads back and
// saves again as that value: no member is lost, swapped or misread.
TEST_F(ParamBlocks, RepPrmRoundTripsEveryMember) {
  TReportPrm().SaveToIni(QStringLiteral("RepPrm"), File("a.ini"));
  TKeys changed = ReadKeys(File("a.ini"));
  // The values are replaced in place through a non-const iterator; the keys stay as the block
  // saved them.
  for (auto it = changed.begin(); it != changed.end(); ++it) it.value() = OtherValue(it.value());
  // This field holds a single character, so a text made longer by OtherValue could not survive the
  // load; a one-letter value is set instead.
  changed[QStringLiteral("PrsSex")] = QStringLiteral("Ж");
  // OtherValue yields dates without a time, so one value with a time is set by hand to check that
  // hours, minutes and seconds are kept as well.
  changed[QStringLiteral("Dt")] = QStringLiteral("01.02.2023 10:15:30");
  WriteKeys(File("b.ini"), QStringLiteral("RepPrm"), changed);

  // The values travel from b.ini into the block and out to c.ini, and each changed key must come
  // back with exactly the same text.
  TReportPrm p;
  p.LoadFromIni(QStringLiteral("RepPrm"), File("b.ini"));
  p.SaveToIni(QStringLiteral("RepPrm"), File("c.ini"));
  const TKeys again = ReadKeys(File("c.ini"));
  for (auto it = changed.cbegin(); it != changed.cend(); ++it)
    EXPECT_EQ(again.value(it.key()), it.value()) << it.key().toStdString();
  // The text comparison would also pass if load and save put a value into the same wrong member,
  // so a few members are read directly.
  EXPECT_EQ(p.EnvKnd, ekWorkKnd);
  EXPECT_EQ(p.FileFormatShar, ffCSV);
  EXPECT_EQ(p.PrsSex.Get(), QStringLiteral("Ж"));
  EXPECT_EQ(PrmToDateTime(p.Dt), QDateTime(QDate(2023, 2, 1), QTime(10, 15, 30)));
}

// A key absent from the file does not leave the member as it was created: the load has its own
// default for it. With no file at all every key is absent, so Year goes from the current year to
// 2000 and CtgNasId from 0 to -1. The two sets of defaults must be kept apart when either is
// changed.
TEST_F(ParamBlocks, RepPrmLoadDefaultsDifferFromCreationDefaults) {
  const TReportPrm created;
  TReportPrm loaded;
  loaded.LoadFromIni(QStringLiteral("RepPrm"), File("missing.ini"));
  EXPECT_EQ(created.Year, QDate::currentDate().year());
  EXPECT_EQ(loaded.Year, 2000);
  EXPECT_EQ(loaded.YearBith, 2000);
  EXPECT_EQ(loaded.YearBithBeg, 2000);
  EXPECT_EQ(loaded.YearBithEnd, 2000);
  EXPECT_EQ(created.CtgNasId, 0);
  EXPECT_EQ(loaded.CtgNasId, -1);
  EXPECT_EQ(created.DoctIdSet.Get(), QString());
  EXPECT_EQ(loaded.DoctIdSet.Get(), QStringLiteral("-1"));
  EXPECT_TRUE(created.IsUchLinkAddrReg);
  EXPECT_FALSE(loaded.IsUchLinkAddrReg);
  EXPECT_EQ(created.VisMdId, -1);
  EXPECT_EQ(loaded.VisMdId, 0);
  EXPECT_EQ(PrmToDate(loaded.DtBeg), Today());
  // Members outside the file are left alone by a load.
  loaded.PrsCd = 77;
  // PrsCd is created as 1 and was set to 77 above; it has no key in the file, so the second load
  // must not touch it.
  loaded.LoadFromIni(QStringLiteral("RepPrm"), File("missing.ini"));
  EXPECT_EQ(loaded.PrsCd, 77);
  // Other creation defaults of the table.
  EXPECT_TRUE(created.CntrctId.IsNull);
  EXPECT_TRUE(VarIsNull(created.PrsSlId.Get()));
  EXPECT_EQ(created.RqstStatusIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(created.LpuKoefD, 1.0);
  EXPECT_EQ(created.ScaleNum, 100);
  EXPECT_EQ(created.PrsCd, 1);
  EXPECT_TRUE(created.IsShowPrmDlg);
}

TEST_F(ParamBlocks, RepPrmCutsTextsAndRefusesBadLists) {
  // Key is the INI key, Value the text put into the file, and Read the text expected after the
  // block has loaded and saved it.
  struct Case {
    const char* Key;
    QString Value;
    QString Read;
  };
  const QString cyr100 = QString(100, QChar(0x0416));  // "ЖЖЖ...": one byte each in Windows-1251
  // Texts are cut to their capacity.
  const Case cases[] = {
      {"DSUnCd", QStringLiteral("A00.123456"), QStringLiteral("A00.123")},
      {"PrsSex", QStringLiteral("МЖ"), QStringLiteral("М")},
  };
  // Cutting raises no error: DSUnCd keeps seven characters, so "A00.123456" comes back as
  // "A00.123", and PrsSex keeps one.
  for (const Case& c : cases) {
    TKeys keys{{QLatin1String(c.Key), c.Value}};
    WriteKeys(File("cut.ini"), QStringLiteral("RepPrm"), keys);
    TReportPrm p;
    p.LoadFromIni(QStringLiteral("RepPrm"), File("cut.ini"));
    p.SaveToIni(QStringLiteral("RepPrm"), File("cut2.ini"));
    EXPECT_EQ(ReadKeys(File("cut2.ini")).value(QLatin1String(c.Key)), c.Read) << c.Key;
  }
  // A list longer than its field is refused like a malformed one, never cut
  // (a cut list ends inside an id): the member keeps its load default.
  const Case lists[] = {
      {"CtgAgeCdSet", cyr100, QStringLiteral("-1")},
      {"UslIdSet", QStringLiteral("1,").repeated(2500), QString()},
      {"DoctIdSet", QStringLiteral("12345,").repeated(833) + QStringLiteral("12"), QStringLiteral("-1")},
  };
  // Both long id lists have 5000 characters: 2500 times 2, and 833 times 6 plus 2. A cut inside
  // "12345" could leave "1234", which is a valid number but another id.
  for (const Case& c : lists) {
    WriteKeys(File("long.ini"), QStringLiteral("RepPrm"), {{QLatin1String(c.Key), c.Value}});
    TReportPrm p;
    try {
      p.LoadFromIni(QStringLiteral("RepPrm"), File("long.ini"));
      // ADD_FAILURE records the failure and goes on, so the saved value and the remaining cases
      // are still checked.
      ADD_FAILURE() << "a list too long was accepted: " << c.Key;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.Key))) << e.Message().toStdString();
    }
    // The block must stay usable after the exception; what it saves shows the default that the
    // refused key was left with, which is empty for UslIdSet and "-1" for the other two.
    p.SaveToIni(QStringLiteral("RepPrm"), File("long2.ini"));
    EXPECT_EQ(ReadKeys(File("long2.ini")).value(QLatin1String(c.Key)), c.Read) << c.Key;
  }
  // An id list that is not made of integers is refused with a message; the
  // member keeps its load default and the other members are loaded.
  WriteKeys(File("bad.ini"), QStringLiteral("RepPrm"),
            {{QStringLiteral("DoctIdSet"), QStringLiteral("1) OR (1=1")}, {QStringLiteral("AddrId"), QStringLiteral("5")}});
  TReportPrm p;
  try {
    p.LoadFromIni(QStringLiteral("RepPrm"), File("bad.ini"));
    // FAIL leaves the whole test, because the checks below make sense only after a refused load.
    FAIL() << "a bad id list was accepted";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("DoctIdSet")));
    // The Russian words mean "is not a list".
    EXPECT_TRUE(e.Message().contains(QStringLiteral("не является списком")));
  }
  EXPECT_EQ(p.DoctIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(p.AddrId, 5);
  // A date that does not convert stops the load with the conversion error.
  WriteKeys(File("date.ini"), QStringLiteral("RepPrm"), {{QStringLiteral("DtBeg"), QStringLiteral("31.02.20x")}});
  EXPECT_THROW(p.LoadFromIni(QStringLiteral("RepPrm"), File("date.ini")), EConvertError);
  // A number that does not convert reads as 0; an unknown enumeration name keeps the default.
  WriteKeys(File("num.ini"), QStringLiteral("RepPrm"),
            {{QStringLiteral("PrsAgeExtBeg"), QStringLiteral("abc")}, {QStringLiteral("EnvKnd"), QStringLiteral("ekNone")}});
  // Set to 5 first, so that the 0 found afterwards proves the load wrote the member and did not
  // just leave it alone.
  p.PrsAgeExtBeg = 5;
  p.LoadFromIni(QStringLiteral("RepPrm"), File("num.ini"));
  EXPECT_EQ(p.PrsAgeExtBeg, 0.0);
  EXPECT_EQ(p.EnvKnd, ekFactHrm);
}

TEST_F(ParamBlocks, ReestrPrmDefaultsRoundTripAndErasedSection) {
  // The file does not exist yet, so this load shows the load defaults, which are then set against
  // the creation defaults of fresh objects.
  TReestrPrm p;
  p.LoadFromIni(QStringLiteral("OssidPrm"), File("OSSIDPRM.INI"));
  EXPECT_EQ(p.OssidHdItmIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(p.OssidAccTpIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(p.UslIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(p.TppCdAlter, -1);
  EXPECT_EQ(p.OssidHdId, 0);
  EXPECT_EQ(TReestrPrm().OssidAccTpIdSet.Get(), QString());  // creation default: empty
  EXPECT_EQ(TReestrPrm().OutIdSet.Get(), QStringLiteral("-1"));
  EXPECT_EQ(TReestrPrm().RgnCdSet.Get(), QStringLiteral("-1"));
  EXPECT_TRUE(TReestrPrm().IsShowColBand);

  // The section starts with a key the block does not know. Saving has to erase the section before
  // writing, or "Stale" would turn up among the keys compared below.
  WriteKeys(File("OSSIDPRM.INI"), QStringLiteral("OssidPrm"), {{QStringLiteral("Stale"), QStringLiteral("x")}});
  p.OssidHdId = 202403;
  p.OssidHdItmIdSet.Set(QStringLiteral("5,6"));
  p.OssidAccTpIdSet.Set(QStringLiteral("2"));
  p.TppCdAlter = 3;
  // The space after the comma is deliberate: the list is accepted and must come back character for
  // character.
  p.UslIdSet.Set(QStringLiteral("10, 11"));
  p.SaveToIni(QStringLiteral("OssidPrm"), File("OSSIDPRM.INI"));
  const TKeys keys = ReadKeys(File("OSSIDPRM.INI"));
  // QMap returns its keys sorted, so the expected names have to stand in alphabetical order.
  EXPECT_EQ(keys.keys(), (QStringList{QStringLiteral("OssidAccTpIdSet"), QStringLiteral("OssidHdId"),
                                      QStringLiteral("OssidHdItmIdSet"), QStringLiteral("TppCdAlter"),
                                      QStringLiteral("UslIdSet")}));
  // A second object does the reading, so the values can come only from the file and not from what
  // p still holds.
  TReestrPrm q;
  q.LoadFromIni(QStringLiteral("OssidPrm"), File("OSSIDPRM.INI"));
  EXPECT_EQ(q.OssidHdId, 202403);
  EXPECT_EQ(q.OssidHdItmIdSet.Get(), QStringLiteral("5,6"));
  EXPECT_EQ(q.OssidAccTpIdSet.Get(), QStringLiteral("2"));
  EXPECT_EQ(q.TppCdAlter, 3);
  EXPECT_EQ(q.UslIdSet.Get(), QStringLiteral("10, 11"));
}

TEST_F(ParamBlocks, CRMPrmRoundTripAndOtherBlocks) {
  TCRMPrm c;
  c.LoadFromIni(QStringLiteral("CRMPrm"), File("CRMPRM.INI"));
  EXPECT_EQ(c.DriverVersion, 0);
  EXPECT_EQ(c.CRMDevId, -1);
  EXPECT_FALSE(c.TestMode);
  EXPECT_EQ(c.FiscDocNmb, -1);
  c.DriverVersion = 3;
  c.CRMDevId = 12;
  c.TestMode = true;
  c.FiscDocNmb = 55;  // not stored
  c.SaveToIni(QStringLiteral("CRMPrm"), File("CRMPRM.INI"));
  // Four members were set but three keys are expected, since FiscDocNmb stays out of the file; the
  // fresh object further down therefore still has -1 in it.
  EXPECT_EQ(ReadKeys(File("CRMPRM.INI")).size(), 3);
  TCRMPrm d;
  d.LoadFromIni(QStringLiteral("CRMPrm"), File("CRMPRM.INI"));
  EXPECT_EQ(d.DriverVersion, 3);
  EXPECT_EQ(d.CRMDevId, 12);
  EXPECT_TRUE(d.TestMode);
  EXPECT_EQ(d.FiscDocNmb, -1);
  EXPECT_EQ(CRMDriverVersionNames().value(3), QStringLiteral("АТОЛ v.10 (10.10.8.0)"));

  const TEPMCPrm e;
  EXPECT_EQ(e.EPMRCnt, 1);
  EXPECT_EQ(e.EPMRKnd, 3);
  EXPECT_EQ(e.EPMRId, -1);
  EXPECT_TRUE(e.EPMRVar.IsNull);
  // The two clock readings are taken at different moments, so they are compared with a tolerance
  // of 1.0/24, an hour when the unit is a day.
  EXPECT_LT(std::abs(e.EPMRDt - PrmNow()), 1.0 / 24);
  const TSysPrm s;
  EXPECT_EQ(s.SysPrmKnd, 2);
  EXPECT_EQ(s.ScaleDen, 100);
  EXPECT_TRUE(s.NewVersion.IsEmpty());
}

// A list is stored whole or not at all: SetWhole fills a field to its last
// byte and refuses one more, leaving the field as it was; SetWholeOrTell
// says how many values were chosen and how many whole ones fit.
TEST(PrmText, SetWholeStoresTheWholeListOrNothing) {
  TZText<4096> z;
  z.Set(QStringLiteral("7"));
  // 2047 times "1," is 4094 characters, and "23" brings the list to exactly 4096, the capacity of
  // z. The "4" added later makes it 4097, one too many.
  const QString full = QStringLiteral("1,").repeated(2047) + QStringLiteral("23");
  ASSERT_EQ(full.size(), 4096);
  EXPECT_TRUE(z.SetWhole(full));
  EXPECT_EQ(z.Get(), full);
  z.Set(QStringLiteral("7"));
  EXPECT_FALSE(z.SetWhole(full + QStringLiteral("4")));
  EXPECT_EQ(z.Get(), QStringLiteral("7"));
  TShortStr<80> s;
  s.Set(QStringLiteral("5,6"));
  // The limit is counted with one byte per Cyrillic letter, so 80 letters fill the field and 81
  // are refused. In UTF-8 even 80 would need 160 bytes.
  EXPECT_FALSE(s.SetWhole(QString(81, QChar(u'Ж'))));
  EXPECT_EQ(s.Get(), QStringLiteral("5,6"));
  EXPECT_TRUE(s.SetWhole(QString(80, QChar(u'Ж'))));
  EXPECT_EQ(s.Get().size(), 80);

  MsgRecorder boxes;
  // "101,102,103" has 11 characters and does not fit into 10, while "101,102" has 7; hence the
  // message names 3 chosen values and room for 2.
  TShortStr<10> ids;
  ids.Set(QStringLiteral("9"));
  EXPECT_FALSE(SetWholeOrTell(ids, QStringLiteral("101,102,103"), QStringLiteral("Врачи")));
  EXPECT_EQ(ids.Get(), QStringLiteral("9"));
  EXPECT_EQ(boxes.Texts(), QStringList{"Выбрано слишком много значений: Врачи — 3; помещается не более 2"});
  EXPECT_TRUE(SetWholeOrTell(ids, QStringLiteral("101,102"), QStringLiteral("Врачи")));
  EXPECT_EQ(ids.Get(), QStringLiteral("101,102"));
  // Still the one earlier message: a list that fits is stored silently.
  EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST(VarPrm, ResetClearsEveryByte) {
  // Starts zeroed and is then filled, so that the reset has something to clear in each text field.
  TVarPrm v{};
  v.Dt = 1;
  v.LPUId = 17;
  v.LPUCd.Set(QStringLiteral("123456789"));
  v.LPUName.Set(QStringLiteral("Больница"));
  v.RgnCd.Set(QStringLiteral("72"));
  v.ErrMsg.Set(QStringLiteral("ошибка"));
  // The field keeps six characters, so the nine given are cut without an error.
  EXPECT_EQ(v.LPUCd.Get(), QStringLiteral("123456"));
  VarPrmReset(v);
  EXPECT_EQ(PrmToDate(v.Dt), Today());
  EXPECT_EQ(v.LPUId, -1);
  // The raw storage is checked because Get returns only the text and would not reveal old bytes
  // left behind it.
  for (char c : v.LPUCd.Data) EXPECT_EQ(c, 0);
  // ASSERT_EQ ends the test at the first non-zero byte, where EXPECT_EQ would report each one.
  for (char c : v.LPUName.Data) ASSERT_EQ(c, 0);
  for (char c : v.RgnCd.Data) EXPECT_EQ(c, 0);
  for (char c : v.ErrMsg.Data) ASSERT_EQ(c, 0);
}
