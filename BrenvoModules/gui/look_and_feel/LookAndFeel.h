#pragma once

#include "presets/resources/ResourceTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace BV
{
/** The look-and-feel of the widget set: draws every widget from resource ids.

    Each size, colour, image, font, drawable and switch it uses is a resource that a component can
    override for itself or a derived look-and-feel can set in its tables (the constructor stores the
    defaults). Inside a drawing operation, fonts, images, drawables and values come from the
    component's own override, else from this look-and-feel's tables, without walking the parent
    chain; colours come from JUCE's component colour lookup.

    A product restyles by setting values; the own virtual operations at the end draw single
    elements and may be replaced. No per-drawing state: a value set later shows at the next paint.
    Message thread only. */
class LookAndFeel : public juce::LookAndFeel_V4, public ResourceTables
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    /** The colours, image, and opacity of a button in its current state. */
    struct ButtonStateStyle
    {
        juce::Colour fillColour;
        juce::Colour textColour;
        juce::Image image;
        float opacity = 1.0f;
    };

    //==============================================================================================
    // Lookups for a component: its own override, then this look-and-feel's tables.
    using ResourceTables::findBoolValue;
    using ResourceTables::findFloatValue;
    using ResourceTables::findFont;
    using ResourceTables::findImage;
    using ResourceTables::findIntValue;
    using ResourceTables::findStringValue;
    using ResourceTables::findSVG;
    using ResourceTables::isFontSpecified;
    using ResourceTables::isImageSpecified;
    using ResourceTables::isSVGSpecified;
    using ResourceTables::isValueSpecified;

    juce::Image findImage (const juce::Component&, int id) const;
    bool isImageSpecified (const juce::Component&, int id) const;
    juce::Drawable* findSVG (const juce::Component&, int id) const;
    bool isSVGSpecified (const juce::Component&, int id) const;
    juce::Font findFont (const juce::Component&, int id) const;
    bool isFontSpecified (const juce::Component&, int id) const;
    bool isValueSpecified (const juce::Component&, int id) const;
    bool findBoolValue (const juce::Component&, int id) const;
    int findIntValue (const juce::Component&, int id) const;
    float findFloatValue (const juce::Component&, int id) const;
    juce::String findStringValue (const juce::Component&, int id) const;

    /** The component's own colour, without inheritance from its parents. */
    static juce::Colour findOwnColour (const juce::Component&, int colourId);
    static bool isOwnColourSpecified (const juce::Component&, int colourId);

    //==============================================================================================
    // Shared drawing routines.
    ButtonStateStyle getButtonStateStyle (juce::Button&, bool isHighlighted, bool isDown) const;

    /** Fills the value bar of a linear slider from the track's centre line. */
    void drawLinearSliderValueBar (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                   float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                   juce::Slider&) const;

    /** Places an image inside an area (taken at 0, 0) less the margins; an image without pixels
        gets the identity. */
    static juce::AffineTransform getImageBounds (const juce::Image&, juce::Rectangle<int> area, float marginX,
                                                 float marginY, bool keepAspect);

    /** The text-box layout of bar sliders; other sliders get getSliderLayout. */
    juce::Slider::SliderLayout getBarSliderLayout (juce::Slider&);

    /** A flat value bar from the area's edge to the slider position. */
    void drawValueBar (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                       float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) const;

    //==============================================================================================
    // Buttons.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Bubbles, alerts, popup menus.
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void preparePopupMenuWindow (juce::Component&) override;

    // Combo boxes.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Labels: a label of the widget set keeps its font, justification and border as resources.
    juce::Font getLabelFont (juce::Label&) override;
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Sliders.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The slider popup's floating text box.
    virtual std::unique_ptr<juce::Component> createSliderFloatingTextBox (juce::Slider&);
    virtual bool useSliderFloatingTextBox (juce::Slider&);
    virtual void getSliderFloatingTextBoxSize (juce::Slider&, int& width, int& height);
    virtual void getSliderFloatingTextBoxOffset (juce::Slider&, int& dx, int& dy);
    virtual bool isSliderFloatingTextBoxTitleVisible (juce::Slider&);

    //==============================================================================================
    // Own drawing elements, called only by the overrides above.
    virtual void fillButtonBackground (juce::Graphics&, juce::Button&, juce::Colour backgroundColour,
                                       juce::Colour stateColour, float opacity);
    virtual void drawComboBoxArrow (juce::Graphics&, float alpha, int x, int y, int width, int height, juce::ComboBox&);
    virtual void drawRotarySliderBackground (juce::Graphics&, int x, int y, int width, int height, juce::Slider&);
    virtual void drawRotarySliderKnob (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider&);
    virtual void drawRotarySliderPointer (juce::Graphics&, juce::Rectangle<float> area, juce::Slider&);
    virtual void drawRotarySliderArc (juce::Graphics&, float x, float y, float width, float height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider&);
    virtual void drawRotarySliderCap (juce::Graphics&, int x, int y, int width, int height, juce::Slider&);

    /** When set, popup-menu windows grow from a 5-pixel strip as they open. */
    void setAnimatePopupMenus (bool shouldAnimate) noexcept { animatePopupMenus = shouldAnimate; }
    void setMinimumPopupMenuItemWidth (int width) noexcept { minimumPopupMenuItemWidth = width; }

private:
    void storeDefaults();

    bool animatePopupMenus = false;
    juce::Font popupMenuFont;
    int minimumPopupMenuItemWidth = 0;
};

/** Fitted text in a fractional rectangle, in the graphics' current font and colour. Draws
    nothing for empty text, an empty area or an area outside the clip. */
void drawFittedText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, juce::Justification,
                     int maximumLines, float minimumHorizontalScale);

/** Splits a value text into number and unit with the regular expression, which must match the
    whole text: on a match the number is group 1 and the unit group 2 (empty when a group took no
    part); otherwise, or when the pattern does not compile, the number is the whole text and the
    unit is left as it was. */
void splitValueAndUnit (const juce::String& text, const juce::String& pattern, juce::String& number,
                        juce::String& unit);
} // namespace BV
