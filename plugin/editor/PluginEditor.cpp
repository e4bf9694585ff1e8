/*
 * Builds the editor window, keeps its size within what the display allows, and lays out a header,
 * a main panel and an optional hints strip over a themed background. The saved width setting
 * drives the size: updatePluginSize() reads it and derives the height from the aspect ratio, and
 * resized() writes the new width back, picks the bitmap set for the height and places the
 * children. A theme change recolours the look-and-feel, rebuilds both sections and lays them out
 * again. A timer, started once the editor is showing, polls render scale and display and tightens
 * or relaxes the size limits. The desktop-wide default look-and-feel is shared by the open editors
 * and handed on when one closes.
 */
#include "editor/PluginEditor.h"

#include "editor/HeaderSection.h"
#include "editor/MainSection.h"

#include "BrenvoHints.h"
#include "ProductIdentity.h"
#include "gui/widgets/ComponentPlacement.h"
#include "presets/resources/ResourceIds.h"
#include "presets/settings/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Whether the display can give an OpenGL context at all. JUCE's render thread does not survive a
    context that could not be created, so without one the editor shows its painted layer only. */
bool openGLIsAvailable();

// The minimum is a fraction of the design height, the maximum a fraction of the display's usable
// height: a usable height of 1080 allows 0.88 * 1080 = 950.4, rounded to 950.
constexpr float minimumHeightFactor = 0.4f;
constexpr float maximumHeightFactor = 0.88f;
// Fraction of the height above the hints strip by which the background component is shifted down;
// 1000 pixels give a shift of 4.
constexpr float backgroundOffset = 0.004f;
constexpr int displayCheckTimer = 0;
constexpr int displayCheckMs = 300;
constexpr int popupSize = 500;
constexpr float framesPerSecond = 60.0f;

/** Editor heights below which the "VSD", "SD" and "MD" bitmaps are used; "HD" above. */
constexpr std::array<int, 3> resolutionThresholds{ 600, 725, 850 };

/** Open editors, oldest first. The desktop holds the default look-and-feel only weakly, so when
    the editor whose look-and-feel it is closes, the next one hands over its own: menus and alerts
    of the editors still open keep the product's look. Message thread only. */
std::vector<PluginEditor*>& openEditors()
{
    static std::vector<PluginEditor*> editors;
    return editors;
}

// Gives the base type, so callers that need a value cast it to the concrete parameter type and
// skip the step when the setting is missing or of another type.
std::shared_ptr<BV::InternalParameterBase> findSetting (Resources::ParamIndex index)
{
    return BV::SettingsManager::getInstance()->prefs.getParameter (Resources::id (index));
}

int roundHalfEven (double value) { return (int) std::nearbyint (value); }

juce::String hintsDocument() { return juce::String::fromUTF8 (BV::Hints::Hints_xml, BV::Hints::Hints_xmlSize); }

/** The about box that the editor base builds fails while the desktop's default look-and-feel
    already defines its colours (that of another open editor), so the base is built on the
    framework's default; applyTheme makes this editor's look the default again. */
juce::String hintsDocumentOnFrameworkLook()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    return hintsDocument();
}
} // namespace

