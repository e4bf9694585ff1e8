/*
 * Loads all bitmaps of one resolution up front, so that drawing code finds both themes ready in
 * plain fields. Each set keeps its own folder and resolves names against it, and the two sets are
 * built in the order in which a theme index selects them.
 */
#include "resources/ImagesManager.h"

ImagesManager::ImageSet::ImageSet (juce::File themeFolder) : folder (std::move (themeFolder))
{
    background = loadImage ("./Background.png");
    screens = loadImage ("./Screens.png");
    screensOutput = loadImage ("./Screens_Output.png");
    roundButton = { loadImage ("./Btn_Round_Off.png"), loadImage ("./Btn_Round_On.png") };
    phaseLeftButton = { loadImage ("./Btn_Phase_L_Off.png"), loadImage ("./Btn_Phase_L_On.png") };
    phaseRightButton = { loadImage ("./Btn_Phase_R_Off.png"), loadImage ("./Btn_Phase_R_On.png") };
    stereoButtonOn = loadImage ("./Btn_Stereo_On.png");
    monoButton = { loadImage ("./Btn_Mono_Off.png"), loadImage ("./Btn_Mono_On.png") };
    knob = loadImage ("./Knob.png");
    gainFader = loadImage ("./Fader_Gain.png");
    trimFader = loadImage ("./Fader_Trim.png");
    bassMonoScreen = loadImage ("./Screen_Bassmono.png");
    meterScreen = loadImage ("./Screen_Meter.png");
    clipLed = loadImage ("./Clip_LED.png");
}

juce::Image ImagesManager::ImageSet::loadImage (const juce::String& fileName) const
{
    // The names passed in already begin with "./", which gives "././Knob.png"; getChildFile drops
    // both leading parts, so the image is looked up directly in the folder.
    return BV::loadCachedImage (folder.getChildFile ("./" + fileName));
}

ImagesManager::ImagesManager (juce::File resolutionFolder)
    : BV::ImagesManagerBase (resolutionFolder), imageSets{ ImageSet (resolutionFolder.getChildFile ("Dark")),
                                                           ImageSet (resolutionFolder.getChildFile ("Light")) }
{
}
