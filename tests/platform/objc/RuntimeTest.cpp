/*
 * Exercises an Objective-C style runtime written in C++: message sends by selector, method hooks,
 * key-value coding, associated objects, forwarding and blocks. Most tests work on a small
 * hierarchy in which Shape registers the methods and instance variables, while Box and ColouredBox
 * start out with none of their own and inherit. Implementations and hooks append to one shared
 * trace, which gives the order in which calls ran. Added methods and hooks change the registered
 * class and nothing here takes them back, so the expected numbers count on a test starting from
 * the classes as first registered.
 */
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// One log for the whole process, created on first use. A test that compares it has to clear it
// first, since entries from earlier sends stay in it.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

struct Rect {
    double x, y, w, h;
    bool operator==(const Rect&) const = default;
};

} // namespace

// Gives Rect its type string: the struct name, then one d for each of the four doubles. The _frame
// instance variable reports this string, so it has to change together with the fields of Rect.
template <>
struct objc::TypeEncoding<Rect> {
    static std::string get() { return "{Rect=dddd}"; }
};

// A small view-like hierarchy: Shape -> Box -> ColouredBox.
class Shape : public NSObject {
    OBJC_CLASS(Shape)
public:
    // The wrappers send a message instead of touching m_frame, so a hook or a subclass override
    // takes effect for callers written in C++ too.
    void setFrame(Rect r) { objc::send<void>(this, SEL_("setFrame:"), r); }
    Rect frame() const { return objc::send<Rect>(this, SEL_("frame")); }
    NSInteger area() const { return objc::send<NSInteger>(this, SEL_("area")); }

    // Public because the free functions below use the fields and the class registration takes
    // member pointers to them. The starting values matter: tests check that a refused store leaves
    // 4 sides and a weight of 1.5.
    Rect m_frame{};
    int m_sides = 4;
    double m_weight = 1.5;
    Strong<NSObject> m_label;
    Weak<NSObject> m_owner;
};

class Box : public Shape {
    OBJC_CLASS(Box)
};

class ColouredBox : public Box {
    OBJC_CLASS(ColouredBox)
};

static void Shape_setFrame(Shape* self, SEL, Rect r) {
    trace().push_back("Shape.setFrame");
    self->m_frame = r;
}
static Rect Shape_frame(Shape* self, SEL) { return self->m_frame; }
static NSInteger Shape_area(Shape* self, SEL) { return static_cast<NSInteger>(self->m_frame.w * self->m_frame.h); }
static int Shape_sides(Shape* self, SEL) { return self->m_sides; }
static void Shape_setSides(Shape* self, SEL, int n) { self->m_sides = n; }
// For a class method the receiver is the class. Creating from self and not from Shape is what lets
// Box inherit the method and still get a Box.
static Strong<NSObject> Shape_makeDefault(Class self, SEL) {
    return objc::class_createInstance(self);
}

// Instance methods go on cls, while makeDefault goes on the class of cls, its metaclass, where
// sends to the class look. The order of the class_addIvar calls is the order in which the instance
// variables are listed later. Key-value coding finds the field for the key weight as _weight.
OBJC_CLASS_IMPL(Shape, NSObject) {
    objc::class_addMethod(cls, SEL_("setFrame:"), &Shape_setFrame);
    objc::class_addMethod(cls, SEL_("frame"), &Shape_frame);
    objc::class_addMethod(cls, SEL_("area"), &Shape_area);
    objc::class_addMethod(cls, SEL_("sides"), &Shape_sides);
    objc::class_addMethod(cls, SEL_("setSides:"), &Shape_setSides);
    objc::class_addMethod(objc::object_getClass(cls), SEL_("makeDefault"), &Shape_makeDefault);
    objc::class_addIvar(cls, "_frame", &Shape::m_frame);
    objc::class_addIvar(cls, "_sides", &Shape::m_sides);
    objc::class_addIvar(cls, "_weight", &Shape::m_weight);
    objc::class_addIvar(cls, "_label", &Shape::m_label);
    objc::class_addIvar(cls, "_owner", &Shape::m_owner);
}
OBJC_CLASS_IMPL(Box, Shape) {}
OBJC_CLASS_IMPL(ColouredBox, Box) {}

