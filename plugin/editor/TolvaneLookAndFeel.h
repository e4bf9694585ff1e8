#pragma once

#include "gui/look_and_feel/LookAndFeel.h"

/** The product's look-and-feel: the maker's drawing, with the product's sizes, switches and
    colours stored in its tables. It draws nothing of its own. Each owner (the editor, the header,
    the sections) keeps its own instance and adds theme colours and fonts on top, so what one owner
    adds never reaches another. Message thread only. */
class TolvaneLookAndFeel : public BV::LookAndFeel
{
public:
    TolvaneLookAndFeel();
};
