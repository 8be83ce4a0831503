// The rules of the options dialog without its widgets: the typing filter of its four fields, how
// their texts are read, and which values the view can use.
#pragma once

#include <string>

class COptionsDialogRules {
public:
    // The four fields, in the order the dialog checks them.
    enum Field { DETAIL_LEVEL = 0, MODEL_SCALE = 1, ROTATION_SPEED = 2, SCALING_SPEED = 3 };
    static constexpr int MIN_DETAIL_LEVEL = 1;

    // One pass of the typing filter. Detail level: a text with a '.' loses its first '.'; a text
    // without one is filtered like a number. A number keeps its digits, the first '.' of the text and
    // a '-' in the first position.
    static std::string FilterOnce(const std::string& text, bool detailLevel);
    // The filter repeated until it removes nothing more, as each rewrite of the field raises a new
    // change: the detail level ends as digits with an optional leading '-', a number as digits with
    // at most one '.' and an optional leading '-'. "1a.5.2" gives "1.52"; as detail level "2.5" gives "25".
    static std::string Filter(const std::string& text, bool detailLevel);

    // A field's text read as a decimal integer or number; 0 when it is none. Integers saturate at the
    // int range; a number too large for a double is infinite.
    static int ReadInt(const std::string& text);
    static double ReadNumber(const std::string& text);

    // Checks the four texts in field order: the detail level a whole number from 1 to the largest
    // stored level, the model scale (the camera's distance from its fitted position, either sign) a
    // finite number, both speeds above 0 and at most the largest stored speed. Returns the message for
    // the first field the view cannot use, with the field in *field; an empty text when all are usable.
    static std::string Check(const std::string texts[4], int* field);
};
