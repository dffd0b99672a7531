#pragma once
// TCrmEmulator: an emulated register for training and tests, serving both
// driver families. It keeps the shift (open, its start, its number), the
// receipt and document numbers and the printed documents in a file, so the
// state goes on from one library call to the next. It makes no fiscal
// documents and sends nothing anywhere.
#include "CrmControl8.h"
#include "CrmPort10.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>

class TCrmEmulator : public TCrmPort10, public TCrmControl8 {
public:
  explicit TCrmEmulator(const QString& fileName);

  // The file named by CORVINA_CRM_EMULATOR; empty when it is not set.
  static QString FileName();

  void SetSetting(TCrm10Setting setting, const QString& value) override;
  void SetParam(TCrm10Param param, const QVariant& value) override;
  void SetTag(int tag, const QVariant& value) override;
  QVariant Param(TCrm10Param param) override;
  int Call(TCrm10Method method) override;
  bool IsOpened() override { return FOpened; }
  int ErrorCode() override { return FError; }
  QString ErrorDescription() override { return FErrorText; }

  void SetProp(TCrm8Prop prop, const QVariant& value) override;
  QVariant Prop(TCrm8Prop prop) override;
  int Call(TCrm8Method method) override;
  int ResultCode() override { return FError; }
  QString ResultDescription() override { return FErrorText; }
  int BadParam() override { return 0; }
  QString BadParamDescription() override { return QString(); }

private:
  void Load();
  void Save() const;
  int Done();
  int Error(int code, const QString& text);
  bool ShiftExpired() const;
  int OpenShift();
  int OpenReceipt(int type);
  // A line; summ is the line amount the version-8 driver sends (invalid for
  // version 10). A price or amount in fractions of a kopeck, or an amount
  // that is not the price times the quantity, is refused.
  int Register(const QString& name, double price, double qtty, const QVariant& summ);
  int CloseReceipt();
  int CancelReceipt();
  int ZReport();
  int XReport();
  int Reprint(int number);
  int AddDocument(const QString& text);
  void QueryData();
  void QueryFnData();

  QString FFileName;
  bool FOpened = false;
  int FError = 0;
  QString FErrorText;
  QMap<int, QVariant> FParams;  // version 10, by role
  QMap<int, QVariant> FProps;   // version 8, by role
  // The state kept in the file.
  bool FShiftOpen = false;
  QDateTime FShiftStart;
  int FShiftNumber = 0;
  int FReceiptNumber = 0;  // the last receipt of the shift
  int FDocumentNumber = 0;
  int FOpenReceiptType = 0;  // 0 = no receipt open
  QStringList FLines;
  QJsonArray FDocuments;  // {Number, Text}, in order
  QJsonArray FPrinted;    // texts of the reprints
};
