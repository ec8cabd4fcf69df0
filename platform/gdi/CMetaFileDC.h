#pragma once
// A device context that writes a metafile instead of drawing: a Windows metafile or an
// enhanced metafile, held in memory. Its records are in the units of its device; the
// picture's frame says which part of them it shows.
#include "CDC.h"
#include "MetafileHandles.h"
#include <string>

class MetafileBackEnd;

class CMetaFileDC : public CDC
{
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC();
    ~CMetaFileDC() override;

    // A Windows metafile whose device is the screen.
    BOOL Create();
    // An enhanced metafile whose device is the reference context's, which becomes the
    // attribute context and must outlive this one. The description: the program's name.
    BOOL CreateEnhanced(CDC* reference, const std::string& description);
    // The device area the picture shows (default: everything drawn).
    void SetFrame(const RECT& deviceFrame);
    // Ends the metafile and hands it out; the context is gone afterwards. A null handle
    // for a context that was not created as that kind.
    HMETAFILE Close();
    HENHMETAFILE CloseEnhanced();

private:
    std::vector<BYTE> Finish();

    MetafileBackEnd* m_metafile = nullptr;
    bool m_enhanced = false;
};
