/*
 * Keeps one registry of interfaces and one of exported objects, and leads each incoming call
 * through both. Handle finds the object by its path, checks the sender against the entry's peer,
 * answers the link's own members itself and passes the rest to the stub registered under the
 * interface name. An empty peer marks a class object; Export refuses an empty peer, so only
 * ExportClassObject makes such an entry.
 */
#include "CBusObjectTable.h"

#include <QRandomGenerator>

namespace {

// 128 bits: a path no peer guesses, nor reads off another path.
constexpr int kPathWords = 4;

} // namespace

QString CBusObjectTable::RootPath()
{
    return QStringLiteral("/corvane");
}

QString CBusObjectTable::ObjectInterface()
{
    return QStringLiteral("org.corvane.Com.Object");
}

void CBusObjectTable::RegisterInterface(REFIID iid, CBusProxyMaker proxy, CBusStub stub)
{
    // Both maps are written together: Handle goes from name to IID in one and from IID to stub in
    // the other, where operator[] would make an empty entry if none were there.
    m_interfaces[iid] = InterfaceEntry{std::move(proxy), std::move(stub)};
    m_interfaceIds[CBusLink::InterfaceName(iid)] = iid;
}

bool CBusObjectTable::IsInterfaceRegistered(REFIID iid) const
{
    return m_interfaces.count(iid) != 0;
}

const CBusProxyMaker* CBusObjectTable::ProxyMaker(REFIID iid) const
{
    const auto found = m_interfaces.find(iid);
    return found == m_interfaces.end() ? nullptr : &found->second.proxy;
}

std::vector<IID> CBusObjectTable::Interfaces() const
{
    std::vector<IID> iids;
    for (const auto& [iid, entry] : m_interfaces)
        iids.push_back(iid);
    return iids;
}

QString CBusObjectTable::Export(IUnknown* object, const QString& peer)
{
    // An object for nobody in particular would answer everybody.
    if (!object || peer.isEmpty())
        return {};
    QString path;
    do {
        quint32 words[kPathWords];
        QRandomGenerator::system()->fillRange(words);
        path = RootPath() + QStringLiteral("/o");
        // Padding with zeros gives every path the same length: 0x1f becomes 0000001f, and four
        // words make 32 digits.
        for (const quint32 word : words)
            path += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    } while (m_exports.count(path));
    m_exports[path] = ExportEntry{CComPtr<IUnknown>(object), peer};
    return path;
}

bool CBusObjectTable::ExportClassObject(const QString& path, IUnknown* object)
{
    if (!object || !path.startsWith(RootPath() + "/") || m_exports.count(path))
        return false;
    m_exports[path] = ExportEntry{CComPtr<IUnknown>(object), {}};
    return true;
}

void CBusObjectTable::Revoke(const QString& path)
{
    m_exports.erase(path);
}

IUnknown* CBusObjectTable::Find(const QString& path) const
{
    const auto found = m_exports.find(path);
    // Borrowed: the reference stays with the table, so a caller that may cause a Revoke has to
    // take one of its own first.
    return found == m_exports.end() ? nullptr : found->second.object.Get();
}

std::vector<CComPtr<IUnknown>> CBusObjectTable::TakePeer(const QString& peer)
{
    std::vector<CComPtr<IUnknown>> taken;
    if (peer.isEmpty())
        return taken;
    for (auto it = m_exports.begin(); it != m_exports.end();) {
        if (it->second.peer == peer) {
            taken.push_back(std::move(it->second.object));
            it = m_exports.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

HRESULT CBusObjectTable::Handle(const QString& sender, const QString& path, const QString& interface,
                                const QString& member, const QVariantList& in, QVariantList& out)
{
    out.clear();
    const auto found = m_exports.find(path);
    if (found == m_exports.end())
        return RPC_E_DISCONNECTED;
    const bool classObject = found->second.peer.isEmpty();
    // The bus names the sender; only the peer the object was handed to reaches it.
    if (!classObject && found->second.peer != sender)
        return E_ACCESSDENIED;
    // Held over the call: a stub may release the export itself.
    const CComPtr<IUnknown> object = found->second.object;
    if (interface == ObjectInterface()) {
        if (member == QLatin1String("Release")) {
            // A class object is shared by its callers, so a Release from one of them succeeds and
            // leaves it exported. For other objects the table's reference goes here, while the
            // local one puts off destruction until the map is consistent.
            if (!classObject)
                m_exports.erase(found);
            return S_OK;
        }
        if (member == QLatin1String("QueryInterface") && in.size() == 1) {
            const auto iid = GUID::Parse(in[0].toString().toStdString());
            CComPtr<IUnknown> asked;
            if (!iid || FAILED(object->QueryInterface(*iid, asked.Receive())))
                return E_NOINTERFACE;
            return S_OK;
        }
        return E_NOTIMPL;
    }
    const auto iid = m_interfaceIds.find(interface);
    if (iid == m_interfaceIds.end())
        return E_NOINTERFACE;
    // Copied: a stub may register interfaces itself.
    const CBusStub stub = m_interfaces[iid->second].stub;
    CComPtr<IUnknown> asked;
    // The stub gets the pointer answered for this very IID, as FactoryStub, for one, casts it
    // straight to its interface.
    if (FAILED(object->QueryInterface(iid->second, asked.Receive())))
        return E_NOINTERFACE;
    return stub(asked.Get(), member, in, out, sender);
}
