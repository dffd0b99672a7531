#pragma once
// The values of the registry XML pair and TPers, one person of the pair: the
// personal data of a "PERS" element of the L file and the policy data of the
// "PACIENT" element of the H file with the same "ID_PAC". It hands its values
// to the loader's patient and representative objects and writes them with
// the link between them.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "XMLDocument.h"

class TDtMdObj;
class TPerson;
class TStringList;

// The number and date format of the pair's values.
struct TRegXmlFmt {
  QString DateFormat = QStringLiteral("yyyy-MM-dd");
  QChar DecimalSeparator = QLatin1Char('.');
};

// The readers of one element's text: a decimal integer, a date of the pair's
// format and a number with the point; a text that is none raises
// EConvertError with the conversion message, an integer past 32 bits is
// refused naming its field (LoadInt).
int RegXmlInt(const QString& text, const QString& field);
QDate RegXmlDate(const QString& text, const TRegXmlFmt& fmt);
double RegXmlNumber(const QString& text);
// The typed value of an element into target; a blank element keeps the
// target as it is, as a missing one does (the registry writer writes a value
// it has not as an empty element).
void RegXmlReadInt(TXmlNode* node, int& target);
void RegXmlReadInt(TXmlNode* node, QVariant& target);
void RegXmlReadDate(TXmlNode* node, const TRegXmlFmt& fmt, QDate& target);
void RegXmlReadDate(TXmlNode* node, const TRegXmlFmt& fmt, QVariant& target);
void RegXmlReadNumber(TXmlNode* node, double& target);
// The text of a variant that may be Null.
QString RegXmlText(const QVariant& v);
// The lines of an entity's log list appended to a message list.
void RegXmlAppendLog(const TStringList& log, QStringList* target);

// The issuer of a document as both loads store it: its first 128
// characters (the column's size; an issuer is descriptive).
QVariant LoadDocOrg(const QVariant& v);
// The lines of a load's check pass for the patient texts of one record that
// the database cannot hold, one per value: "ID_PAC %1: поле %2 — <reason>"
// (TextFitError against the column the value goes to). values: the file's
// field names (FAM, IM, OT, FAM_P, IM_P, OT_P, TEL, DOCSER, DOCNUM, DOCORG,
// SNILS, SPOLIS, NPOLIS, ENP) with their values; a Null value fits.
QStringList LoadTextFitErrors(TDtMdObj* dtMdObj, const QString& idPac,
                              const std::vector<std::pair<const char*, QVariant>>& values);

class TPers {
public:
  explicit TPers(TDtMdObj* dtMdObj);
  void Clear();
  void SetFormatSettings(const TRegXmlFmt& v) { FmtSettings = v; }
  void SetLog(QStringList* v) { Log = v; }
  void SetPerson(TPerson* v) { Patient = v; }
  void SetRepres(TPerson* v) { Repres = v; }
  // The insurers found so far in the load, by code (their key, or the
  // look-up's error text); not owned, none: each transfer looks up.
  void SetInsCache(QHash<QString, QVariant>* v) { InsCache = v; }
  // The patients posted so far in the load's transaction, by their values
  // (not owned): a patient posted again is taken by his key.
  void SetPrsKeyCache(QHash<QString, int>* v) { PrsKeyCache = v; }
  // A "PERS" element; a bad integer or date fails with the conversion text.
  bool LoadFromPersNode(TXmlNode* element);
  // The policy elements of a "PACIENT" element.
  bool LoadPacient(TXmlNode* element);
  // The values into Patient (name record, personal data, one new policy
  // starting on the birth date plus 29 days) and, with "FAM_P", into Repres.
  bool WriteToPerson();
  // Patient, Repres and their link (PERSPAR, relation 1).
  bool Post();
  // LoadTextFitErrors of the person's values read so far.
  QStringList TextFitErrors() const;

  TDtMdObj* DtMdObj;
  QStringList* Log = nullptr;  // not owned
  QString LastError;
  TRegXmlFmt FmtSettings;
  TPerson* Patient = nullptr;  // not owned
  TPerson* Repres = nullptr;   // not owned
  QHash<QString, QVariant>* InsCache = nullptr;  // not owned
  QHash<QString, int>* PrsKeyCache = nullptr;    // not owned

  QString IdPac, Fam, Im;
  QVariant Ot;
  int W = -1;
  QDate Dr;
  QVariant Tel, FamP, ImP, OtP, WP, DrP, DocType, DocSer, DocNum, DocDate, DocOrg, Snils;
  int VPolis = -1;
  QVariant SPolis, NPolis, Enp, Smo;
};