//==================================================================================================
PluginEditor::PluginEditor (PluginProcessor& p)
    : BV::PluginEditorBase (p, hintsDocumentOnFrameworkLook(), BV::Identity::downloadPage, BV::Identity::siteRoot,
                            BV::Identity::productId, Resources::id (Resources::HINTS), &p.getValueTreeState()),
      processor (p), renderer (openGLContext, framesPerSecond)
{
    // Comes before createSections(), so that themeIndex is set when the sections are built, and
    // puts back a default look-and-feel after the base was built without one.
    applyTheme();

    if (auto theme = findSetting (Resources::THEME))
        registerToSignal (theme,
                          [this]
                          {
                              // The order matters: themeIndex must be new before the sections are
                              // rebuilt, and the rebuilt sections have no bounds until resized()
                              // places them. resized() also swaps in the new theme's background
                              // picture.
                              applyTheme();
                              createSections();
                              resized();
                              repaint();
                          });

    background = std::make_unique<juce::ImageComponent>();
    background->setImagePlacement (juce::RectanglePlacement::centred);
    background->setInterceptsMouseClicks (false, false);
    // Added before the sections so that it stays behind them; sections rebuilt later are again
    // added in front.
    addAndMakeVisible (*background);

    createSections();

    // Hidden and deaf to the mouse until a resize shows it; on other systems it never shows.
    resizeCover.setOpacity (1.0f);
    resizeCover.setAlwaysOnTop (true);
    resizeCover.setInterceptsMouseClicks (false, false);
    addChildComponent (resizeCover);

    // JUCE reads the pixel format and the required version when the context is attached, so all of
    // this has to precede attachTo().
    openGLContext.setMultisamplingEnabled (true);
    juce::OpenGLPixelFormat format (8, 8, 8, 0);
    format.multisamplingLevel = 2;
    openGLContext.setPixelFormat (format);
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // The display's answer does not change while the process runs; asking costs a connection.
    static const bool openGL = openGLIsAvailable();
    if (openGL)
        openGLContext.attachTo (*this);

    setLookAndFeel (&editorLookAndFeel);
    startDisplayCheckOnceShowing();
    // Left until the background and the sections exist, because setSize() leads straight into
    // resized(), which lays them out.
    updatePluginSize();

    // Correlation measuring is on only while an editor wants it; the destructor switches it off
    // again.
    processor.setCorrelationEnabled (true);
    openEditors().push_back (this);

    aboutPopup.setLogo (*getTheme().productLogomark);
    aboutLookAndFeel.setColour (BV::Ids::About::namesColour, juce::Colour (0xffb4b4b4));
    aboutLookAndFeel.setColour (BV::Ids::About::valuesColour, juce::Colour (0xffffffff));
    aboutLookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffb4b4b4));
    aboutPopup.setLookAndFeel (&aboutLookAndFeel);
}

void PluginEditor::setHintsFont (const juce::Font& font) { hintsPanel.setHintsFont (font); }

PluginEditor::~PluginEditor()
{
    // Detaching first ends the rendering, so no frame can be drawn while the children and the
    // renderer are being taken apart.
    openGLContext.detach();

    // The sections go before the look-and-feel changes below, each of which would otherwise walk
    // every widget of them (and rebuild every slider's text box) only for them to be deleted.
    stopTimer (displayCheckTimer);
    mainSection.reset();
    background.reset();
    header.reset();

    // JUCE requires that no component still refers to a look-and-feel when that object is
    // destroyed, hence the resets here and for the about popup.
    setLookAndFeel (nullptr);

    // Both states live in the processor, which outlives the editor, so they would otherwise stay
    // on after the window has closed.
    processor.setBassMonoListen (false);
    processor.setCorrelationEnabled (false);
    aboutPopup.setLookAndFeel (nullptr);

    // This editor must leave the list before a successor is picked below, or back() could return
    // the one being destroyed.
    auto& editors = openEditors();
    editors.erase (std::remove (editors.begin(), editors.end(), this), editors.end());

    auto& desktop = juce::Desktop::getInstance();
    // Acts only if the default is this editor's own. With A and then B open, B's look is the
    // default: closing A changes nothing, closing B hands over to A's. With no editor left, null
    // brings back the framework's default.
    if (&desktop.getDefaultLookAndFeel() == &editorLookAndFeel)
        desktop.setDefaultLookAndFeel (editors.empty() ? nullptr : &editors.back()->editorLookAndFeel);
}

//==================================================================================================
const Resources::Theme& PluginEditor::getTheme() const { return Resources::getInstance()->getTheme (themeIndex); }

// Null until resized() has fetched an images manager, or when the theme has no image set; callers
// must check. The pointer leads into the current manager, which resized() replaces, so it should
// not be kept.
const ImagesManager::ImageSet* PluginEditor::getImageSet() const
{
    if (imagesManager == nullptr || !juce::isPositiveAndBelow (themeIndex, (int) imagesManager->imageSets.size()))
        return nullptr;

    return &imagesManager->imageSets[(size_t) themeIndex];
}

// Visible hints make the design taller at the same width, which changes the aspect ratio.
// updatePluginSize() has to run after the panel is shown or hidden for the window to follow.
float PluginEditor::getDesignHeight() const
{
    return hintsPanel.isVisible() ? designHeight + hintsStripHeight : designHeight;
}

