// A typed value for data read from content files (map properties, property
// lists, sheets): null, bool, int, unsigned, float, double, string, a vector
// of values or a string-keyed map of values.
//
// Reading never fails: every `as...` converts from whatever is held, a string
// that is not a number reads 0, and null reads 0, false or "". Content is
// written by hand, so a wrong type in a file must not take the game down.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, UNSIGNED, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    /// The shared null value, for lookups that find nothing.
    static const Value Null;

    Value();
    Value(bool v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    /// Numbers are true when not 0; a string is true when it is "true"
    /// (any case) or a number other than 0.
    bool asBool() const;
    /// Fractions are cut toward 0 and out-of-range numbers clamp to the
    /// type's limits (negative numbers read 0 as unsigned).
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    /// Numbers in their shortest exact form ("3", "0.5"), bools as
    /// "true"/"false"; null, vectors and maps as "".
    std::string asString() const;

    /// The held vector or map; an empty one when another type is held.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    /// Mutable access; a value of another type first becomes an empty
    /// vector (map).
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    /// Same type and same contents; no conversion between types.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_ = Type::NONE;
    union {
        bool b;
        int i;
        unsigned int u;
        float f;
        double d;
    } scalar_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
