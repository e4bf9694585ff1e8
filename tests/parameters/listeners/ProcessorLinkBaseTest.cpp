/*
 * Checks that the release hook runs once, however often unlinking is requested, the destructor's
 * own request included.
 */
#include "parameters/listeners/ProcessorLinkBase.h"

#include <gtest/gtest.h>

TEST (ProcessorLinkBase, ReleasesTheLinksOnce)
{
    struct Header : BV::ProcessorLinkBase
    {
        // Called here because a base destructor could no longer reach this class's override.
        ~Header() override { unlinkProcessor(); }
        void releaseProcessorLinks() override { ++*releases; }
        int* releases;
    };

    int releases = 0;
    {
        Header header;
        header.releases = &releases;
        header.unlinkProcessor();
        header.unlinkProcessor();
        EXPECT_EQ (releases, 1);
    }

    EXPECT_EQ (releases, 1);
}