namespace {

// Filled by MSHookMessageEx when the hook goes in. It has to live as long as the hook, which calls
// through it at each send, so it is not a local of the test.
objc::Original<void(Rect)> orig_Box_setFrame;
void hook_Box_setFrame(Shape* self, SEL cmd, Rect r) {
    trace().push_back("Box.hook");
    orig_Box_setFrame(self, cmd, r);
}

objc::Original<void(Rect)> orig_Shape_setFrame;
void hook_Shape_setFrame(Shape* self, SEL cmd, Rect r) {
    trace().push_back("Shape.hook");
    // The rectangle is passed by value, so the doubling changes what the original receives and not
    // the caller's copy. A width of 10 is stored as 20.
    r.w *= 2;
    orig_Shape_setFrame(self, cmd, r);
}

TEST(Runtime, ClassesHaveNamesSuperclassesAndMetaclasses) {
    Class box = objc::objc_getClass("Box");
    ASSERT_EQ(box, Box::class_());
    EXPECT_STREQ(objc::class_getName(box), "Box");
    EXPECT_EQ(objc::class_getSuperclass(box), Shape::class_());
    Class meta = objc::object_getClass(box);
    EXPECT_TRUE(objc::class_isMetaClass(meta));
    // Metaclasses inherit in parallel to their classes: the metaclass of Box has the metaclass of
    // Shape above it. Inherited class methods rest on this.
    EXPECT_EQ(objc::class_getSuperclass(meta), objc::object_getClass(Shape::class_()));
    EXPECT_EQ(objc::objc_getClass("NoSuchClass"), nullptr);

    auto b = objc::make<ColouredBox>();
    EXPECT_EQ(b->isa(), ColouredBox::class_());
    EXPECT_TRUE(b->isKindOfClass(Shape::class_()));
    EXPECT_FALSE(b->isMemberOfClass(Box::class_()));
    EXPECT_EQ(b->getClass(), ColouredBox::class_());
}

TEST(Runtime, SendDispatchesStructsAndNilAnswersZero) {
    auto s = objc::make<Box>();
    s->setFrame({1, 2, 3, 4});
    EXPECT_EQ(s->frame(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(s->area(), 12);
    Shape* nothing = nullptr;
    // The send goes through the free function with a null receiver; a member call such as
    // nothing->area() would be undefined behaviour in C++.
    EXPECT_EQ(objc::send<NSInteger>(nothing, SEL_("area")), 0);
}

TEST(Runtime, UnknownSelectorRaisesInvalidArgument) {
    auto s = objc::make<Shape>();
    try {
        objc::send<void>(s.get(), SEL_("fly"));
        FAIL() << "no exception";
    } catch (const NSException& e) {
        EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        EXPECT_NE(e.reason().find("-[Shape fly]"), std::string::npos);
    }
}

TEST(Runtime, WrongSignatureIsCaughtNotCalled) {
    auto s = objc::make<Shape>();
    // The implementation takes a Rect; calling with an int must not reach it.
    EXPECT_THROW(objc::send<void>(s.get(), SEL_("setFrame:"), 5), NSException);
    // The return type counts as part of the signature: area answers an NSInteger, so asking for a
    // double raises too.
    EXPECT_THROW(objc::send<double>(s.get(), SEL_("area")), NSException);
    // Shape_setSides takes an int, while the given type string declares an object argument. The
    // mismatch is refused when the method is added, before a send could misread the argument.
    EXPECT_THROW(objc::class_addMethod(Shape::class_(), SEL_("other:"), &Shape_setSides, "v@:@"), NSException);
}

TEST(Runtime, AddMethodNeverReplaces) {
    Class cls = Box::class_();
    // The plus turns the lambda into a plain function pointer. In the type string q is a 64-bit
    // integer, @ the receiver and : the selector.
    EXPECT_TRUE(objc::class_addMethod(cls, SEL_("lsArea"), +[](Shape*, SEL) -> NSInteger { return 1; }, "q@:"));
    EXPECT_FALSE(objc::class_addMethod(cls, SEL_("lsArea"), +[](Shape*, SEL) -> NSInteger { return 2; }, "q@:"));
    // A method the class only inherits may be added: the subclass then overrides.
    EXPECT_TRUE(objc::class_addMethod(cls, SEL_("area"), +[](Shape*, SEL) -> NSInteger { return 3; }, "q@:"));
    auto b = objc::make<Box>();
    EXPECT_EQ(objc::send<NSInteger>(b.get(), SEL_("lsArea")), 1);
    EXPECT_EQ(b->area(), 3);
    EXPECT_EQ(objc::make<Shape>()->area(), 0);
    EXPECT_FALSE(objc::class_addMethod(nullptr, SEL_("x"), +[](Shape*, SEL) {}, "v@:"));
}

TEST(Runtime, InheritedHookReachesALaterSuperclassHook) {
    trace().clear();
    // Box only inherits setFrame:; its original must call Shape's current one.
    MSHookMessageEx(Box::class_(), SEL_("setFrame:"), &hook_Box_setFrame, &orig_Box_setFrame);
    // The order matters for what is tested: Box's slot is filled while Shape still has its plain
    // implementation. Had the slot kept that function, the trace below would lack Shape.hook.
    MSHookMessageEx(Shape::class_(), SEL_("setFrame:"), &hook_Shape_setFrame, &orig_Shape_setFrame);
    ASSERT_TRUE(orig_Box_setFrame.filled());
    ASSERT_TRUE(orig_Shape_setFrame.filled());

    auto b = objc::make<ColouredBox>();
    // The send to a ColouredBox finds the hook on Box, whose original goes on to Shape's hook,
    // which doubles 10 to 20 and calls the plain implementation.
    b->setFrame({0, 0, 10, 1});
    EXPECT_EQ(trace(), (std::vector<std::string>{"Box.hook", "Shape.hook", "Shape.setFrame"}));
    EXPECT_EQ(b->frame().w, 20);

    trace().clear();
    auto s = objc::make<Shape>();
    s->setFrame({0, 0, 1, 1});
    EXPECT_EQ(trace(), (std::vector<std::string>{"Shape.hook", "Shape.setFrame"}));
}

objc::Original<NSInteger()> orig_Shape_area;
int g_areaCalls = 0;
NSInteger hook_Shape_area(Shape* self, SEL cmd) {
    ++g_areaCalls;
    // The slot is filled before the replacement can run, and calling it
    // from here reaches the old implementation, not this hook again.
    EXPECT_TRUE(orig_Shape_area.filled());
    return orig_Shape_area(self, cmd) + 100;
}

TEST(Runtime, HookCallsOriginalWithoutRecursion) {
    MSHookMessageEx(Shape::class_(), SEL_("area"), &hook_Shape_area, &orig_Shape_area);
    auto s = objc::make<Shape>();
    s->setFrame({0, 0, 2, 3});
    // 2 by 3 is 6, plus 100 from the hook. This needs setFrame: without hook_Shape_setFrame, which
    // would double the width to 4 and give 112.
    EXPECT_EQ(s->area(), 106);
    EXPECT_EQ(g_areaCalls, 1);
}

TEST(Runtime, HookOnMissingClassOrSelectorIsANoOp) {
    objc::Original<NSInteger()> slot;
    MSHookMessageEx(objc::objc_getClass("NotInThisHost"), SEL_("area"), &hook_Shape_area, &slot);
    EXPECT_FALSE(slot.filled());
    MSHookMessageEx(Shape::class_(), SEL_("noSuchMethod"), &hook_Shape_area, &slot);
    EXPECT_FALSE(slot.filled());
    // An empty slot answers zero rather than crashing.
    auto s = objc::make<Shape>();
    EXPECT_EQ(slot(s.get(), SEL_("area")), 0);
}

TEST(Runtime, HookWithWrongSignatureIsRefused) {
    objc::Original<void(Rect)> slot;
    // The hook and the slot agree with each other but not with area, which takes no Rect and
    // returns an integer. The refusal leaves area as it was, so 2 by 2 still gives 4.
    EXPECT_THROW(MSHookMessageEx(Shape::class_(), SEL_("area"), &hook_Shape_setFrame, &slot), NSException);
    auto s = objc::make<Shape>();
    s->setFrame({0, 0, 2, 2});
    EXPECT_EQ(s->area(), 4);
}

objc::Original<Strong<NSObject>()> orig_Shape_makeDefault;
Strong<NSObject> hook_Shape_makeDefault(Class self, SEL cmd) {
    Strong<NSObject> made = orig_Shape_makeDefault(self, cmd);
    // The cast holds because makeDefault creates an instance of the receiving class, here Shape or
    // a subclass. Seven sides instead of four show that the object passed through the hook.
    static_cast<Shape*>(made.get())->m_sides = 7;
    return made;
}

TEST(Runtime, ClassMethodsLiveOnTheMetaclass) {
    MSHookMessageEx(objc::object_getClass(Shape::class_()), SEL_("makeDefault"), &hook_Shape_makeDefault,
                    &orig_Shape_makeDefault);
    // Box inherits the class method, and class_createInstance makes a Box.
    Strong<NSObject> made = objc::send<Strong<NSObject>>(Box::class_(), SEL_("makeDefault"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->isa(), Box::class_());
    EXPECT_EQ(static_cast<Shape*>(made.get())->m_sides, 7);
    // Class objects answer the root class's instance methods.
    EXPECT_TRUE(objc::respondsToSelector(Box::class_(), SEL_("makeDefault")));
    EXPECT_TRUE(objc::respondsToSelector(Box::class_(), SEL_("isEqual:")));
}

TEST(Runtime, RuntimeSubclassesUseTheNativeFactory) {
    Class sub = objc::objc_allocateClassPair(Box::class_(), "LSRuntimeBox");
    ASSERT_NE(sub, nullptr);
    objc::objc_registerClassPair(sub);
    // The name is taken from now on, so a second pair with it gives null.
    EXPECT_EQ(objc::objc_allocateClassPair(Box::class_(), "LSRuntimeBox"), nullptr);
    objc::class_addMethod(sub, SEL_("area"), +[](Shape*, SEL) -> NSInteger { return 42; }, "q@:");
    Strong<NSObject> o = objc::class_createInstance(objc::objc_getClass("LSRuntimeBox"));
    // The dynamic_cast proves that a real C++ Box was constructed, although LSRuntimeBox has no
    // C++ type of its own. Casting such an object to a native pointer depends on it.
    ASSERT_NE(dynamic_cast<Box*>(o.get()), nullptr);
    EXPECT_EQ(static_cast<Shape*>(o.get())->area(), 42);
    EXPECT_EQ(objc::make<Box>()->area(), 0);
}

TEST(Runtime, KeyValueCodingUsesAccessorsThenIvars) {
    auto s = objc::make<Shape>();
    s->setValueForKey(NSNumber::numberWithInteger(6), "sides");  // setSides:
    EXPECT_EQ(s->m_sides, 6);
    auto n = objc::as<NSNumber>(s->valueForKey("sides"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->integerValue(), 6);
    // Shape registers no setWeight:, so the key falls through to the instance variable.
    s->setValueForKey(NSNumber::numberWithDouble(2.25), "weight");  // _weight ivar
    EXPECT_EQ(s->m_weight, 2.25);
    auto label = objc::make<Box>();
    s->setValueForKey(label, "label");
    EXPECT_EQ(s->m_label.get(), label.get());
    EXPECT_EQ(s->valueForKey("label"), label.get());
    // A struct ivar round-trips through NSValue.
    s->m_frame = {1, 2, 3, 4};
    auto v = objc::as<NSValue>(s->valueForKey("frame"));
    Rect r{};
    ASSERT_TRUE(v && v->get(&r));
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    // Key paths walk objects.
    label->m_sides = 9;
    EXPECT_EQ(objc::as<NSNumber>(s->valueForKeyPath("label.sides"))->integerValue(), 9);
}

namespace {

template <NSInteger N>
NSInteger answer(NSObject*, SEL) { return N; }

struct GetterCase {
    const char* name;
    std::vector<std::string> methods;  // of getLevel, level, isLevel, _level
    NSInteger expected;                // the one that answers
};

} // namespace

TEST(Runtime, KeyValueCodingLooksGettersUpAsGetKeyThenKeyThenIsKeyThenUnderscoreKey) {
    // Each method answers its own number: getLevel 1, level 2, isLevel 3, _level 4.
    const std::vector<std::pair<std::string, NSInteger (*)(NSObject*, SEL)>> all = {
        {"getLevel", &answer<1>}, {"level", &answer<2>}, {"isLevel", &answer<3>}, {"_level", &answer<4>}};
    const GetterCase cases[] = {
        {"all four", {"getLevel", "level", "isLevel", "_level"}, 1},
        {"get before the plain name", {"level", "getLevel"}, 1},
        {"get before is", {"isLevel", "getLevel"}, 1},
        {"plain name before is", {"level", "isLevel", "_level"}, 2},
        {"is before underscore", {"isLevel", "_level"}, 3},
        {"underscore alone", {"_level"}, 4},
    };
    int n = 0;
    for (const GetterCase& c : cases) {
        Class cls = objc::objc_allocateClassPair(NSObject::class_(), ("LSGetterOrder" + std::to_string(++n)).c_str());
        ASSERT_NE(cls, nullptr);
        // The loop runs over all, so the methods go in in that order, whatever order the case
        // lists them in; a case only chooses which ones are present.
        for (const auto& [name, fn] : all) {
            if (std::find(c.methods.begin(), c.methods.end(), name) != c.methods.end())
                objc::class_addMethod(cls, objc::sel_registerName(name.c_str()), fn);
        }
        objc::objc_registerClassPair(cls);
        Strong<NSObject> o = objc::class_createInstance(cls);
        auto value = objc::as<NSNumber>(o->valueForKey("level"));
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->integerValue(), c.expected) << c.name;
    }
}

TEST(Runtime, NilForANumberOrStructKeySendsSetNilValueForKeyWhichRaises) {
    // Through a setter taking a number, a setter taking a struct, and an
    // instance variable holding a number: nothing is stored.
    for (const char* key : {"sides", "frame", "weight"}) {
        auto s = objc::make<Shape>();
        s->m_frame = {1, 2, 3, 4};
        try {
            s->setValueForKey(nullptr, key);
            // ADD_FAILURE records the miss and goes on, so the remaining checks and keys still
            // run; FAIL would return from the test.
            ADD_FAILURE() << key << " took nil";
        } catch (const NSException& e) {
            EXPECT_EQ(e.name(), NSInvalidArgumentException) << key;
            EXPECT_NE(e.reason().find("setNilValueForKey"), std::string::npos) << e.reason();
            EXPECT_NE(e.reason().find(std::string("for the key ") + key + "."), std::string::npos) << e.reason();
        }
        EXPECT_EQ(s->m_sides, 4);
        EXPECT_EQ(s->m_weight, 1.5);
        EXPECT_EQ(s->m_frame, (Rect{1, 2, 3, 4}));
    }
    // Nil for an object key is simply stored.
    auto s = objc::make<Shape>();
    s->m_label = objc::make<Box>();
    s->setValueForKey(nullptr, "label");
    EXPECT_EQ(s->m_label.get(), nullptr);
    EXPECT_EQ(s->valueForKey("label"), nullptr);
}

namespace {
std::vector<std::string> g_nilKeys;
// Takes the place of the raising default: nil becomes zero for two keys and is ignored for others.
// The key is logged first, so a call shows even where no field changes.
void NilIsZero_setNilValueForKey(Shape* self, SEL, NSString* key) {
    g_nilKeys.push_back(key->str());
    if (key->str() == "sides") self->m_sides = 0;
    if (key->str() == "weight") self->m_weight = 0;
}
} // namespace

TEST(Runtime, AClassAnswersSetNilValueForKeyItsOwnWay) {
    Class cls = objc::objc_allocateClassPair(Shape::class_(), "LSNilIsZeroShape");
    ASSERT_NE(cls, nullptr);
    objc::class_addMethod(cls, SEL_("setNilValueForKey:"), &NilIsZero_setNilValueForKey);
    objc::objc_registerClassPair(cls);
    Strong<NSObject> o = objc::class_createInstance(cls);
    auto* s = static_cast<Shape*>(o.get());
    s->setValueForKey(nullptr, "sides");
    s->setValueForKey(nullptr, "weight");
    // One key has a setter and the other only an instance variable; both ways end in
    // setNilValueForKey:.
    EXPECT_EQ(g_nilKeys, (std::vector<std::string>{"sides", "weight"}));
    EXPECT_EQ(s->m_sides, 0);
    EXPECT_EQ(s->m_weight, 0);
}

TEST(Runtime, UnknownKeyRaisesUndefinedKeyAndAGuardCatchesIt) {
    auto s = objc::make<Shape>();
    auto guarded = [&](auto&& fn) -> bool {
        try {
            fn();
            return true;
        } catch (const NSException&) {
            return false;
        }
    };
    try {
        s->valueForKey("colour");
        FAIL();
    } catch (const NSException& e) {
        EXPECT_EQ(e.name(), "NSUndefinedKeyException");
    }
    EXPECT_FALSE(guarded([&] { s->setValueForKey(nullptr, "colour"); }));
    // The wrong type for an ivar is refused, not stored.
    EXPECT_FALSE(guarded([&] { s->setValueForKey(objc::make<Box>(), "sides"); }));
    EXPECT_EQ(s->m_sides, 4);
    // Other C++ exceptions are not NSExceptions and pass a guard.
    EXPECT_THROW(guarded([] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(Runtime, IvarsListWithTypes) {
    std::vector<std::string> seen;
    for (const objc::Ivar* iv : objc::class_copyIvarList(Shape::class_()))
        seen.push_back(std::string(objc::ivar_getName(iv)) + ":" + objc::ivar_getTypeEncoding(iv));
    // Strong and Weak fields both read as @, an object; the type string does not show ownership.
    EXPECT_EQ(seen, (std::vector<std::string>{"_frame:{Rect=dddd}", "_sides:i", "_weight:d", "_label:@", "_owner:@"}));
    // The list holds only what a class adds itself, whereas the lookup by name climbs to the
    // superclasses.
    EXPECT_TRUE(objc::class_copyIvarList(Box::class_()).empty());
    EXPECT_NE(objc::class_getInstanceVariable(ColouredBox::class_(), "_sides"), nullptr);

    auto s = objc::make<Shape>();
    auto owner = objc::make<Box>();
    s->m_owner = owner.get();
    const objc::Ivar* iv = objc::class_getInstanceVariable(Shape::class_(), "_owner");
    EXPECT_EQ(objc::object_getIvar(s.get(), iv), owner.get());
    // This was the only strong reference, so the Box is destroyed here and the weak field reads
    // null through the runtime too.
    owner.reset();
    EXPECT_EQ(objc::object_getIvar(s.get(), iv), nullptr);
}

TEST(Runtime, WeakReferencesZero) {
    Weak<Shape> weak;
    {
        auto s = objc::make<Shape>();
        weak = s.get();
        Weak<Shape> copy = weak;
        EXPECT_EQ(copy.borrow(), s.get());
    }
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_TRUE(weak.expired());
}

// Counts its living instances through a pointer the test supplies, so the int has to outlive the
// objects. A null pointer turns counting off.
class Tracked : public NSObject {
    OBJC_CLASS(Tracked)
public:
    explicit Tracked(int* alive = nullptr) : m_alive(alive) { if (m_alive) ++*m_alive; }
    ~Tracked() override { if (m_alive) --*m_alive; }
    int* m_alive;
    int m_copies = 0;
};

static Strong<NSObject> Tracked_copy(Tracked* self, SEL) {
    ++self->m_copies;
    // The new object shares the source's counter, so a copy also shows up as alive, while its own
    // m_copies starts at 0.
    return objc::make<Tracked>(self->m_alive);
}
OBJC_CLASS_IMPL(Tracked, NSObject) { objc::class_addMethod(cls, SEL_("copy"), &Tracked_copy); }

TEST(Runtime, AssociatedObjectPolicies) {
    // Only the addresses serve as keys, so the variables need no value; being separate, they
    // cannot collide.
    static char kRetained, kAssigned, kCopied;
    int alive = 0;
    auto host = objc::make<Shape>();
    {
        auto value = objc::make<Tracked>(&alive);
        objc::objc_setAssociatedObject(host.get(), &kRetained, value.get(), objc::AssociationPolicy::RetainNonatomic);
        objc::objc_setAssociatedObject(host.get(), &kAssigned, value.get(), objc::AssociationPolicy::Assign);
        objc::objc_setAssociatedObject(host.get(), &kCopied, value.get(), objc::AssociationPolicy::Copy);
        EXPECT_EQ(value->m_copies, 1);
        EXPECT_NE(objc::objc_getAssociatedObject(host.get(), &kCopied), value.get());
        EXPECT_EQ(alive, 2);
    }
    // The retained value keeps living; the assigned one is that same object.
    EXPECT_EQ(alive, 2);
    NSObject* kept = objc::objc_getAssociatedObject(host.get(), &kRetained);
    EXPECT_EQ(objc::objc_getAssociatedObject(host.get(), &kAssigned), kept);
    // Setting null drops the association and with it the last reference to the original, leaving
    // just the copy.
    objc::objc_setAssociatedObject(host.get(), &kRetained, nullptr, objc::AssociationPolicy::Retain);
    EXPECT_EQ(alive, 1);
    // An assigned value that is gone reads nil, never a dangling pointer.
    EXPECT_EQ(objc::objc_getAssociatedObject(host.get(), &kAssigned), nullptr);
    host.reset();
    EXPECT_EQ(alive, 0);
}

TEST(Runtime, PerformSelectorBoxesArgumentsAndResults) {
    auto s = objc::make<Shape>();
    s->performSelector(SEL_("setSides:"), NSNumber::numberWithInteger(8));
    EXPECT_EQ(s->m_sides, 8);
    EXPECT_EQ(objc::as<NSNumber>(s->performSelector(SEL_("sides")))->intValue(), 8);
    EXPECT_THROW(s->performSelector(SEL_("setSides:")), NSException);
    EXPECT_THROW(s->performSelector(SEL_("setSides:"), objc::make<Box>()), NSException);
}

class Forwarder : public NSProxy {
    OBJC_CLASS(Forwarder)
public:
    Weak<NSObject> m_target;
};
// Handing back a strong reference keeps the target alive while it is held; a dead target gives
// null, and the message then goes on to forwardInvocation:.
static Strong<NSObject> Forwarder_target(Forwarder* self, SEL, SEL) { return self->m_target.lock(); }
// With an empty body nothing is set as a result, and the sender reads zero.
static void Forwarder_swallow(Forwarder*, SEL, NSObject*) {}
OBJC_CLASS_IMPL(Forwarder, NSProxy) {
    objc::class_addMethod(cls, SEL_("forwardingTargetForSelector:"), &Forwarder_target);
    objc::class_addMethod(cls, SEL_("forwardInvocation:"), &Forwarder_swallow);
}

TEST(Runtime, ForwardingProxyForwardsThenSwallows) {
    auto proxy = objc::make<Forwarder>();
    {
        auto s = objc::make<Shape>();
        s->setFrame({0, 0, 3, 3});
        proxy->m_target = s.get();
        EXPECT_EQ(objc::send<NSInteger>(proxy.get(), SEL_("area")), 9);
        EXPECT_TRUE(objc::respondsToSelector(proxy.get(), SEL_("area")));
    }
    // The proxy holds its target weakly: once it is gone, messages yield zero.
    EXPECT_EQ(objc::send<NSInteger>(proxy.get(), SEL_("area")), 0);
    EXPECT_FALSE(objc::respondsToSelector(proxy.get(), SEL_("area")));
}

TEST(Runtime, BlocksAreObjects) {
    int got = 0;
    auto block = objc::makeBlock<void(int)>([&](int v) { got = v; });
    Strong<NSObject> held = block;
    EXPECT_TRUE(objc::callBlock<void(int)>(held.get(), 5));
    EXPECT_EQ(got, 5);
    // The argument type has to match the block's: asked for a double, callBlock answers false and
    // does not convert 1.0.
    EXPECT_FALSE(objc::callBlock<void(double)>(held.get(), 1.0));
    EXPECT_TRUE(held->isKindOfClass(objc::objc_getClass("NSBlock")));
}

TEST(Runtime, SendsStaySafeWhileMethodsChangeOnAnotherThread) {
    auto s = objc::make<Shape>();
    s->setFrame({0, 0, 1, 1});
    std::atomic<bool> stop{false};
    std::thread adder([&] {
        for (int i = 0; i < 200; ++i) {
            std::string name = "lsExtra" + std::to_string(i);
            // The methods land on Box while the sends go to a Shape, so the sends keep finding the
            // same area; only the runtime's tables change around them.
            objc::class_addMethod(Box::class_(), objc::sel_registerName(name.c_str()), +[](Shape*, SEL) {}, "v@:");
        }
        stop = true;
    });
    // At least one send, however quickly the other thread finishes.
    long total = 0;
    do total += s->area();
    while (!stop);
    // The thread uses stop by reference, and destroying a std::thread that is still joinable
    // terminates the program, so the join comes first.
    adder.join();
    EXPECT_GT(total, 0);
}

} // namespace
