#pragma once
// TDtMdLoadXMLToFDB: the load of a registry XML pair: the L file (root
// "PERS_LIST", the persons) whose header names the H file (root "ZL_LIST",
// the cases): FILENAME1 + ".XML" in the L file's folder. The H file is read
// twice in one write transaction: a check pass lists every record's errors
// and writes nothing when there is one; the write pass posts each "ZAP"'s
// person and treatment and lists the rows written. Both files are streamed:
// one "PERS" or "ZAP" at a time is held as a node tree.
#include "RegXmlPers.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDtMdObj;
class TPerson;
class TZ_SL;
class TfrmIndic;

class TDtMdLoadXMLToFDB : public QObject {
public:
  TDtMdLoadXMLToFDB(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdLoadXMLToFDB() override;

  void SetMsgLst(QStringList* value) { MsgLst = value; }
  void SetLFileName(const QString& value) { LFileName = value; }
  // Reads the persons of the L file and works out HFileName; false with
  // LastErrMsg for a person that cannot be read or a header without a
  // usable FILENAME1. XML that cannot be read raises.
  bool LoadLFile();
  // Checks, then writes the H file's records; false with LastErrMsg (the
  // transaction rolled back). XML that cannot be read raises after the
  // rollback.
  bool LoadHFile();

  // The person of an "ID_PAC" (letter case ignored, the first of equal
  // ones), or -1.
  int FindPers(const QString& idPac) const;
  int PersCount() const { return int(PersLst.size()); }
  TPers* Pers(int index) const { return PersLst[size_t(index)].get(); }

  // Where the time of the last H-file load went (both passes), in
  // milliseconds: reading the XML into records, preparing them (look-ups,
  // the patient's values) and posting them.
  struct TTimes {
    double ParseMs = 0, PrepareMs = 0, PostMs = 0;
  };
  TTimes Times;

  TDtMdObj* DtMdObj;
  QStringList* MsgLst = nullptr;  // not owned
  QString LFileName;
  QString HFileName;
  QString LastErrMsg;
  TRegXmlFmt FmtSettings;

private:
  void ReadLHeader(TXmlNode* zglv);
  // One "ZAP" of a pass; raises the text that ends the load.
  void WorkZap(TXmlNode* zap, int pass, TZ_SL& zsl, TPerson& patient, TPerson& repres);
  // A record's error: listed in the check pass, ends the write pass.
  void RecordError(int pass, const QString& text);
  void CheckSender(TXmlNode* schet);

  std::vector<std::unique_ptr<TPers>> PersLst;
  QHash<QString, int> FPersIndex;  // upper-cased ID_PAC -> first index
  QHash<QString, QVariant> FInsCache;  // insurers by code, for one H-file load
  QHash<QString, int> FPrsKeyCache;    // patients posted by one H-file load, by their values
  QString FHeaderError;
};
