// A small program serving embedded byte documents over the session bus, as the drawing
// program serves drawings: showing an object the first time stands for its window
// opening, and then, as a user's File > Update and closing would, sends the document with
// "+" added to the object's containers and tells them the window has closed. With
// CORVANE_EMBED_TEST_SERVER=keep the window stays open until a container closes the
// object: a close that saves sends the document with "+" first, the others only close
// (but a prompt on a document "?y..." or "?c..." is answered late, Yes or Cancel).
// It ends when killed, when its bus has gone, or at the latest after a minute.
#include "BytesDocument.h"
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/com/ComLocalServer.h"
#include "platform/olectl/COleObjectProxy.h"
#include "platform/olectl/COleServerObject.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <cstring>

namespace {

const CLSID kBytes = GUID::FromText("{0DDC0DE0-0000-4000-8000-0000000000B5}");
constexpr int kLifetimeMs = 60000;
constexpr int kLateAnswerMs = 1500;
const int g_anchor = 0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTimer::singleShot(kLifetimeMs, &app, [] { QCoreApplication::exit(0); });
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::exit(0);
    });
    busWatch.start(200);
    const char* mode = std::getenv("CORVANE_EMBED_TEST_SERVER");
    const bool keep = mode && std::strcmp(mode, "keep") == 0;

    CComModule module(&g_anchor);
    CClassFactory factory(module, ClassInfo{kBytes, "CorvaneTest.Bytes", "Bytes"}, [keep, &module] {
        auto* object = new COleServerObject(module, kBytes, std::make_unique<BytesDocument>());
        object->GetDocument()->SetShowHandler([object, keep, shown = false](bool show) mutable {
            if (!show || shown || keep)
                return true;
            shown = true;
            QTimer::singleShot(0, [object] {
                auto* document = static_cast<BytesDocument*>(object->GetDocument());
                std::vector<std::uint8_t> edited = document->bytes;
                edited.push_back('+');
                object->SendUpdate(edited);
                object->SendClose();
            });
            return true;
        });
        object->OnContainerClose([object](DWORD option) {
            std::vector<std::uint8_t> edited = static_cast<BytesDocument*>(object->GetDocument())->bytes;
            // A document "?y..." or "?c..." stands for a user who answers the prompt Yes or
            // Cancel only after the container's link would have timed out.
            const char answer = option == OLECLOSE_PROMPTSAVE && edited.size() >= 2 ? char(edited[1]) : 0;
            if (answer == 'y' || answer == 'c') {
                QEventLoop user;
                QTimer::singleShot(kLateAnswerMs, &user, &QEventLoop::quit);
                user.exec();
            }
            if (answer == 'c') {
                object->SendClose();
                return OLE_E_PROMPTSAVECANCELLED;
            }
            if (option == OLECLOSE_SAVEIFDIRTY || answer == 'y') {
                edited.push_back('+');
                object->SendUpdate(edited);
            }
            object->SendClose();
            return S_OK;
        });
        return static_cast<IUnknown*>(static_cast<IOleObject*>(object));
    });
    COleObjectProxy::RegisterEmbeddingInterfaces();
    std::uint32_t cookie = 0;
    if (FAILED(CoRegisterClassObject(kBytes, &factory, &cookie)))
        return 5;
    const int result = app.exec();
    CoRevokeClassObject(cookie);
    return result;
}
