#pragma once
// The constructors of the property bars by bar id, a service of the environment: the bars
// library fills them at start-up, a test its own. Every id a shape can ask for has its
// slot; an id outside the list, or one whose constructor is still empty, gives no bar.
#include "common/geometry/kIndexPath.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

class CCorvaneDoc;
class CPropertyBarHost;
class QWidget;
class kIntContext;

class CBarConstructors
{
public:
    // Makes a bar for the shape at path: a widget whose window exists, or null when it
    // could not be made. A bar that handles commands also implements CCmdTarget, and one
    // that answers the private messages CWndMessageTarget.
    using BarConstructor = std::function<QWidget*(CCorvaneDoc* document, const std::string& drawingName,
                                                  const kIndexPath& path, kIntContext* context,
                                                  CPropertyBarHost* host)>;

    // The bar ids shapes ask for.
    static const std::vector<int>& KnownBarIds();

    // Every slot empty.
    CBarConstructors();
    // False (nothing kept) for an id outside the list; an empty constructor empties the slot.
    bool Set(int barId, BarConstructor constructor);
    // The constructor of the id; null for an id outside the list or an empty slot.
    const BarConstructor* Find(int barId) const;

private:
    std::map<int, BarConstructor> m_slots;
};