//==================================================================================================
void PluginEditor::applyTheme()
{
    // If the setting is missing or is not a choice, themeIndex keeps its previous value.
    if (auto theme = std::dynamic_pointer_cast<BV::ChoiceParameter> (findSetting (Resources::THEME)))
        themeIndex = theme->getValue();

    const auto& t = getTheme();
    // The change log is deliberately inverted against the alerts: the text colour fills its
    // background and the alert background colours its text.
    editorLookAndFeel.setColour (BV::Ids::ChangeLog::backgroundColour, t.textColour);
    editorLookAndFeel.setColour (BV::Ids::ChangeLog::textColour, t.alertBackgroundColour);
    editorLookAndFeel.setColour (juce::AlertWindow::backgroundColourId, t.alertBackgroundColour);
    editorLookAndFeel.setColour (juce::Label::textColourId, t.textColour);
    editorLookAndFeel.setColour (juce::AlertWindow::outlineColourId, t.accentColour);
    editorLookAndFeel.setColour (juce::ScrollBar::thumbColourId, t.accentColour);
    editorLookAndFeel.setColour (juce::TextButton::textColourOffId, t.accentColour);
    editorLookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, t.accentColour);

    renderer.setBackgroundColour (t.panelColour);
    hintsPanel.setBackgroundColour (t.hintsBackgroundColour);
    // The default is one per process, so the editor that applied its theme last supplies it for
    // menus and alerts.
    juce::Desktop::getInstance().setDefaultLookAndFeel (&editorLookAndFeel);
}

// Serves both the first build and theme changes. Each new section is complete before the move
// assignment deletes the old one, so for a moment two of a kind exist. The caller must lay them
// out afterwards, since nothing here sets bounds.
void PluginEditor::createSections()
{
    auto newHeader = std::make_unique<HeaderSection> (*this);
    header = std::move (newHeader);
    addAndMakeVisible (*header);

    auto newMain = std::make_unique<MainSection> (*this);
    mainSection = std::move (newMain);
    addAndMakeVisible (*mainSection);
}

//==================================================================================================
const juce::Displays::Display* PluginEditor::findDisplay() const
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (localAreaToGlobal (getLocalBounds()));
}

// Sets ratio and limits before the size, so that the constrainer already describes the new shape
// when setSize() takes effect. Needed whenever the design height changes, as updateSizeLimits()
// leaves the ratio alone.
void PluginEditor::updatePluginSize()
{
    const auto H = getDesignHeight();
    const auto aspect = designWidth / H;
    constrainer.setFixedAspectRatio (std::max (0.0, (double) aspect));

    const auto minHeight = std::max (0, roundHalfEven (minimumHeightFactor * H));
    // With no display found, half the int range serves as "no limit" and leaves headroom for
    // arithmetic on it.
    auto maxWidth = std::numeric_limits<int>::max() / 2;
    auto maxHeight = maxWidth;

    if (const auto* display = findDisplay())
    {
        // The maxima are raised to the minima if need be, so a very small display cannot produce a
        // maximum below the minimum.
        maxWidth = std::max (minimumWidth, display->userArea.getWidth());
        maxHeight = std::max (minHeight, roundHalfEven (maximumHeightFactor * (float) display->userArea.getHeight()));
    }

    constrainer.setSizeLimits (minimumWidth, minHeight, maxWidth, maxHeight);
    setConstrainer (&constrainer);
    setResizable (true, true);

    auto width = 0.0f;
    if (auto w = std::dynamic_pointer_cast<BV::SliderParameter> (findSetting (Resources::PLG_W)))
        width = w->getValue();

    const auto newWidth = roundHalfEven (width);
    // Derived from the unrounded width, so that the rounding of the width is not carried into the
    // height.
    const auto newHeight = roundHalfEven ((double) width / (double) aspect);

    if constexpr (coversResizes)
        coverResize (newWidth, newHeight);

    setSize (newWidth, newHeight);
}

// Puts the cover over the editor before the size changes and hides it from a posted message, which
// runs only after the current resize has returned. The SafePointer turns that message into a no-op
// if the editor has been deleted in the meantime.
void PluginEditor::coverResize (int newWidth, int newHeight)
{
    resizeCover.setVisible (true);
    resizeCover.setSize (std::max (300, newWidth), std::max (200, newHeight));
    juce::MessageManager::callAsync (
        [cover = juce::Component::SafePointer<juce::Component> (&resizeCover)]
        {
            if (cover != nullptr)
                cover->setVisible (false);
        });
}

