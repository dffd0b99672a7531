#pragma once
// The parameter blocks the host owns and hands by pointer to its plug-in
// libraries: report, registry, medical-record, system, contract, validation
// and cash-register blocks and the receipt. Every library that shares a
// block is built from this one header, so the member lists, types and
// widths are the same on both sides.
//
// Members are fixed-size values only: numbers, dates as day numbers, Null-or-
// integer values, length-prefixed short texts and zero-terminated text
// buffers. Texts are kept in Windows-1251, one byte per character, so a
// text of at most N characters fits N bytes; Get/Set convert to and from
// the program's Unicode text, Set cutting at the capacity. A list of ids or
// codes (a member named ...Set) is stored only whole: SetWhole or
// SetWholeOrTell, never Set. No member owns memory
// except the receipt's two record lists, which only the host's code allocates
// and frees.
//
// Creation, INI load and save are host code (core/foundation/params, one
// unit per block); a plug-in reads and writes the members in place.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

class TDataSet;

// ---------------------------------------------------------------- value kinds

// A date and time as a day number: days since 30.12.1899, the time of day as
// the fraction.
using TDateTime = double;
TDateTime DateTimeToPrm(const QDateTime& value);
TDateTime DateToPrm(const QDate& value);
QDateTime PrmToDateTime(TDateTime value);
QDate PrmToDate(TDateTime value);
TDateTime PrmNow();    // now
TDateTime PrmToday();  // today, midnight

// Windows-1251 text of at most max characters into buf; returns the bytes
// written (no terminator). Decoding reads len bytes.
int PrmTextEncode(const QString& text, char* buf, int max);
// Whether the text fits a field of that capacity whole (the encoding counts);
// never for a text with a character outside Windows-1251.
bool PrmTextFits(const QString& text, int capacity);
// "Выбрано слишком много значений: <name> — <n>; помещается не более <k>":
// the list's items and how many whole leading items fit the capacity.
QString IdSetTooLongMsg(const QString& idSet, int capacity, const QString& valueName);
// Raises IdSetTooLongMsg when an id list does not fit its field whole: a list
// is refused, never cut (a cut one can end inside an id).
void CheckIdSetLen(const QString& idSet, int capacity, const QString& valueName);
// Shows IdSetTooLongMsg in an error box.
void TellIdSetTooLong(const QString& idSet, int capacity, const QString& valueName);
QString PrmTextDecode(const char* buf, int len);

// A length-prefixed text of at most N characters (N + 1 bytes).
template <int N>
struct TShortStr {
  static_assert(N > 0 && N <= 255, "a short text holds at most 255 characters");
  static constexpr int Capacity = N;
  std::uint8_t Len;
  char Data[N];

  QString Get() const { return PrmTextDecode(Data, Len); }
  void Set(const QString& text) { Len = std::uint8_t(PrmTextEncode(text, Data, N)); }
  // The text whole, or false with the field unchanged.
  [[nodiscard]] bool SetWhole(const QString& text) {
    if (!PrmTextFits(text, N)) return false;
    Set(text);
    return true;
  }
  void Clear() {
    Len = 0;
    for (char& c : Data) c = 0;
  }
  bool IsEmpty() const { return Len == 0; }
};

// A zero-terminated text of at most N characters (N + 1 bytes).
template <int N>
struct TZText {
  static constexpr int Capacity = N;
  char Data[N + 1];

  QString Get() const {
    int len = 0;
    while (len < N && Data[len]) ++len;
    return PrmTextDecode(Data, len);
  }
  // The rest of the buffer is zeroed, so the text is always terminated.
  void Set(const QString& text) {
    Clear();
    PrmTextEncode(text, Data, N);
  }
  // The text whole, or false with the field unchanged.
  [[nodiscard]] bool SetWhole(const QString& text) {
    if (!PrmTextFits(text, N)) return false;
    Set(text);
    return true;
  }
  void Clear() {
    for (char& c : Data) c = 0;
  }
  bool IsEmpty() const { return Data[0] == 0; }
};

