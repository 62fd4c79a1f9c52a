// Builds a TableDef from member pointers of a plain record type, so that one list of fields gives
// both the stored structure and the typed conversion (tables.cpp is its only user).
#pragma once

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "store/schema.h"

namespace tp::store::detail {

// Turns a list of record members into a TableDef. MemberInfo splits a member pointer into its
// class and value type, and fieldTypeOf maps that value type to a FieldType. getMember and
// setMember are instantiated once per member pointer and become the function pointers that copy
// between a record and a Row's Value slots. Describe collects fields in call order, giving each a
// byte offset and first slot from running totals, then resolves key and path names against the
// fields already declared, so fields must be declared before the keys and paths that name them.
// done() places the memo slots after every field slot, and any declaration error throws
// std::logic_error.
template <class M>
struct MemberInfo;
template <class C, class V>
struct MemberInfo<V C::*> {
    using Class = C;
    using Type = V;
};

template <class V>
struct IsArray : std::false_type {};
template <class E, std::size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr int size = static_cast<int>(N);
};

// Only std::string, std::int32_t, std::int16_t and std::uint8_t, or a std::array of one of them,
// are accepted; any other member type stops the build at the static_assert.
template <class V>
constexpr FieldType fieldTypeOf() {
    if constexpr (std::is_same_v<V, std::string>)
        return FieldType::String;
    else if constexpr (IsArray<V>::value)
        return fieldTypeOf<typename IsArray<V>::Element>();
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return FieldType::Long;
    else if constexpr (std::is_same_v<V, std::int16_t>)
        return FieldType::Short;
    else {
        static_assert(std::is_same_v<V, std::uint8_t>, "unsupported field type");
        return FieldType::Byte;
    }
}

// Writes one Value per element, so out must have room for dims values: a std::array<std::int16_t,
// 7> member fills out[0] to out[6]. Numbers are widened to std::int64_t.
template <auto M>
void getMember(const void* record, Value* out) {
    using Info = MemberInfo<decltype(M)>;
    const auto& v = static_cast<const typename Info::Class*>(record)->*M;
    if constexpr (std::is_same_v<typename Info::Type, std::string>) {
        out[0] = v;
    } else if constexpr (IsArray<typename Info::Type>::value) {
        for (std::size_t i = 0; i < v.size(); ++i)
            out[i] = static_cast<std::int64_t>(v[i]);
    } else {
        out[0] = static_cast<std::int64_t>(v);
    }
}

// Text in a number slot reads as zero instead of throwing. The int64 is cast without a range
// check, so a value too large is cut to the target width: 300 given to a std::uint8_t becomes 44.
template <class N>
N narrow(const Value& v) {
    const auto* i = std::get_if<std::int64_t>(&v);
    return i ? static_cast<N>(*i) : N{};
}

template <auto M>
void setMember(void* record, const Value* in) {
    using Info = MemberInfo<decltype(M)>;
    using V = typename Info::Type;
    auto& v = static_cast<typename Info::Class*>(record)->*M;
    if constexpr (std::is_same_v<V, std::string>) {
        const auto* s = std::get_if<std::string>(&in[0]);
        v = s ? *s : std::string();
    } else if constexpr (IsArray<V>::value) {
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = narrow<typename IsArray<V>::Element>(in[i]);
    } else {
        v = narrow<V>(in[0]);
    }
}

// Bits combined with |, as in Unique | Primary; Dup sets no bit and stands for a key that allows
// duplicates.
enum KeyAttr : unsigned {
    Dup = 0,
    Unique = 1,
    Primary = 2,
    CaseSensitive = 4,
    KeepEmpty = 8,
};

template <class T>
class Describe {
  public:
    Describe(TableId id, const char* label, const char* prefix, const char* stored, FileId file,
             bool encrypted = false) {
        def_.id = id;
        def_.label = label;
        def_.prefix = prefix;
        def_.storedName = stored;
        def_.file = file;
        def_.encrypted = encrypted;
    }

