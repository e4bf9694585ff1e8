/*
 * Steps through a sheet of equal frames on a timer and draws the current one, scaled and centred.
 * The timer is started by visibility changes, through setVisible or the movement watcher, and not
 * by the constructor. Each tick moves currentFrame and asks for a repaint; paint cuts that frame
 * out of the sheet. The sheet and the watched component are held as plain pointers and not owned.
 */
#include "gui/widgets/AnimatedSprites.h"

namespace BV
{
// Passing this to the watcher is allowed because the juce::Component base is constructed before
// it.
AnimatedSprites::AnimatedSprites (const Settings& s, juce::Component* watched)
    : juce::ComponentMovementWatcher (watched != nullptr ? watched : this), frameCount (s.frameCount),
      intervalMs (s.intervalMs), loopStartFrame (s.loopStartFrame), vertical (s.vertical), stopAtEnd (s.stopAtEnd),
      playing (s.playing), sheet (s.sheet), watchedComponent (watched != nullptr ? watched : this)
{
}

AnimatedSprites::~AnimatedSprites() { stopTimer(); }

bool AnimatedSprites::canDraw() const
{
    return sheet != nullptr && sheet->isValid() && sheet->getWidth() > 0 && sheet->getHeight() > 0 && frameCount >= 1;
}

void AnimatedSprites::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);

    if (shouldBeVisible && playing && intervalMs > 0)
        startTimer (intervalMs);
    else
        stopTimer();
}

void AnimatedSprites::componentVisibilityChanged()
{
    if (watchedComponent->isVisible() && playing && intervalMs > 0)
        startTimer (intervalMs);
    else
        stopTimer();
}

int AnimatedSprites::getHeightForWidth (int w) const
{
    if (!canDraw())
        return 0;

    const auto W = sheet->getWidth(), H = sheet->getHeight(), N = frameCount;
    // One frame of a stacked sheet is W by H / N. A 100 x 1000 sheet of 10 frames gives 1000 * 50
    // / (100 * 10) = 50 for a width of 50. Multiplying before dividing keeps the rounding loss
    // below one pixel.
    return vertical ? H * w / (W * N) : H * N * w / W;
}

int AnimatedSprites::getWidthForHeight (int h) const
{
    if (!canDraw())
        return 0;

    const auto W = sheet->getWidth(), H = sheet->getHeight(), N = frameCount;
    return vertical ? W * N * h / H : W * h / (H * N);
}

void AnimatedSprites::timerCallback()
{
    const auto last = frameCount - 1;

    if (currentFrame >= last && stopAtEnd)
    {
        stopTimer();
        return;
    }

    auto* parent = getParentComponent();
    // Once stopped here, the timer runs again only after setVisible or a visibility change of the
    // watched component.
    if (!isVisible() || parent == nullptr || !parent->isVisible())
    {
        stopTimer();
        return;
    }

    currentFrame = currentFrame < last ? currentFrame + 1 : loopStartFrame;
    repaint();
}

void AnimatedSprites::paint (juce::Graphics& g)
{
    if (!canDraw())
        return;

    const auto W = sheet->getWidth(), H = sheet->getHeight(), N = frameCount;
    const auto cw = getWidth(), ch = getHeight();

    frameWidth = vertical ? W : W / N;
    frameHeight = vertical ? H / N : H;

    auto dh = ch;
    // Full height is tried first. With that same 100 x 1000 sheet in a 60 x 80 component, dw is
    // 80, which is too wide, so the width decides and the result is 60 x 60.
    auto dw = vertical ? N * W * ch / H : W * ch / (N * H);

    if (dw > cw)
    {
        dw = cw;
        dh = vertical ? H * cw / (N * W) : N * H * cw / W;
    }

    if (dw <= 0 || dh <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;

    // setCurrentFrame and loopStartFrame are taken unchecked, so the index is limited here, where
    // it selects pixels.
    const auto frame = juce::jlimit (0, N - 1, currentFrame);
    const auto source = vertical ? juce::Rectangle<int> (0, frame * frameHeight, frameWidth, frameHeight)
                                 : juce::Rectangle<int> (frame * frameWidth, 0, frameWidth, frameHeight);

    juce::Image scaled (juce::Image::ARGB, dw, dh, true);
    {
        // The inner scope ends this context, and with it the drawing into the image, before the
        // image is used.
        juce::Graphics sg (scaled);
        sg.drawImage (*sheet, 0, 0, dw, dh, source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }

    g.drawImageWithin (scaled, 0, 0, cw, ch, juce::RectanglePlacement::centred);
}
} // namespace BV