// A list stored whole in its field, or false after TellIdSetTooLong with the
// field unchanged: the caller then runs nothing.
template <class F>
[[nodiscard]] bool SetWholeOrTell(F& field, const QString& text, const QString& valueName) {
  if (field.SetWhole(text)) return true;
  TellIdSetTooLong(text, F::Capacity, valueName);
  return false;
}

// A path handed to a plug-in, in the layout of its text field: it is set
// only whole, through SetWholeOrTell, which tells the user why a path cannot
// go (too long, or a character outside Windows-1251: the plug-in would get
// "?" in its place); there is no raw Set to cut or replace characters.
template <class Text>
class TPrmPath {
public:
  static constexpr int Capacity = Text::Capacity;
  QString Get() const { return FText.Get(); }
  void Clear() { FText.Clear(); }
  bool IsEmpty() const { return FText.IsEmpty(); }
  // The text field as the block holds it (read only).
  const Text& Field() const { return FText; }

private:
  template <class T>
  friend bool SetWholeOrTell(TPrmPath<T>& field, const QString& path, const QString& valueName);
  Text FText;
};

// "Путь %1 содержит знак «%2», который не передаётся модулю", or "Путь %1
// длиннее %2 знаков": why a path does not go to a plug-in; empty when it does.
QString PrmPathRefusal(const QString& path, int capacity);
// Shows PrmPathRefusal in an error box.
void TellPrmPathRefused(const QString& path, int capacity);

// The path whole in its field, or false after an error box saying why with
// the field unchanged: the caller then starts no plug-in.
template <class T>
[[nodiscard]] bool SetWholeOrTell(TPrmPath<T>& field, const QString& path, const QString& valueName) {
  Q_UNUSED(valueName);
  if (PrmPathRefusal(path, T::Capacity).isEmpty() && field.FText.SetWhole(path)) return true;
  TellPrmPathRefused(path, T::Capacity);
  return false;
}

// A value that is Null or an integer (ids of contracts, cases, parents).
struct TPrmVariant {
  bool IsNull;
  std::int64_t Value;

  // Null gives VarNull(); an integer its value.
  QVariant Get() const;
  // Null or unassigned give Null; anything else is taken as an integer
  // (EConvertError when it is none).
  void Set(const QVariant& value);
};

// Kind of work-environment reference printed.
enum TEnvKnd : std::uint8_t { ekFactHrm = 0, ekWorkKnd = 1 };
// Format of an attached-population exchange file.
enum TFileFormatShar : std::uint8_t { ffDBF = 0, ffXML = 1, ffCSV = 2 };

// An id set ("1,2,3", "-1" for every value) as a list of integers. False
// (list untouched) when any item is not an integer or the text is empty.
bool PrmIdSetToList(const QString& idSet, QList<qint64>& ids);

// ----------------------------------------------------------- report block

// The block of reports and service operations (unit RepPrm). Members in the
// order every library shares; "ini" marks those kept in REPPRM.INI.
struct TReportPrm {
  TReportPrm();  // every member at its default
  // Reads every ini member from the section; a missing key gives its load
  // default. A date text that does not convert raises EConvertError; an id
  // set that is not a list of integers raises EConvertError naming the key.
  void LoadFromIni(const QString& section, const QString& fileName);
  // Writes every ini member there; a file that cannot be written raises.
  void SaveToIni(const QString& section, const QString& fileName) const;

