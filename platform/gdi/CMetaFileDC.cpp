/*
 * Records drawing calls as metafile bytes by giving a device context a back end that writes
 * records. The context owns that back end, and m_metafile is a plain pointer to it, set only after
 * the context is attached and cleared when it is deleted. Close and CloseEnhanced check the kind,
 * then share Finish, which collects the bytes and ends the context before a handle is made from
 * them.
 */
#include "CMetaFileDC.h"
#include "DeviceContext.h"
#include "EmfBackEnd.h"
#include "WmfBackEnd.h"

IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CMetaFileDC::CMetaFileDC() = default;

CMetaFileDC::~CMetaFileDC()
{
    // A borrowed attribute context is not ours to delete.
    ReleaseAttribDC();
}

BOOL CMetaFileDC::Create()
{
    if (m_hDC)
        return FALSE;
    auto backEnd = std::make_unique<WmfBackEnd>(GdiDeviceInfo::Screen());
    MetafileBackEnd* metafile = backEnd.get();
    if (!Attach(new DeviceContext(std::move(backEnd), false)))
        return FALSE;
    m_metafile = metafile;
    m_enhanced = false;
    return TRUE;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, const std::string& description)
{
    if (m_hDC || !reference || !reference->GetSafeHdc())
        return FALSE;
    GdiDeviceInfo info = reference->GetSafeHdc()->BackEnd().Info();
    // The size in pixels comes from the reference context's own answer, replacing what its back
    // end reported.
    info.horzRes = reference->GetDeviceCaps(HORZRES);
    info.vertRes = reference->GetDeviceCaps(VERTRES);
    auto backEnd = std::make_unique<EmfBackEnd>(info, description);
    MetafileBackEnd* metafile = backEnd.get();
    if (!Attach(new DeviceContext(std::move(backEnd), false)))
        return FALSE;
    SetAttribDC(reference->GetSafeHdc());
    m_metafile = metafile;
    m_enhanced = true;
    return TRUE;
}

void CMetaFileDC::SetFrame(const RECT& deviceFrame)
{
    // QRect counts its last row and column as inside, hence the - 1: left 0 and right 100 become
    // columns 0 to 99.
    if (m_metafile)
        m_metafile->SetFrame(QRect(QPoint(deviceFrame.left, deviceFrame.top),
                                   QPoint(deviceFrame.right - 1, deviceFrame.bottom - 1)));
}

std::vector<BYTE> CMetaFileDC::Finish()
{
    // The bytes have to be taken first, as DeleteDC below ends the context that owns the back end.
    std::vector<BYTE> bits = m_metafile->Finish();
    ReleaseAttribDC();
    // The borrowed attribute context is dropped and both handles are the same again before
    // DeleteDC runs.
    m_hAttribDC = m_hDC;
    DeleteDC();
    m_metafile = nullptr;
    return bits;
}

HMETAFILE CMetaFileDC::Close()
{
    if (!m_metafile || m_enhanced)
        return HMETAFILE{};
    const std::vector<BYTE> bits = Finish();
    return SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_metafile || !m_enhanced)
        return HENHMETAFILE{};
    const std::vector<BYTE> bits = Finish();
    return SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
}
