// An example without test data (an example or scheme file opened as a task brings none): it
// installs without a message, proposes nothing and invites to nothing; its scheme loads.
#include "demo/Activation.h"
#include "demo/Engine.h"
#include "examples/Examples.h"
#include "scheme/DataBlSch.h"
#include "support/TestSupport.h"

namespace {

class ActivationWithoutTest : public CoreTest {
protected:
  TempWorkDir dir;
};

TEST_F(ActivationWithoutTest, InstallsWithoutAMessageAndProposesNothing) {
  for (const char* spec : {"", "   "}) {
    SCOPED_TRACE(std::string("\"") + spec + "\"");
    // A test parsed before leaves nothing behind.
    ResetAllData();
    ActivateExample(Example_demo_while_factorial());
    ASSERT_EQ(NTaskInVars, 1);
    ASSERT_FALSE(TestInvitation.empty());

    ExampleData bare = Example_demo_while_factorial();
    bare.TestSpec = spec;
    ActivateExample(bare);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Only();
    EXPECT_EQ(NTaskInVars + NTaskOutVars + NTaskInVects + NTaskOutVects + NTaskInMatrs +
                  NTaskOutMatrs,
              0);
    EXPECT_TRUE(TestInvitation.empty());
    EXPECT_EQ(LastBlRow, 11) << "the scheme loads all the same";
    DeleteWorkFiles();
  }
}

}  // namespace
