#pragma once

#include "editor/TolvaneLookAndFeel.h"
#include "processor/PluginProcessor.h"
#include "resources/Resources.h"

#include "brenvo_plugins_opengl/components/OpenGLVisualizersRenderer.h"
#include "gui/editor/PluginEditorBase.h"
#include "gui/panels/Overlay.h"
#include "parameters/listeners/InternalParamBaseSignalHandlerAsync.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>
#include <optional>

class HeaderSection;
class MainSection;

/** Tolvane's editor window: the header, the painted background and screens, the main section and
    the OpenGL layer under them, on which every meter is drawn.

    It keeps the aspect ratio of the design (1427 wide, 1013 high, plus a 35-high hints strip while
    the help shows), remembers its width in the settings, picks the bitmap resolution by its
    height and rebuilds both sections when the theme setting changes. Every operation runs on the
    message thread; the meters draw on the OpenGL thread from atomic values only. */
class PluginEditor : public BV::PluginEditorBase,
                     public juce::MultiTimer,
                     public BV::InternalParamBaseSignalHandlerAsync<PluginEditor>
{
public:
    static constexpr float designWidth = 1427.0f;
    static constexpr float designHeight = 1013.0f;
    static constexpr float hintsStripHeight = 35.0f;
    static constexpr float headerHeight = 81.0f;
    static constexpr int minimumWidth = 571;
    /** Whether a resize is hidden behind an opaque cover until the window has its new size: on
        macOS a host shows the stretched old content for a moment otherwise. */
#if JUCE_MAC
    static constexpr bool coversResizes = true;
#else
    static constexpr bool coversResizes = false;
#endif

    explicit PluginEditor (PluginProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void timerCallback (int timerID) override;

    PluginProcessor& getProcessor() noexcept { return processor; }
    const Resources::Theme& getTheme() const;
    /** The bitmaps of the current theme at the current resolution; null before the first layout or
        when the resolution has no set. */
    const ImagesManager::ImageSet* getImageSet() const;
    BV::OpenGLVisualizersRenderer& getRenderer() noexcept { return renderer; }
    juce::Font getFont (int slot) const { return fonts[(size_t) slot]; }
    void setFont (int slot, const juce::Font& font) { fonts[(size_t) slot] = font; }
    int getThemeIndex() const noexcept { return themeIndex; }
    /** The font of the hints panel's title and text, which follow the main section's size. */
    void setHintsFont (const juce::Font&);

    HeaderSection* getHeader() noexcept { return header.get(); }
    MainSection* getMainSection() noexcept { return mainSection.get(); }
    juce::ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** Shows the resize cover over at least 300 x 200 pixels at the editor's origin, for a resize
        to the given size, and hides it again once the message queue has handled the resize. Run
        before every resize where coversResizes holds; public so that it can be tried elsewhere. */
    void coverResize (int newWidth, int newHeight);
    const BV::Overlay& getResizeCover() const noexcept { return resizeCover; }

protected:
    void updatePluginSize() override;
    void positionPopup() override;

private:
    /** The design height: with the hints strip while the help shows. */
    float getDesignHeight() const;
    void applyTheme();
    void createSections();
    void updateSizeLimits();
    /** Starts the display check once the editor is on the screen. Until then a host may still be
        building its window on its own thread, and a size the check sets would reach that window
        from whichever thread delivers the editor's timers. */
    void startDisplayCheckOnceShowing();
    const juce::Displays::Display* findDisplay() const;

    PluginProcessor& processor;
    juce::OpenGLContext openGLContext;
    BV::OpenGLVisualizersRenderer renderer;
    TolvaneLookAndFeel editorLookAndFeel;
    TolvaneLookAndFeel aboutLookAndFeel;
    std::unique_ptr<HeaderSection> header;
    std::unique_ptr<juce::ImageComponent> background;
    std::unique_ptr<MainSection> mainSection;
    ImagesManager* imagesManager = nullptr;
    juce::ComponentBoundsConstrainer constrainer;
    std::optional<juce::Displays::Display> lastDisplay;
    float lastRenderScale = 0.0f;
    std::array<juce::Font, 5> fonts;
    int themeIndex = 0;
    BV::Overlay resizeCover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
