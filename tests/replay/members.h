// The members of a plain struct, one at a time, without naming them: how
// many there are is found by aggregate initialisation, and a structured
// binding of that many names hands them out. For tests that must see every
// member of the game's state, those added after the test was written too.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace vx::test {

namespace members_detail {

// Counts the members of an aggregate at compile time and passes them all to a callable in one
// call. Any stands in for a value of whatever type a member has, so trying ever longer lists of it
// shows how many initialisers the type takes. ApplyMembers uses that number to pick the one
// structured binding with as many names. Adding a member to a struct therefore needs no change
// here until the count passes kMostMembers.
struct Any {
    template <typename T>
    operator T() const;  // never called: it only answers whether T{Any, ...} compiles
};

// True if T can be initialised from as many values as there are indices. Fewer than the members is
// fine, one too many is not: a struct of an int and a bool accepts 0, 1 and 2. The requires
// expression turns the failure into false instead of a compile error.
template <typename T, size_t... I>
constexpr bool InitialisesFrom(std::index_sequence<I...>) {
    // The index only drives the expansion; the comma drops it and leaves one Any for each.
    return requires { T{(static_cast<void>(I), Any{})...}; };
}

// Goes up from 0 and stops at the first N for which N + 1 values are too many: with two members, 1
// and 2 compile, 3 does not, and the answer is 2. A built-in array as a member would be counted by
// its elements, and the binding would then not compile.
template <typename T, size_t N = 0>
constexpr size_t Count() {
    // Must be if constexpr: a plain if would instantiate Count for N + 1 without end.
    if constexpr (!InitialisesFrom<T>(std::make_index_sequence<N + 1>())) return N;
    else return Count<T, N + 1>();
}

}  // namespace members_detail

// How many members an aggregate without base classes has.
template <typename T>
inline constexpr size_t kMemberCount = members_detail::Count<T>();

// Has to equal the highest VX_M list and VX_CASE below; raise them together, with the matching
// #undef.
inline constexpr size_t kMostMembers = 72;