  std::int32_t AddrId;                  // ini
  std::int32_t CntrctDurationId;        // ini
  TPrmVariant CntrctId;
  std::int32_t CntrctTpId;              // ini
  TShortStr<255> CntrctTpIdSet;         // ini
  TShortStr<80> CtgAgeCdSet;            // ini
  std::int16_t CtgNasId;                // ini
  std::int32_t CtgWBId;                 // ini
  TShortStr<255> DataTpIdSet;           // ini
  std::uint8_t DateMode;                // ini
  TShortStr<240> DBFFileName;           // ini
  std::int16_t RaionId;
  TShortStr<3> KladrRaionCd;
  TShortStr<8> DoctCd;                  // ini
  std::int32_t DoctId;                  // ini
  TZText<4096> DoctIdSet;               // ini
  TShortStr<80> DSChCdSet;              // ini
  std::int32_t DSId;                    // ini
  TShortStr<7> DSUnCd;                  // ini
  TShortStr<7> DSUnCdBeg;               // ini
  TShortStr<7> DSUnCdEnd;               // ini
  std::int16_t DSTpId;                  // ini
  TDateTime Dt;                         // ini
  TDateTime DtBeg;                      // ini
  TDateTime DtEnd;                      // ini
  TDateTime DtOssidHdCurrBeg;           // ini
  TDateTime DtCalcAge;                  // ini
  TDateTime DtRep;
  TEnvKnd EnvKnd;                       // ini
  std::int32_t ValVarId;
  std::int32_t ValVarSelId;
  std::int32_t ExtNtfSelTpId;           // ini
  TShortStr<240> FileNameShar;          // ini
  TFileFormatShar FileFormatShar;       // ini
  std::int32_t RepF039Variant;
  TShortStr<80> GrpZdIdSet;             // ini
  std::int32_t HspLstSelTpId;           // ini
  std::int32_t IndexSelTpPrsLstPriz;    // ini
  TShortStr<240> DataCheckIniFileName;
  std::int32_t InsCmpId;                // ini
  TZText<4096> InsCmpIdSet;             // ini
  TZText<4096> IshdZabIdSet;            // ini
  bool IsShowCloseAfterExecute;
  bool IsCloseAfterExecute;             // ini
  bool IsCompositeReport;               // ini
  bool CorrDataChecked;                 // ini
  bool IsCheckDocPattern;               // ini
  bool IsDateFilter;
  bool IsDataInReestr;                  // ini
  bool IsDuplexPrint;                   // ini
  bool IsOnlyBranch;                    // ini
  bool IsPrsDataOnly;                   // ini
  bool IsPrsSlDspNotExists;             // ini
  bool IsUpdateFDBEnabled;              // ini
  bool IsUseBlockZ;
  bool IsFormatDBFMIAC;
  bool IsBlockUAsVisUslOperAdd;
  bool IsPrmCtgNasChecked;              // ini
  bool IsPrmCntrctDurationChecked;      // ini
  bool IsPrmCntrctTpChecked;            // ini
  bool IsPrmRaionChecked;
  bool IsPrmDoctChecked;                // ini
  bool IsPrmDSCharChecked;              // ini
  bool IsPrmDSTpChecked;                // ini
  bool IsPrmDSBegDSEndChecked;          // ini
  bool IsPrmDtChecked;                  // ini
  bool IsPrmDtCalcAge;                  // ini
  bool IsValVarMode;
  bool IsInsCmpChecked;                 // ini
  bool IsPrmIshdZabChecked;             // ini
  bool IsJobChecked;                    // ini
  bool IsPrmLPUChecked;                 // ini
  bool IsPrmMdSpc;                      // ini
  bool IsPrmMdExmTpChecked;             // ini
  bool IsPrmOperUETChecked;             // ini
  bool IsPrmPodrChecked;                // ini
  bool IsPrsAgeChecked;                 // ini
  bool IsPrmPrsCsDayCntChecked;         // ini
  bool IsPrmPrsSexChecked;              // ini
  bool IsPrmPrsCharChecked;             // ini
  bool IsPrmPrsMethodAttachChecked;     // ini
  bool IsPrmPrvlgChecked;               // ini
  bool PrmRCCWChecked;                  // ini
  bool PrmOssidAccTpChecked;            // ini
  bool PrmOssidAccTpSetChecked;         // ini
  bool IsPrmOssidTpChecked;             // ini
  bool IsPrmRgnChecked;                 // ini
  bool IsPrmRgnTpChecked;               // ini
  bool IsPrmRqstStatusChecked;
  bool IsPrmRsltObrChecked;             // ini
  bool PrmSpcOccurChecked;              // ini
  bool PrmSpcOccurSetChecked;           // ini
  bool IsPrmTpPayChecked;               // ini
  bool PrmUchSetChecked;                // ini
  bool IsPrmUslChecked;                 // ini
  bool IsPrmUslGrpChecked;              // ini
  bool IsPrmUserChecked;                // ini
  bool PrmVisGlChecked;                 // ini
  bool PrmVisGlSetChecked;              // ini
  bool IsPrmYearBith;                   // ini
  bool IsWorkEnvExists;                 // ini
  bool IsShowDataActualOnly;            // ini
  bool IsShowEmergency;                 // ini
  bool IsShowMedSpc;                    // ini
  bool IsUchLinkAddrReg;                // ini
  bool IsUchUnion;
  bool IsUpdExecute;                    // ini
  bool IsUseCurrentDate;                // ini
  bool IsUchExtOpt;
  bool IsViewChangeStat;
  bool IsShowPrmDlg;
  bool IsExportOpt;
  bool IsShowColBand;                   // ini
  bool IsShowColumnHeader;              // ini
  std::int32_t JobId;                   // ini
  TZText<4096> JobIdSet;                // ini
  std::int32_t LPUId;
  TZText<4096> LPUIdSet;                // ini
  TShortStr<32> LPUCd;                  // ini
  double LpuUr;
  double LpuKoefD;
  TShortStr<240> MdExmDirIdSet;         // ini
  std::int32_t MdExmTpId;               // ini
  TZText<4096> MdExmTpIdSet;            // ini
  std::int16_t MdSpcCd;                 // ini
  TShortStr<255> MdSpcCdSet;            // ini
  std::int32_t MdSpcId;                 // ini (MEDSPEC.MDSPC_ID, an INTEGER key)
  TZText<4096> MdSpcIdSet;              // ini
  TZText<4096> OperUETIdSet;            // ini
  TZText<4096> MedDirIdSet;             // ini
  std::int16_t PrsLstChronKnd;
  TShortStr<3> KladrNpCd;
  TZText<4096> NrsIdSet;                // ini
  std::int16_t PageNmb;                 // ini
  std::int32_t PodrId;                  // ini
  TShortStr<255> PodrIdSet;             // ini
  TShortStr<80> PodrCdJoinSet;          // ini
  std::uint8_t PrsAge;                  // ini
  std::uint8_t PrsAgeBeg;               // ini
  std::uint8_t PrsAgeEnd;               // ini
  double PrsAgeExtBeg;                  // ini
  double PrsAgeExtEnd;                  // ini
  std::int32_t RepMode;
  std::uint16_t PrsCsDayCntBeg;         // ini
  std::uint16_t PrsCsDayCntEnd;         // ini
  TShortStr<80> PrsCrdNmb;
  TShortStr<24> TalonText;
  TShortStr<5> PrsCrdSuffCd;
  TShortStr<24> PrsCrdNmbExt;           // the card's external number
  std::int32_t PrsCd;
  std::int32_t PrsRepresId;
  TZText<4096> PrsCharIdSet;            // ini
  std::int32_t PrsLinkSelectMode;       // ini
  std::int32_t PrsLinkReceiverMode;     // ini
  TZText<4096> PrsMethodAttachIdSet;    // ini
  TShortStr<1> PrsSex;                  // ini
  TPrmVariant PrsSlId;
  bool IsSchmSm;
  std::int32_t PersCertifPayId;
  std::int32_t BloodTstDispGrntId;      // the guarantee printed by user report 182
  TZText<4096> PrvlgIdSet;              // ini
  TZText<4096> RCCWCdSet;               // ini
  TZText<4096> OssidAccIdSet;           // ini
  std::int16_t OssidAccTpId;            // ini
  TZText<4096> OssidAccTpIdSet;         // ini
  TShortStr<240> RepFileName;
  std::int32_t RepGroupKindId;          // ini
  std::uint8_t RepFormatId;
  std::int32_t OssidHdId;               // ini
  std::int32_t OssidHdIdBeg;            // ini
  std::int32_t OssidHdIdEnd;            // ini
  TShortStr<255> OssidTpCdSet;          // ini
  TZText<4096> RegChronIdSet;           // ini
  std::int16_t StdRepValue;
  bool IsReportEnabled;                 // the user's REPORT_ENABLED right: the doctor's patient list sums services
  TShortStr<2> RgnCd;                   // ini
  TZText<4096> RgnCdSet;                // ini
  std::int16_t RgnTpCd;                 // ini
  TZText<4096> RgnTpIdSet;              // ini
  std::int32_t RqstId;
  TZText<4096> RqstStatusIdSet;
  TZText<4096> RsltObrIdSet;            // ini
  std::int32_t ScaleNum;
  std::int32_t ScaleDen;
  std::int32_t ScStId;                  // ini
  std::int32_t SpcOccurId;              // ini
  TZText<4096> SpcOccurIdSet;           // ini
  TShortStr<80> DataCheckIniSection;
  TShortStr<3> KladrCityCd;
  std::int16_t TppId;                   // ini
  TZText<4096> TppIdSet;                // ini
  std::int16_t UchCd;                   // ini
  TShortStr<255> UchCdSet;              // ini
  TZText<4096> UslCdUETSet;             // ini
  TZText<4096> UslIdSet;                // ini
  TShortStr<255> UslTpIdSet;            // ini
  std::int32_t UslIdMain;               // ini
  std::int32_t UslIdAdd;                // ini
  std::int32_t UslGrpId;
  TZText<4096> UslGrpIdSet;             // ini
  TZText<4096> UserIdSet;               // ini
  std::int16_t VisGlId;                 // ini
  TZText<4096> VisGlIdSet;              // ini
  std::int32_t VisMdId;                 // ini
  TShortStr<255> XSDFileName;           // ini
  TShortStr<255> XMLFileNameInp;        // ini
  TShortStr<255> XMLFileNameOut;        // ini
  TShortStr<255> XMLFileNameL;          // ini
  std::uint16_t Year;                   // ini
  std::uint16_t YearBith;               // ini
  std::uint16_t YearBithBeg;            // ini
  std::uint16_t YearBithEnd;            // ini
  TZText<4096> LogChangeIdSet;
  std::int32_t UslIdGrp;                // the service of the service-group report
  std::uint8_t PrsSortMode;             // patient list export: 0 by name, 1 by date of birth
};

