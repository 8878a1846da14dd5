// The output queue program in its own process, reached through the queue link over DDE: its set-ups
// and their records, macros, ownership of the port, jobs written to a device and refused, the device
// answering on a pipe, and a queue that went away.
#include "output/tests/queuefixture.h"
#include "programs/rw/hpglout.h"
#include <ddeml.h>
#include <cmath>
#include <cstring>
#include <thread>

namespace {
using namespace queuetest;

class QueueLink : public QueueSuite {};

TEST_F(QueueLink, ListsItsSetupsAndTheirRecords) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    EXPECT_EQ(gDDEPtr()->IsLocalJX(), 1);
    char where[32];
    gDDEPtr()->GetConnectionName(where);
    EXPECT_STREQ(where, GetMyComputerName());

    short len = 0;
    ASSERT_TRUE(GetSetupNameListLen(&len));
    std::string expected = "Test Cutter;File Cutter;Pipe Cutter;Narrow Cutter;";
    EXPECT_EQ(len, static_cast<short>(expected.size()));
    char names[80];
    GetSetupNameList(names, sizeof names);
    EXPECT_EQ(std::string(names), expected);

    OutputSetupRecord r;
    ASSERT_TRUE(GetSetupRecordByName("File Cutter", &r));
    EXPECT_EQ(r.sizeAWidth, 12.0);
    EXPECT_EQ(r.sizeALength, 24.0);
    EXPECT_EQ(r.useDeviceMargin, 1);
    EXPECT_EQ(r.deviceMargin, 0.5);
    EXPECT_EQ(r.interactive, 0);
    short port = 0;
    EXPECT_EQ(GetSetupNameandPort("File Cutter", &port), NV_PORT_FILE);
    EXPECT_EQ(port, NV_PORT_FILE);
    EXPECT_EQ(GetSetupNameandPort("Test Cutter", nullptr), NV_PORT_DEVICE_PATH);

    // Names the queue does not know, or that could not be one of its names, are refused.
    for (const char* bad : {"No Such Cutter", "", "File Cutter\tPort=COM1", "File\nCutter"})
        EXPECT_FALSE(GetSetupRecordByName(bad, &r)) << bad;
    EXPECT_EQ(GetSetupNameandPort("No Such Cutter", &port), -1);
}

TEST_F(QueueLink, FillsTheMacroMenuOfASetup) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    MacroListRecord list;
    InitMacros(&list);
    HMENU menu = ::CreatePopupMenu();
    ReadMacros(&list, menu, 2, "Test Cutter");
    ASSERT_EQ(::GetMenuItemCount(menu), 3);
    char text[64];
    ::GetMenuStringA(menu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Thick vinyl");
    EXPECT_EQ(::GetMenuItemID(menu, 1), NV_MACRO_COMMAND_FIRST + 1);
    EXPECT_EQ(list.macroIndex, 2);
    HandleMacroMenu(&list, menu, 1);
    EXPECT_EQ(list.macroIndex, 1);
    EXPECT_TRUE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(menu, 2, MF_BYPOSITION) & MF_CHECKED);
    // Another set-up without macros: only "None", chosen.
    ReadMacros(&list, menu, 2, "File Cutter");
    EXPECT_EQ(::GetMenuItemCount(menu), 1);
    EXPECT_EQ(list.macroIndex, 0);
    ::DestroyMenu(menu);
}

// A second program on the same queue, with a DDE instance of its own.
struct OtherProgram {
    DWORD inst = 0;
    HCONV conv = nullptr;
    static HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
    OtherProgram() {
        ::DdeInitializeA(&inst, Callback, APPCMD_CLIENTONLY, 0);
        HSZ service = ::DdeCreateStringHandleA(inst, kQueueService, CP_WINANSI);
        HSZ topic = ::DdeCreateStringHandleA(inst, kQueueTopic, CP_WINANSI);
        conv = ::DdeConnect(inst, service, topic, nullptr);
        ::DdeFreeStringHandle(inst, service);
        ::DdeFreeStringHandle(inst, topic);
    }
    ~OtherProgram() {
        if (conv) ::DdeDisconnect(conv);
        ::DdeUninitialize(inst);
    }
    bool Execute(const char* command) {
        DWORD result = 0;
        return ::DdeClientTransaction((LPBYTE)command, (DWORD)std::strlen(command) + 1, conv, nullptr, 0, XTYP_EXECUTE,
                                      5000, &result) != nullptr;
    }
};

TEST_F(QueueLink, OneProgramHoldsThePortUntilAnotherKeepsIt) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    NVMessageRecorder messages;
    ASSERT_EQ(OKToUsePort(), 1);
    EXPECT_EQ(HasOwnership(), 1);
    {
        OtherProgram other;
        ASSERT_NE(other.conv, nullptr);
        EXPECT_FALSE(other.Execute("Own"));
        EXPECT_TRUE(other.Execute("KeepOwnership"));
        EXPECT_EQ(HasOwnership(), 0);
        EXPECT_EQ(OKToUsePort(), 0);
        ASSERT_EQ(messages.Seen.size(), 1u);
        EXPECT_NE(messages.Seen[0].text.find("Keep Ownership"), std::string::npos);
    }
    // The other program went: the port is free again.
    EXPECT_EQ(OKToUsePort(), 1);
    KeepOwnership();
    EXPECT_EQ(HasOwnership(), 1);
}

