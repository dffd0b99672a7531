#pragma once
// The case records of the registry XML pair: TZ_SL turns one "Z_SL" element
// with its "SL" (TSL), "USL" (TUSLXML), "KSG_KPG" (TKSG_KPG) and "MR_USL_N"
// (TMR_USL_N) elements into the rows of one treatment (a course, a visit or
// a case with visits) and adds the card and the referral to the patient.
// Reading needs no database; Prepare looks everything up and builds the
// entities in memory; Post writes them after the patient.
#include "RegXmlPers.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class TAppProcObj;
class TClinStatGrp;
class TLPU;
class TPodr;
class TPrsCs;
class TPrsSl;
class TUsl;
class TVisMd;

// Common reading shape: LastError, the format, Clear and LoadFromNode.
class TRegXmlRec {
public:
  explicit TRegXmlRec(TDtMdObj* dtMdObj) : DtMdObj(dtMdObj) {}
  virtual ~TRegXmlRec() = default;
  void SetFormatSettings(const TRegXmlFmt& v) { FmtSettings = v; }
  // Walks the children; a bad integer, number or date, or a failing nested
  // record, fails with its text.
  bool LoadFromNode(TXmlNode* element);

  TDtMdObj* DtMdObj;
  QString LastError;
  TRegXmlFmt FmtSettings;

protected:
  // One child element; raises on a bad value.
  virtual void ReadChild(const QString& name, TXmlNode* child) = 0;
};

class TMR_USL_N : public TRegXmlRec {
public:
  explicit TMR_USL_N(TDtMdObj* dtMdObj) : TRegXmlRec(dtMdObj) { Clear(); }
  void Clear();
  int MrN = -1;
  int Prvs = -1;
  QString CodeMd;

protected:
  void ReadChild(const QString& name, TXmlNode* child) override;
};

class TKSG_KPG : public TRegXmlRec {
public:
  explicit TKSG_KPG(TDtMdObj* dtMdObj) : TRegXmlRec(dtMdObj) { Clear(); }
  void Clear();
  QVariant NKsg;
  int VerKsg = 0;

protected:
  void ReadChild(const QString& name, TXmlNode* child) override;
};

class TUSLXML : public TRegXmlRec {
public:
  explicit TUSLXML(TDtMdObj* dtMdObj) : TRegXmlRec(dtMdObj) { Clear(); }
  void Clear();
  // "COMENTU": a text without a brace fails; JSON that is not valid gives
  // no values; valid JSON that is not an object fails.
  bool ParseComment();

  QStringList VidVmeLst;
  double Yet = 0;
  double NplKoef = 0;
  std::vector<std::unique_ptr<TMR_USL_N>> MrUslNLst;
  QString IdServ, VidVme;
  QDate DateIn, DateOut;
  QString Ds, CodeUsl;
  double KolUsl = 0;
  QString ComentU;

protected:
  void ReadChild(const QString& name, TXmlNode* child) override;
};

class TSL : public TRegXmlRec {
public:
  explicit TSL(TDtMdObj* dtMdObj) : TRegXmlRec(dtMdObj) { Clear(); }
  void Clear();
  // "COMENTSL": the rules of TUSLXML::ParseComment.
  bool ParseComment();

  QStringList OsSluchLst;
  bool Telemed = false;
  double Koef = 0;
  QString SlId;
  QVariant Lpu1, Podr;
  int Profil = -1;
  QVariant ProfilK;
  QString NHistory;
  int PPer = -1;
  QDate Date1, Date2;
  QString Ds1;
  QStringList Ds2, Ds3;
  std::unique_ptr<TKSG_KPG> KsgKpg;
  int Prvs = -1;
  QString IdDokt;
  std::vector<std::unique_ptr<TUSLXML>> UslLst;
  QString ComentSl;

protected:
  void ReadChild(const QString& name, TXmlNode* child) override;
};

// How a prepared "Z_SL" is written.
enum class TRegXmlRoute { None, Course, Visit, Case };

class TZ_SL : public TRegXmlRec {
public:
  // Without a TDtMdObj only the reading works (no entity objects are made).
  explicit TZ_SL(TDtMdObj* dtMdObj);
  ~TZ_SL() override;
  void Clear();
  void SetLog(QStringList* v) { Log = v; }
  void SetPerson(TPerson* v) { Patient = v; }
  // The look-ups and the rows of the first "SL" (and its "USL"); the card
  // and the referral go to the patient's lists.
  bool Prepare();
  // The prepared treatment of the posted patient; a failure gives
  // "(IDCASE = %d) surname name patronymic, birth date reason".
  bool Post();
  // The staff set of one doctor (characters 11 to 15 of idDokt) with one
  // speciality in the department of the institution, found or inserted.
  int FindStaffSet(const QString& idDokt, int prvs, int podrId, int lpuId);

  QStringList* Log = nullptr;  // not owned
  TPerson* Patient = nullptr;  // not owned
  int StaffSetId = -1;
  TRegXmlRoute Route = TRegXmlRoute::None;
  int IdCase = -1;
  int UslOk = 3;
  int ForPom = -1;
  QVariant NprMo, NprDate;
  QDate DateZ1, DateZ2;
  int Rslt = -1;
  int Ishod = -1;
  std::vector<std::unique_ptr<TSL>> SlLst;

  TPrsCs* PrsCs() const { return FPrsCs.get(); }
  TPrsSl* PrsSl() const { return FPrsSl.get(); }
  TVisMd* VisMd() const { return FVisMd.get(); }

protected:
  void ReadChild(const QString& name, TXmlNode* child) override;

private:
  struct TUslFound {
    int Id = -1;
    int SelrCd = -1;
    QString Error;
  };
  // The service of the code valid on the date with the tele flag; raises
  // the look-up's text. Answers are kept for the load (the books stay).
  TUslFound FindUsl(const QString& code, bool tele, const QDate& date);
  int FindPodr(const TSL& sl);
  int FindOper(const QString& code, const QDate& date);
  int FindSpcOccur(const QString& code, const QDate& date);
  QVariant FindOnce(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  void PrepareCourse(const TSL& sl, int uslId, int podrId);
  void PrepareCase(const TSL& sl, int podrId);
  void PrepareVisit(const TSL& sl);
  static QStringList SpcOccurCodes(const TSL& sl);

  std::unique_ptr<TPrsCs> FPrsCs;
  std::unique_ptr<TPrsSl> FPrsSl;
  std::unique_ptr<TVisMd> FVisMd;
  std::unique_ptr<TUsl> FUsl;
  std::unique_ptr<TPodr> FPodr;
  std::unique_ptr<TClinStatGrp> FClinStatGrp;
  std::unique_ptr<TAppProcObj> FAppProcObj;
  std::unique_ptr<TLPU> FLpu;
  QHash<QString, TUslFound> FUslCache;
  QHash<QString, QVariant> FFindCache;  // answers (or error texts) of the other look-ups
};

// Diagnosis codes are written without their points.
QString RegXmlDsCode(const QString& ds);
