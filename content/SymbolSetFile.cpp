/*
 * Gathers drawings for a palette set, gives the symbols their icons and saves everything as one
 * workbook. Symbols are wrapped in new drawings as they are added, and their pictures are made
 * only on writing, so that later additions still show. Both kinds of picture, rendered and from a
 * resource, pass through a packed bitmap that one helper turns into a shape and frees.
 */
#include "SymbolSetFile.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kToolShapeServices.h"
#include "common/model/kWrkBk.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PackedDib.h"
#include "platform/services/ResourceBitmap.h"
#include <QImage>
#include <QPainter>

namespace {

// The palette's icon cell leaves room for a picture of this many pixels.
constexpr int kPictureWidth = 56;
constexpr int kPictureHeight = 32;
constexpr int kPictureMargin = 2;
constexpr COLORREF kPictureBackground = 0xFFFFFF;

} // namespace

SymbolSetFile::SymbolSetFile(kEnvironment& environment, std::string name, const kScale& scale)
    : m_environment(environment), m_name(std::move(name)), m_scale(scale)
{
}

SymbolSetFile::~SymbolSetFile() = default;

// The members pass to the drawing's symbol layer. The returned reference stays good while more
// symbols are added, because the list holds pointers to the drawings, but it must not be used
// after the set is written.
kDrawing& SymbolSetFile::AddSymbol(const std::string& name, std::vector<kShape*> members,
                                   const OptionEntries& properties)
{
    auto drawing = std::make_unique<kDrawing>(name, m_scale, m_environment);
    kLayer* symbol = drawing->AddLayerByName(kLayer::kSymbolName);
    for (kShape* member : members)
        symbol->AddShape(member, false);
    for (const auto& [key, value] : properties)
        symbol->SetAttribute(key, value);
    m_drawings.push_back(std::move(drawing));
    // Kept in step with the drawings by index: true asks for a picture on writing.
    m_pictured.push_back(true);
    return *m_drawings.back();
}

void SymbolSetFile::AddDrawing(std::unique_ptr<kDrawing> drawing)
{
    m_drawings.push_back(std::move(drawing));
    m_pictured.push_back(false);
}

bool SymbolSetFile::Write(const std::string& path)
{
    for (size_t i = 0; i < m_drawings.size(); ++i) {
        if (!m_pictured[i] || m_drawings[i]->GetSymbolInfo())
            continue;
        // A missing picture ends the write before a file is begun. The set keeps its drawings, and
        // those already pictured are skipped if it is written again.
        kShape* picture = MakeSymbolPicture(*m_drawings[i]);
        if (!picture)
            return false;
        m_drawings[i]->SetSymbolInfo(std::unique_ptr<kShape>(picture));
    }
    // The drawings are given away whether or not the file gets written, so both lists are emptied
    // together and the set starts over.
    const bool written = WriteDrawingFile(m_environment, path, m_name, std::move(m_drawings));
    m_drawings.clear();
    m_pictured.clear();
    return written;
}

namespace {

// The picture shape of the packed bitmap, which it frees, made by the environment's
// services.
kShape* PictureOfDib(HGLOBAL dib, const kEnvironment& environment)
{
    // The bitmap is freed on each path, including those without services or a screen context, so
    // callers must not use it afterwards.
    kToolShapeServices* pictures = environment.Find<kToolShapeServices>();
    if (!dib || !pictures) {
        if (dib)
            GlobalFree(dib);
        return nullptr;
    }
    kShape* picture = nullptr;
    CDC screen;
    if (screen.CreateCompatibleDC(nullptr)) {
        // One world unit per pixel: the icon drawings' scale.
        Sdc dc(&screen, kScale(kPaperPixel, kWorldPixel, 1.0, 1), environment.Settings());
        picture = pictures->MakePicture(dib, dc);
    }
    GlobalFree(dib);
    return picture;
}

} // namespace

kShape* MakeSymbolPicture(kDrawing& drawing)
{
    // Checked before rendering, so that no bitmap is rendered that could not become a picture.
    if (!drawing.Environment().Find<kToolShapeServices>())
        return nullptr;
    return PictureOfDib(drawing.RenderToDib(drawing.GetScale(), drawing.Environment().Settings(), SSize(kPictureWidth, kPictureHeight), kPictureMargin,
                                            kPictureBackground, kPictureBackground),
                        drawing.Environment());
}

kShape* MakeResourcePicture(kEnvironment& environment, const std::string& bitmapName)
{
    ResourceBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapName))
        return nullptr;
    // What the picture leaves transparent shows the pictures' background.
    QImage opaque(bitmap.Image().size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    opaque.fill(QColor(GetRValue(kPictureBackground), GetGValue(kPictureBackground), GetBValue(kPictureBackground)));
    QPainter painter(&opaque);
    painter.drawImage(0, 0, bitmap.Image());
    painter.end();
    return PictureOfDib(PackedDib::WriteGlobal(opaque, 24), environment);
}

bool WriteDrawingFile(kEnvironment& environment, const std::string& path, const std::string& workbookName,
                      std::vector<std::unique_ptr<kDrawing>> drawings)
{
    CCorvaneDoc document(environment, new kWrkBk);
    document.GetWrkBk()->SetName(workbookName);
    // Releasing hands each drawing to the workbook, so the vector's pointers no longer delete
    // them.
    for (auto& drawing : drawings)
        document.GetWrkBk()->AddDrawing(drawing.release());
    // Any result other than 1 counts as a failure.
    return document.SaveToPath(path) == 1;
}