// ---------------------------------------------------------- registry block

// The registry block (unit OssidPrm); ini members kept in OSSIDPRM.INI.
struct TReestrPrm {
  TReestrPrm();
  // OssidHdId, OssidHdItmIdSet, OssidAccTpIdSet, TppCdAlter, UslIdSet; a read
  // error reaches the caller; an id set that is no list of integers raises.
  void LoadFromIni(const QString& section, const QString& fileName);
  // Erases the section and writes the five keys; errors go to the
  // application's exception handler and the call returns normally.
  void SaveToIni(const QString& section, const QString& fileName) const;

  std::int32_t LPUId;
  double PeriodDt;
  TShortStr<240> FileName;
  TZText<4096> InsCmpIdSet;
  bool IsInsCmpChecked;
  bool IsPrintOpt1;
  bool IsKvOpt;
  TShortStr<255> OutFileName;
  TPrmPath<TShortStr<240>> OutDir;
  std::int32_t OssidHdId;           // ini
  std::int32_t OssidHdItmId;
  TZText<4096> OssidHdItmIdSet;     // ini; a list that does not fit is refused, never cut
  std::int32_t OssidAccFmtOutId;
  std::int32_t OssidAccId;
  TZText<4096> AccIdSet;
  TShortStr<240> OssidAccTpIdSet;   // ini
  TShortStr<240> RepFileName;
  TZText<4096> OutIdSet;
  std::int32_t ScaleNum;
  std::int32_t ScaleDen;
  std::int16_t TppCdAlter;          // ini
  TZText<4096> UslIdSet;            // ini
  bool IsShowColBand;
  double NullRowHeight;             // row spacing of the registry prints, mm
  std::int16_t OssidAccTpId;        // account kind of the registry reports
  TZText<4096> RgnCdSet;            // "-1": every region
  bool IsShowReport;                // the registry reports are shown
  std::int32_t CorrCentCnt;         // rounding correction: kopecks moved
  std::int32_t CorrRowCnt;          // rounding correction: rows changed
};

