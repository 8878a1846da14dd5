// The program's entry point.
#include "shell/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int cmdShow) {
    gHInstance = instance;
    nvApp = new TNorvaneApp("Norvane-Studio", instance, cmdShow);
    int status = nvApp->Run();
    delete nvApp;
    nvApp = nullptr;
    return status;
}
