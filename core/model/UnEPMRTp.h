#pragma once
// UnEPMRTp: a structured medical-record template with all its parts, as the
// template editor, the record engine and the template book use it.
//
// TEPMRTp (EPMRTP) owns its fixed fields (EPMRTPFIXFIELD), option variants
// (EPMRTPOPTVAL) and item tree (EPMRTPITM); an item owns its allowed values
// (EPMRTPITMVAL, a tree of their own) and text values (EPMRTPITMVALTXT).
// Load and Post handle the lists registered with AddDetail, in the order of
// registration. The item, value and option lists post re-keyed: the rows of
// one list get one block of keys reserved from the table's generator
// (GEN_ID(gen, span)), each row's key and parent key shifted by the same
// amount, so a copy keeps the shape of its source. Texts reach the database
// as bound parameters. Nothing here starts or ends a transaction but the two
// file routines at the end.
#include "UnModel.h"

#include <QByteArray>
#include <QVariant>

class QIODevice;
class TEPMRInd;
class TUsl;
class TOper;
class TEPMRTpItmValLst;
class TEPMRTpItmValTxtLst;

// ------------------------------------------------------------ option variant

class TEPMRTpOptVal : public TObjModel {
public:
  explicit TEPMRTpOptVal(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TEPMRTpOptVal"; }
  void Clear() override;
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  bool SaveToXml(TXmlNode* parent) override;

  // Key of the template's variant whose name equals name in any letter
  // case, -1 when none (on the write transaction while it is active).
  int FindIdByName(int tpId, const QString& name);

  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }

private:
  QString FName;
};

// Re-keyed lists: PostAll reserves one key block from the generator and
// shifts every row's key (and parent key) into it.
class TEPMRTpOptValLst : public TObjModelLst {
public:
  TEPMRTpOptValLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  bool PostAll(TStringList* log) override;
};

// --------------------------------------------------------------- fixed field

class TEPMRTpFixField : public TObjModel {
public:
  explicit TEPMRTpFixField(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TEPMRTpFixField"; }
  void Clear() override;
  int GetNewId() override;  // the catalogue number itself
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  bool SaveToXml(TXmlNode* parent) override;

  bool Checked() const { return FChecked; }
  const QString& Name() const { return FName; }
  void SetChecked(bool v) { FChecked = v; }
  void SetName(const QString& v) { FName = v; }

private:
  bool FChecked = false;
  QString FName;
};

class TEPMRTpFixFieldLst : public TObjModelLst {
public:
  // The catalogue of the 15 fixed fields in their display order, without a
  // database object.
  explicit TEPMRTpFixFieldLst(bool ownsObjects);
  // A template's fixed fields (filled by LoadAll).
  TEPMRTpFixFieldLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};

// ------------------------------------------------------------ allowed value

class TEPMRTpItmVal : public TObjModel {
public:
  explicit TEPMRTpItmVal(TDtMdObj* dtMdObj);
  ~TEPMRTpItmVal() override;
  QString ClassName() const override { return "TEPMRTpItmVal"; }
  void Clear() override;
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // Binds the option part to the variant of the same name in the item's
  // template (or to none), then the base post.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  const QVariant& IvIdPar() const { return FIvIdPar; }
  short Lev() const { return FLev; }
  short NRec() const { return FNRec; }
  const QString& Name() const { return FName; }
  bool Deflt() const { return FDeflt; }
  const QString& NRecJoin() const { return FNRecJoin; }
  TEPMRTpOptVal* OptVal() const { return FOptVal; }
  void SetIvIdPar(const QVariant& v) { FIvIdPar = v; }
  void SetLev(short v) { FLev = v; }
  void SetNRec(short v) { FNRec = v; }
  void SetName(const QString& v) { FName = v; }
  void SetDeflt(bool v) { FDeflt = v; }

private:
  QVariant FIvIdPar;
  short FLev = 0;
  short FNRec = -1;
  QString FName;
  bool FDeflt = false;
  QString FNRecJoin;
  TEPMRTpOptVal* FOptVal = nullptr;
};

class TEPMRTpItmValLst : public TObjModelLst {
public:
  TEPMRTpItmValLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  bool PostAll(TStringList* log) override;
};

// --------------------------------------------------------------- text value

class TEPMRTpItmValTxt : public TObjModel {
public:
  explicit TEPMRTpItmValTxt(TDtMdObj* dtMdObj);
  ~TEPMRTpItmValTxt() override;
  QString ClassName() const override { return "TEPMRTpItmValTxt"; }
  void Clear() override;
  int GetNewId() override;  // always the next value of GEN_EPMRTPIVT_ID
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // Rebinds the option part as TEPMRTpItmVal does; a new row takes a fresh key.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  const QString& Txt() const { return FTxt; }
  TEPMRTpOptVal* OptVal() const { return FOptVal; }
  void SetTxt(const QString& v) { FTxt = v; }

private:
  QString FTxt;
  TEPMRTpOptVal* FOptVal = nullptr;
};

class TEPMRTpItmValTxtLst : public TObjModelLst {
public:
  TEPMRTpItmValTxtLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
};

// --------------------------------------------------------------------- item

class TEPMRTpItm : public TObjModel {
public:
  explicit TEPMRTpItm(TDtMdObj* dtMdObj);
  ~TEPMRTpItm() override;
  QString ClassName() const override { return "TEPMRTpItm"; }
  void Clear() override;
  int GetNewId() override;
  void GetDescr(QString& descr) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  // Values and text values first, then the row.
  bool DoDelete() override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // A new item goes after its siblings; after the write its sort text and
  // level are rebuilt, then its values and text values are posted.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  // Largest order number among the item's siblings (0 when none).
  int GetMaxNRec();
  // Without an indicator a name is required; with one it is not allowed.
  bool CheckName();
  // Binds an item read from a file to this database: the indicator by
  // name and kind, the service by USL_CD_JOIN and the operation by OPER_CD.
  bool BindByNames();

