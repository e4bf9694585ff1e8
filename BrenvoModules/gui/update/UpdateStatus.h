#pragma once

namespace BV
{
/** What the update service last said about this product, process-wide. */
enum class UpdateStatus : int
{
    unknown = -1,     // no usable answer yet
    upToDate = 0,     // "uptodate"
    upgrade = 1,      // "upgrade"
    forceUpgrade = 2, // "force_upgrade"
};
} // namespace BV
