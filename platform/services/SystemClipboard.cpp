#include "SystemClipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

class QtClipboard : public ISystemClipboard
{
public:
    void SetData(const std::vector<std::pair<std::string, std::vector<BYTE>>>& formats) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : formats) {
            const QByteArray block(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
            data->setData(QString::fromStdString(type), block);
            // Programs that take only images find the bitmap as one.
            if (type == "image/bmp")
                data->setImageData(QImage::fromData(block, "BMP"));
        }
        clipboard->setMimeData(data);
    }
};

ISystemClipboard*& Installed()
{
    static ISystemClipboard* clipboard = nullptr;
    return clipboard;
}

} // namespace

ISystemClipboard& SystemClipboard()
{
    static QtClipboard system;
    return Installed() ? *Installed() : system;
}

ISystemClipboard* SetSystemClipboard(ISystemClipboard* clipboard)
{
    ISystemClipboard* previous = Installed();
    Installed() = clipboard;
    return previous;
}
