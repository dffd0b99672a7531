#pragma once
// TfrmPrmExportUsl: the parameters of the services export: the output file
// (frameFileNameOut, XML) and the first-level services to write
// (frameChLstBoxUsl). On "Ок" the file name is checked against its format.
#include <QStringList>

#include "RepPrmBase.h"

class TframeChLstBox;
class TframeFileName;
class TStringList;

class TfrmPrmExportUsl : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmExportUsl(QWidget* owner = nullptr);

  // The items "<code>, <name>" with their TCdVar codes (the caller's list keeps them).
  void SetItems(const TStringList& list);
  // The codes of the ticked items.
  QStringList CheckedCodes() const;

  TframeFileName* frameFileNameOut;
  TframeChLstBox* frameChLstBoxUsl;

protected:
  void FormShow() override;
  void btnOkClick() override;
};
