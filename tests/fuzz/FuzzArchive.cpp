// Reads arbitrary bytes as an archive of the shapes the engine stores: objects that own
// children, refer back to others, and carry strings, counts and counted arrays. Any
// outcome but a clean CException is a fault.
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/RuntimeClassRegistry.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class FuzzNode : public CObject
{
    DECLARE_SERIAL(FuzzNode)
public:
    ~FuzzNode() override
    {
        for (CObject* c : children)
            delete c;
    }
    void Serialize(CArchive& ar) override
    {
        BYTE version = 0;
        if (ar.IsStoring()) {
            ar << BYTE(1) << name;
            ar.WriteCount(DWORD(children.size()));
            for (CObject* c : children)
                ar.WriteObject(c);
            ar.WriteObject(peer);
            ar.WriteArrayCount(values.size());
            for (double v : values)
                ar << v;
            return;
        }
        ar >> version >> name;
        DWORD n = ar.ReadCount();
        ar.CheckCount(n, 2);
        for (DWORD i = 0; i < n; ++i) {
            CObject* child = ar.ReadOwnedObject(RUNTIME_CLASS(FuzzNode));
            if (child)
                children.push_back(child);
        }
        // A reference to an object met before is not owned; a new one is.
        bool created = false;
        peer = ar.ReadObject(nullptr, &created);
        if (created)
            ownedPeer.reset(peer);
        WORD count = ar.ReadArrayCount(sizeof(double));
        values.resize(count);
        for (double& v : values)
            ar >> v;
    }

    std::string name;
    std::vector<CObject*> children;
    CObject* peer = nullptr;
    std::unique_ptr<CObject> ownedPeer;
    std::vector<double> values;
};
IMPLEMENT_SERIAL(FuzzNode, CObject, 2)

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterRuntimeClass(RUNTIME_CLASS(FuzzNode));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    std::vector<std::unique_ptr<CObject>> roots;
    try {
        while (ar.Remaining() > 0) {
            CObject* root = ar.ReadOwnedObject(RUNTIME_CLASS(FuzzNode));
            if (!root)
                break;
            roots.emplace_back(root);
        }
    } catch (const CException&) {
    }
    return 0;
}
