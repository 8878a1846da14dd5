// The queue link as the program starts: spoken to at once when the queue program runs, left alone
// (and not started) when it does not.
#include "documents/docentry.h"
#include "output/tests/queuefixture.h"

namespace {

using StartLink = queuetest::QueueSuite;

TEST_F(StartLink, OpensTheConversationWithARunningQueueAndStartsNone) {
    queuetest::StopQueue();
    EXPECT_EQ(InitDDEConnect(nullptr), 1);
    EXPECT_FALSE(gDDEPtr()->Connected());
    EXPECT_EQ(::FindWindowA(kQueueWindowClass, nullptr), nullptr) << "nothing was started";

    ASSERT_EQ(CheckAndConnectRW(nullptr, 1), 1);  // output starts the queue
    gDDEPtr()->TDDEDisconnect(0);
    ASSERT_FALSE(gDDEPtr()->Connected());
    EXPECT_EQ(InitDDEConnect(nullptr), 1);
    EXPECT_TRUE(gDDEPtr()->Connected());
    std::string setups;
    EXPECT_TRUE(gDDEPtr()->Request("SetupList", &setups));
    EXPECT_EQ(setups, "Test Cutter;File Cutter;Pipe Cutter;Narrow Cutter;");
}

}  // namespace