// Works from the display and scale that timerCallback() stored, so both must be updated before the
// call; with no usable display the old limits stay. A usable width of 1920 at scale 1.5 gives a
// maximum of 1280. A scale that is zero, negative or NaN counts as 1.
void PluginEditor::updateSizeLimits()
{
    if (!lastDisplay.has_value() || lastDisplay->totalArea.getWidth() <= 0 || lastDisplay->totalArea.getHeight() <= 0)
        return;

    const auto H = getDesignHeight();
    const auto S = lastRenderScale > 0.0f ? lastRenderScale : 1.0f;
    const auto minHeight = std::max (0, roundHalfEven (minimumHeightFactor * H));
    const auto maxWidth = std::max (minimumWidth, roundHalfEven ((float) lastDisplay->userArea.getWidth() / S));
    const auto maxHeight =
        std::max (minHeight, roundHalfEven (maximumHeightFactor * (float) lastDisplay->userArea.getHeight() / S));

    constrainer.setSizeLimits (minimumWidth, minHeight, maxWidth, maxHeight);
}

// The editor may be made visible before or after it joins a window, so this hook and
// visibilityChanged() both try to start the check.
void PluginEditor::parentHierarchyChanged() { startDisplayCheckOnceShowing(); }

void PluginEditor::visibilityChanged() { startDisplayCheckOnceShowing(); }

void PluginEditor::startDisplayCheckOnceShowing()
{
    // isShowing() needs a window and visible parents. The running test keeps repeated calls from
    // restarting the interval.
    if (isShowing() && !isTimerRunning (displayCheckTimer))
        startTimer (displayCheckTimer, displayCheckMs);
}

void PluginEditor::timerCallback (int timerID)
{
    if (timerID != displayCheckTimer)
        return;

    const auto scale = (float) openGLContext.getRenderingScale();

    // NaN is unequal even to itself, so a NaN scale counts as a change on every tick.
    if (scale != lastRenderScale || std::isnan (scale) || std::isnan (lastRenderScale))
    {
        // Stored first because updateSizeLimits() reads it; checkComponentBounds() then applies
        // the new limits to the current size, which may resize the editor.
        lastRenderScale = scale;
        updateSizeLimits();
        constrainer.checkComponentBounds (this);
    }

    // The display list is rebuilt (and its records freed) when the system's displays change, so
    // the editor keeps a copy of the record it last saw, not a pointer into the list.
    const auto* display = findDisplay();
    // Losing the display counts as a change only if one was known before; gaining the first one
    // always does.
    const auto changed = display == nullptr ? lastDisplay.has_value()
                                            : !lastDisplay.has_value() || display->totalArea != lastDisplay->totalArea
                                                  || display->userArea != lastDisplay->userArea
                                                  || display->scale != lastDisplay->scale;
    if (changed)
    {
        lastDisplay = display == nullptr ? std::nullopt : std::optional<juce::Displays::Display> (*display);
        updateSizeLimits();
        constrainer.checkComponentBounds (this);
    }
}

