// Functions that the engine libraries reach by name: exported from the program with C linkage.
#pragma once
#ifndef NV_EXPORT
#define NV_EXPORT extern "C" __declspec(dllexport)
#endif