// Calls f(member...) with every member of `t`, in declaration order.
template <typename T, typename F>
decltype(auto) ApplyMembers(T& t, F&& f) {
    // For a const object T is deduced as const. The count is taken from the plain type, while
    // auto& below still hands f const references.
    constexpr size_t n = kMemberCount<std::remove_const_t<T>>;
    // Without this a larger struct would match no case, reach the empty braces at the end and
    // never call f.
    static_assert(n >= 1 && n <= kMostMembers, "more members than ApplyMembers binds: add names below");
// Each list is the one before plus a name, so VX_M3 gives m0, m1, m2. A structured binding needs
// exactly as many names as there are members.
#define VX_M1 m0
#define VX_M2 VX_M1, m1
#define VX_M3 VX_M2, m2
#define VX_M4 VX_M3, m3
#define VX_M5 VX_M4, m4
#define VX_M6 VX_M5, m5
#define VX_M7 VX_M6, m6
#define VX_M8 VX_M7, m7
#define VX_M9 VX_M8, m8
#define VX_M10 VX_M9, m9
#define VX_M11 VX_M10, m10
#define VX_M12 VX_M11, m11
#define VX_M13 VX_M12, m12
#define VX_M14 VX_M13, m13
#define VX_M15 VX_M14, m14
#define VX_M16 VX_M15, m15
#define VX_M17 VX_M16, m16
#define VX_M18 VX_M17, m17
#define VX_M19 VX_M18, m18
#define VX_M20 VX_M19, m19
#define VX_M21 VX_M20, m20
#define VX_M22 VX_M21, m21
#define VX_M23 VX_M22, m22
#define VX_M24 VX_M23, m23
#define VX_M25 VX_M24, m24
#define VX_M26 VX_M25, m25
#define VX_M27 VX_M26, m26
#define VX_M28 VX_M27, m27
#define VX_M29 VX_M28, m28
#define VX_M30 VX_M29, m29
#define VX_M31 VX_M30, m30
#define VX_M32 VX_M31, m31
#define VX_M33 VX_M32, m32
#define VX_M34 VX_M33, m33
#define VX_M35 VX_M34, m34
#define VX_M36 VX_M35, m35
#define VX_M37 VX_M36, m36
#define VX_M38 VX_M37, m37
#define VX_M39 VX_M38, m38
#define VX_M40 VX_M39, m39
#define VX_M41 VX_M40, m40
#define VX_M42 VX_M41, m41
#define VX_M43 VX_M42, m42
#define VX_M44 VX_M43, m43
#define VX_M45 VX_M44, m44
#define VX_M46 VX_M45, m45
#define VX_M47 VX_M46, m46
#define VX_M48 VX_M47, m47
#define VX_M49 VX_M48, m48
#define VX_M50 VX_M49, m49
#define VX_M51 VX_M50, m50
#define VX_M52 VX_M51, m51
#define VX_M53 VX_M52, m52
#define VX_M54 VX_M53, m53
#define VX_M55 VX_M54, m54
#define VX_M56 VX_M55, m55
#define VX_M57 VX_M56, m56
#define VX_M58 VX_M57, m57
#define VX_M59 VX_M58, m58
#define VX_M60 VX_M59, m59
#define VX_M61 VX_M60, m60
#define VX_M62 VX_M61, m61
#define VX_M63 VX_M62, m62
#define VX_M64 VX_M63, m63
#define VX_M65 VX_M64, m64
#define VX_M66 VX_M65, m65
#define VX_M67 VX_M66, m66
#define VX_M68 VX_M67, m67
#define VX_M69 VX_M68, m68
#define VX_M70 VX_M69, m69
#define VX_M71 VX_M70, m70
#define VX_M72 VX_M71, m71
// VX_CASE(3) becomes if constexpr (n == 3) { auto& [m0, m1, m2] = t; return f(m0, m1, m2); } else,
// and that last else leads into the next case.
#define VX_CASE(k) if constexpr (n == k) { auto& [VX_M##k] = t; return f(VX_M##k); } else
    // n depends on T, so the cases that do not match are discarded uninstantiated and their wrong
    // number of names is no error. The return type comes from the one case kept.
    VX_CASE(1) VX_CASE(2) VX_CASE(3) VX_CASE(4) VX_CASE(5) VX_CASE(6) VX_CASE(7) VX_CASE(8) \
    VX_CASE(9) VX_CASE(10) VX_CASE(11) VX_CASE(12) VX_CASE(13) VX_CASE(14) VX_CASE(15) VX_CASE(16) \
    VX_CASE(17) VX_CASE(18) VX_CASE(19) VX_CASE(20) VX_CASE(21) VX_CASE(22) VX_CASE(23) VX_CASE(24) \
    VX_CASE(25) VX_CASE(26) VX_CASE(27) VX_CASE(28) VX_CASE(29) VX_CASE(30) VX_CASE(31) VX_CASE(32) \
    VX_CASE(33) VX_CASE(34) VX_CASE(35) VX_CASE(36) VX_CASE(37) VX_CASE(38) VX_CASE(39) VX_CASE(40) \
    VX_CASE(41) VX_CASE(42) VX_CASE(43) VX_CASE(44) VX_CASE(45) VX_CASE(46) VX_CASE(47) VX_CASE(48) \
    VX_CASE(49) VX_CASE(50) VX_CASE(51) VX_CASE(52) VX_CASE(53) VX_CASE(54) VX_CASE(55) VX_CASE(56) \
    VX_CASE(57) VX_CASE(58) VX_CASE(59) VX_CASE(60) VX_CASE(61) VX_CASE(62) VX_CASE(63) VX_CASE(64) \
    VX_CASE(65) VX_CASE(66) VX_CASE(67) VX_CASE(68) VX_CASE(69) VX_CASE(70) VX_CASE(71) VX_CASE(72) {}
#undef VX_CASE
#undef VX_M1
#undef VX_M2
#undef VX_M3
#undef VX_M4
#undef VX_M5
#undef VX_M6
#undef VX_M7
#undef VX_M8
#undef VX_M9
#undef VX_M10
#undef VX_M11
#undef VX_M12
#undef VX_M13
#undef VX_M14
#undef VX_M15
#undef VX_M16
#undef VX_M17
#undef VX_M18
#undef VX_M19
#undef VX_M20
#undef VX_M21
#undef VX_M22
#undef VX_M23
#undef VX_M24
#undef VX_M25
#undef VX_M26
#undef VX_M27
#undef VX_M28
#undef VX_M29
#undef VX_M30
#undef VX_M31
#undef VX_M32
#undef VX_M33
#undef VX_M34
#undef VX_M35
#undef VX_M36
#undef VX_M37
#undef VX_M38
#undef VX_M39
#undef VX_M40
#undef VX_M41
#undef VX_M42
#undef VX_M43
#undef VX_M44
#undef VX_M45
#undef VX_M46
#undef VX_M47
#undef VX_M48
#undef VX_M49
#undef VX_M50
#undef VX_M51
#undef VX_M52
#undef VX_M53
#undef VX_M54
#undef VX_M55
#undef VX_M56
#undef VX_M57
#undef VX_M58
#undef VX_M59
#undef VX_M60
#undef VX_M61
#undef VX_M62
#undef VX_M63
#undef VX_M64
#undef VX_M65
#undef VX_M66
#undef VX_M67
#undef VX_M68
#undef VX_M69
#undef VX_M70
#undef VX_M71
#undef VX_M72
}

}  // namespace vx::test
