/*
 * Keeps three process-wide tables of cursors, standard ones by id and registered ones by id or by
 * capitalised name, and hands out pointers to their entries as handles. Registration fills an
 * entry, the Load functions look it up, and the query functions and ToQCursor read through the
 * pointer. A handle is the address of a map node, which std::map never moves, so later
 * registrations leave it good.
 */
#include "Cursors.h"
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <cctype>
#include <map>

struct CursorHandle
{
    UINT id = 0;
    std::string name; // capitals; empty for a numbered cursor
    bool standard = false;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Resource cursors: the picture and its hot spot; an entry is kept when removed so
    // handles given out before stay valid.
    QImage image;
    QPoint hotSpot;
    bool present = false;
};

namespace {

std::map<UINT, CursorHandle>& StandardCursors()
{
    // Built on the first call. IDC_SIZE and IDC_SIZEALL share a shape but get entries of their
    // own, so CursorId still tells them apart.
    static std::map<UINT, CursorHandle> cursors = [] {
        const std::pair<UINT, Qt::CursorShape> shapes[] = {
            {IDC_ARROW, Qt::ArrowCursor},      {IDC_IBEAM, Qt::IBeamCursor},
            {IDC_WAIT, Qt::WaitCursor},        {IDC_CROSS, Qt::CrossCursor},
            {IDC_UPARROW, Qt::UpArrowCursor},  {IDC_SIZE, Qt::SizeAllCursor},
            {IDC_ICON, Qt::ArrowCursor},       {IDC_SIZENWSE, Qt::SizeFDiagCursor},
            {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor},
            {IDC_SIZENS, Qt::SizeVerCursor},   {IDC_SIZEALL, Qt::SizeAllCursor},
            {IDC_NO, Qt::ForbiddenCursor},     {IDC_HAND, Qt::PointingHandCursor},
            {IDC_APPSTARTING, Qt::BusyCursor}, {IDC_HELP, Qt::WhatsThisCursor},
        };
        std::map<UINT, CursorHandle> made;
        for (const auto& [id, shape] : shapes) {
            CursorHandle& h = made[id];
            h.id = id;
            h.standard = true;
            h.shape = shape;
            h.present = true;
        }
        return made;
    }();
    return cursors;
}

std::map<UINT, CursorHandle>& ResourceCursors()
{
    static std::map<UINT, CursorHandle> cursors;
    return cursors;
}

std::map<std::string, CursorHandle>& NamedCursors()
{
    static std::map<std::string, CursorHandle> cursors;
    return cursors;
}

std::string Capitals(const std::string& name)
{
    std::string out = name;
    // toupper is undefined for most negative values, so each char goes through unsigned char
    // first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

template <class Key>
HCURSOR Present(const std::map<Key, CursorHandle>& cursors, const Key& key)
{
    auto it = cursors.find(key);
    // A removed entry is still in the map, so being found is not enough; present decides whether
    // it loads.
    return it != cursors.end() && it->second.present ? &it->second : nullptr;
}

void SetPicture(CursorHandle& h, const QImage& image, int hotX, int hotY)
{
    h.image = image;
    h.hotSpot = QPoint(hotX, hotY);
    // A null image only clears the flag; a later registration under the same key revives the same
    // entry, and old handles then show the new picture.
    h.present = !image.isNull();
}

} // namespace

HCURSOR LoadStandardCursor(UINT id)
{
    return Present(StandardCursors(), id);
}

HCURSOR LoadResourceCursor(UINT id)
{
    return Present(ResourceCursors(), id);
}

HCURSOR LoadResourceCursor(const std::string& name)
{
    return Present(NamedCursors(), Capitals(name));
}

void SetCursorResource(UINT id, const QImage& image, int hotX, int hotY)
{
    CursorHandle& h = ResourceCursors()[id];
    h.id = id;
    SetPicture(h, image, hotX, hotY);
}

void SetCursorResource(const std::string& name, const QImage& image, int hotX, int hotY)
{
    // The lookup capitalises too, so "Hand" and "HAND" reach one entry.
    const std::string key = Capitals(name);
    CursorHandle& h = NamedCursors()[key];
    h.name = key;
    SetPicture(h, image, hotX, hotY);
}

UINT CursorId(HCURSOR cursor)
{
    return cursor ? cursor->id : 0;
}

std::string CursorName(HCURSOR cursor)
{
    return cursor ? cursor->name : std::string();
}

bool IsStandardCursor(HCURSOR cursor)
{
    return cursor && cursor->standard;
}

QCursor ToQCursor(HCURSOR cursor)
{
    // A handle taken before its cursor was removed ends here as the arrow.
    if (!cursor || !cursor->present)
        return QCursor(Qt::ArrowCursor);
    if (cursor->standard)
        return QCursor(cursor->shape);
    // A QPixmap needs the application object and a QImage does not, so cursors can be registered
    // before it exists.
    return QCursor(QPixmap::fromImage(cursor->image), cursor->hotSpot.x(), cursor->hotSpot.y());
}
