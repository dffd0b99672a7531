#pragma once
// The record navigator of the windows: first, prior, next, last, insert,
// delete, edit, post, cancel, refresh, as flat buttons with the navigator
// hints, inside a flat grey frame. The window (or the dataset binder)
// handles ButtonClicked.
#include <QFrame>

class QToolButton;
class TDataSet;
class TDataSource;

class TDBNavigatorExt : public QFrame {
  Q_OBJECT
public:
  enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
    nbCount
  };
  explicit TDBNavigatorExt(QWidget *parent = nullptr);
  QToolButton *Button(TNavigateBtn b) const { return FButtons[b]; }
  // Shows the four move buttons only, each moving the source's dataset.
  void ShowMoveButtonsOnly(TDataSource *source);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value) {
    FFlat = value;
    update();
  }

Q_SIGNALS:
  void ButtonClicked(int button);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QToolButton *FButtons[nbCount];
  bool FFlat = true;
};

// What a navigator button does to an open dataset (refresh is the window's
// own and does nothing here); a closed or missing dataset is left alone.
void DataSetNavigate(TDataSet *ds, int button);

// The hints of an editing window's navigator ("Первая запись", ...,
// "Записать|[F2]", "Отменить изменения", "Обновить").
void NavigatorSetEditHints(TDBNavigatorExt *nav);
