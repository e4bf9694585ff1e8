/*
 * Checks which file each image of a set is read from, what a damaged or absent file gives, and
 * that sets built on the same folder share pixel data. The files are installed before an
 * ImagesManager is constructed, because the images are compared straight after construction. File
 * names and set members are paired by position alone, through two lists that must keep the same
 * order.
 */
#include "InstalledArtwork.h"

namespace
{
using InstalledImages = BV::Test::InstalledArtwork;

const char* const fileNames[]{ "Background",     "Screens",         "Screens_Output", "Btn_Round_Off",
                               "Btn_Round_On",   "Btn_Phase_L_Off", "Btn_Phase_L_On", "Btn_Phase_R_Off",
                               "Btn_Phase_R_On", "Btn_Stereo_On",   "Btn_Mono_Off",   "Btn_Mono_On",
                               "Knob",           "Fader_Gain",      "Fader_Trim",     "Screen_Bassmono",
                               "Screen_Meter",   "Clip_LED" };

// Lists the members in the order of fileNames, with the off state at index 0 and the on state at
// index 1 of a button pair. A new image has to go at the same position in both lists.
std::vector<juce::Image> imagesOf (const ImagesManager::ImageSet& s)
{
    return { s.background,
             s.screens,
             s.screensOutput,
             s.roundButton[0],
             s.roundButton[1],
             s.phaseLeftButton[0],
             s.phaseLeftButton[1],
             s.phaseRightButton[0],
             s.phaseRightButton[1],
             s.stereoButtonOn,
             s.monoButton[0],
             s.monoButton[1],
             s.knob,
             s.gainFader,
             s.trimFader,
             s.bassMonoScreen,
             s.meterScreen,
             s.clipLed };
}

TEST_F (InstalledImages, EachImageComesFromItsOwnFileAndAMissingThemeGivesNullImages)
{
    // Each file of the Dark set gets a width of its own, so a mix-up shows.
    int width = 1;
    // The width is the index plus one: Background is 1 pixel wide, Btn_Round_Off 4 and Clip_LED
    // 18.
    for (const auto* name : fileNames)
        installImage (juce::String ("Images/MD/Dark/") + name + ".png", juce::Colours::red, width++);
    // Overwrites the valid 13-pixel image from the loop, so the widths of the files after it keep
    // their numbers.
    installFile ("Images/MD/Dark/Knob.png", "not a png"); // damaged

    const ImagesManager manager (install.getChildFile ("Images/MD"));
    const auto dark = imagesOf (manager.imageSets[0]);
    for (size_t i = 0; i < dark.size(); ++i)
    {
        SCOPED_TRACE (fileNames[i]);
        if (juce::String (fileNames[i]) == "Knob")
            EXPECT_TRUE (dark[i].isNull());
        else
            EXPECT_EQ (dark[i].getWidth(), (int) i + 1);
    }

    // Nothing was installed for Light, so its images are null, but the set still knows its folder.
    for (const auto& image : imagesOf (manager.imageSets[1]))
        EXPECT_TRUE (image.isNull());
    EXPECT_EQ (manager.imageSets[1].folder, install.getChildFile ("Images/MD/Light"));
}

TEST_F (InstalledImages, ASecondSetOnTheSameFolderSharesThePixels)
{
    installImage ("Images/SD/Dark/Background.png", juce::Colours::blue);
    const ImagesManager first (install.getChildFile ("Images/SD"));
    // With the file gone, the second manager can't get the image by reading the disk again.
    install.getChildFile ("Images/SD/Dark/Background.png").deleteFile();
    const ImagesManager second (install.getChildFile ("Images/SD"));

    // Null images have no pixel data and would compare equal below, so validity is checked first.
    ASSERT_TRUE (second.imageSets[0].background.isValid());
    EXPECT_EQ (second.imageSets[0].background.getPixelData(), first.imageSets[0].background.getPixelData());
}
} // namespace
