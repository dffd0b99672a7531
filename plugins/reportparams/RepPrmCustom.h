#pragma once
// TfrmRepPrmCustom: the parameter dialog built at run time from the frames
// its caller asks for, stacked on pnlData in creation order (pnlData scrolls
// in scrData when the screen has no room for them all). On show every frame
// gets its values (FrameEnter); OK checks and keeps them (FrameExit of each
// frame in creation order, the first error keeps the dialog open).
#include <QDate>
#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class TDtMdValidate;

class TfrmRepPrmCustom : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRepPrmCustom(QWidget* owner = nullptr);  // FormCreate

  void SetReportDate(const QDate& value) { ReportDate = value; }
  void SetHelpTopic(const QString& value) { HelpTopic = value; }
  void SetShowCloseAfterExecute(bool value) { ShowCloseAfterExecute = value; }
  void SetShowColumnHeader(bool value) { ShowColumnHeader = value; }
  void SetDoctSpcIdSet(const QString& value) { DoctSpcIdSet = value; }

  // A frame of the dialog with its two handlers, in creation order.
  struct TFrameRef {
    QWidget* Frame;
    std::function<void()> Enter;
    std::function<void()> Exit;
  };
  void AddFrame(const TFrameRef& ref) { Frames.push_back(ref); }
  const std::vector<TFrameRef>& FrameRefs() const { return Frames; }

  void btnOkClick();
  void btnHelpClick();

  bool CloseAfterExecute = false;
  bool ShowCloseAfterExecute = true;
  QDate ReportDate;
  QString DoctSpcIdSet;
  int DoctPodrId = -1;
  QString HelpTopic;
  int HelpContext = 0;
  std::function<void()> DateExitHandler;
  bool ShowActual = true;
  bool ShowColumnHeader = true;
  TDtMdValidate* Validate = nullptr;  // the library's, for the diagnosis frames

  QWidget* pnlControls;
  QCheckBox* chBxCloseAfterExecute;
  QCheckBox* chBxShowActual;
  QCheckBox* chBxShowColumnHeader;
  QScrollArea* scrData;
  QWidget* pnlData;
  QWidget* pnlButtons;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  std::vector<TFrameRef> Frames;
  bool FShown = false;
};
