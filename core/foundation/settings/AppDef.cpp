/*
 * Holds the program's settings in memory and moves them to and from INI files. Tables bind a
 * section and a key to a member of an object, and the same table drives the defaults, the load and
 * the save, so the three cannot drift apart. TPrivVar and TPrmRequest work through such tables;
 * TAppVar treats its two sections by hand, one per call. One TAppVar and one TPrivVar are made
 * before main and reached through gAppVar and gPrivVar; they hold defaults until a load is asked
 * for. Errors of the table-driven loads and saves go to AppHandleException and not to the caller.
 */
#include "AppDef.h"

#include "AppHandlers.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "IniFile.h"
#include "PrmIni.h"
#include "VarUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "Overload.h"
#include <vector>

namespace {


// One key of an INI section bound to the member that holds it. A list is
// kept as "<Key>Count" and "<Key>_%d"; a Null-able text (QVariant) is Null
// when empty; a date's default is always today.
template <class T>
struct TIniKey {
  using TMember = std::variant<QString T::*, int T::*, bool T::*, QDate T::*, QVariant T::*,
                               QStringList T::*>;
  // Section and Key are bare pointers, not copies: what they point at must live as long as the
  // table, as string literals do.
  const char* Section;
  const char* Key;
  // The alternative held here selects the branch in SetDefault, ReadKey and WriteKey. A new member
  // type needs an alternative in TMember and a lambda in all three, or std::visit does not
  // compile.
  TMember Member;
  // Taken into account for text, int and bool members. For dates, Null-able texts and lists it is
  // ignored, which is why their rows pass {}.
  QVariant Def;
};

// Makes a row of a table. T and M are deduced from the member pointer, and the pointer's type
// picks the alternative of the variant, so a row never names its type; a member of a type outside
// TMember is refused by the compiler.
template <class T, class M>
TIniKey<T> K(const char* section, const char* key, M T::*member, QVariant def) {
  return {section, key, member, std::move(def)};
}

// Gives one member its default without touching a file. It serves the constructors, through
// SetDefaults, and LoadKeys when a value does not convert. The date is that of the moment of the
// call, not of the moment the table was built.
template <class T>
void SetDefault(T& obj, const TIniKey<T>& k) {
  std::visit(TOverload{[&](QString T::*m) { obj.*m = k.Def.toString(); },
                       [&](int T::*m) { obj.*m = k.Def.toInt(); },
                       [&](bool T::*m) { obj.*m = k.Def.toBool(); },
                       [&](QDate T::*m) { obj.*m = Today(); },
                       [&](QVariant T::*m) { obj.*m = VarNull(); },
                       [&](QStringList T::*m) { (obj.*m).clear(); }},
             k.Member);
}

// Items are numbered from 0: the first item of "HspLstPrinter" has the key "HspLstPrinter_0".
QString ListItemKey(const QString& key, int i) { return QStringLiteral("%1_%2").arg(key).arg(i); }

// Reads one key; a date that does not convert raises EConvertError.
template <class T>
void ReadKey(T& obj, const TIniFile& ini, const TIniKey<T>& k) {
  const QString s = QLatin1String(k.Section);
  const QString key = QLatin1String(k.Key);
  std::visit(
      TOverload{[&](QString T::*m) { obj.*m = ini.ReadString(s, key, k.Def.toString()); },
                [&](int T::*m) { obj.*m = ini.ReadInteger(s, key, k.Def.toInt()); },
                [&](bool T::*m) { obj.*m = ini.ReadBool(s, key, k.Def.toBool()); },
                [&](QDate T::*m) { obj.*m = ini.ReadDate(s, key, Today()); },
                [&](QVariant T::*m) {
                  // The empty default makes a missing key and a key with an empty value read
                  // alike: both give Null.
                  const QString v = ini.ReadString(s, key, QString());
                  obj.*m = v.isEmpty() ? VarNull() : QVariant(v);
                },
                [&](QStringList T::*m) {
                  // The list is emptied first, so that a second load replaces the items and does
                  // not add to them.
                  QStringList& lst = obj.*m;
                  lst.clear();
                  // A damaged count cannot ask for more items than the section has keys.
                  const int count = std::min(ini.ReadInteger(s, key + QLatin1String("Count"), 0),
                                             ini.KeyCount(s));
                  // A count of zero or below gives no pass and an empty list. An item whose key is
                  // missing still takes its place, as an empty string, so the later items keep
                  // their indexes.
                  for (int i = 0; i < count; ++i) lst << ini.ReadString(s, ListItemKey(key, i), QString());
                }},
      k.Member);
}

// Counterpart of ReadKey: both must use the same key names and the same form of a value. A Null
// text has to be written as an empty one to come back as Null. The section is expected to be
// erased already, which SaveKeys sees to.
template <class T>
void WriteKey(const T& obj, TIniFile& ini, const TIniKey<T>& k) {
  const QString s = QLatin1String(k.Section);
  const QString key = QLatin1String(k.Key);
  std::visit(TOverload{[&](QString T::*m) { ini.WriteString(s, key, obj.*m); },
                       [&](int T::*m) { ini.WriteInteger(s, key, obj.*m); },
                       [&](bool T::*m) { ini.WriteBool(s, key, obj.*m); },
                       [&](QDate T::*m) { ini.WriteDate(s, key, obj.*m); },
                       [&](QVariant T::*m) { ini.WriteString(s, key, VarToStr(obj.*m)); },
                       [&](QStringList T::*m) {
                         const QStringList& lst = obj.*m;
                         // A list of two under "UserName" gives UserNameCount=2, UserName_0 and
                         // UserName_1. None of these is the plain "UserName", so a text member and
                         // a list can share one key name in a table, as UserName and UserNameLst
                         // do.
                         ini.WriteInteger(s, key + QLatin1String("Count"), int(lst.size()));
                         for (int i = 0; i < lst.size(); ++i) ini.WriteString(s, ListItemKey(key, i), lst[i]);
                       }},
             k.Member);
}

// Walks the whole table, so a member without a row is not set here and needs its initial value
// from elsewhere.
template <class T>
void SetDefaults(T& obj, const std::vector<TIniKey<T>>& keys) {
  for (const auto& k : keys) SetDefault(obj, k);
}

// Reads every key; one that does not convert takes its default and the
// first such error is reported once the rest is read. skipSection tells
// which sections to leave out.
template <class T, class Skip>
void LoadKeys(T& obj, const QString& fileName, const std::vector<TIniKey<T>>& keys, Skip skipSection) {
  // Kept outside the try block and reported after the loop: ten bad dates in a file give one
  // message, and the keys after the first bad one are still read.
  std::optional<EConvertError> firstError;
  try {
    const TIniFile ini(fileName);
    for (const auto& k : keys) {
      // Members of a skipped section keep the values they had before the load; they are not set to
      // their defaults. The question is asked anew for every key, so the answer must not change
      // within one load.
      if (skipSection(ini, k.Section)) continue;
      try {
        ReadKey(obj, ini, k);
      } catch (const EConvertError& e) {
        // Without this the member could keep a value of an earlier load, or a list only partly
        // read.
        SetDefault(obj, k);
        if (!firstError) firstError = e;
      }
    }
  } catch (const std::exception& e) {
    // Any other failure ends the load: members already read keep their new values, the rest stay
    // as they were. The return also passes over the report of a conversion error, so a load gives
    // one message at most.
    AppHandleException(nullptr, e);
    return;
  }
  if (firstError) AppHandleException(nullptr, *firstError);
}

// Erases each section before writing its keys, then the obsolete sections.
template <class T>
void SaveKeys(const T& obj, const QString& fileName, const std::vector<TIniKey<T>>& keys,
              const QStringList& obsolete = {}) {
  try {
    // Sections of the file that are neither in the table nor in the obsolete list are not touched
    // by the calls below.
    TIniFile ini(fileName);
    const char* section = nullptr;
    for (const auto& k : keys) {
      // A change of name marks the start of a section, so the rows of one section must stand
      // together in the table. With rows in the order A, B, A the second A would erase the keys
      // just written for the first. The names are compared by their text, with case, so equal
      // literals at different addresses still count as one section.
      if (!section || qstrcmp(section, k.Section) != 0) {
        section = k.Section;
        ini.EraseSection(QLatin1String(section));
      }
      // The section is empty at its first key, so items of a list that has become shorter do not
      // linger: after a save of five and then of two, the keys _2 to _4 are gone.
      WriteKey(obj, ini, k);
    }
    for (const QString& s : obsolete) ini.EraseSection(s);
    // Reached when every key has been written and every obsolete section erased; an exception on
    // the way goes to the handler and passes over this call.
    ini.UpdateFile();
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// PRIVVARS.INI in the order in which it is read and written.
const std::vector<TIniKey<TPrivVar>>& PrivKeys() {
  // Built on the first call, which comes from the constructor of the TPrivVar made below before
  // main; a local static is ready then whatever the order of initialisation. A new setting needs a
  // member and one row here, placed among the rows of its section. The key is the name in users'
  // files: a renamed key finds no saved value and reads as the default. Key and member may differ,
  // as "UslTpId" and UslTpIdLst do.
  static const std::vector<TIniKey<TPrivVar>> keys{
      K("Connection", "DataBaseName", &TPrivVar::DataBaseName, QString()),
      K("Connection", "LPUId", &TPrivVar::LPUId, -1),
      K("Connection", "RoleName", &TPrivVar::RoleName, QString()),
      K("Connection", "UserName", &TPrivVar::UserName, QStringLiteral("SYSDBA")),
      K("Connection", "UserName", &TPrivVar::UserNameLst, {}),
      K("Connection", "Scale", &TPrivVar::Scale, 100),
      K("OptionsCntrct", "CntrctDtBeg", &TPrivVar::CntrctDtBeg, {}),
      K("OptionsCntrct", "CntrctDtEnd", &TPrivVar::CntrctDtEnd, {}),
      K("OptionsCntrct", "CntrctDoctIdSet", &TPrivVar::CntrctDoctIdSet, QString()),
      K("OptionsCntrct", "CntrctDurationId", &TPrivVar::CntrctDurationId, 0),
      K("OptionsCntrct", "CntrctTpId", &TPrivVar::CntrctTpId, {}),
      K("OptionsCntrct", "CntrctTpItemIndex", &TPrivVar::CntrctTpItemIndex, -1),
      K("OptionsCntrct", "IsPrmCntrctDetailShow", &TPrivVar::IsPrmCntrctDetailShow, true),
      K("OptionsCntrct", "IsPrmCntrctDoctFiltered", &TPrivVar::IsPrmCntrctDoctFiltered, false),
      K("OptionsCntrct", "IsPrmCntrctDuration", &TPrivVar::IsPrmCntrctDuration, false),
      K("OptionsHspLst", "BlankPrintOrgX", &TPrivVar::BlankPrintOrgX, 25),
      K("OptionsHspLst", "BlankPrintOrgY", &TPrivVar::BlankPrintOrgY, 25),
      K("OptionsHspLst", "BlankPrintSizeX", &TPrivVar::BlankPrintSizeX, 2100),
      K("OptionsHspLst", "BlankPrintSizeY", &TPrivVar::BlankPrintSizeY, 2970),
      K("OptionsHspLst", "BlankFontName", &TPrivVar::BlankFontName, QString()),
      K("OptionsHspLst", "BlankFontSize", &TPrivVar::BlankFontSize, 10),
      K("OptionsHspLst", "BlankFontCharSet", &TPrivVar::BlankFontCharSet, 1),
      K("OptionsHspLst", "BlankFontColor", &TPrivVar::BlankFontColor, -16777208),
      K("OptionsHspLst", "BlankFontStyle", &TPrivVar::BlankFontStyle, 0),
      K("OptionsHspLst", "HspLstPrinter", &TPrivVar::HspLstPrinterLst, {}),
      K("OptionsHspLst", "HspLstDtBeg", &TPrivVar::HspLstDtBeg, {}),
      K("OptionsHspLst", "HspLstDtEnd", &TPrivVar::HspLstDtEnd, {}),
      K("OptionsKLADR", "DirKLADR", &TPrivVar::DirKLADR, QStringLiteral("C:\\")),
      K("OptionsObrLst", "ObrLstDtBeg", &TPrivVar::ObrLstDtBeg, {}),
      K("OptionsObrLst", "ObrLstDtEnd", &TPrivVar::ObrLstDtEnd, {}),
      K("OptionsObrLst", "ObrLstDSUnCdBeg", &TPrivVar::ObrLstDSUnCdBeg, QString()),
      K("OptionsObrLst", "ObrLstDSUnCdEnd", &TPrivVar::ObrLstDSUnCdEnd, QString()),
      K("OptionsObrLst", "ObrLstDoctId", &TPrivVar::ObrLstDoctId, -1),
      K("OptionsObrLst", "ObrLstJobId", &TPrivVar::ObrLstJobId, -1),
      K("OptionsObrLst", "ObrLstScStId", &TPrivVar::ObrLstScStId, -1),
      K("OptionsPrsVisDayLst", "PrsVisDayLstDoctIdSet", &TPrivVar::PrsVisDayLstDoctIdSet, QStringLiteral("-1")),
      K("OptionsPrsVisDayLst", "PrsVisDayLstDt", &TPrivVar::PrsVisDayLstDt, {}),
      K("OptionsPrsVisLst", "PrsVisLstDtBeg", &TPrivVar::PrsVisLstDtBeg, {}),
      K("OptionsPrsVisLst", "PrsVisLstDtEnd", &TPrivVar::PrsVisLstDtEnd, {}),
      K("OptionsPrsVisLst", "PrsVisLstDoctIdSet", &TPrivVar::PrsVisLstDoctIdSet, QStringLiteral("-1")),
      K("OptionsPrs", "PrsSearchMode", &TPrivVar::PrsSearchMode, 0),
      K("OptionsPrs", "PrsSurname", &TPrivVar::PrsSurname, QString()),
      K("OptionsPrs", "PrsName", &TPrivVar::PrsName, QString()),
      K("OptionsPrs", "PrsPatronymic", &TPrivVar::PrsPatronymic, QString()),
      K("OptionsPrs", "PrsId", &TPrivVar::PrsId, -1),
      K("OptionsPrs", "PrsInsPolicySer", &TPrivVar::PrsInsPolicySer, QString()),
      K("OptionsPrs", "PrsInsPolicyNmb", &TPrivVar::PrsInsPolicyNmb, QString()),
      K("OptionsPrs", "PrsDtBith", &TPrivVar::PrsDtBith, {}),
      K("OptionsPrs", "PrsSNILS", &TPrivVar::PrsSNILS, QString()),
      K("OptionsPrs", "PrsChildOnlyChecked", &TPrivVar::PrsChildOnlyChecked, false),
      K("OptionsPrs", "PrsDtEndExcludeChecked", &TPrivVar::PrsDtEndExcludeChecked, false),
      K("OptionsPrs", "PrsHistChecked", &TPrivVar::PrsHistChecked, false),
      K("OptionsReestr", "NullRowHeight", &TPrivVar::NullRowHeight, QStringLiteral("0")),
      K("OptionsVisMd", "PrmVisMedDtBeg", &TPrivVar::PrmVisMedDtBeg, {}),
      K("OptionsVisMd", "IsPrmVisMedFiltered", &TPrivVar::IsPrmVisMedFiltered, false),
      K("OptionsVisMd", "IsPrmVisMedCntrctTpChecked", &TPrivVar::IsPrmVisMedCntrctTpChecked, false),
      K("OptionsVisMd", "PrmVisMedCntrctTpId", &TPrivVar::PrmVisMedCntrctTpId, -1),
      K("OptionsVisMd", "IsPrmVisMedCntrctDurationChecked", &TPrivVar::IsPrmVisMedCntrctDurationChecked, false),
      K("OptionsVisMd", "PrmVisMedCntrctDurationId", &TPrivVar::PrmVisMedCntrctDurationId, -1),
      K("OptionsVisMd", "VisMdTppIdSet", &TPrivVar::VisMdTppIdSet, QStringLiteral("-1")),
      K("OptionsVisMd", "IsPrmVisMedCntrctDtChecked", &TPrivVar::IsPrmVisMedCntrctDtChecked, false),
      K("OptionsVisMd", "PrmVisMedCntrctDtBeg", &TPrivVar::PrmVisMedCntrctDtBeg, {}),
      K("OptionsVisMd", "PrmVisMedCntrctDtEnd", &TPrivVar::PrmVisMedCntrctDtEnd, {}),
      K("OptionsPrsSl", "IsPrmPrsSlCntrctTpChecked", &TPrivVar::IsPrmPrsSlCntrctTpChecked, false),
      K("OptionsPrsSl", "PrmPrsSlCntrctTpId", &TPrivVar::PrmPrsSlCntrctTpId, -1),
      K("OptionsPrsSl", "IsPrmPrsSlCntrctDurationChecked", &TPrivVar::IsPrmPrsSlCntrctDurationChecked, false),
      K("OptionsPrsSl", "PrmPrsSlCntrctDurationId", &TPrivVar::PrmPrsSlCntrctDurationId, -1),
      K("OptionsPrsSl", "IsPrmPrsSlCntrctDtChecked", &TPrivVar::IsPrmPrsSlCntrctDtChecked, false),
      K("OptionsPrsSl", "PrmPrsSlCntrctDtBeg", &TPrivVar::PrmPrsSlCntrctDtBeg, {}),
      K("OptionsPrsSl", "PrmPrsSlCntrctDtEnd", &TPrivVar::PrmPrsSlCntrctDtEnd, {}),
      K("OptionsPrsCs", "IsPrmPrsCsCntrctTpChecked", &TPrivVar::IsPrmPrsCsCntrctTpChecked, false),
      K("OptionsPrsCs", "PrmPrsCsCntrctTpId", &TPrivVar::PrmPrsCsCntrctTpId, -1),
      K("OptionsPrsCs", "IsPrmPrsCsCntrctDurationChecked", &TPrivVar::IsPrmPrsCsCntrctDurationChecked, false),
      K("OptionsPrsCs", "PrmPrsCsCntrctDurationId", &TPrivVar::PrmPrsCsCntrctDurationId, -1),
      K("OptionsPrsCs", "IsPrmPrsCsCntrctDtChecked", &TPrivVar::IsPrmPrsCsCntrctDtChecked, false),
      K("OptionsPrsCs", "PrmPrsCsCntrctDtBeg", &TPrivVar::PrmPrsCsCntrctDtBeg, {}),
      K("OptionsPrsCs", "PrmPrsCsCntrctDtEnd", &TPrivVar::PrmPrsCsCntrctDtEnd, {}),
      K("OptionsCDLStd", "CDLStdDtBeg", &TPrivVar::CDLStdDtBeg, {}),
      K("OptionsCDLStd", "CDLStdDtEnd", &TPrivVar::CDLStdDtEnd, {}),
      K("OptionsCDLStd", "CDLStdTppId", &TPrivVar::CDLStdTppId, -1),
      K("OptionsCDLStd", "CDLStdIdTpSet", &TPrivVar::CDLStdIdTpSet, QStringLiteral("-1")),
      K("OptionsCDLStd", "CDLStdCntrctTpId", &TPrivVar::CDLStdCntrctTpId, -1),
      K("OptionsRefUch", "UchCdNew", &TPrivVar::UchCdNew, -1),
      K("OptionsRefUch", "PrsUchLinkTp", &TPrivVar::PrsUchLinkTp, 1),
      K("OptionsRefUch", "PrsUchCauseEnd", &TPrivVar::PrsUchCauseEnd, QString()),
      K("OptionsTimeSheet", "TimeSheetDtBeg", &TPrivVar::TimeSheetDtBeg, {}),
      K("OptionsTimeSheet", "TimeSheetDtEnd", &TPrivVar::TimeSheetDtEnd, {}),
      K("OptionsTimeSheet", "TimeSheetLPUId", &TPrivVar::TimeSheetLPUId, -1),
      K("OptionsTimeSheet", "TimeSheetMdSpcId", &TPrivVar::TimeSheetMdSpcId, -1),
      K("OptionsTimeSheet", "TimeSheetMdSpcIdSet", &TPrivVar::TimeSheetMdSpcIdSet, QString()),
      K("OptionsTimeSheet", "TimeSheetDoctId", &TPrivVar::TimeSheetDoctId, -1),
      K("OptionsTimeSheet", "TimeSheetDoctIdSet", &TPrivVar::TimeSheetDoctIdSet, QString()),
      K("OptionsTimeSheet", "TimeSheetColorTmTrack", &TPrivVar::TimeSheetColorTmTrack, 12632256),
      K("OptionsTimeSheet", "TimeSheetColorTmSegm", &TPrivVar::TimeSheetColorTmSegm, 8421376),
      K("OptionsTimeSheet", "TimeSheetColorPrsUsl", &TPrivVar::TimeSheetColorPrsUsl, -16777213),
      K("OptionsTimeSheet", "TimeSheetColorGrid", &TPrivVar::TimeSheetColorGrid, 8421504),
      K("OptionsTimeSheet", "TimeSheetXScale", &TPrivVar::TimeSheetXScale, 1),
      K("OptionsTimeSheet", "TimeSheetYScale", &TPrivVar::TimeSheetYScale, 1),
      K("OptionsTimeSheet", "TimeSheetPodrId", &TPrivVar::TimeSheetPodrId, -1),
      K("OptionsTimeSheet", "IsTimeSheetDoct", &TPrivVar::IsTimeSheetDoct, false),
      K("OptionsTimeSheet", "IsTimeSheetMedSpec", &TPrivVar::IsTimeSheetMedSpec, false),
      K("OptionsTimeSheet", "IsTimeSheetPrsInsDMSExists", &TPrivVar::IsTimeSheetPrsInsDMSExists, false),
      K("OptionsPersCertifPay", "PersCertifPayDtBeg", &TPrivVar::PersCertifPayDtBeg, {}),
      K("OptionsPersCertifPay", "PersCertifPayDtEnd", &TPrivVar::PersCertifPayDtEnd, {}),
      K("OptionsBloodTstData", "BloodTstDataDtBeg", &TPrivVar::BloodTstDataDtBeg, {}),
      K("OptionsBloodTstData", "BloodTstDataDtEnd", &TPrivVar::BloodTstDataDtEnd, {}),
      K("ShowActual", "ShowActualCoeffDiffTreat", &TPrivVar::ShowActualCoeffDiffTreat, false),
      K("ShowActual", "ShowActualClinStatGrp", &TPrivVar::ShowActualClinStatGrp, false),
      K("ShowActual", "ShowActualDispTp", &TPrivVar::ShowActualDispTp, false),
      K("ShowActual", "ShowActualKindEmploy", &TPrivVar::ShowActualKindEmploy, false),
      K("ShowActual", "ShowActualMedPrep", &TPrivVar::ShowActualMedPrep, false),
      K("ShowActual", "ShowActualOncCntr", &TPrivVar::ShowActualOncCntr, false),
      K("ShowActual", "ShowActualOncStage", &TPrivVar::ShowActualOncStage, false),
      K("ShowActual", "ShowActualOncTumor", &TPrivVar::ShowActualOncTumor, false),
      K("ShowActual", "ShowActualOncNode", &TPrivVar::ShowActualOncNode, false),
      K("ShowActual", "ShowActualOncMark", &TPrivVar::ShowActualOncMark, false),
      K("ShowActual", "ShowActualOncMetsts", &TPrivVar::ShowActualOncMetsts, false),
      K("ShowActual", "ShowActualOncReason", &TPrivVar::ShowActualOncReason, false),
      K("ShowActual", "ShowActualPlaceVisit", &TPrivVar::ShowActualPlaceVisit, false),
      K("ShowActual", "ShowActualPrfMed", &TPrivVar::ShowActualPrfMed, false),
      K("ShowActual", "ShowActualIshdZab", &TPrivVar::ShowActualIshdZab, false),
      K("ShowActual", "ShowActualReasIntrCase", &TPrivVar::ShowActualReasIntrCase, false),
      K("ShowActual", "ShowActualRsltObr", &TPrivVar::ShowActualRsltObr, false),
      K("ShowActual", "ShowActualRsltSluchDisp", &TPrivVar::ShowActualRsltSluchDisp, false),
      K("ShowActual", "ShowActualUsl", &TPrivVar::ShowActualUsl, false),
      K("PrmUserPublic", "AddrDescrDefault", &TPrivVar::AddrDescrDefault, QString()),
      K("PrmUserPublic", "AddrIdDefault", &TPrivVar::AddrIdDefault, -1),
      K("PrmUserPublic", "DtEditMask", &TPrivVar::DtEditMask, QStringLiteral("!99/99/0000;1;_")),
      K("PrmUserPublic", "DtWorkIndex", &TPrivVar::DtWorkIndex, 0),
      K("PrmUserPublic", "DtWorkUser", &TPrivVar::DtWorkUser, {}),
      K("PrmUserPublic", "IsFourDigitYear", &TPrivVar::IsFourDigitYear, true),
      K("PrmUserPublic", "IsLookupIncLocate", &TPrivVar::IsLookupIncLocate, false),
      K("PrmUserPublic", "IsPrsSNILSEditMaskUse", &TPrivVar::IsPrsSNILSEditMaskUse, false),
      K("PrmUserPublic", "IsPrsScStInCode", &TPrivVar::IsPrsScStInCode, false),
      K("PrmUserPublic", "IsUslPolicy", &TPrivVar::IsUslPolicy, false),
      K("PrmUserPublic", "IsAlignCenter", &TPrivVar::IsAlignCenter, true),
      K("PrmUserPublic", "UslTpId", &TPrivVar::UslTpIdLst, {}),
      K("PrmUserVisMd", "VisMdMdPrsSetIdInit", &TPrivVar::VisMdMdPrsSetIdInit, -1),
      K("PrmUserVisMd", "VisMdTppCdInit", &TPrivVar::VisMdTppCdInit, 1),
      K("PrmUserVisMd", "VisMdUslGrpIdInit", &TPrivVar::VisMdUslGrpIdInit, -1),
      K("PrmUserVisMd", "VisMdUslIdInit", &TPrivVar::VisMdUslIdInit, -1),
      K("PrmUserVisMd", "VisMdVisGlCdInit", &TPrivVar::VisMdVisGlCdInit, -1),
      K("PrmUserVisMd", "VisMdRsltObrIdInit", &TPrivVar::VisMdRsltObrIdInit, -1),
      K("PrmUserVisMd", "VisMdIshdZabIdInit", &TPrivVar::VisMdIshdZabIdInit, -1),
      K("PrmUserVisMd", "VisMdMdHlpFrmIdInit", &TPrivVar::VisMdMdHlpFrmIdInit, -1),
      K("PrmUserVisMd", "VisMdPodrIdInit", &TPrivVar::VisMdPodrIdInit, -1),
      K("PrmUserVisMd", "VisMdUslSelVariant", &TPrivVar::VisMdUslSelVariant, 0),
      K("PrmUserVisMd", "VisMdDSUnCdInit", &TPrivVar::VisMdDSUnCdInit, QString()),
      K("PrmUserVisMd", "VisMdDSChCdInit", &TPrivVar::VisMdDSChCdInit, -1),
      K("PrmUserVisMd", "VisMdCntrctAnnxIdInit", &TPrivVar::VisMdCntrctAnnxIdInit, QString()),
      K("PrmUserVisMd", "VisUslOperCdInit", &TPrivVar::VisUslOperCdInit, QString()),
      K("PrmUserVisMd", "IsVisMdInitRec", &TPrivVar::IsVisMdInitRec, false),
      K("PrmUserVisMd", "IsVisMdGetDSCharCd", &TPrivVar::IsVisMdGetDSCharCd, false),
      K("PrmUserVisMd", "IsVisMdCheckPrsDspUch", &TPrivVar::IsVisMdCheckPrsDspUch, false),
      K("PrmUserPrsCs", "PrsCsHistNmbPrefixInit", &TPrivVar::PrsCsHistNmbPrefixInit, QString()),
      K("PrmUserPrsCs", "PrsCsMdPrsSetIdInit", &TPrivVar::PrsCsMdPrsSetIdInit, -1),
      K("PrmUserPrsCs", "PrsCsMdPrsSetIdOperInit", &TPrivVar::PrsCsMdPrsSetIdOperInit, -1),
      K("PrmUserPrsCs", "PrsCsPrfBdIdInit", &TPrivVar::PrsCsPrfBdIdInit, -1),
      K("PrmUserPrsCs", "PrsCsUslGrpIdInit", &TPrivVar::PrsCsUslGrpIdInit, -1),
      K("PrmUserPrsCs", "PrsCsUslIdInit", &TPrivVar::PrsCsUslIdInit, -1),
      K("PrmUserPrsCs", "PrsCsTppCdInit", &TPrivVar::PrsCsTppCdInit, -1),
      K("PrmUserPrsCs", "PrsCsDSUnCdInit", &TPrivVar::PrsCsDSUnCdInit, QString()),
      K("PrmUserPrsCs", "PrsCsRsltObrIdInit", &TPrivVar::PrsCsRsltObrIdInit, -1),
      K("PrmUserPrsCs", "PrsCsIshdZabIdInit", &TPrivVar::PrsCsIshdZabIdInit, -1),
      K("PrmUserPrsCs", "PrsCsMdHlpFrmIdInit", &TPrivVar::PrsCsMdHlpFrmIdInit, -1),
      K("PrmUserPrsCs", "PrsCsPodrCdJoinInit", &TPrivVar::PrsCsPodrCdJoinInit, QString()),
      K("PrmUserPrsCs", "PrsCsOperCdInit", &TPrivVar::PrsCsOperCdInit, QString()),
      K("PrmUserPrsCs", "IsPrsCsInitRec", &TPrivVar::IsPrsCsInitRec, false),
      K("PrmUserPrsCs", "PrsCsFormTpId", &TPrivVar::PrsCsFormTpId, 1),
      K("PrmUserCntrct", "CntrctAdminDescr", &TPrivVar::CntrctAdminDescr, QString()),
      K("PrmUserCntrct", "CntrctUslPriceTpIdInit", &TPrivVar::CntrctUslPriceTpIdInit, -1),
      K("PrmUserCntrct", "CntrctTppIdInit", &TPrivVar::CntrctTppIdInit, -1),
      K("PrmUserCntrct", "CntrctPKndIdInit", &TPrivVar::CntrctPKndIdInit, -1),
      K("PrmUserCntrct", "CntrctPodrIdInit", &TPrivVar::CntrctPodrIdInit, -1),
      K("PrmUserCntrct", "CntrctDoctSpcIdInit", &TPrivVar::CntrctDoctSpcIdInit, -1),
      K("PrmUserCntrct", "IsCntrctInitRec", &TPrivVar::IsCntrctInitRec, false),
      K("PrmUserMdExm", "MdExmDoctSpcIdInit", &TPrivVar::MdExmDoctSpcIdInit, -1),
      K("PrmUserMdExm", "MdExmTpIdInit", &TPrivVar::MdExmTpIdInit, -1),
      K("PrmUserMdExm", "MdExmUslIdInit", &TPrivVar::MdExmUslIdInit, -1),
      K("PrmUserMdExm", "MdExmPodrIdInit", &TPrivVar::MdExmPodrIdInit, -1),
      K("PrmUserMdExm", "PrsSlTppCdInit", &TPrivVar::PrsSlTppCdInit, -1),
      K("PrmUserMdExm", "IsMdExmInitRec", &TPrivVar::IsMdExmInitRec, false),
      K("PrmUserCDLStd", "CDLStdDtInit", &TPrivVar::CDLStdDtInit, {}),
      K("PrmUserCDLStd", "CDLStdDoctIdInit", &TPrivVar::CDLStdDoctIdInit, -1),
      K("PrmUserCDLStd", "CDLStdMdSpcIdInit", &TPrivVar::CDLStdMdSpcIdInit, -1),
      K("PrmFree", "MdEdctnTpId", &TPrivVar::MdEdctnTpId, -1),
      K("PrmFree", "MdPrsSetIdSet", &TPrivVar::MdPrsSetIdSet, QString()),
      K("EMail", "MailProgram", &TPrivVar::MailProgram, QString()),
      K("EMail", "Sendmail", &TPrivVar::Sendmail, QStringLiteral("/usr/sbin/sendmail")),
  };
  return keys;
}

// Sections of older versions, erased at every save.
const QStringList& ObsoleteSections() {
  // SaveKeys erases these after it has written the keys, so a name that is in use in PrivKeys must
  // not appear here: its section would be lost at each save.
  static const QStringList s{
      QStringLiteral("DataBaseName"), QStringLiteral("PrmUser"),   QStringLiteral("Contract"),
      QStringLiteral("SbStat"),       QStringLiteral("SbStatPrs"), QStringLiteral("UslTpIdLst"),
      QStringLiteral("HspLst"),       QStringLiteral("HspLstPrinterList"),
      QStringLiteral("frmPrmPolicyServiceRGD")};
  return s;
}

// Must be spelled exactly as in the rows of PrivKeys: TPrivVar::Load compares the two with case,
// and after a change in one place alone the section would no longer be recognised.
const char* const cPrmFree = "PrmFree";

// Section "OptionsRequest"; the defaults are those of a load.
const std::vector<TIniKey<TPrmRequest>>& RequestKeys() {
  // Shared by all the rows, so the object has a single section. The two id sets are empty by
  // default here, while the constructor of TPrmRequest gives them "-1": a file without these keys
  // therefore reads differently from a fresh object.
  static const char* const s = "OptionsRequest";
  static const std::vector<TIniKey<TPrmRequest>> keys{
      K(s, "IsPrmDtChecked", &TPrmRequest::IsPrmDtChecked, false),
      K(s, "DtBeg", &TPrmRequest::DtBeg, {}),
      K(s, "DtEnd", &TPrmRequest::DtEnd, {}),
      K(s, "IsPrmTpPayChecked", &TPrmRequest::IsPrmTpPayChecked, false),
      K(s, "TppIdSet", &TPrmRequest::TppIdSet, QString()),
      K(s, "IsPrmRqstStatusChecked", &TPrmRequest::IsPrmRqstStatusChecked, false),
      K(s, "RqstStatusIdSet", &TPrmRequest::RqstStatusIdSet, QString()),
  };
  return keys;
}

// Compares without regard to case, so a caller of LoadSection or SaveSection may pass "databases"
// as well as "Databases". The table functions above compare section names with case instead.
bool SameName(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const char* const cDatabases = "Databases";
const char* const cInet = "Inet";
// The count is spelled "DataBaseName" and the items "DatabaseName", so the count's key is a
// constant of its own and not the item's key with "Count" added.
const char* const cDataBaseNameCount = "DataBaseNameCount";
const char* const cDatabaseName = "DatabaseName";
const char* const cCheckVersion = "CheckVersion";

}  // namespace

// ---------------------------------------------------------------- TPrivVar

TPrivVar::TPrivVar() { SetDefaults(*this, PrivKeys()); }

// Reads every section of the table. A missing section gives defaults, with one exception: when
// "PrmFree" is absent, its two members, MdEdctnTpId and MdPrsSetIdSet, keep the values they hold
// at the time of the call.
void TPrivVar::Load(const QString& fileName) {
  LoadKeys(*this, fileName, PrivKeys(), [](const TIniFile& ini, const char* section) {
    return qstrcmp(section, cPrmFree) == 0 && !ini.SectionExists(QLatin1String(section));
  });
}

// Writes all the sections, "PrmFree" among them, so once a save has succeeded the section exists
// and the next load reads it. Values of keys that have no row in the table are dropped with the
// erased sections.
void TPrivVar::Save(const QString& fileName) {
  SaveKeys(*this, fileName, PrivKeys(), ObsoleteSections());
}

// ------------------------------------------------------------- TPrmRequest

TPrmRequest::TPrmRequest() {
  // The table goes first, as it also sets the two id sets; in the reverse order it would replace
  // their "-1" by the empty text.
  SetDefaults(*this, RequestKeys());
  TppIdSet = QStringLiteral("-1");
  RqstStatusIdSet = QStringLiteral("-1");
}

// No section is skipped, so a missing key takes the table's default. The check of the id sets
// comes after the load and also runs when the file could not be read, then on the values the
// object already had. A set of exactly cMaxIdSetLen characters passes the test of length.
void TPrmRequest::Load(const QString& fileName) {
  LoadKeys(*this, fileName, RequestKeys(), [](const TIniFile&, const char*) { return false; });
  // A list longer than its capacity or not a list of ids reads as the
  // default (empty), as a parameter block's id set: a cut list would end
  // inside an id and filter by another.
  for (QString* set : {&TppIdSet, &RqstStatusIdSet})
    if (set->size() > cMaxIdSetLen || !TPrmIniReader::IsIdSetText(*set)) set->clear();
}

// No obsolete sections are named, so "OptionsRequest" is the one section this erases and writes.
void TPrmRequest::Save(const QString& fileName) { SaveKeys(*this, fileName, RequestKeys()); }

// ----------------------------------------------------------------- TAppVar

TAppVar::TAppVar() = default;

// Loads the one section that is named and leaves the members of the other alone. A name that is
// neither of the two changes nothing, though the file is still opened.
void TAppVar::LoadSection(const QString& fileName, const QString& section) {
  try {
    const TIniFile ini(fileName);
    if (SameName(section, cDatabases)) {
      const QString s = QLatin1String(cDatabases);
      // Comes after the file is opened, so an exception from the opening leaves the old list in
      // place.
      DataBaseNameLst.clear();
      // Bounded by the number of keys, as in ReadKey. A saved list of three names has four keys
      // with its count, so min(3, 4) reads all three. With the count damaged to 5000 the loop
      // stops at four, and the fourth name, having no key, is an empty string.
      const int count =
          std::min(ini.ReadInteger(s, QLatin1String(cDataBaseNameCount), 0), ini.KeyCount(s));
      for (int i = 0; i < count; ++i)
        DataBaseNameLst << ini.ReadString(s, ListItemKey(QLatin1String(cDatabaseName), i), QString());
      // From here on the order is alphabetical without regard to case, so an index in the list
      // need not match the number in the item's key; the next save numbers the items anew. Names
      // that differ in case alone compare as equal, and std::sort promises no order between them.
      std::sort(DataBaseNameLst.begin(), DataBaseNameLst.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
      });
    } else if (SameName(section, cInet)) {
      // A missing key gives false, whatever the member held before.
      CheckVersion = ini.ReadBool(QLatin1String(cInet), QLatin1String(cCheckVersion), false);
    }
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
  }
}

// Writes the named section and leaves the other as it is in the file. There is no try block here,
// unlike in LoadSection, so the caller has to be ready for an exception from the file.
void TAppVar::SaveSection(const QString& fileName, const QString& section) {
  TIniFile ini(fileName);
  if (SameName(section, cDatabases)) {
    const QString s = QLatin1String(cDatabases);
    // Erased first, or a shorter list would leave the surplus items of the previous one behind.
    ini.EraseSection(s);
    ini.WriteInteger(s, QLatin1String(cDataBaseNameCount), int(DataBaseNameLst.size()));
    for (int i = 0; i < DataBaseNameLst.size(); ++i)
      ini.WriteString(s, ListItemKey(QLatin1String(cDatabaseName), i), DataBaseNameLst[i]);
  } else if (SameName(section, cInet)) {
    ini.EraseSection(QLatin1String(cInet));
    ini.WriteBool(QLatin1String(cInet), QLatin1String(cCheckVersion), CheckVersion);
  } else {
    // An unknown name leaves before UpdateFile, so nothing is asked to be written for it.
    return;
  }
  ini.UpdateFile();
}

// Looks for the file in the Common directory beside binDir, then in the one a level higher: for
// /opt/app/bin these are /opt/app/Common and /opt/Common. The nearer one wins when both exist.
// When neither does, the nearer path is returned all the same, so a result does not prove that the
// file exists.
QString AppInitFileNameIn(const QString& binDir) {
  const QString own = FindFileNoCase(binDir + QStringLiteral("/../Common/") + QLatin1String(cAppInitIniName));
  if (QFileInfo::exists(own)) return own;
  const QString versioned = FindFileNoCase(binDir + QStringLiteral("/../../Common/") + QLatin1String(cAppInitIniName));
  return QFileInfo::exists(versioned) ? versioned : own;
}

// Needs the QCoreApplication object, from which Qt takes the directory, so it is not for use in
// initialisers that run before main.
QString AppInitFileName() { return AppInitFileNameIn(QCoreApplication::applicationDirPath()); }

namespace {
// Created in this order at start, freed in the reverse order at the end.
std::unique_ptr<TAppVar> sAppVar = std::make_unique<TAppVar>();
// The constructor runs before main and sets the defaults without reading a file, so the dates are
// those of the program's start until Load is called.
std::unique_ptr<TPrivVar> sPrivVar = std::make_unique<TPrivVar>();
}  // namespace

// These two pointers do not own the objects: nobody may delete through them, and they are not to
// be used once the statics are destroyed. They must stand below the owners, since statics of one
// file are initialised from top to bottom and an owner not yet made would give null. Initialisers
// in other files cannot rely on them, as the order between files is not fixed.
TAppVar* gAppVar = sAppVar.get();
TPrivVar* gPrivVar = sPrivVar.get();
