// The output queue program for the tests: a copy of rw.exe in a scratch folder with a settings file of
// the test's, so that the queue link starts that copy (from its working folder) and every job goes to
// the scratch folder. Set-ups: "Test Cutter" (24 by 48 inches) on a device path that is a file,
// "File Cutter" (12 by 24, a device margin of 0.5) on the file port, "Pipe Cutter" on a named pipe the
// test plays the device on, "Narrow Cutter" (8 by 15) on the device path.
#pragma once
#include "engine/common/common.h"
#include "engine/common/queuelink.h"
#include "engine/common/queueproto.h"
#include "tests/support/filebytes.h"
#include "tests/support/testsupport.h"
#include <gtest/gtest.h>
#include <string>

namespace queuetest {

inline std::string gFolder;
inline const char kPipe[] = "\\\\.\\pipe\\nvtest-cutter";

inline std::string DevicePath() { return gFolder + "\\device.plt"; }

inline void WriteSettings() {
    std::string ini = gFolder + "\\rw.ini";
    std::string text =
        "[Queue]\r\nSetups=4\r\nActive=Test Cutter\r\n"
        "[Setup1]\r\nName=Test Cutter\r\nPort=" + DevicePath() +
        "\r\nSizeAWidth=24\r\nSizeALength=48\r\nSizeBWidth=15\r\nSizeBLength=30\r\nSpeed=25\r\nPressure=90\r\n"
        "Macro=Slow\tVS5;\r\nMacro=Thick vinyl\tFS200;\r\n"
        "[Setup2]\r\nName=File Cutter\r\nPort=FILE\r\nSizeAWidth=12\r\nSizeALength=24\r\nUseDeviceMargin=1\r\nDeviceMargin=0.5\r\n"
        "[Setup3]\r\nName=Pipe Cutter\r\nPort=" + std::string(kPipe) + "\r\nInteractive=1\r\n"
        "[Setup4]\r\nName=Narrow Cutter\r\nPort=" + DevicePath() + "\r\nSizeAWidth=8\r\nSizeALength=15\r\n";
    nvtest::WriteFileText(ini, text);
}

// Ends every queue program of this desktop that answers the link, then its copy is free again.
inline void StopQueue() {
    gDDEPtr()->TDDEDisconnect(0);
    for (int i = 0; i < 50; ++i) {
        HWND w = ::FindWindowA(kQueueWindowClass, nullptr);
        if (!w) return;
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        if (HANDLE p = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            ::TerminateProcess(p, 0);
            ::WaitForSingleObject(p, 5000);
            ::CloseHandle(p);
        }
        ::Sleep(100);
    }
}

// A suite that runs with the queue program copy.
class QueueSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StopQueue();
        gFolder = nvtest::ScratchFolder("queue");
        ::CopyFileA((nvtest::ProgramFolder() + "\\rw.exe").c_str(), (gFolder + "\\rw.exe").c_str(), FALSE);
        WriteSettings();
        SetWorkingPath(gFolder.c_str());
    }
    static void TearDownTestSuite() {
        StopQueue();
        SetWorkingPath(nvtest::ProgramFolder().c_str());
    }
};

// Waits until the queue reports every job finished; the last job's state ("Sent", "Failed", ...).
inline std::string WaitForJobs() {
    std::string jobs, last;
    for (int i = 0; i < 300; ++i) {
        if (!gDDEPtr()->Request("Jobs", &jobs)) return "no answer";
        if (jobs.find("\tWriting\t") == std::string::npos && jobs.find("\tWaiting\t") == std::string::npos) break;
        ::Sleep(20);
    }
    size_t end = jobs.rfind('\n', jobs.size() >= 2 ? jobs.size() - 2 : 0);
    std::string line = jobs.substr(end == std::string::npos ? 0 : end + 1);
    std::vector<std::string> f = SplitQueueFields(line);
    return f.size() > 1 ? f[1] : std::string();
}

}  // namespace queuetest
