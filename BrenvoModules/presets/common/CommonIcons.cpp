#include "presets/common/CommonIcons.h"

namespace BV::CommonIcons
{
// A cross of two bars with round ends.
const char* const close = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30" width="30" height="30">
  <path fill="#ffffff" d="M8.414 5.586 L24.414 21.586 A2 2 0 0 1 21.586 24.414 L5.586 8.414 A2 2 0 0 1 8.414 5.586 Z"/>
  <path fill="#ffffff" d="M24.414 8.414 L8.414 24.414 A2 2 0 0 1 5.586 21.586 L21.586 5.586 A2 2 0 0 1 24.414 8.414 Z"/>
</svg>)svg";

// The word mark: geometric white letters and two accent marks.
const char* const makerLogo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1920 350" width="1920" height="350">
  <g fill="none" stroke="#ffffff" stroke-width="32" stroke-linejoin="round">
    <path d="M100 75 V275 M100 75 H205 A50 50 0 0 1 205 175 H100 M100 175 H215 A50 50 0 0 1 215 275 H100"/>
    <path d="M380 275 V75 H485 A50 50 0 0 1 485 175 H380 M455 175 L540 275"/>
    <path d="M770 75 H640 V275 H770 M640 175 H745"/>
    <path d="M870 275 V75 L1020 275 V75"/>
    <path d="M1110 75 L1195 275 L1280 75"/>
    <path d="M1370 175 A100 100 0 1 0 1570 175 A100 100 0 1 0 1370 175 Z"/>
  </g>
  <rect x="1650" y="243" width="32" height="32" fill="#ff6e1e"/>
  <path d="M1650 75 H1820 L1790 107 H1650 Z" fill="#ff6e1e"/>
</svg>)svg";

// A round mark followed by four bars of falling length.
const char* const partnerLogo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 51.83 10.28" width="51.83" height="10.28">
  <path fill="#eaedef" fill-rule="evenodd" d="M0 5.14 A5.14 5.14 0 1 0 10.28 5.14 A5.14 5.14 0 1 0 0 5.14 Z M3 5.14 A2.14 2.14 0 1 0 7.28 5.14 A2.14 2.14 0 1 0 3 5.14 Z"/>
  <rect fill="#eaedef" x="13" y="0.6" width="38.83" height="2.2"/>
  <rect fill="#eaedef" x="13" y="4.04" width="30" height="2.2"/>
  <rect fill="#eaedef" x="13" y="7.48" width="21" height="2.2"/>
</svg>)svg";

// A page with a folded corner and three lines of text.
const char* const page =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29.5 55.1" width="29.5" height="55.1">
  <path fill="#ffffff" fill-rule="evenodd" d="M0 8 H19 L29.5 18.5 V47 H0 Z M18 9.5 V19.5 H28 Z M4.5 26 H25 V29 H4.5 Z M4.5 32.5 H25 V35.5 H4.5 Z M4.5 39 H18 V42 H4.5 Z"/>
</svg>)svg";

// A speech bubble with its tail at the lower left.
const char* const microblog =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 59.4 48.2" width="59.4" height="48.2">
  <path fill="#ffffff" d="M8 0 H51.4 A8 8 0 0 1 59.4 8 V30 A8 8 0 0 1 51.4 38 H25 L10 48.2 L13 38 H8 A8 8 0 0 1 0 30 V8 A8 8 0 0 1 8 0 Z"/>
</svg>)svg";

// A camera body with its lens and flash.
const char* const photo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 59.4 59.4" width="59.4" height="59.4">
  <path fill="#ffffff" fill-rule="evenodd" d="M14 0 H45.4 A14 14 0 0 1 59.4 14 V45.4 A14 14 0 0 1 45.4 59.4 H14 A14 14 0 0 1 0 45.4 V14 A14 14 0 0 1 14 0 Z M16.2 31.7 A13.5 13.5 0 1 0 43.2 31.7 A13.5 13.5 0 1 0 16.2 31.7 Z M22.2 31.7 A7.5 7.5 0 1 0 37.2 31.7 A7.5 7.5 0 1 0 22.2 31.7 Z M43 13 A3.5 3.5 0 1 0 50 13 A3.5 3.5 0 1 0 43 13 Z"/>
</svg>)svg";

// A rounded screen with a play triangle.
const char* const video =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 84.5 59.4" width="84.5" height="59.4">
  <path fill="#ffffff" fill-rule="evenodd" d="M14 0 H70.5 A14 14 0 0 1 84.5 14 V45.4 A14 14 0 0 1 70.5 59.4 H14 A14 14 0 0 1 0 45.4 V14 A14 14 0 0 1 14 0 Z M34 16.7 V42.7 L56 29.7 Z"/>
</svg>)svg";
} // namespace BV::CommonIcons
