#include "runtime/Show.h"

#include "runtime/Demo.h"

int PlayShow(PartMaker makePart, Pacing pacing) {
    Demo* demo =
        new Demo(kShowTitle, kShowWidth, kShowHeight, kShowBits, kShowFullscreen, makePart, pacing);
    if (!demo->HasWindow()) {
        // The window has shown its error; there is nothing to prepare or run.
        delete demo;
        return 1;
    }
    demo->Init();
    const int exitCode = demo->Run();
    demo->Shutdown();
    delete demo;
    return exitCode;
}
