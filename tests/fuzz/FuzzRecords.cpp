// Reads arbitrary bytes as a run of stored records, each chosen by a leading byte: points,
// the three counted arrays, matrices, scales, printer settings, a shape's style chain from
// its head, and any record behind a polymorphic reference (style links among them, each
// bringing the rest of its chain). Any outcome but a clean CException is a fault.
#include "common/foundation/CDoubleArray.h"
#include "common/foundation/CPointArray.h"
#include "common/foundation/Matrix.h"
#include "common/foundation/SPoint.h"
#include "common/foundation/SPointArray.h"
#include "common/foundation/kPrtSettingsDrawing.h"
#include "common/foundation/kScale.h"
#include "common/styles/kStyleHead.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    try {
        while (ar.Remaining() > 0) {
            BYTE kind;
            ar >> kind;
            switch (kind % 8) {
            case 0: { SPoint p; p.Load(ar); break; }
            case 1: { CPointArray a; a.Serialize(ar); break; }
            case 2: { SPointArray a; a.Serialize(ar); break; }
            case 3: { CDoubleArray a; a.Serialize(ar); break; }
            case 4: { Matrix m; m.Serialize(ar); break; }
            case 5: { kScale s; s.Serialize(ar); break; }
            case 6: { kPrtSettingsDrawing p; p.Serialize(ar); break; }
            default: {
                if (kind & 0x80) {
                    // A style chain from its head, as every shape stores it.
                    kStyleHead head;
                    head.Serialize(ar);
                    break;
                }
                // The same records behind a polymorphic reference.
                std::unique_ptr<CObject> o(ar.ReadOwnedObject(nullptr));
                break;
            }
            }
        }
    } catch (const CException&) {
    }
    return 0;
}
