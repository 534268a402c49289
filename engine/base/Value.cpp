/*
 * Stores one value of a chosen type and converts it when read. The type tag says which storage
 * counts: the scalar union, the string, or a vector or map on the heap, and reset brings all of
 * them back to null together. Copies and moves go through copyFrom and moveFrom. Numeric reads
 * without a direct case pass through asDouble, which sends strings to parseNumber, and are then
 * clamped to the target type. Reading a container through a const value leaves it alone, while the
 * non-const form may replace the content.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Shared empties give the const accessors something lasting to refer to when no container is held.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// A fixed set of characters, so the result does not depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

/// The number at the start of the text ("12px" reads 12); 0 when there is
/// none or it is not finite.
double parseNumber(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isSpace(*p)) ++p;
    // std::from_chars accepts a leading minus but not a plus.
    if (p < end && *p == '+') ++p;
    double result = 0;
    auto [ptr, ec] = std::from_chars(p, end, result);
    (void)ptr;
    // "inf" and "nan" parse without an error, so the finite check is needed besides the error
    // code.
    if (ec != std::errc() || !std::isfinite(result)) return 0;
    return result;
}

// Only `a` is folded to lower case, so `b` must be given in lower case.
bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    // Both must end together: "tru" and "trueish" do not match "true".
    return i == a.size() && b[i] == 0;
}

/// Truncates toward 0 and clamps, so a cast never overflows.
template <typename T>
T toIntegral(double d) {
    // NaN compares false with both limits and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    // As int, -3.7 gives -3 and 3e9 gives 2147483647; as unsigned, -1 gives 0.
    if (d <= lo) return std::numeric_limits<T>::min();
    if (d >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

// Formats in the value's own type: the float 0.1 gives "0.1", whereas widened to double first it
// would show extra digits.
template <typename T>
std::string shortest(T v) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return std::string();
    return std::string(buffer, ptr);
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : type_(Type::BOOLEAN) { scalar_.b = v; }
Value::Value(int v) : type_(Type::INTEGER) { scalar_.i = v; }
Value::Value(unsigned int v) : type_(Type::UNSIGNED) { scalar_.u = v; }
Value::Value(float v) : type_(Type::FLOAT) { scalar_.f = v; }
Value::Value(double v) : type_(Type::DOUBLE) { scalar_.d = v; }
// Without this overload a string literal would convert to bool. A null pointer becomes an empty
// string, not a null value.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::STRING), string_(v) {}
Value::Value(std::string&& v) : type_(Type::STRING), string_(std::move(v)) {}
// Copies the whole tree below; the overload for temporaries takes over its storage instead.
Value::Value(const ValueVector& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own vector or map.
        Value copy(other);
        // `copy` owns its content by now, so it does not matter if this destroys `other`.
        reset();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value taken;
        // Taken out before the reset, because `other` may be an element of this value's own
        // container.
        taken.moveFrom(other);
        reset();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() = default;

// Clears every storage, not just the tag: the const container accessors look at the pointers and
// would still find old content.
void Value::reset() {
    type_ = Type::NONE;
    scalar_.d = 0;
    string_.clear();
    vector_.reset();
    map_.reset();
}

// Expects a target without containers, as in the copy constructor: a container that `other` lacks
// is not cleared here. Nested values are copied in full.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    scalar_ = other.scalar_;
    string_ = other.string_;
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

void Value::moveFrom(Value& other) noexcept {
    type_ = other.type_;
    scalar_ = other.scalar_;
    string_ = std::move(other.string_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    // Leaves the source a proper null. A VECTOR tag with its pointer moved away would make the
    // mutable accessor dereference null.
    other.reset();
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b;
        case Type::INTEGER:
            return scalar_.i != 0;
        case Type::UNSIGNED:
            return scalar_.u != 0;
        case Type::FLOAT:
            return scalar_.f != 0;
        case Type::DOUBLE:
            return scalar_.d != 0;
        case Type::STRING:
            // "TRUE", "1" and "0.5" are true; "yes", "0" and "" are false.
            return equalsIgnoreCase(string_, "true") || parseNumber(string_) != 0;
        default:
            return false;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b ? 1 : 0;
        case Type::INTEGER:
            return scalar_.i;
        case Type::UNSIGNED:
            return scalar_.u;
        case Type::FLOAT:
            return scalar_.f;
        case Type::DOUBLE:
            return scalar_.d;
        case Type::STRING:
            return parseNumber(string_);
        default:
            return 0;
    }
}

float Value::asFloat() const {
    // A held float is returned as it is, infinity included; only the other types are clamped.
    if (type_ == Type::FLOAT) return scalar_.f;
    double d = asDouble();
    // Clamp so a large double does not overflow the float conversion.
    constexpr double maxFloat = std::numeric_limits<float>::max();
    if (d > maxFloat) return std::numeric_limits<float>::max();
    if (d < -maxFloat) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

int Value::asInt() const {
    switch (type_) {
        case Type::INTEGER:
            return scalar_.i;
        case Type::UNSIGNED:
            // Goes through double, which holds each 32-bit unsigned value exactly, so 3000000000
            // clamps to 2147483647 and does not wrap.
            return toIntegral<int>(scalar_.u);
        default:
            return toIntegral<int>(asDouble());
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (type_) {
        case Type::UNSIGNED:
            return scalar_.u;
        case Type::INTEGER:
            // Without the test, -1 would wrap round to the largest unsigned number.
            return scalar_.i < 0 ? 0u : static_cast<unsigned int>(scalar_.i);
        default:
            return toIntegral<unsigned int>(asDouble());
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(scalar_.i);
        case Type::UNSIGNED:
            return std::to_string(scalar_.u);
        case Type::FLOAT:
            return shortest(scalar_.f);
        case Type::DOUBLE:
            return shortest(scalar_.d);
        case Type::STRING:
            return string_;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

// On a value that is not const this overload is chosen even for plain reading, and a held string
// or number is then discarded. Read through a const reference to keep it.
ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        reset();
        type_ = Type::VECTOR;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

// Replaces content of another type just as the vector form does; a map already held is returned
// unchanged.
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        reset();
        type_ = Type::MAP;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // The types must match first, so the integer 1 and the double 1.0 are unequal.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return scalar_.b == other.scalar_.b;
        case Type::INTEGER:
            return scalar_.i == other.scalar_.i;
        case Type::UNSIGNED:
            return scalar_.u == other.scalar_.u;
        case Type::FLOAT:
            return scalar_.f == other.scalar_.f;
        case Type::DOUBLE:
            return scalar_.d == other.scalar_.d;
        case Type::STRING:
            return string_ == other.string_;
        case Type::VECTOR:
            // The tag guarantees that both pointers are set. Elements are compared through this
            // same operator, down the whole tree.
            return *vector_ == *other.vector_;
        case Type::MAP:
            return *map_ == *other.map_;
    }
    return false;
}

}  // namespace engine
