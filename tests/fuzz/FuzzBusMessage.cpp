// What another process sends over the session bus, whole: the calls that reach a process's
// exported objects through the link's dispatch and every interface's stub, from the peer
// an object was handed to and from any other; and the values of a call or an answer and
// the dispatch identifiers of named arguments and of names.
//
// The input is read twice. As a payload: any bytes read without a crash or a leak; a failed
// read keeps nothing; what reads writes out again in a form that reads back to the same
// bytes, and identifiers write back as they came. As messages, each:
//   a byte: bit 0 the sender (the object's peer, another peer), bits 1-2 the path (the
//     object's, a class object's, one exported to nobody, the object's with its last
//     digit changed), bits 3-7 the interface (one the link carries, in kInterfaces'
//     order, then the link's own, then a name that follows);
//   the member as a text; the interface's name as a text when the input names it;
//   a byte (count mod 8) of arguments, each a type tag and its value (ReadArgument).
// Texts are a length byte and UTF-8 bytes. A call from the other peer is refused and
// reaches nothing; a path nobody holds reaches nothing; the class object answers anyone.
#include "platform/com/CBusLink.h"
#include "platform/com/CBusMarshal.h"
#include "platform/com/CBusObjectTable.h"
#include "platform/com/CClassFactoryProxy.h"
#include "platform/com/CDispatchProxy.h"
#include "platform/com/IClassFactory.h"
#include "platform/olectl/COleObjectProxy.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const IID kInterfaces[] = {IID_IOleObject,   IID_IDataObject, IID_IPersistStreamInit,
                           IID_IAdviseSink, IID_IDispatch,   IID_IClassFactory};
constexpr int kInterfaceCount = int(sizeof(kInterfaces) / sizeof(kInterfaces[0]));
constexpr int kMaxMessages = 32;
const QString kPeer = QStringLiteral(":1.7");
const QString kStranger = QStringLiteral(":1.8");
const QString kClassPath = QStringLiteral("/corvane/class/CFUZZ");

