// The record of one owned weapon. Only the water gun uses the two numbers:
// its fill (0 to 100) and the liquid loaded (a bullet kind).
#pragma once

#include <optional>
#include <string>

class Weapon {
public:
    static constexpr int STICK = 1;
    static constexpr int WATER_GUN = 2;
    static constexpr int RACKET = 3;
    static constexpr int METAL_PIPE = 4;
    static constexpr int SPEAR = 5;
    static constexpr int SWORD = 6;

    Weapon(int type, float value, float value2);
    /// Parses "type,value[,value2]"; a missing value2 reads as 0, pieces
    /// that are not numbers read as 0.
    explicit Weapon(const std::string& text);

    /// The record of a saved weapon text ("type,value[,value2]", further
    /// fields ignored). Fewer than two fields, a field that is not a number
    /// or a type outside STICK to SWORD gives nothing, with a logged line
    /// (once per text).
    static std::optional<Weapon> fromRecord(const std::string& text);
    static bool isKnownType(int type) { return type >= STICK && type <= SWORD; }

    /// Sets the numbers; kinds 1 to 6 also take their title and icons.
    void init(int type, float value, float value2);

    int getType() const { return type_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getIconBig() const { return iconBig_; }
    float getValue() const { return value_; }
    void setValue(float value) { value_ = value; }
    float getValue2() const { return value2_; }
    void setValue2(float value2) { value2_ = value2; }
    /// "type,value,value2", floats in the default stream form.
    std::string toString() const;

private:
    int type_ = 0;
    std::string title_;
    std::string icon_;
    std::string iconBig_;
    float value_ = 0;
    float value2_ = 0;
};
