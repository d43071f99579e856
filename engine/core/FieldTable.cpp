/*
 * Moves fields between objects and JSON. FieldTable walks its entries and applies each one's
 * operations at the base address plus the field's offset; the FieldTraits specialisations convert
 * the single values, using the json helpers and LoadContext. During a load the context tracks the
 * path to the current value, and a refused value is logged and counted there while loading goes on
 * with the next field.
 */
#include "engine/core/FieldTable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zk {

// ---- JSON value access -----------------------------------------------------

namespace json {

// The library's three number types count as one kind. Types without a case of their own, such as
// binary or discarded values, read as Null.
JsonKind Kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return JsonKind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return JsonKind::Number;
        case Json::value_t::string:
            return JsonKind::String;
        case Json::value_t::array:
            return JsonKind::Array;
        case Json::value_t::object:
            return JsonKind::Object;
        default:
            return JsonKind::Null;
    }
}

size_t Size(const Json& j) {
    return j.is_array() || j.is_object() ? j.size() : 0;
}

// The library does not check the index here, so i must be below Size(array).
const Json& At(const Json& array, size_t i) {
    return array[i];
}

// The result points into object and is good only while that value stays unchanged. A value that is
// not an object gives null, just as a missing key does.
const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// get_ref throws for anything but a string, so the kind must be checked first, as Describe does.
const std::string& String(const Json& j) {
    return j.get_ref<const std::string&>();
}

// A boolean counts as 1 or 0; null, strings, arrays and objects give 0 instead of throwing.
double Number(const Json& j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    return 0;
}

void SetNull(Json& j) {
    j = nullptr;
}
void SetArray(Json& j) {
    j = Json::array();
}
void SetObject(Json& j) {
    j = Json::object();
}

// A value that is not an array is replaced by an empty one first. The returned reference lasts
// only until the next append, which may move the elements.
Json& Append(Json& array) {
    if (!array.is_array()) array = Json::array();
    array.push_back(nullptr);
    return array.back();
}

// A missing key is created with null, and a value that is not an object is replaced by an empty
// object, losing what it held.
Json& Member(Json& object, std::string_view key) {
    if (!object.is_object()) object = Json::object();
    return object[std::string(key)];
}

// Text for error messages. Arrays and objects are only named and long strings are cut, so a large
// value does not fill the log.
std::string Describe(const Json& j) {
    switch (Kind(j)) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
        case JsonKind::Number:
            return j.dump();
        case JsonKind::String: {
            const std::string& s = String(j);
            constexpr size_t kShown = 40;
            if (s.size() <= kShown) return Json(s).dump();
            return Json(s.substr(0, kShown)).dump() + "...";
        }
        case JsonKind::Array:
            return "an array";
        case JsonKind::Object:
            return "an object";
    }
    return "?";
}

// Counts open brackets outside strings without parsing: [{"a":[1]}] gives 3, and a bracket inside
// quotes counts for nothing. The text need not be valid; a stray closing bracket takes depth below
// zero, and the parser refuses such text later.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool Parse(std::string_view text, Json& out, std::string& error) {
    // Checked before parsing, so a document that is too deep is refused without being built.
    if (int depth = NestingDepth(text); depth > kMaxDepth) {
        error =
            "nested " + std::to_string(depth) + " deep (at most " + std::to_string(kMaxDepth) + ")";
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    // That is replaced by null to leave the caller an ordinary value.
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        out = nullptr;
        error = "malformed JSON";
        return false;
    }
    return true;
}

}  // namespace json

// ---- Load context ----------------------------------------------------------

void LoadContext::Enter(std::string_view key) {
    // Leave cuts the path back to the length stored here, so each Enter needs its Leave. Entering
    // "a", then 2, then "b" gives "a[2].b", and one Leave returns to "a[2]".
    marks_.push_back(path_.size());
    if (!path_.empty()) path_ += '.';
    path_ += key;
}

void LoadContext::Enter(size_t index) {
    marks_.push_back(path_.size());
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
}

void LoadContext::Leave() {
    if (marks_.empty()) return;
    path_.resize(marks_.back());
    marks_.pop_back();
}

void LoadContext::Error(std::string_view message) {
    // Callers can compare this count before and after a nested load to learn whether it failed, as
    // the Quaternion loader does.
    ++errors;
    std::string text = "[FieldTable.Load] ";
    text += source.empty() ? std::string("(data)") : source;
    text += ": ";
    if (!path_.empty()) text += path_ + ": ";
    text += message;
    Log::Error(text);
}

void LoadContext::Mismatch(std::string_view expected, const Json& got) {
    Error("expected " + std::string(expected) + ", got " + json::Describe(got));
}

bool LoadContext::Expect(const Json& in, JsonKind kind) {
    if (json::Kind(in) == kind) return true;
    // Indexed by the value of kind, so the order must match the declaration of JsonKind.
    static constexpr const char* kNames[] = {"null",     "true or false", "a number",
                                             "a string", "an array",      "an object"};
    Mismatch(kNames[static_cast<int>(kind)], in);
    return false;
}

// ---- Field table -----------------------------------------------------------