// ---------------------------------------------------- medical-record block

// The medical-record block (unit UnEPMCPrm).
struct TEPMCPrm {
  TEPMCPrm();

  std::int32_t EPMRTpId;
  std::int32_t EPMRTpIdSrc;
  std::int32_t EPMRPrmId;
  TPrmVariant EPMRVar;
  std::int16_t EPMRPrmNmb;
  TZText<4096> EPMRTpIdSet;
  std::int32_t EPMRTpOptValId;
  std::int16_t EPMRTpMdSpcId;
  std::int32_t PrsId;
  std::int32_t EPMRCtxId1;
  std::int32_t VisMdCd;
  std::int32_t EPMRCtxId2;
  std::uint8_t EPMRCnt;
  std::int32_t EPMRId;
  std::int32_t UserId;
  TDateTime EPMRDt;
  std::int32_t EPMRCtxId3;
  std::int32_t EPMRCtxId4;
  std::uint8_t EPMRKnd;
  std::int32_t EPMRTpItmValId;
  TPrmVariant EPMRTpItmValParent;
  std::int16_t EPMRTpItmValKnd;
  std::int16_t EPMRTpPrmId;
  TZText<4096> EPMRText;
  TPrmPath<TZText<258>> PrivDir;
};

// ------------------------------------------------------------ system block

