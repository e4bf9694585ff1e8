#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace BV
{
/** Plays a sprite sheet: one image holding a strip of equal frames side by side (or stacked). A
    timer advances the frame while the component and its parent are shown; painting scales the
    current frame to the component's height (or width, when that is tighter) and centres it.

    The sheet is not owned: its owner keeps it alive. A null sheet, an empty one or a frame count
    below 1 draws nothing, and an animation without a parent does not advance. Message thread
    only. */
class AnimatedSprites : public juce::Component, private juce::Timer, private juce::ComponentMovementWatcher
{
public:
    struct Settings
    {
        const juce::Image* sheet = nullptr;
        int frameCount = 1;
        int intervalMs = 40;
        bool vertical = false;
        int loopStartFrame = 0;
        bool stopAtEnd = false;
        bool playing = true;
    };

    /** Watches the given component's visibility (this one when null). */
    explicit AnimatedSprites (const Settings&, juce::Component* watchedComponent = nullptr);
    ~AnimatedSprites() override;

    void setVisible (bool shouldBeVisible) override;
    void paint (juce::Graphics&) override;

    int getHeightForWidth (int width) const;
    int getWidthForHeight (int height) const;

    int getCurrentFrame() const noexcept { return currentFrame; }
    void setCurrentFrame (int frame) noexcept { currentFrame = frame; }
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** One tick, as the timer would run it. */
    void advance() { timerCallback(); }

private:
    void timerCallback() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    bool canDraw() const;

    int frameCount;
    int frameWidth = 0;
    int frameHeight = 0;
    int intervalMs;
    int currentFrame = 0;
    int loopStartFrame;
    bool vertical;
    bool stopAtEnd;
    bool playing;
    const juce::Image* sheet;
    juce::Component* watchedComponent;
};
} // namespace BV
