#pragma once
// TMdExmTp: a kind of medical examination (table MEDEXMTP, read only) with
// the defaults its cases' visits get and its template; TMdExmTpLst: a list
// of kinds, the root of the template exchange file "MdExmTpLst".
//
// MdExmTpExport and MdExmTpImport move the template of one kind to another
// kind, possibly of another database, through such a file; the import finds
// or makes the services by their operation code.
#include "UnModel.h"

class TTmplMdExmLst;

class TMdExmTp : public TObjModel {
public:
  explicit TMdExmTp(TDtMdObj* dtMdObj);
  ~TMdExmTp() override;
  QString ClassName() const override { return "TMdExmTp"; }
  void Clear() override;
  // The row and, for the detail kind odTmplMedExm, the template.
  bool DoLoad() override;
  bool LoadFromXml(TXmlNode* node) override;
  // Writes the template under this kind (never the kind's row); a kind
  // without Id or template writes nothing.
  bool Post(TStringList* log) override;
  bool SaveToXml(TXmlNode* parent) override;

  const QString& Name() const { return FName; }
  qint16 VisGlCd() const { return FVisGlCd; }
  qint16 RsltObrId() const { return FRsltObrId; }
  qint16 IshdZabId() const { return FIshdZabId; }
  const QString& DspTpId() const { return FDspTpId; }
  TTmplMdExmLst* TmplLst() const { return FTmplLst; }
  void SetName(const QString& v) { FName = v; }
  void SetVisGlCd(qint16 v) { FVisGlCd = v; }
  void SetRsltObrId(qint16 v) { FRsltObrId = v; }
  void SetIshdZabId(qint16 v) { FIshdZabId = v; }
  void SetDspTpId(const QString& v) { FDspTpId = v; }

private:
  QString FName;
  qint16 FVisGlCd = -1;
  qint16 FRsltObrId = -1;
  qint16 FIshdZabId = -1;
  QString FDspTpId;
  TTmplMdExmLst* FTmplLst = nullptr;
};

class TMdExmTpLst : public TObjModelLst {
public:
  TMdExmTpLst(bool ownsObjects, TDtMdObj* dtMdObj);
};

// Writes the template of the kind into "<folder>/<name>.XML" of the chosen
// file (root "MdExmTpLst", Windows-1251). False with the error text.
bool MdExmTpExport(TDtMdObj* dtMdObj, int mdExmTpId, const QString& filePath, QString& error);
// Reads the file and attaches every template service of it to the kind, in
// the write transaction the caller has started and commits, or rolls back
// when this answers false. The file is read whole before anything is
// written; its faults name the file and the element.
bool MdExmTpImport(TDtMdObj* dtMdObj, int mdExmTpId, const QString& filePath, QString& error);
// The reading half of MdExmTpImport: the whole file into the list, nothing
// written. False with the error naming the file.
bool MdExmTpReadFile(TMdExmTpLst& lst, const QString& filePath, QString& error);
