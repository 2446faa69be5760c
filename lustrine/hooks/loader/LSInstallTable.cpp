#include "lustrine/hooks/loader/LSInstallTable.h"

#include "lustrine/hooks/loader/LSHooks.h"

// The slots, one for each replaced method.
#define LS_HOOK_CLASS(Role, Kind, Group)
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark) objc::Original<Ret Params> orig_##Role##_##Name;
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark)
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS

namespace {

template <auto Body, auto Slot>
void installReplacement(Class target, SEL sel) {
    MSHookMessageEx(target, sel, Body, Slot);
}

template <auto Body>
bool addMethod(Class cls, SEL sel, const char* types) {
    return objc::class_addMethod(cls, sel, Body, types);
}

template <class F>
objc::RawFn rawBody(F fn) {
    return reinterpret_cast<objc::RawFn>(fn);
}

template <auto Body, auto Slot>
LSReplacedSite replacedSite(const char* selector, bool classSide, bool pending) {
    return {selector, classSide, &installReplacement<Body, Slot>, Slot, rawBody(Body), pending};
}

template <auto Body>
LSAddedSite addedSite(const char* selector, const char* types, bool pending) {
    return {selector, types, &addMethod<Body>, rawBody(Body), pending};
}

/// The body of a replaced method still to be built: the host's original, with
/// the arguments it was given, answering what the original answered.
template <auto Slot, class Self, class Signature>
struct Forwarding;
template <auto Slot, class Self, class R, class... A>
struct Forwarding<Slot, Self, R(A...)> {
    static R body(Self self, SEL cmd, A... args) { return (*Slot)(self, cmd, args...); }
};

/// The body of an added method still to be built: it does nothing and
/// answers the zero value (NO). The tag gives every added method a body of its
/// own.
template <class Tag, class Self, class Signature>
struct DoingNothing;
template <class Tag, class Self, class R, class... A>
struct DoingNothing<Tag, Self, R(A...)> {
    static R body(Self, SEL, A...) { return R(); }
};

// The tags of the added methods.
#define LS_HOOK_CLASS(Role, Kind, Group)
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark)
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark) struct AddedTag_##Role##_##Name;
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS

} // namespace

Class LSHostClassRef::resolve() const {
    if (role) return LSHostClass(*role);
    return objc::objc_getClass(literalName);
}

std::string LSHostClassRef::name() const { return role ? LSHostClassName(*role) : std::string(literalName); }

#define LS_CLASS_role(Role) LSHostClassRef(LSHostRole::Role)
#define LS_CLASS_named(Role) LSHostClassRef(#Role)
#define LS_SIDE_instance false
#define LS_SIDE_classSide true
#define LS_PENDING_built false
#define LS_PENDING_pending true
#define LS_REPLACEMENT_built(Role, Name, Self, Ret, Params) &LSHook##Role##_##Name
#define LS_REPLACEMENT_pending(Role, Name, Self, Ret, Params) \
    &Forwarding<&orig_##Role##_##Name, Self, Ret Params>::body
#define LS_ADDITION_built(Role, Name, Self, Ret, Params) &LSAdded##Role##_##Name
#define LS_ADDITION_pending(Role, Name, Self, Ret, Params) &DoingNothing<AddedTag_##Role##_##Name, Self, Ret Params>::body

const std::vector<LSInstallRow>& LSInstallTable() {
    static const std::vector<LSInstallRow> s_rows = [] {
        std::vector<LSInstallRow> rows;
#define LS_HOOK_CLASS(Role, Kind, Group) \
    rows.push_back(LSInstallRow{static_cast<int>(rows.size()) + 1, LS_CLASS_##Kind(Role), Group, {}, {}});
#define LS_HOOK(Role, Name, Selector, Side, Self, Ret, Params, Mark)                                                 \
    rows.back().replaced.push_back(replacedSite<LS_REPLACEMENT_##Mark(Role, Name, Self, Ret, Params), &orig_##Role##_##Name>( \
        Selector, LS_SIDE_##Side, LS_PENDING_##Mark));
#define LS_ADDED(Role, Name, Selector, Types, Self, Ret, Params, Mark) \
    rows.back().added.push_back(                                       \
        addedSite<LS_ADDITION_##Mark(Role, Name, Self, Ret, Params)>(Selector, Types, LS_PENDING_##Mark));
#include "lustrine/hooks/loader/LSHooks.inc"
#undef LS_ADDED
#undef LS_HOOK
#undef LS_HOOK_CLASS
        return rows;
    }();
    return s_rows;
}

#undef LS_ADDITION_pending
#undef LS_ADDITION_built
#undef LS_REPLACEMENT_pending
#undef LS_REPLACEMENT_built
#undef LS_PENDING_pending
#undef LS_PENDING_built
#undef LS_SIDE_classSide
#undef LS_SIDE_instance
#undef LS_CLASS_named
#undef LS_CLASS_role

LSInstallTally LSInstallRows(int first, int last) {
    LSInstallTally tally;
    for (const LSInstallRow& row : LSInstallTable()) {
        if (row.number < first || row.number > last) continue;
        // Looked up once for the whole group; a host without the class keeps
        // none of the group's hooks.
        Class cls = row.hostClass.resolve();
        if (!cls) continue;
        ++tally.rowsFound;
        Class meta = objc::object_getClass(cls);
        for (const LSReplacedSite& site : row.replaced) {
            try {
                site.install(site.classSide ? meta : cls, objc::sel_registerName(site.selector));
            } catch (const NSException&) {
                // A host whose method takes other arguments keeps its own:
                // calling it through our body would be wrong, and start-up
                // must never bring the host down.
                ++tally.refused;
                continue;
            }
            if (site.slot->filled()) ++tally.replaced;
        }
        for (const LSAddedSite& method : row.added) {
            try {
                if (method.add(cls, objc::sel_registerName(method.selector), method.types)) ++tally.added;
            } catch (const NSException&) {
                ++tally.refused;
            }
        }
    }
    return tally;
}
