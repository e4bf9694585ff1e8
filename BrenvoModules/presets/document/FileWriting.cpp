#include "presets/document/FileWriting.h"

namespace BV
{
bool replaceFileContentSafely (const juce::File& target, const juce::String& text)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (target.existsAsFile() && !target.hasWriteAccess())
        return false;

    if (!target.getParentDirectory().createDirectory())
        return false;

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto numBytes = text.getNumBytesAsUTF8();

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen())
            return false;

        if (!out.write (text.toRawUTF8(), numBytes))
            return false;

        out.flush(); // also syncs the file to the device

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    // A rename, so the target is either the old file or the new one. The temporary file, if still
    // there, goes with its holder.
    return temporary.getFile().replaceFileIn (target);
}
} // namespace BV