    // A number field takes its type from the member; a STRING field needs its width.
    template <auto M>
    Describe& field(const char* name, int width = 0) {
        using V = typename MemberInfo<decltype(M)>::Type;
        FieldDef f;
        f.name = name;
        f.type = fieldTypeOf<V>();
        if constexpr (IsArray<V>::value) f.dims = IsArray<V>::size;
        f.width = f.type == FieldType::String  ? width
                  : f.type == FieldType::Long  ? 4
                  : f.type == FieldType::Short ? 2
                                               : 1;
        if (f.type == FieldType::String && width <= 0) throw std::logic_error("text needs a width");
        // Offsets and slots run in call order: a LONG, then a STRING of width 10, then a 7-element
        // SHORT array get offsets 0, 4 and 14 and slots 0, 1 and 2, leaving offset_ at 28 and
        // slots_ at 9.
        f.offset = offset_;
        offset_ += f.width * f.dims;
        f.slot = slots_;
        slots_ += f.dims;
        f.get = &getMember<M>;
        f.set = &setMember<M>;
        def_.fields.push_back(std::move(f));
        return *this;
    }

    // The slot is left unset here and given in done(), so memos follow every field slot even when
    // memo() is called between field() calls.
    template <auto M>
    Describe& memo(const char* name, int maxBytes) {
        MemoDef m;
        m.name = name;
        m.maxBytes = maxBytes;
        m.get = &getMember<M>;
        m.set = &setMember<M>;
        def_.memos.push_back(std::move(m));
        return *this;
    }

    // Components name fields without prefix; a leading '-' marks a descending component.
    Describe& key(const char* name, std::initializer_list<const char*> components,
                  unsigned attrs = Dup) {
        KeyDef k;
        k.name = name;
        k.unique = attrs & Unique;
        k.primary = attrs & Primary;
        k.caseSensitive = attrs & CaseSensitive;
        k.keepEmpty = attrs & KeepEmpty;
        for (const char* c : components) {
            bool desc = c[0] == '-';
            // Components are looked up only among the fields declared so far, so a key declared
            // before its fields throws.
            int idx = def_.findField(desc ? c + 1 : c);
            if (idx < 0) throw std::logic_error(std::string("unknown key component ") + c);
            k.components.push_back({idx, desc});
        }
        def_.keys.push_back(std::move(k));
        return *this;
    }

    // An access path into a declared key: `fields` lead, then the key's components; only records
    // whose `when` fields hold the given numbers are in it.
    Describe& path(const char* name, const char* key, std::initializer_list<const char*> fields,
                   std::initializer_list<std::pair<const char*, std::int64_t>> when = {}) {
        AccessPath p;
        p.name = name;
        const KeyDef* k = def_.findKey(key);
        // Paths are refused on encrypted tables; the key index is taken as the found key's
        // distance from the start of def_.keys.
        if (!k || def_.encrypted) throw std::logic_error(std::string("no path into ") + key);
        p.key = static_cast<int>(k - def_.keys.data());
        for (const char* f : fields)
            p.fields.push_back(knownField(f));
        for (const auto& [f, value] : when) {
            const int idx = knownField(f);
            // This overload stores an int64 test value, so a text field is refused here and must
            // use the overload below.
            if (def_.fields[static_cast<std::size_t>(idx)].type == FieldType::String)
                throw std::logic_error(std::string("a path holds numbers only: ") + f);
            p.when.push_back({idx, value});
        }
        def_.paths.push_back(std::move(p));
        return *this;
    }

    // The same with a condition on a text field: the records whose `field` is `text` (or, with
    // `differs`, is not), as a filter compares them.
    Describe& path(const char* name, const char* key, std::initializer_list<const char*> fields,
                   const char* field, const char* text, bool differs) {
        path(name, key, fields);
        const int idx = knownField(field);
        if (def_.fields[static_cast<std::size_t>(idx)].type != FieldType::String)
            throw std::logic_error(std::string("not a text field: ") + field);
        def_.paths.back().when.push_back({idx, std::string(text), differs});
        return *this;
    }

    // Example: with slots_ at 9 and two memos, the memos get slots 9 and 10 and valueCount becomes
    // 11. def_ is moved out, so the builder is spent afterwards.
    TableDef done() {
        for (auto& m : def_.memos)
            m.slot = slots_++;
        def_.valueCount = slots_;
        return std::move(def_);
    }

  private:
    int knownField(const char* name) const {
        const int idx = def_.findField(name);
        if (idx < 0) throw std::logic_error(std::string("unknown field ") + name);
        return idx;
    }

    TableDef def_;
    int offset_ = 0;
    int slots_ = 0;
};

}  // namespace tp::store::detail
