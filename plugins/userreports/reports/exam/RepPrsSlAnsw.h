#pragma once
// The questionnaire of an examination case: filled (TRepPrsSlAnsw), blank
// with the answer choices (TRepPrsSlAnswEmpty) and its results
// (TRepPrsSlAnswRslt); and over the cases closed in a period the cases
// whose results name a diagnosis (TRepPrsSlAnswRsltZabol) or an indication
// (TRepPrsSlAnswRsltIndcExm), by examination kind, contract kind and contract.
#include "RepPrsSlDspBase.h"

class TRepPrsSlAnsw : public TRepBase {
public:
  TRepPrsSlAnsw(const QString& repFileName, TDtMdObj* dtMdObj, int prsSlId);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void GetRepPrmDescr(QString& descr) override;
  // "Нет", "Да", "Не знаю" for 0, 1, 2; empty for any other.
  static QString AnswName(const QVariant& answId);

  int PrsSlId;
};

class TRepPrsSlAnswEmpty : public TRepPrsSlAnsw {
public:
  using TRepPrsSlAnsw::TRepPrsSlAnsw;
  TDataSet* BuildDataSet() override;
  // The choices printed for a question by its number.
  static QString Choices(int qstnId);
};

class TRepPrsSlAnswRslt : public TRepPrsSlAnsw {
public:
  using TRepPrsSlAnsw::TRepPrsSlAnsw;
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
};

class TRepPrsSlAnswRsltZabol : public TRepPrsSlDspBase {
public:
  TRepPrsSlAnswRsltZabol(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                         bool cntrctTpChecked, const QString& cntrctTpIdSet, bool mdExmTpChecked,
                         const QString& mdExmTpIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  QDate DtBeg, DtEnd;
  bool CntrctTpChecked, MdExmTpChecked;
  QString CntrctTpIdSet, MdExmTpIdSet;

protected:
  // By diagnosis (false) or by indication (true).
  bool ByIndication = false;
};

class TRepPrsSlAnswRsltIndcExm : public TRepPrsSlAnswRsltZabol {
public:
  TRepPrsSlAnswRsltIndcExm(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                           bool cntrctTpChecked, const QString& cntrctTpIdSet, bool mdExmTpChecked,
                           const QString& mdExmTpIdSet);
  void GetRepTitle(QString& title) override;
};