void FieldTable::Save(const void* base, Json& out, SaveContext& ctx) const {
    // base must be the address the offsets were measured from, which for a component is its
    // Component base. Load and Copy rely on the same rule.
    const char* b = static_cast<const char*>(base);
    for (const FieldInfo& f : fields_) {
        Json j;
        f.ops->save(b + f.offset, j, ctx);
        out[f.name] = std::move(j);
    }
}

namespace {
std::string RangeText(const FieldRange& r) {
    auto text = [](double v) {
        Json j = v;
        // Whole numbers are printed without a fraction, so FieldRange{0, 64} reads "a number in
        // [0, 64]". The limit of 1e15 keeps the cast well within long long.
        if (v == std::floor(v) && std::fabs(v) < 1e15) j = static_cast<long long>(v);
        return j.dump();
    };
    return "a number in [" + text(r.min) + ", " + text(r.max) + "]";
}
}  // namespace

void FieldTable::Load(void* base, const Json& in, LoadContext& ctx) const {
    if (!ctx.Expect(in, JsonKind::Object)) return;
    char* b = static_cast<char*>(base);
    for (const FieldInfo& f : fields_) {
        auto it = in.find(f.name);
        // A key absent from the data leaves its field as it was, so defaults survive.
        if (it == in.end()) continue;
        LoadPathScope at(ctx, f.name);
        // The range applies only to a number given directly as the field's value, not to numbers
        // inside an array or object.
        if (it->is_number()) {
            double v = it->get<double>();
            // Written as a negated test so that NaN, which fails both comparisons, is refused too.
            // With FieldRange{0, 64}, 65 is reported and the field keeps its value.
            if (!(v >= f.range.min && v <= f.range.max)) {
                ctx.Mismatch(RangeText(f.range), *it);
                continue;
            }
        }
        f.ops->load(b + f.offset, *it, ctx);
    }
    // The first retired name found sets the flag, so later loads neither search nor warn again.
    if (retiredReported_) return;
    for (const char* name : retired_) {
        if (!in.contains(name)) continue;
        retiredReported_ = true;
        Log::Warn("[FieldTable.Load] " + ctx.source + ": \"" + name +
                  "\" is no longer read; its value is ignored");
        return;
    }
}

// Both addresses must be bases of the type this table describes, since the same offset is applied
// to each.
void FieldTable::Copy(void* dst, const void* src, const CloneContext& ctx) const {
    char* d = static_cast<char*>(dst);
    const char* s = static_cast<const char*>(src);
    for (const FieldInfo& f : fields_) f.ops->copy(d + f.offset, s + f.offset, ctx);
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (name == f.name) return &f;
    return nullptr;
}

bool FieldTable::IsRetired(std::string_view name) const {
    for (const char* r : retired_)
        if (name == r) return true;
    return false;
}

// ---- Scalars ---------------------------------------------------------------

template <class T>
void FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>>::Save(const T& v, Json& out,
                                                                     SaveContext&) {
    out = v;
}

// Integers are compared in the JSON value's own type before the cast, so nothing wraps: for
// uint8_t, 255 is stored, while 256 and -1 are reported and the old value stays.
template <class T>
void FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>>::Load(T& v, const Json& in,
                                                                     LoadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    // JSON cannot write an infinite float and writes null instead (a joint's
    // unbreakable force): null keeps the field's value.
    if (in.is_null() && !std::is_same_v<T, bool>) return;
    // A bool accepts neither numbers nor null, while the other types accept true and false as 1
    // and 0.
    if constexpr (std::is_same_v<T, bool>) {
        if (ctx.Expect(in, JsonKind::Bool)) v = in.get<bool>();
    } else if (in.is_boolean()) {
        v = static_cast<T>(in.get<bool>() ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        auto expected = [&] {
            return "an integer in [" + std::to_string(Limits::min()) + ", " +
                   std::to_string(Limits::max()) + "]";
        };
        // This test must come first, because is_number_integer is also true for unsigned values
        // and int64_t cannot hold the upper half of their range.
        if (in.is_number_unsigned()) {
            auto u = in.get<uint64_t>();
            if (u <= static_cast<uint64_t>(Limits::max()))
                v = static_cast<T>(u);
            else
                ctx.Mismatch(expected(), in);
        } else if (in.is_number_integer()) {
            auto s = in.get<int64_t>();
            bool fits;
            // The signed and unsigned cases are split so that both sides of each comparison have
            // the same signedness; otherwise a negative value could convert to a huge one and
            // pass.
            if constexpr (std::is_signed_v<T>)
                fits = s >= static_cast<int64_t>(Limits::min()) &&
                       s <= static_cast<int64_t>(Limits::max());
            else
                fits = s >= 0 && static_cast<uint64_t>(s) <= static_cast<uint64_t>(Limits::max());
            if (fits)
                v = static_cast<T>(s);
            else
                ctx.Mismatch(expected(), in);
        } else if (in.is_number_float()) {
            // 3.0 is a fine integer; 3.5 and 1e30 are not.
            double d = in.get<double>();
            // The bounds are powers of two (or exact), so the comparison is exact.
            if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(Limits::min()) &&
                d < static_cast<double>(Limits::max()) + 1.0)
                v = static_cast<T>(d);
            else
                ctx.Mismatch(expected(), in);
        } else {
            // Strings, arrays and objects end up here; null and booleans were dealt with above.
            ctx.Mismatch(expected(), in);
        }
    } else {
        if (!ctx.Expect(in, JsonKind::Number)) return;
        double d = in.get<double>();
        // Tested as a double because casting a value beyond the range of T is undefined. For a
        // float, 1e39 is refused, while 0.1 passes and is merely rounded.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(Limits::max())) {
            ctx.Mismatch("a finite number", in);
            return;
        }
        v = static_cast<T>(d);
    }
}

