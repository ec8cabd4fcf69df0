/*
 * Puts data on the clipboard and reads it back through Qt, behind an interface whose
 * implementation can be swapped. Callers reach it through SystemClipboard(), which picks the
 * installed object or else the Qt one at each call. Without a Qt clipboard, writing does nothing
 * and reading finds nothing.
 */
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
        // Allocated only once a clipboard is known to exist, since setMimeData below takes
        // ownership and nothing here deletes it. All formats go into this one object because each
        // setMimeData call replaces the former contents.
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
    bool HasData(const std::string& type) override
    {
        const QMimeData* data = Offered();
        return data && data->hasFormat(QString::fromStdString(type));
    }
    std::vector<BYTE> GetData(const std::string& type, size_t maxBytes) override
    {
        const QMimeData* data = Offered();
        if (!data)
            return {};
        const QByteArray block = data->data(QString::fromStdString(type));
        // The size is tested before the bytes are copied into the vector; a block of exactly
        // maxBytes still passes. The caller gets the same empty result for a missing type, an
        // empty block and one that is too large.
        if (block.isEmpty() || static_cast<size_t>(block.size()) > maxBytes)
            return {};
        return std::vector<BYTE>(block.begin(), block.end());
    }

private:
    static const QMimeData* Offered()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->mimeData() : nullptr;
    }
};

// Holds a borrowed pointer, null while the Qt clipboard is in use. Whoever installs an object
// keeps it alive until it is replaced.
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

// The result may be null, meaning the Qt clipboard was in use; passing it back in restores that
// state.
ISystemClipboard* SetSystemClipboard(ISystemClipboard* clipboard)
{
    ISystemClipboard* previous = Installed();
    Installed() = clipboard;
    return previous;
}
