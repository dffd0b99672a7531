#pragma once
// TfrmPrmEPMRTpItmVal: "Выбор значения показателя", the values of one record
// item ticked in the tree of the values its template allows. The caller
// hands in the fillers of the tree, the chosen and default ids and the text
// value; after "Ок" the chosen list holds the ticked ids in tree order.
#include <functional>

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TStringList;

// The text files of record items: the open dialog (text files first), and
// the reading: UTF-8 or Windows-1251, lines joined by '\n'. A file that
// cannot be read shows "Ошибка чтения файла %1: %2" and gives false.
QString EPMRChooseTextFile(QWidget* parent);
bool EPMRReadTextFile(const QString& path, QString& text);

class TfrmPrmEPMRTpItmVal : public TFormBase {
  Q_OBJECT
public:
  using TRootFiller = std::function<void(TfrmPrmEPMRTpItmVal*, QTreeWidget*)>;
  using TNodeExpander = std::function<void(TfrmPrmEPMRTpItmVal*, QTreeWidget*, QTreeWidgetItem*)>;

  explicit TfrmPrmEPMRTpItmVal(QWidget* owner = nullptr);
  ~TfrmPrmEPMRTpItmVal() override;

  void SetRootFiller(TRootFiller f) { FRootFiller = std::move(f); }
  void SetNodeExpander(TNodeExpander f) { FNodeExpander = std::move(f); }
  void SetChosenIds(TStringList* ids) { FChosenIds = ids; }
  void SetDefaultIds(TStringList* ids) { FDefaultIds = ids; }
  void SetTextLines(const QStringList& lines) { FTextLines = lines; }
  // The memo's text taken on "Ок".
  const QString& Text() const { return FText; }

  // The value id of a node (its TNodeData), -1 without data.
  static int NodeId(const QTreeWidgetItem* node);
  static bool IsTicked(const QTreeWidgetItem* node);

  QTabWidget* pcPages;
  QTreeWidget* tvVal;
  QLabel* lblMode;
  QPushButton* btnDefault;
  QPushButton* btnSelectAll;
  QPushButton* btnUnselectAll;
  QCheckBox* chbExpandAll;
  QPlainTextEdit* mmText;
  QPushButton* btnLoadFile;
  QPushButton* btnClearText;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  // The file "Загрузить из файла" reads (tests answer it); empty: none.
  std::function<QString()> ChooseTextFile;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void NodeClicked(QTreeWidgetItem* node, int column);
  void SetTicked(QTreeWidgetItem* node, bool ticked);
  void UntickOtherLeaves(const QTreeWidgetItem* keep);
  void TickChosen();
  void ForAll(const std::function<void(QTreeWidgetItem*)>& f) const;
  void Ok();
  void LoadFile();
  void FreeTree();

  TRootFiller FRootFiller;
  TNodeExpander FNodeExpander;
  TStringList* FChosenIds = nullptr;
  TStringList* FDefaultIds = nullptr;
  QStringList FTextLines;
  QString FText;
};
