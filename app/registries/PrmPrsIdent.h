#pragma once
// TfrmPrmPrsIdent "Параметры запроса": the file name of the identification
// query and the regions whose patients it lists. On show the list header
// gets its colon and the entries of the region text are ticked ("-1": all);
// OK takes a plain file name (no folder) and at least one ticked region.
#include "PrmBase.h"
#include "ReestrDialogs.h"

class QLineEdit;
class TframeChLstBox;

// The name of a query file, which is always written into the private
// folder: raises "Не указано имя файла" for a blank one and "Недопустимое
// имя файла" for one with a folder, ".." or a control character.
void CheckPrsIdentFileName(const QString& name);

class TfrmPrmPrsIdent : public TfrmPrmBase, public IPrmPrsIdentForm {
  Q_OBJECT
public:
  explicit TfrmPrmPrsIdent(QWidget* owner = nullptr);
  ~TfrmPrmPrsIdent() override;

  void SetFileName(const QString& name) override { FFileName = name; }
  void SetListHeader(const QString& header) override;
  // The entries and their objects, which stay the caller's.
  void SetRegions(TStringList* regions) override;
  QString FileName() const override { return FFileName; }
  QString RgnCdSet() const override { return FRgnCdSet; }

  QLineEdit* edFileName;
  TframeChLstBox* frameChLstBox;

protected:
  void showEvent(QShowEvent* event) override;
  void btnOkClick() override;

private:
  QString FFileName;
  QString FRgnCdSet = QStringLiteral("-1");
  QString FHeader;
};