// Every interface a stub serves, answering each call and counting what reached it.
class Target final : public IOleObject,
                     public IDataObject,
                     public IPersistStreamInit,
                     public IAdviseSink,
                     public IDispatch,
                     public IClassFactory
{
public:
    long calls = 0;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IDataObject)
            *object = static_cast<IDataObject*>(this);
        else if (iid == IID_IPersistStreamInit)
            *object = static_cast<IPersistStreamInit*>(this);
        else if (iid == IID_IAdviseSink)
            *object = static_cast<IAdviseSink*>(this);
        else if (iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IClassFactory)
            *object = static_cast<IClassFactory*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Lives as long as the run: the class object's locks may hold it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT SetClientSite(IOleClientSite*) override { return Reached(); }
    HRESULT DoVerb(LONG) override { return Reached(); }
    HRESULT GetExtent(DWORD, SIZE* size) override
    {
        *size = SIZE{2540, 1270};
        return Reached();
    }
    HRESULT Close(DWORD) override { return Reached(); }
    HRESULT SetHostNames(const std::string&) override { return Reached(); }
    HRESULT Advise(IAdviseSink* sink, DWORD* connection) override
    {
        if (!sink || !connection)
            std::abort();
        *connection = 1;
        return Reached();
    }
    HRESULT Unadvise(DWORD) override { return Reached(); }

    HRESULT GetData(UINT, DWORD, std::vector<std::uint8_t>* data) override
    {
        *data = {1, 0, 0, 0};
        return Reached();
    }

    HRESULT InitNew() override { return Reached(); }
    HRESULT Load(const std::vector<std::uint8_t>&) override { return Reached(); }
    HRESULT Save(std::vector<std::uint8_t>* stream, bool) override
    {
        *stream = {'D'};
        return Reached();
    }
    HRESULT IsDirty() override { return Reached(); }

    void OnDataChange(const std::vector<std::uint8_t>&) override { Reached(); }
    void OnSave() override { Reached(); }
    void OnClose() override { Reached(); }

    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return Reached();
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override
    {
        *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override
    {
        for (std::uint32_t i = 0; i < count; ++i)
            ids[i] = names[i] && names[i][0] ? DISPID(i + 1) : DISPID_UNKNOWN;
        return Reached();
    }
    // Gives back its first argument: what came in goes out again, objects included.
    HRESULT Invoke(DISPID, REFIID, LCID, WORD16, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override
    {
        if (params && params->cArgs && result)
            VariantCopy(result, &params->rgvarg[0]);
        return Reached();
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        Reached();
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(iid, object);
    }
    HRESULT LockServer(bool) override { return Reached(); }

private:
    HRESULT Reached()
    {
        ++calls;
        return S_OK;
    }
};

Target g_target;

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    QByteArray Bytes(std::size_t count)
    {
        const std::size_t taken = std::min(count, m_size - std::min(m_at, m_size));
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_at), static_cast<qsizetype>(taken));
        m_at += taken;
        return bytes;
    }
    template <class T>
    T Number()
    {
        T value{};
        const QByteArray bytes = Bytes(sizeof(T));
        std::memcpy(&value, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return value;
    }
    QString Text() { return QString::fromUtf8(Bytes(Byte())); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One argument as the bus hands it over: a tag (mod 12) naming its type, then its value.
QVariant ReadArgument(Reader& in)
{
    switch (in.Byte() % 12) {
    case 0:
        return in.Number<qint32>();
    case 1:
        return in.Number<quint32>();
    case 2:
        return bool(in.Byte() & 1);
    case 3:
        return QVariant::fromValue(in.Number<qint64>());
    case 4:
        return QVariant::fromValue(in.Number<quint64>());
    case 5:
        return in.Number<double>();
    case 6:
        return in.Text();
    case 7:
        return in.Bytes(in.Number<quint16>());
    case 8: {
        QStringList texts;
        for (int count = in.Byte() % 8; count > 0; --count)
            texts << in.Text();
        return texts;
    }
    case 9:
        return QVariant::fromValue(in.Number<qint16>());
    case 10:
        return QVariant::fromValue(in.Number<quint16>());
    default:
        return QVariant::fromValue(in.Byte());
    }
}

void FuzzPayload(const QByteArray& bytes)
{
    std::vector<VARIANT> values;
    if (FAILED(CBusMarshal::ReadVariants(bytes, values))) {
        if (!values.empty())
            std::abort();
    } else {
        bool objects = false;
        for (const VARIANT& value : values)
            objects = objects || value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN;
        // An object is handed on as a reference of this process, not as it came.
        if (!objects) {
            QByteArray written;
            if (FAILED(CBusMarshal::WriteVariants(values.data(), static_cast<std::uint32_t>(values.size()), {},
                                                  written)))
                std::abort();
            std::vector<VARIANT> again;
            QByteArray rewritten;
            if (FAILED(CBusMarshal::ReadVariants(written, again)) || again.size() != values.size() ||
                FAILED(CBusMarshal::WriteVariants(again.data(), static_cast<std::uint32_t>(again.size()), {},
                                                  rewritten)) ||
                rewritten != written)
                std::abort();
            CBusMarshal::ClearVariants(again);
        }
    }
    CBusMarshal::ClearVariants(values);

    std::vector<DISPID> ids;
    if (CBusMarshal::ReadIds(bytes, ids)) {
        if (CBusMarshal::WriteIds(ids) != bytes)
            std::abort();
    } else if (!ids.empty()) {
        std::abort();
    }
}

void FuzzMessages(const std::uint8_t* data, std::size_t size)
{
    CBusObjectTable& objects = CBusLink::Objects();
    const QString path = objects.Export(static_cast<IOleObject*>(&g_target), kPeer);
    if (path.isEmpty())
        std::abort();
    QString altered = path;
    altered[altered.size() - 1] = altered.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const QString paths[] = {path, kClassPath, QStringLiteral("/corvane/o1"), altered};

    Reader in(data, size);
    for (int message = 0; message < kMaxMessages && !in.AtEnd(); ++message) {
        const std::uint8_t head = in.Byte();
        const bool fromPeer = !(head & 1);
        const QString& target = paths[(head >> 1) & 3];
        const int which = (head >> 3) % (kInterfaceCount + 2);
        const QString member = in.Text();
        const QString interface = which < kInterfaceCount   ? CBusLink::InterfaceName(kInterfaces[which])
                                  : which == kInterfaceCount ? CBusObjectTable::ObjectInterface()
                                                             : in.Text();
        QVariantList args;
        for (int count = in.Byte() % 8; count > 0; --count)
            args << ReadArgument(in);

        const bool exported = objects.Find(target) != nullptr;
        const long before = g_target.calls;
        QVariantList out{QStringLiteral("left over")};
        const HRESULT hr = objects.Handle(fromPeer ? kPeer : kStranger, target, interface, member, args, out);
        if (!exported) {
            // Nobody's path: nothing reached, nothing answered.
            if (hr != RPC_E_DISCONNECTED || !out.isEmpty() || g_target.calls != before)
                std::abort();
        } else if (target == path && !fromPeer) {
            // Another peer's call: refused, nothing reached, the object still its peer's.
            if (hr != E_ACCESSDENIED || !out.isEmpty() || g_target.calls != before || !objects.Find(path))
                std::abort();
        } else if (target == kClassPath && !objects.Find(kClassPath)) {
            std::abort();
        }
    }
    // What the peers were handed goes with them.
    objects.TakePeer(kPeer);
    objects.TakePeer(kStranger);
    if (objects.Find(path) || !objects.Find(kClassPath))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Objects in a message become proxies, as they do in a process that serves others.
    CDispatchProxy::RegisterOnLink();
    CClassFactoryProxy::RegisterOnLink();
    COleObjectProxy::RegisterEmbeddingInterfaces();
    // A class object answers anyone on the bus.
    if (!CBusLink::Objects().ExportClassObject(kClassPath, static_cast<IClassFactory*>(&g_target)))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzPayload(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    FuzzMessages(data, size);
    return 0;
}
