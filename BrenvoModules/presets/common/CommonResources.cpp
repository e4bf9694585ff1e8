#include "presets/common/CommonResources.h"

#include "presets/common/CommonIcons.h"

#include <cstring>

namespace BV
{
JUCE_IMPLEMENT_SINGLETON (CommonResources)

namespace
{
std::unique_ptr<juce::Drawable> fromSvgText (const char* text)
{
    return juce::Drawable::createFromImageData (text, std::strlen (text));
}
} // namespace

CommonResources::CommonResources()
    : closeIcon (fromSvgText (CommonIcons::close)), makerLogo (fromSvgText (CommonIcons::makerLogo)),
      partnerLogo (fromSvgText (CommonIcons::partnerLogo)), pageIcon (fromSvgText (CommonIcons::page)),
      microblogIcon (fromSvgText (CommonIcons::microblog)), photoIcon (fromSvgText (CommonIcons::photo)),
      videoIcon (fromSvgText (CommonIcons::video))
{
}

// The drawables go after the pointer is cleared, in reverse order, as members do.
CommonResources::~CommonResources() { clearSingletonInstance(); }
} // namespace BV