QueueJob TwoCuts(const char* setup, int16_t route) {
    QueueJob job;
    std::memcpy(job.header.signature, "\x04\x08\x05\x03", 4);
    job.setup = setup;
    job.cutToMode = route;
    job.colours = {{1, "Red"}};
    job.paths = {{0, {0, 0, 1016, 0, 1016, 1016, 0, 0}}, {0, {2032, 0, 3048, 508}}};
    return job;
}

bool SendWhole(const QueueJob& job) {
    std::vector<unsigned char> bytes = SerializeQueueJob(job);
    TDDEObject* link = gDDEPtr();
    if (!link->Execute("JobBegin\t" + std::to_string(bytes.size()))) return false;
    for (size_t at = 0; at < bytes.size(); at += 100)
        if (!link->Poke("JobData", bytes.data() + at, static_cast<DWORD>(std::min<size_t>(100, bytes.size() - at))))
            return false;
    return link->Execute("JobEnd");
}

TEST_F(QueueLink, WritesAJobAsHpglToTheSetupsPort) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    ::DeleteFileA(DevicePath().c_str());
    QueueJob job = TwoCuts("Test Cutter", NV_CUTTO_QUEUE);
    NVCopyField(job.header.macro, sizeof job.header.macro, "Slow");
    ASSERT_TRUE(SendWhole(job));
    EXPECT_EQ(WaitForJobs(), "Sent");
    nvtest::ByteVec out = nvtest::ReadFileBytes(DevicePath());
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "IN;VS5;VS25;FS90;SP1;PU0,0;PD1016,0,1016,1016,0,0;PU2032,0;PD3048,508;PU;SP0;");
}

TEST_F(QueueLink, WritesTheFileRouteToTheChosenFileOnlyWhenWhole) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    std::string target = gFolder + "\\chosen.plt";
    QueueJob job = TwoCuts("File Cutter", NV_CUTTO_FILE);
    NVCopyField(job.header.outputFile, sizeof job.header.outputFile, target.c_str());
    ASSERT_TRUE(SendWhole(job));
    EXPECT_EQ(WaitForJobs(), "Sent");
    EXPECT_TRUE(nvtest::FileExists(target));
    EXPECT_FALSE(nvtest::FileExists(target + ".rw-part"));

    // A relative path or a device is no file to write a job to.
    for (const char* bad : {"chosen.plt", "\\\\.\\COM1", ""}) {
        NVCopyField(job.header.outputFile, sizeof job.header.outputFile, bad);
        EXPECT_FALSE(SendWhole(job)) << bad;
        EXPECT_NE(gDDEPtr()->LastError().find("full path"), std::string::npos);
    }
}

TEST_F(QueueLink, RefusesJobsItCannotTake) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    EXPECT_FALSE(SendWhole(TwoCuts("No Such Cutter", NV_CUTTO_DEVICE)));
    EXPECT_NE(gDDEPtr()->LastError().find("No Such Cutter"), std::string::npos);
    // The file port needs the file route.
    EXPECT_FALSE(SendWhole(TwoCuts("File Cutter", NV_CUTTO_DEVICE)));
    // A job that is not whole: fewer bytes than announced, or damaged.
    TDDEObject* link = gDDEPtr();
    ASSERT_TRUE(link->Execute("JobBegin\t500"));
    EXPECT_TRUE(link->Poke("JobData", "RWJ2", 4));
    EXPECT_FALSE(link->Execute("JobEnd"));
    std::vector<unsigned char> bytes = SerializeQueueJob(TwoCuts("Test Cutter", 0));
    bytes[bytes.size() - 20] ^= 0x7F;  // a point count runs past the end
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(link->Execute("JobBegin\t" + std::to_string(bytes.size())));
    EXPECT_TRUE(link->Poke("JobData", bytes.data(), static_cast<DWORD>(bytes.size())));
    EXPECT_FALSE(link->Execute("JobEnd"));
    // More than announced is dropped on arrival.
    ASSERT_TRUE(link->Execute("JobBegin\t8"));
    link->Poke("JobData", bytes.data(), 16);
    EXPECT_FALSE(link->Execute("JobEnd"));
}

