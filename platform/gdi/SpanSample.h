#pragma once
// The pixels a blit takes from its source: the source box sampled into the target box,
// for the visible part of the target only; pixels outside the source image are black.
#include "DeviceSpan.h"
#include <QImage>
#include <QRect>

class SpanSample
{
public:
    // The source box mirrored or flipped as asked, stretched or shrunk to the target box.
    // Every blit could take this way; Of takes a faster one where it gives these pixels.
    static QImage Sample(const QImage& image, const DeviceSpan& from, bool mirrored, bool flipped,
                         const DeviceSpan& target, const QRect& visible);
    // The same for a source box of the target's size, neither mirrored nor flipped: the
    // rows copied as they are.
    static QImage Copy(const QImage& image, const DeviceSpan& from, const DeviceSpan& target, const QRect& visible);
    // Copy where it applies, else Sample.
    static QImage Of(const QImage& image, const DeviceSpan& from, bool mirrored, bool flipped, const DeviceSpan& target,
                     const QRect& visible);
};