//==================================================================================================
void PluginEditor::resized()
{
    BV::PluginEditorBase::resized();

    auto* settings = BV::SettingsManager::getInstance();
    if (auto w = std::dynamic_pointer_cast<BV::SliderParameter> (findSetting (Resources::PLG_W)))
    {
        // Only the width is saved, since the height follows from the aspect ratio. The value is
        // set before saving and before the signal, so listeners find the new width.
        w->setValue ((float) getWidth());
        settings->saveSettings();
        settings->settingChanged.emit (Resources::id (Resources::PLG_W));
    }

    // Starts at the index past the last threshold, the largest set, and takes the first threshold
    // above the height: 700 is not below 600 but is below 725, giving 1, while 850 gives 3.
    auto resolution = (int) resolutionThresholds.size();
    for (size_t i = 0; i < resolutionThresholds.size(); ++i)
        if (getHeight() < resolutionThresholds[i])
        {
            resolution = (int) i;
            break;
        }

    auto* resources = Resources::getInstance();
    imagesManager = resources->getImagesManager (resolution);
    {
        // The map is shared by all processors through the Resources singleton, so the write is
        // made under its lock.
        const juce::ScopedLock sl (resources->processorImagesLock);
        resources->processorImages[&processor] = imagesManager;
    }

    const auto w = (float) getWidth();
    // h shrinks to the height left for the sections, while H keeps the full height. D is the
    // design height that corresponds to H, so a ratio x / D * H scales a design length to pixels.
    auto h = (float) getHeight();
    const auto H = h;
    auto D = designHeight;
    juce::Rectangle<float> hintsArea;

    if (hintsPanel.isVisible())
    {
        // The strip takes its share of the combined design height. Were it a tenth of
        // designHeight, a window of 1100 would give it 100 and leave 1000.
        const auto strip = std::min (h, H * hintsStripHeight / (designHeight + hintsStripHeight));
        hintsArea = { 0.0f, h - strip, w, strip };
        h -= strip;
        D = designHeight + hintsStripHeight;
    }

    if (const auto* images = getImageSet(); images != nullptr && background != nullptr)
    {
        // Skips the repaint when nothing changed. The constructor's centred placement differs from
        // the one wanted here, so the first pass with images always sets the picture.
        if (background->getImage() != images->screens
            || background->getImagePlacement() != juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit))
        {
            background->setImage (images->screens, juce::RectanglePlacement::stretchToFit);
            background->repaint();
        }
    }

    if (background != nullptr)
        BV::Utils::setBoundsFloat (*background, 0.0f, backgroundOffset * h, w, h);

    // Scaled with H and D together, so showing the hints does not change the header's proportion
    // to the width; the cap at h keeps the main section's height from going negative.
    const auto hh = std::min (h, H * headerHeight / D);

    if (hintsPanel.isVisible())
        BV::Utils::setBoundsFloat (hintsPanel, hintsArea);

    if (mainSection != nullptr)
        BV::Utils::setBoundsFloat (*mainSection, 0.0f, hh, w, h - hh);
    if (header != nullptr)
        BV::Utils::setBoundsFloat (*header, 0.0f, 0.0f, w, hh);

    aboutPopup.setFonts (fonts[3], fonts[3]);

    const auto& typeface = Resources::getInstance()->defaultTypeface;
    // These heights are fixed and do not scale with the editor, unlike the bounds above.
    editorLookAndFeel.setFont (BV::Ids::Button::font, juce::Font (typeface).withHeight (20.0f));
    editorLookAndFeel.setFont (BV::Ids::Label::font, juce::Font (typeface).withHeight (18.0f));
}

void PluginEditor::paint (juce::Graphics& g)
{
    // Paints nothing until resized() has supplied a valid image. The hints strip is left out of
    // the area, and fillDestination keeps the picture's proportions, cropping what overhangs.
    const auto* images = getImageSet();
    if (images == nullptr || !images->background.isValid())
        return;

    const auto strip = hintsPanel.isVisible() ? hintsPanel.getHeight() : 0;
    const auto area = juce::Rectangle<int> (0, 0, getWidth(), std::max (0, getHeight() - strip)).toFloat();
    g.drawImage (images->background, area, juce::RectanglePlacement::fillDestination);
}

void PluginEditor::positionPopup()
{
    if (popup == nullptr)
        return;

    // Only the height gives way to a small editor: at 400 high the popup is 400 high at y = 0, at
    // 800 it is 500 high at y = 150. The width stays 500, so x is negative in a narrower editor.
    const auto height = roundHalfEven (std::min (popupSize, getHeight()));
    popup->setBounds ((getWidth() - popupSize) / 2, (getHeight() - height) / 2, popupSize, height);
    popup->toFront (true);
}

#if JUCE_LINUX
#include <GL/glx.h>

namespace
{
bool openGLIsAvailable()
{
    // The framework loads the X library at run time rather than linking it; so does this.
    juce::DynamicLibrary x11 ("libX11.so.6");
    using OpenDisplay = Display* (*) (const char*);
    using CloseDisplay = int (*) (Display*);
    // Both functions are needed, since an opened connection must also be closed; failing to find
    // either counts as no OpenGL.
    const auto openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (x11.getFunction ("XCloseDisplay"));
    if (openDisplay == nullptr || closeDisplay == nullptr)
        return false;

    // A null name makes Xlib use the DISPLAY environment variable; a null result means that no X
    // server could be reached.
    auto* display = openDisplay (nullptr);
    if (display == nullptr)
        return false;

    // The call requires these outputs, but only its result is used: whether the server offers the
    // GLX extension.
    int errorBase = 0, eventBase = 0;
    const auto available = glXQueryExtension (display, &errorBase, &eventBase) != 0;
    closeDisplay (display);
    return available;
}
} // namespace
#else
namespace
{
// Other systems are not probed, so there the constructor always attaches the context.
bool openGLIsAvailable() { return true; }
} // namespace
#endif
