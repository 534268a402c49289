// Property lists in their XML form, as sprite-sheet packers and particle
// editors write them: <plist><dict>...</dict></plist> with key, dict, array,
// string, integer, real, true, false, date and data elements. Dates and data
// are kept as their text. Geometry written as text ("{x,y}", "{w,h}",
// "{{x,y},{w,h}}") is read with the helpers below.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

class Plist {
public:
    /// The root dictionary of the file; empty (logged once) when the file is
    /// missing or not a property list.
    static ValueMap readFile(const std::string& filename);
    /// The root object of the text; null when it is not a property list.
    /// `what` names the source in the log.
    static Value parse(const std::string& text, const std::string& what);

    /// "{x,y}" (missing numbers read 0).
    static Vec2 pointFromString(const std::string& text);
    static Size sizeFromString(const std::string& text);
    /// "{{x,y},{w,h}}".
    static Rect rectFromString(const std::string& text);
};

}  // namespace engine
