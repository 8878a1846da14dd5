// The program's side of the link to the output queue program, started with the program. A queue
// program that runs already is spoken to at once; one that does not is neither looked for nor
// started here: output starts it when it first needs it.
#include "documents/docentry.h"
#include "engine/common/common.h"
#include "engine/common/queuelink.h"
#include "engine/common/queueproto.h"

int InitDDEConnect(HINSTANCE instance) {
    const int ready = NVInitDDE(instance);
    if (ready && ::FindWindowA(kQueueWindowClass, nullptr)) gDDEPtr()->Connect(false);
    return ready;
}
