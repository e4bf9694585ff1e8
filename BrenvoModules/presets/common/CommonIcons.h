#pragma once

namespace BV::CommonIcons
{
/** The SVG texts of the icons that every product of the maker shares. White is the colour that
    users replace to tint an icon; the maker logo's white lettering and the partner logo's #eaedef
    are replaced by the themes. */
extern const char* const close;
extern const char* const makerLogo;
extern const char* const partnerLogo;
extern const char* const page;
extern const char* const microblog;
extern const char* const photo;
extern const char* const video;
} // namespace BV::CommonIcons
