#pragma once
// The doctors' text books of the children's examinations, single-list
// shape: TfrmDoctorBook edits one table through its own data module
// (TDtMdDoctorBook); TfrmDoctorList shows one fixed list of the lookup
// service read-only. Each window has a tool bar with the record navigator,
// "Обновить" and "Очистить поле", and a status bar; F2 posts and F9 edits.
// The books' own classes are thin subclasses that pick their row, so each
// menu command registers its own class.
#include "FormBase.h"
#include "FormRegistry.h"

class QAction;
class TDataSource;
class TDataSet;
class TDBGridEh;
class TDBNavigatorExt;
class TDtMdDoctorBook;
class TStatusBar;
class TfrxReport;
struct TDoctorBookDescr;

class TfrmDoctorBookBase : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmDoctorBookBase(QWidget* owner);
  ~TfrmDoctorBookBase() override;

  TDBGridEh* dbgEh;
  TDBNavigatorExt* DBNavigator;
  TDataSource* dSrc;
  TStatusBar* StatusBar;
  QAction* actFindPict;
  QAction* actIncLocate;
  QAction* actLookup;
  QAction* actRefreshDS;
  QAction* actFieldClear;
  QAction* actPrint;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void Guarded(const std::function<void()>& work);
  void SetList(TDataSet* ds, const std::vector<std::pair<QString, QString>>& columns, bool editable);
};

class TfrmDoctorBook : public TfrmDoctorBookBase, public IRefusingForm {
  Q_OBJECT
public:
  TfrmDoctorBook(QWidget* owner, const TDoctorBookDescr& descr);
  // The menu releases a window whose list did not open.
  bool AllowShow() const override { return Opened; }
  void actRefreshDSExecute();
  // The list in its template: the preview starts at the first row and the
  // current row is current again after it. A missing template is reported.
  virtual void actPrintExecute();
  QString TemplatePath() const;
  void UpdatePrintAction();
  // What a book adds to its report before it runs (variables).
  virtual void PrepareReport(TfrxReport&) {}

  TDtMdDoctorBook* DtMd;
  bool Opened = false;

protected:
  void closeEvent(QCloseEvent* event) override;
};

class TfrmDoctorList : public TfrmDoctorBookBase {
  Q_OBJECT
public:
  // The fixed list of the lookup service with its id and name fields.
  TfrmDoctorList(QWidget* owner, const QString& table, const QString& idField, const QString& nameField);
};

// The books.
class TfrmAnamnez : public TfrmDoctorList {
  Q_OBJECT
public:
  explicit TfrmAnamnez(QWidget* owner = nullptr);
};
class TfrmNPR : public TfrmDoctorList {
  Q_OBJECT
public:
  explicit TfrmNPR(QWidget* owner = nullptr);
};
class TfrmNPR46 : public TfrmDoctorList {
  Q_OBJECT
public:
  explicit TfrmNPR46(QWidget* owner = nullptr);
};
class TfrmFuncSost : public TfrmDoctorList {
  Q_OBJECT
public:
  explicit TfrmFuncSost(QWidget* owner = nullptr);
};
class TfrmRezistent : public TfrmDoctorList {
  Q_OBJECT
public:
  explicit TfrmRezistent(QWidget* owner = nullptr);
};
class TfrmComplaint : public TfrmDoctorBook {
  Q_OBJECT
public:
  explicit TfrmComplaint(QWidget* owner = nullptr);
};
class TfrmGarmonich : public TfrmDoctorBook {
  Q_OBJECT
public:
  explicit TfrmGarmonich(QWidget* owner = nullptr);
};
class TfrmCircHead : public TfrmDoctorBook {
  Q_OBJECT
public:
  explicit TfrmCircHead(QWidget* owner = nullptr);
};
class TfrmSomatich : public TfrmDoctorBook {
  Q_OBJECT
public:
  explicit TfrmSomatich(QWidget* owner = nullptr);
};
class TfrmEpicrDpzn : public TfrmDoctorBook {
  Q_OBJECT
public:
  explicit TfrmEpicrDpzn(QWidget* owner = nullptr);
};

// The descriptors of the single-list books.
const TDoctorBookDescr& DoctorBookComplaint();
const TDoctorBookDescr& DoctorBookGarmonich();
const TDoctorBookDescr& DoctorBookCircHead();
const TDoctorBookDescr& DoctorBookSomatich();
const TDoctorBookDescr& DoctorBookEpicrDpzn();
