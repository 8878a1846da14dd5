// The program's entry point.
#include "shell/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
    return NVWinMain(instance, prevInstance, cmdLine, cmdShow);
}
