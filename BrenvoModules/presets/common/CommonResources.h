#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace BV
{
/** The process-wide set of compiled-in icons that every product of the maker shares. It owns its
    drawables; users copy or draw them.

    getInstance may be called from any thread; the first call builds the set. Afterwards the
    drawables are only read. Deleted at JUCE's shutdown; a later call builds a new set. */
struct CommonResources : public juce::DeletedAtShutdown
{
    CommonResources();
    ~CommonResources() override;

    JUCE_DECLARE_SINGLETON (CommonResources, false)

    /** The close cross of the hints panel. */
    std::unique_ptr<juce::Drawable> closeIcon;
    /** The maker's and the partner firm's word marks, recoloured by the themes. */
    std::unique_ptr<juce::Drawable> makerLogo;
    std::unique_ptr<juce::Drawable> partnerLogo;
    /** The four marks of the social-network bar, in its order. */
    std::unique_ptr<juce::Drawable> pageIcon;
    std::unique_ptr<juce::Drawable> microblogIcon;
    std::unique_ptr<juce::Drawable> photoIcon;
    std::unique_ptr<juce::Drawable> videoIcon;

private:
    JUCE_DECLARE_NON_COPYABLE (CommonResources)
};
} // namespace BV