// The member bodies are in this .cpp, so they exist only for the types listed here; a field of
// another arithmetic type would fail to link.
template struct FieldTraits<bool>;
template struct FieldTraits<char>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;
template struct FieldTraits<float>;
template struct FieldTraits<double>;

void FieldTraits<std::string>::Save(const std::string& v, Json& out, SaveContext&) {
    out = v;
}

void FieldTraits<std::string>::Load(std::string& v, const Json& in, LoadContext& ctx) {
    if (ctx.Expect(in, JsonKind::String)) v = in.get_ref<const std::string&>();
}

// ---- Math types ------------------------------------------------------------

namespace detail {

void SaveFloats(const float* f, size_t n, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(f[i]);
}

// A short array leaves the remaining floats alone and extra elements are ignored: [1, 2] loaded
// into three floats changes the first two. An element that is refused does not stop the ones after
// it.
void LoadFloats(float* f, size_t n, const Json& in, LoadContext& ctx) {
    if (!ctx.Expect(in, JsonKind::Array)) return;
    for (size_t i = 0; i < n && i < in.size(); ++i) {
        LoadPathScope at(ctx, i);
        FieldTraits<float>::Load(f[i], in[i], ctx);
    }
}

}  // namespace detail

void FieldTraits<Quaternion>::Save(const Quaternion& v, Json& out, SaveContext&) {
    out = {v.x, v.y, v.z, v.w};
}

void FieldTraits<Quaternion>::Load(Quaternion& v, const Json& in, LoadContext& ctx) {
    if (!ctx.Expect(in, JsonKind::Array)) return;
    // Starts as the identity rotation; a null element keeps the value set here.
    float f[4] = {0, 0, 0, 1};
    // LoadFloats returns nothing, so a higher count is the sign that an element was refused. v is
    // then left whole instead of being partly changed.
    const int errorsBefore = ctx.errors;
    if (in.size() == 3) {
        detail::LoadFloats(f, 3, in, ctx);
        if (ctx.errors == errorsBefore) v = Quaternion::Euler(f[0], f[1], f[2]);
    } else if (in.size() == 4) {
        detail::LoadFloats(f, 4, in, ctx);
        if (ctx.errors != errorsBefore) return;
        Quaternion q{f[0], f[1], f[2], f[3]};
        // A zero (or overflowing) quaternion has no direction to normalise to.
        double norm = 0;
        for (float c : f) norm += static_cast<double>(c) * static_cast<double>(c);
        // norm is the squared length, so the bound refuses lengths up to 1e-6. Being negated, the
        // test would refuse NaN as well.
        if (!(norm > 1e-12) || !std::isfinite(norm)) {
            ctx.Mismatch("a rotation of non-zero length", in);
            return;
        }
        v = q.normalized();
    } else {
        ctx.Mismatch("3 Euler angles or a quaternion [x, y, z, w]", in);
    }
}

void FieldTraits<Color32>::Save(const Color32& v, Json& out, SaveContext&) {
    out = {v.r, v.g, v.b, v.a};
}

void FieldTraits<Color32>::Load(Color32& v, const Json& in, LoadContext& ctx) {
    if (in.is_array()) {
        // Steps through r, g, b and a as four adjacent bytes, so the loop depends on their order
        // and type in Color32.
        uint8_t* c = &v.r;
        // A shorter array keeps the other channels: [255, 0, 0] leaves alpha as it was.
        for (size_t i = 0; i < 4 && i < in.size(); ++i) {
            LoadPathScope at(ctx, i);
            FieldTraits<uint8_t>::Load(c[i], in[i], ctx);
        }
    } else if (in.is_string()) {
        std::string s = in.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // strtoul alone would also take leading spaces, a sign or a "0x" prefix and stop silently
        // at a bad digit, so length and digits are checked first.
        bool hex = (s.size() == 6 || s.size() == 8) &&
                   s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!hex) {
            ctx.Mismatch("a colour \"#rrggbb\" or \"#rrggbbaa\"", in);
            return;
        }
        unsigned long x = std::strtoul(s.c_str(), nullptr, 16);
        // Six digits mean full opacity: "ff8000" is shifted and filled to 0xFF8000FF, which
        // unpacks to r 255, g 128, b 0, a 255.
        if (s.size() == 6) x = (x << 8) | 0xFF;
        v = Color32(static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16),
                    static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x));
    } else {
        ctx.Mismatch("a colour [r, g, b, a] or \"#rrggbb\"", in);
    }
}

}  // namespace zk
