#include "ResourceBitmap.h"
#include <QImage>
#include <map>

namespace {

std::map<UINT, QImage>& Resources()
{
    static std::map<UINT, QImage> resources;
    return resources;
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
