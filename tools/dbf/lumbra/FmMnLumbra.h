#pragma once
// TfrmMnLumbra: the main window of the code-page program. The input file,
// the output name beside it, the block-layout options, the status line and
// the buttons "Помощь", "Проверить" and "Выполнить".
#include "FormBase.h"
#include "StrList.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmMnLumbra : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMnLumbra(QWidget* owner = nullptr);

  // The open button's work after a file is chosen: the input path and the
  // output name from it.
  void SetInputFile(const QString& fileName);
  QString OutputFileName() const { return FFileNameOut; }

  void CheckClick();
  void RunClick();
  void HelpClick();

private:
  void OpenClick();
  void ShowOutputName(const QString& inputName);
  void ModifyStructureClick();
  void UslCdSetExit();
  void ShowStatus(const QString& text);

  QLineEdit* edFileNameInp;
  QPushButton* btnOpen;
  QLabel* lbFileNameOut;
  QCheckBox* chBxModifyStructure;
  QCheckBox* chBxCreateBlockZ;
  QCheckBox* chBxExcludeBlockU;
  QLabel* lbUslCdSet;
  QLineEdit* edUslCdSet;
  QLabel* lbStatus;
  QPushButton* btnHelp;
  QPushButton* btnCheck;
  QPushButton* btnRun;
  QString FFileNameOut;
  TStringList FUslCdSet;
};
