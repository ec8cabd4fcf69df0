/*
 * Keeps two registries of images, one by number and one by upper-cased name, and copies an entry
 * into a bitmap object on request. An image has to be registered before LoadBitmap can find it,
 * and a failed load leaves the object's earlier image in place. Each object has its own QImage, so
 * replacing or removing a registered image later does not alter a bitmap already loaded.
 */
#include "ResourceBitmap.h"
#include <QImage>
#include <QString>
#include <map>

namespace {

// Built on the first call, so code that registers during static initialisation finds the map
// ready.
std::map<UINT, QImage>& Resources()
{
    static std::map<UINT, QImage> resources;
    return resources;
}

std::map<std::string, QImage>& NamedResources()
{
    static std::map<std::string, QImage> resources;
    return resources;
}

// Registering, removing and loading all build their key here, so "Logo" and "LOGO" meet at one
// entry.
std::string Key(const std::string& name)
{
    return QString::fromStdString(name).toUpper().toStdString();
}

} // namespace

ResourceBitmap::ResourceBitmap() : m_image(std::make_unique<QImage>())
{
}

ResourceBitmap::~ResourceBitmap() = default;

bool ResourceBitmap::LoadBitmap(UINT id)
{
    auto it = Resources().find(id);
    if (it == Resources().end())
        return false;
    *m_image = it->second;
    return true;
}

bool ResourceBitmap::LoadBitmap(const std::string& name)
{
    auto it = NamedResources().find(Key(name));
    if (it == NamedResources().end())
        return false;
    *m_image = it->second;
    return true;
}

bool ResourceBitmap::IsLoaded() const
{
    return !m_image->isNull();
}

int ResourceBitmap::Width() const
{
    return m_image->width();
}

int ResourceBitmap::Height() const
{
    return m_image->height();
}

const QImage& ResourceBitmap::Image() const
{
    return *m_image;
}

void SetBitmapResource(UINT id, const QImage& image)
{
    if (image.isNull())
        Resources().erase(id);
    else
        Resources()[id] = image;
}

void SetBitmapResource(const std::string& name, const QImage& image)
{
    if (image.isNull())
        NamedResources().erase(Key(name));
    else
        NamedResources()[Key(name)] = image;
}
