/*
 * Exercises the safe file replacement against real files in a scratch folder. Each test calls it
 * on one kind of target, then reads the disk back: the return value must agree with the content
 * found, and a refused or failed write must leave what was there before.
 */
#include "presets/document/FileWriting.h"

#include "../support/PresetsTestSupport.h"

namespace
{
using BV::Test::ScratchFolder;

TEST (FileWriting, WritesExactlyTheTextsBytesAndCreatesTheFolders)
{
    ScratchFolder scratch;
    const auto target = scratch / "a/b/settings.prefs";
    // The \xc3\xb8 pair is one character, so the text has 22 characters but 23 bytes; a size taken
    // from the character count would fail below.
    const juce::String text = juce::String::fromUTF8 ("line one\r\nline \xc3\xb8 two\r\n");

    ASSERT_TRUE (BV::replaceFileContentSafely (target, text));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), text);
    EXPECT_EQ (bytes.getSize(), text.getNumBytesAsUTF8());

    ASSERT_TRUE (BV::replaceFileContentSafely (target, "short"));
    EXPECT_EQ (target.loadFileAsString(), "short");
    // A single entry means that no temporary file stayed beside the target.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (FileWriting, AFailedWriteLeavesTheOldFileWholeAndNoLitter)
{
    ScratchFolder scratch;
    const auto target = BV::Test::writeFile (scratch / "preset.pst", "old content");

    {
        // The limit lasts for this block only; 5000 characters exceed it partway through the
        // write.
        const BV::Test::FileSizeLimit limit (1000);
        EXPECT_FALSE (BV::replaceFileContentSafely (target, juce::String::repeatedString ("x", 5000)));
    }

    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (
        scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
        1);
    // Counting hidden files as well catches a leftover that the count above would pass over.
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (FileWriting, RefusesAFolderInTheFilesPlaceOrInItsFoldersPlace)
{
    ScratchFolder scratch;
    const auto folderTarget = scratch / "taken.pst";
    folderTarget.createDirectory();
    BV::Test::writeFile (folderTarget.getChildFile ("inside"), "keep");
    EXPECT_FALSE (BV::replaceFileContentSafely (folderTarget, "text"));
    EXPECT_TRUE (folderTarget.getChildFile ("inside").existsAsFile());

    const auto fileAsFolder = BV::Test::writeFile (scratch / "Presets", "a file");
    EXPECT_FALSE (BV::replaceFileContentSafely (fileAsFolder.getChildFile ("new.pst"), "text"));
    EXPECT_EQ (fileAsFolder.loadFileAsString(), "a file");
}
} // namespace
