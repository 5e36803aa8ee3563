// The registry of named handlers: a call is never silently lost.
#include "platform/services/HandlerRegistry.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(HandlerRegistry, UnregisteredFailsRegisteredRuns) {
    platform::HandlerRegistry r(QStringLiteral("menu command"));
    // Standard error is captured so the registry's printed report can be checked along with the
    // test failure.
    testing::internal::CaptureStderr();
    bool ran = false;
    // Running a name nobody registered returns false and adds a nonfatal failure whose text starts
    // with the registry's label.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(r.run(QStringLiteral("Nobody"))),
                            "menu command Nobody called, but nobody registered it");
    r.on(QStringLiteral("Mine"), [&] { ran = true; });
    EXPECT_TRUE(r.run(QStringLiteral("Mine")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ran);
    EXPECT_NE(err.find("menu command Nobody called, but nobody registered it\n"), std::string::npos) << err;
    // A successful run prints nothing.
    EXPECT_EQ(err.find("Mine"), std::string::npos) << err;
}

} // namespace
