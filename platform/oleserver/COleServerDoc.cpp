/*
 * Makes the embedded item on first request and keeps it; requests to show or hide go to the
 * installed handler.
 */
#include "COleServerDoc.h"
#include "COleServerItem.h"

COleServerDoc::COleServerDoc() = default;

COleServerDoc::~COleServerDoc() = default;

COleServerItem* COleServerDoc::GetEmbeddedItem()
{
    if (!m_pEmbeddedItem)
        m_pEmbeddedItem.reset(OnGetEmbeddedItem());
    return m_pEmbeddedItem.get();
}

bool COleServerDoc::OnShowDocument(bool show)
{
    return m_show ? m_show(show) : false;
}