// The block of the medical-record and system-functions libraries (unit UnSysPrm).
struct TSysPrm {
  TSysPrm() { Init(); }
  void Init();

  std::int32_t SysPrmValue;
  std::int32_t ScaleNum;
  std::int32_t ScaleDen;
  TPrmPath<TShortStr<255>> PrivDir;
  TShortStr<31> UserName;
  TShortStr<255> DataBaseName;
  std::uint8_t SysPrmKnd;
  TShortStr<255> NewVersion;
};

// ---------------------------------------------------------- contract block

// The block of the contracts library (unit UnCntrctPrm).
struct TCntrctPrm {
  TCntrctPrm() { Init(); }
  void Init();

  std::int32_t Value1;  // nothing reads the three values
  std::int32_t Value2;
  std::int32_t Value3;
  std::int32_t ScaleNum;
  std::int32_t ScaleDen;
};

// -------------------------------------------------------- validation block

// The call block of the validation library (unit UnVarPrm); zeroed memory
// at start, reset with VarPrmReset before every validation.
struct TVarPrm {
  TDateTime Dt;
  std::int32_t LPUId;
  TZText<6> LPUCd;
  TZText<240> LPUName;
  TZText<2> RgnCd;
  TZText<1024> ErrMsg;
};

// ---------------------------------------------------- cash-register blocks

// The workstation's cash-register settings (unit CRMPrm), kept in CRMPRM.INI.
struct TCRMPrm {
  TCRMPrm();
  void LoadFromIni(const QString& section, const QString& fileName);
  // Erases the section and writes the three keys; raises when it cannot write.
  void SaveToIni(const QString& section, const QString& fileName) const;

  std::int32_t DriverVersion;  // ini
  std::int32_t CRMDevId;       // ini
  bool TestMode;               // ini
  std::int32_t FiscDocNmb;
};

// One receipt line.
struct TCashCheckItem {
  TShortStr<128> Name;
  double Price;
  double Qtty;
  std::int16_t NdsId;
};

// One payment part of a receipt.
struct TCashCheckPayment {
  std::int16_t PyModeId;
  double Sm;
};

