/*
 * Drawing and blit calls do nothing here, and those that return a result report success, so a
 * caller carries on as if a device had obeyed. Lines come in only through Record, which appends
 * them in order of arrival; Records answers true, and Text joins what has gathered since the last
 * Clear.
 */
#include "RecordingBackEnd.h"

RecordingBackEnd::RecordingBackEnd(const GdiDeviceInfo& info) : GdiBackEnd(info)
{
}

GdiDeviceInfo RecordingBackEnd::DefaultInfo()
{
    // Fields not set here keep the defaults of GdiDeviceInfo.
    GdiDeviceInfo info;
    info.horzRes = 1000;
    info.vertRes = 1000;
    return info;
}

std::string RecordingBackEnd::Text() const
{
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    return text;
}

QSize RecordingBackEnd::SurfaceSize() const
{
    return QSize(m_info.horzRes, m_info.vertRes);
}

void RecordingBackEnd::DrawFigure(const GdiFigure&, const GdiPaint&)
{
}

void RecordingBackEnd::DrawText(const GdiTextRun&)
{
}

bool RecordingBackEnd::PatBlt(const QRect&, const GdiPaint&, DWORD)
{
    return true;
}

bool RecordingBackEnd::Blit(const QRect&, const QImage&, const GdiPaint&, DWORD)
{
    return true;
}

bool RecordingBackEnd::SetPixel(int, int, QRgb, const GdiPaint&)
{
    return true;
}

bool RecordingBackEnd::Scroll(const QRect&, int, int)
{
    return true;
}

bool RecordingBackEnd::Records() const
{
    return true;
}

void RecordingBackEnd::Record(const std::string& line)
{
    m_lines.push_back(line);
}
