#pragma once
// TfrmChldRecom and TfrmDocPattern: the doctors' text books of a list with a
// text pane: the recommendations by age (their text can be loaded from a
// file) and the free-text document templates.
#include "DoctorBook.h"

class QPlainTextEdit;
class TFieldBinder;
class TIBQuery;

class TfrmDoctorTextBook : public TfrmDoctorBook {
  Q_OBJECT
public:
  TfrmDoctorTextBook(QWidget* owner, const TDoctorBookDescr& descr, const QString& textField);
  ~TfrmDoctorTextBook() override;

  QPlainTextEdit* Memo;

private:
  TFieldBinder* FBinder;
};

class TfrmChldRecom : public TfrmDoctorTextBook {
  Q_OBJECT
public:
  explicit TfrmChldRecom(QWidget* owner = nullptr);
  // The file's text replaces the memo's; the row stays in edit. A file that
  // is no text gives a message and leaves the memo unchanged.
  bool LoadTextFile(const QString& fileName);
  void actLoadFileExecute();
  void UpdateLoadAction();

  QAction* actLoadFile;
};

class TfrmDocPattern : public TfrmDoctorTextBook {
  Q_OBJECT
public:
  explicit TfrmDocPattern(QWidget* owner = nullptr);
  void actPrintExecute() override;

  TIBQuery* IBqryRep;  // the text of one template
};

const TDoctorBookDescr& DoctorBookChldRecom();
const TDoctorBookDescr& DoctorBookDocPattern();
