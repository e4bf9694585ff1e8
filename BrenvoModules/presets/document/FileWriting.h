#pragma once

#include <juce_core/juce_core.h>

namespace BV
{
/** Replaces the file's content with the text's UTF-8 bytes, creating missing parent folders.

    The text goes to a hidden file beside the target, which replaces the target only once every
    byte has been written and flushed to the device; so a failed or interrupted write leaves the
    old file whole. Returns false, and leaves the target as it was, when the target is a folder or
    a read-only file, or when any step fails. Runs on the calling thread. */
bool replaceFileContentSafely (const juce::File& target, const juce::String& text);
} // namespace BV