// Plays a device on the pipe: answers "OH;" with its hard-clip limits and keeps what it was sent.
struct PipeDevice {
    std::string received;
    std::string answer = "0,0,609600,24384\r";
    bool Serve(int connections) {
        for (int i = 0; i < connections; ++i) {
            HANDLE h = ::CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE) return false;
            if (!::ConnectNamedPipe(h, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return false;
            char buf[512];
            DWORD n = 0;
            while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n) {
                received.append(buf, n);
                if (received.size() >= 3 && received.compare(received.size() - 3, 3, "OH;") == 0) {
                    DWORD w = 0;
                    ::WriteFile(h, answer.data(), static_cast<DWORD>(answer.size()), &w, nullptr);
                }
            }
            ::CloseHandle(h);
        }
        return true;
    }
};

TEST_F(QueueLink, AnInteractiveDeviceAnswersItsSizeAndFollowsThePen) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    PipeDevice device;
    std::thread serve([&device] { device.Serve(3); });
    ::Sleep(200);
    double length = 1, width = 1;
    EXPECT_EQ(GetPageSize("Pipe Cutter", &length, &width), 1);
    EXPECT_DOUBLE_EQ(length, 600.0);
    EXPECT_DOUBLE_EQ(width, 24.0);
    ::Sleep(100);
    ASSERT_EQ(InitInteractive("Pipe Cutter"), 1);
    InteractivePenMove("Pipe Cutter", 1.0, 0.5);
    ReleaseInteractive("Pipe Cutter");
    ::Sleep(100);
    ShowMe("Pipe Cutter", 2.0, 1.0, 0.0, 0.0);
    serve.join();
    EXPECT_EQ(device.received,
              "OH;IN;PU;PU1016,508;PU;IN;PU0,0;PU2032,0;PU2032,1016;PU0,1016;PU0,0;");
    // A set-up that is no interactive device gives no size and no pen; the values stay.
    EXPECT_EQ(GetPageSize("Test Cutter", &length, &width), 0);
    EXPECT_EQ(length, 600.0);
    EXPECT_EQ(InitInteractive("Test Cutter"), 0);
}

TEST_F(QueueLink, AQueueThatWentAwayIsStartedAgain) {
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    StopQueue();
    std::string answer;
    DWORD t0 = ::GetTickCount();
    EXPECT_FALSE(gDDEPtr()->Request("SetupList", &answer));
    EXPECT_EQ(gDDEPtr()->IsLocalJX(), -1);
    EXPECT_LT(::GetTickCount() - t0, 5000u);
    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);
    EXPECT_TRUE(gDDEPtr()->Request("SetupList", &answer));
    EXPECT_EQ(answer, "Test Cutter;File Cutter;Pipe Cutter;Narrow Cutter;");

    // Without the program file nothing can be started, and the user is told.
    StopQueue();
    SetWorkingPath(nvtest::ScratchFolder("noqueue").c_str());
    NVMessageRecorder messages;
    EXPECT_EQ(CheckAndConnectRW(nullptr, 1), 0);
    ASSERT_EQ(messages.Seen.size(), 1u);
    EXPECT_NE(messages.Seen[0].text.find("rw.exe"), std::string::npos);
    SetWorkingPath(gFolder.c_str());
}

// ---- the device language, without the queue -------------------------------------------------------

TEST(HpglOutput, BladeOffsetCarriesCutsOnAndSwingsRoundCorners) {
    // A straight cut is carried on by the offset at both ends.
    EXPECT_EQ(BladeOffsetPath({0, 0, 1000, 0}, 10), (std::vector<int32_t>{10, 0, 1010, 0}));
    // A right-angled corner: along x to the corner, a quarter swing round it, then up.
    std::vector<int32_t> p = BladeOffsetPath({0, 0, 1000, 0, 1000, 1000}, 10);
    ASSERT_GE(p.size(), 8u);
    EXPECT_EQ(p[2], 1010);
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(p[p.size() - 4], 1000);  // the swing ends pointing up from the corner
    EXPECT_EQ(p[p.size() - 3], 10);
    EXPECT_EQ(p[p.size() - 2], 1000);
    EXPECT_EQ(p[p.size() - 1], 1010);
    for (size_t i = 4; i + 4 < p.size(); i += 2)  // every swing point lies on the circle round the corner
        EXPECT_NEAR(std::hypot(p[i] - 1000.0, p[i + 1] - 0.0), 10.0, 1.0);
    // Without an offset the path stays as it is.
    EXPECT_EQ(BladeOffsetPath({0, 0, 5, 5}, 0), (std::vector<int32_t>{0, 0, 5, 5}));
}

TEST(HpglOutput, PensPerColourWhenAllColoursGoTogether) {
    QueueJob job;
    job.allColors = 1;
    job.colours = {{1, "Red"}, {2, "Blue"}};
    job.paths = {{0, {0, 0, 10, 10}}, {1, {5, 5, 6, 6}}, {1, {7, 7, 8, 8}}};
    QueueSetupInfo plain;
    EXPECT_EQ(JobToHpgl(job, plain), "IN;SP1;PU0,0;PD10,10;SP2;PU5,5;PD6,6;PU7,7;PD8,8;PU;SP0;");
}

}  // namespace