// One receipt (unit CashCheck): built by the host, printed by the cash-
// register library, which writes the print results back. The line and
// payment records are allocated and freed by the host's code only.
struct TCashCheck {
  TCashCheck();
  ~TCashCheck();
  TCashCheck(const TCashCheck&) = delete;
  TCashCheck& operator=(const TCashCheck&) = delete;

  int ItemCount() const { return FItemCount; }
  const TCashCheckItem& Item(int index) const { return FItems[index]; }
  int PaymentCount() const { return FPaymentCount; }
  const TCashCheckPayment& Payment(int index) const { return FPayments[index]; }

  // The name is cut to 128 characters; returns the new line's index.
  int AddItem(const QString& name, std::int16_t ndsId, double qtty, double price);
  int AddPayment(std::int16_t pyModeId, double sm);
  void ClearItems();
  void ClearPayments();
  // Index of the first line of the VAT kind, -1 when none.
  int FindItemByNds(std::int16_t ndsId) const;
  // Lines from the items query (CNTRCTITM_PRICE, PKND_CF, CNTRCTPYI_QTTY,
  // NDS_ID, USL_NAME_SH) and payments from the sums query (PYMODE_ID,
  // CNTRCTPYSI_SM); lines grouped by VAT kind under "<common name> (<VAT
  // text>)" for a non-medical contract with oneName. Every line is whole
  // kopecks, its price times its quantity the item's charge (ItemCharge):
  // the unit price is the price times the coefficient rounded to kopecks;
  // where that times the quantity is not the charge, a whole quantity q
  // gives q - 1 at the unit price and 1 at the rest, a part of a unit one
  // line of quantity 1 at the charge. Errors go to the application's
  // exception handler; false then.
  bool FillFromPayment(TDataSet* itemsQry, TDataSet* smQry, bool isNonMedical, bool oneName,
                       const QString& commonName);
  // The lines of one item of the charge at the unit price, as above.
  void AddChargeLines(const QString& name, std::int16_t ndsId, double qtty, double unitPrice, double charge);

  void SetCustomerContact(const QString& value) { CustomerContact.Set(value); }
  void SetIsPrintOnTape(std::int32_t value) { IsPrintOnTape = value; }
  void SetCheckTp(std::int32_t value) { CheckTpId = value; }
  void SetPaymasterFromCRM(bool value) { IsPaymasterFromCRM = value; }
  void SetCashierName(const QString& value) { CashierName.Set(value); }
  void SetCashierInn(const QString& value) { CashierInn.Set(value); }
  void SetCashierPassword(const QString& value) { CashierPassword.Set(value); }
  void SetPaymentMode(std::int16_t value) { PaymentMode = value; }

  std::int32_t CheckTpId;
  TCashCheckItem* FItems;  // the lines (FItemCount of FItemCapacity used)
  std::int32_t FItemCount;
  std::int32_t FItemCapacity;
  TCashCheckPayment* FPayments;
  std::int32_t FPaymentCount;
  std::int32_t FPaymentCapacity;
  std::int16_t CheckKnd;
  std::int32_t ErrCd;
  std::int32_t CheckNmb;
  std::int32_t SessionNmb;
  TShortStr<255> ErrText;
  TDateTime CheckDt;
  std::int32_t PortNumber;
  std::int32_t Model;
  TShortStr<255> AccessPassword;
  std::int32_t BaudRate;
  TShortStr<255> DefaultPassword;
  std::int32_t DriverValue;
  bool UseAccessPassword;
  bool WriteLogFile;
  std::int32_t DriverResult;
  TShortStr<64> CustomerContact;
  TShortStr<255> MachineName;
  std::int32_t DeviceEnableTimeout;
  TShortStr<255> CashierPassword;
  TShortStr<255> CashierName;
  TShortStr<255> CashierInn;
  bool IsPaymasterFromCRM;
  std::int16_t PaymentMode;
  std::int32_t ResultCd;
  std::int32_t IsPrintOnTape;
  std::int32_t FiscDocNmb;
  std::int16_t ConnectChannel;
};
