#pragma once
// A speed button that may show a drop-down arrow, with a flat grey frame.
#include <QToolButton>

enum class TSpeedButtonStyle { bsNormal, bsDropDown };

// The grey of the flat frames of the extended controls.
inline const QColor cFlatFrameColor(0xA9, 0xA9, 0xA9);

class TSpeedButtonExt : public QToolButton {
  Q_OBJECT
public:
  explicit TSpeedButtonExt(QWidget* parent = nullptr);
  TSpeedButtonStyle Style() const { return FStyle; }
  void SetStyle(TSpeedButtonStyle style);  // repaints

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TSpeedButtonStyle FStyle = TSpeedButtonStyle::bsNormal;
};
