#pragma once
// The hooks of LSHooks.inc declared from its rows: the slot of every replaced
// method, and the body of every row marked built. A file of hook bodies
// includes this header and defines its bodies under these names, with the
// row's receiver, result and arguments; a body whose types differ from its row
// is left undefined and the library does not link.

#include "lustrine/hooks/loader/LSHookSupport.h"

namespace lshooks {

/// The function type of a body: the receiver, the selector, then the row's
/// arguments.
template <class Self, class Signature>
struct BodyOf;
template <class Self, class R, class... A>
struct BodyOf<Self, R(A...)> {
    using type = R(Self, SEL, A...);
};

} // namespace lshooks

#define LS_HOOK_DECLARE_built(Body, Self, Ret, Params) typename lshooks::BodyOf<Self, Ret Params>::type Body;
#define LS_HOOK_DECLARE_pending(Body, Self, Ret, Params)

#define LS_HOOK_CLASS(Role, Kind, Group)
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark) \
    extern objc::Original<Ret Params> orig_##Role##_##Name;          \
    LS_HOOK_DECLARE_##Mark(LSHook##Role##_##Name, Self, Ret, Params)
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark) \
    LS_HOOK_DECLARE_##Mark(LSAdded##Role##_##Name, Self, Ret, Params)
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS
#undef LS_HOOK_DECLARE_pending
#undef LS_HOOK_DECLARE_built