  void LoadFile(QIODevice* stream);
  void ClearFile() { FFileData.clear(); }

  const QString& Name() const { return FName; }
  const QVariant& ItmIdPar() const { return FItmIdPar; }
  short Lev() const { return FLev; }
  short NRec() const { return FNRec; }
  const QString& NRecJoin() const { return FNRecJoin; }
  double ValNum() const { return FValNum; }
  const QString& ValTxt() const { return FValTxt; }
  int RootItmId() const { return FRootItmId; }
  const QVariant& IndId() const { return FIndId; }
  TEPMRTpItmValLst* ValLst() const { return FValLst; }
  TEPMRTpItmValTxtLst* ValTxtLst() const { return FValTxtLst; }
  TEPMRInd* Ind() const { return FInd; }
  TUsl* Usl() const { return FUsl; }
  TOper* Oper() const { return FOper; }
  const QByteArray& FileData() const { return FFileData; }

  void SetName(const QString& v) { FName = v; }
  void SetItmIdPar(const QVariant& v) { FItmIdPar = v; }
  void SetLev(short v) { FLev = v; }
  void SetNRec(short v) { FNRec = v; }
  void SetIndId(const QVariant& v) { FIndId = v; }
  void SetValNum(double v) { FValNum = v; }
  void SetValTxt(const QString& v) { FValTxt = v; }
  void SetRootItmId(int v) { FRootItmId = v; }

private:
  QString FName;
  QVariant FItmIdPar;
  short FLev = 0;
  short FNRec = -1;
  QString FNRecJoin;
  double FValNum = 0;
  QString FValTxt;
  int FRootItmId = -1;
  QVariant FIndId;
  TEPMRTpItmValLst* FValLst = nullptr;
  TEPMRTpItmValTxtLst* FValTxtLst = nullptr;
  TEPMRInd* FInd = nullptr;
  TUsl* FUsl = nullptr;
  TOper* FOper = nullptr;
  QByteArray FFileData;
};

class TEPMRTpItmLst : public TObjModelLst {
public:
  TEPMRTpItmLst(bool ownsObjects, TDtMdObj* dtMdObj);
  bool FillList() override;
  bool PostAll(TStringList* log) override;
};

// ----------------------------------------------------------------- template

class TEPMRTp : public TObjModel {
public:
  explicit TEPMRTp(TDtMdObj* dtMdObj);
  ~TEPMRTp() override;
  QString ClassName() const override { return "TEPMRTp"; }
  void Clear() override;
  // Items, then option variants, then fixed fields, as loaded; the EPMRTP
  // row is left to the caller.
  bool DoDelete() override;
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // The registered lists, in order of registration, every row under this
  // template; the EPMRTP row itself is written by its editor.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  const QString& Name() const { return FName; }
  const QVariant& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }
  bool ProfExam() const { return FProfExam; }
  int GrpId() const { return FGrpId; }
  TEPMRTpFixFieldLst* FixFieldLst() const { return FFixFieldLst; }
  TEPMRTpItmLst* ItmLst() const { return FItmLst; }
  TEPMRTpOptValLst* OptValLst() const { return FOptValLst; }
  void SetName(const QString& v) { FName = v; }
  void SetDtBeg(const QVariant& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetProfExam(bool v) { FProfExam = v; }
  void SetGrpId(int v) { FGrpId = v; }

private:
  QString FName;
  QVariant FDtBeg;
  QVariant FDtEnd;
  bool FProfExam = false;
  int FGrpId = -1;
  TEPMRTpFixFieldLst* FFixFieldLst = nullptr;
  TEPMRTpItmLst* FItmLst = nullptr;
  TEPMRTpOptValLst* FOptValLst = nullptr;
};

// ----------------------------------------------------------- exchange file

// Writes template tpId with its fixed fields, variants and items to the
// file (root "EPMRTP", element "EPMRTpObj", Windows-1251). False with the
// reason in message.
bool SaveEPMRTpToFile(TDtMdObj* dtMdObj, int tpId, const QString& fileName, QString& message);
// Reads the file into template tpId, which must have no items, in one write
// transaction of its own: committed when every row is written, else rolled
// back with the reason in message.
bool LoadEPMRTpFromFile(TDtMdObj* dtMdObj, int tpId, const QString& fileName, QString& message);
