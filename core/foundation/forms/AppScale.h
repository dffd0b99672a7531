#pragma once
// The form scale of the program and the scaling of one form to it.
// gScaleNum / gScaleDen start at 100 / 100; the main window sets them after
// log-in. "Scaled" means multiplied by gScaleNum, then divided by gScaleDen,
// in integers.
#include <QRect>
#include <QSize>

class QWidget;

extern int gScaleNum;
extern int gScaleDen;

int ScaleValue(int value);

// The screen the forms are placed on: its full geometry, its work area
// (the desktop without the task bar) and what a window's frame (title bar
// and borders) adds to its client size. Tests set a fake one; an empty
// override returns to the primary screen.
struct TScreenGeometry {
  QRect Screen;
  QRect WorkArea;
  QSize Frame{0, 0};
};
TScreenGeometry ScreenGeometry();
void SetScreenGeometryOverride(const TScreenGeometry& geometry);
void ClearScreenGeometryOverride();

// The application's main form (the main window registers itself), and its
// height: 0 while there is none.
void SetMainForm(QWidget* form);
QWidget* MainForm();
int MainFormHeight();
// Where a window maximised below a main form of that height goes: the work
// area's width, from that height down to 25 pixels short of the bottom.
QRect MaximisedBelowMainForm(int mainFormHeight);

// How a form is placed, as ScaleForm needs to know it.
enum class TFormPosition { poDesigned, poScreenCenter, poDefault };

struct TScaleOptions {
  TFormPosition Position = TFormPosition::poDesigned;
  bool DialogIcons = false;  // border icons are the system menu alone
};

// Scroll ranges a form needs when it does not fit the work area (0 = none).
struct TScrollRanges {
  int Horz = 0;
  int Vert = 0;
};

// Scales Form and its controls by the fraction and fits it to the work
// area. An error is shown in an error box; the form stays usable.
TScrollRanges ScaleForm(QWidget* form, int reservedHeight, const TScaleOptions& options = {});
