#pragma once
// Where the thumbnail draws its picture: shrunk in steps of 0.95 until it fits,
// then centred. Plain arithmetic, shared by the control, its tests and benches.
namespace pictures {

struct ThumbPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0; // drawn size; equals the picture's size when it already fits
    int Height = 0;
    int HeightSteps = 0; // shrink steps taken by the height loop
    int WidthSteps = 0;  // and by the width loop
};

// One shrink step: round(v * 0.95) in 80-bit extended precision, halves to even.
// Values of 10 and below are fixed points (10 * 0.95 = 9.5 rounds back to 10).
int ShrinkStep(int v);

// The fit for a picture of picW x picH in a control of ctrlW x ctrlH. A loop
// whose target is 10 or less would never end; it stops once its value no longer
// shrinks, so the picture is then drawn at that size, centred and clipped.
ThumbPlacement FitThumb(int picW, int picH, int ctrlW, int ctrlH);

} // namespace pictures
