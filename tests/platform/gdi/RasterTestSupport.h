#pragma once
// The colours the raster tests paint and look for, as the image stores its pixels.
#include <QRgb>

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
// What the tests draw on.
constexpr QRgb kPaper = kWhite;
