#pragma once
// TfrmDatedBook: the list window of one dated federal code list, edited in
// place over its data module (TDtMdDatedBook), with the "Актуальные записи"
// switch kept per book in the private settings and, in the tumour books,
// the diagnosis lookup on the diagnosis column. The ten books' windows
// (TfrmOncCntr ... TfrmReasIntrCase) are thin subclasses that make their
// own data module, so each menu command registers its own class.
#include <functional>

#include "RefPattern.h"

class TDtMdDatedBook;

class TfrmDatedBook : public TfrmRefPattern {
  Q_OBJECT
public:
  using TMakeModule = std::function<TDtMdDatedBook*(QObject* owner)>;
  TfrmDatedBook(QWidget* owner, const TMakeModule& makeModule);  // FormCreate

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void actLookupUpdate() override;
  void actLookupExecute();
  void chBxShowDataSetActualClick();

  TDtMdDatedBook* DtMd = nullptr;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
};

// The books' windows.
class TfrmOncCntr : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncCntr(QWidget* owner = nullptr);
};
class TfrmOncStage : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncStage(QWidget* owner = nullptr);
};
class TfrmOncTumor : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncTumor(QWidget* owner = nullptr);
};
class TfrmOncNode : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncNode(QWidget* owner = nullptr);
};
class TfrmOncMetsts : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncMetsts(QWidget* owner = nullptr);
};
class TfrmOncReason : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmOncReason(QWidget* owner = nullptr);
};
class TfrmKindEmploy : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmKindEmploy(QWidget* owner = nullptr);
};
class TfrmPlaceVisit : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmPlaceVisit(QWidget* owner = nullptr);
};
class TfrmCoeffDiffTreat2 : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmCoeffDiffTreat2(QWidget* owner = nullptr);
};
class TfrmReasIntrCase : public TfrmDatedBook {
  Q_OBJECT
public:
  explicit TfrmReasIntrCase(QWidget* owner = nullptr);
};
