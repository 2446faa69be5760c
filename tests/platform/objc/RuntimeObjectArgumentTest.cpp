// Object arguments and results cross a send as `id` and are cast back to the
// classes that the implementation and the caller name. The cast must refuse
// an object of another class every time, however often it has let others
// through, and owning references must come out with exactly one reference
// per holder.
#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

// Exercises object arguments and results at both ends of a send. Free functions registered as
// methods of ArgShape store what they receive in its fields or hand those fields back, and the
// tests compare the fields and the retain counts with what was sent. ArgBox adds no methods, so a
// box is the subclass object that must pass wherever a shape is named, while a plain NSObject must
// be refused.
class ArgShape : public NSObject {
    OBJC_CLASS(ArgShape)
public:
    Strong<ArgShape> m_held;
    Strong<NSObject> m_plain;
    // Borrowed: `see:` stores the bare pointer without a reference, so the object sent must
    // outlive the comparison.
    ArgShape* m_seen = nullptr;
};
class ArgBox : public ArgShape {
    OBJC_CLASS(ArgBox)
};

namespace {

void ArgShape_see(ArgShape* self, SEL, ArgShape* other) { self->m_seen = other; }
void ArgShape_hold(ArgShape* self, SEL, Strong<ArgShape> other) { self->m_held = std::move(other); }
// The copy into m_held is the one retain this body makes, whereas `hold:` receives a reference of
// its own and moves it in.
void ArgShape_holdByReference(ArgShape* self, SEL, const Strong<ArgShape>& other) { self->m_held = other; }
Strong<ArgShape> ArgShape_held(ArgShape* self, SEL) { return self->m_held; }
Strong<NSObject> ArgShape_fresh(ArgShape*, SEL) { return objc::make<NSObject>(); }
Strong<NSObject> ArgShape_plain(ArgShape* self, SEL) { return self->m_plain; }
NSObject* ArgShape_borrowed(ArgShape* self, SEL) { return self->m_held.get(); }

} // namespace

OBJC_CLASS_IMPL(ArgShape, NSObject) {
    objc::class_addMethod(cls, SEL_("see:"), &ArgShape_see);
    objc::class_addMethod(cls, SEL_("hold:"), &ArgShape_hold);
    objc::class_addMethod(cls, SEL_("holdByReference:"), &ArgShape_holdByReference);
    objc::class_addMethod(cls, SEL_("held"), &ArgShape_held);
    objc::class_addMethod(cls, SEL_("fresh"), &ArgShape_fresh);
    objc::class_addMethod(cls, SEL_("plain"), &ArgShape_plain);
    objc::class_addMethod(cls, SEL_("borrowed"), &ArgShape_borrowed);
}
OBJC_CLASS_IMPL(ArgBox, ArgShape) {}

namespace {

// Takes any NSObject, so that an argument of the wrong class compiles and is left for the send to
// refuse at run time.
void see(ArgShape* self, NSObject* other) { objc::send<void>(self, SEL_("see:"), other); }

TEST(RuntimeObjectArgument, AnArgumentOfAnotherClassIsRefusedAfterRightOnesPassed) {
    auto self = objc::make<ArgShape>();
    auto shape = objc::make<ArgShape>();
    auto box = objc::make<ArgBox>();
    auto plain = objc::make<NSObject>();
    for (int i = 0; i < 3; ++i) {
        see(self.get(), box.get());
        EXPECT_EQ(self->m_seen, box.get());
        see(self.get(), shape.get());
        EXPECT_EQ(self->m_seen, shape.get());
        EXPECT_THROW(see(self.get(), plain.get()), NSException);
        // The refused call must not have reached the method, so m_seen still holds the shape from
        // the send before it.
        EXPECT_EQ(self->m_seen, shape.get());
        see(self.get(), nullptr);
        EXPECT_EQ(self->m_seen, nullptr);
    }
}

TEST(RuntimeObjectArgument, AnOwningArgumentGainsOneReferenceForItsNewHolder) {
    auto self = objc::make<ArgShape>();
    auto box = objc::make<ArgBox>();
    Strong<ArgShape> asShape = box;
    ASSERT_EQ(box->retainCount(), 2);

    objc::send<void>(self.get(), SEL_("hold:"), asShape);
    EXPECT_EQ(box->retainCount(), 3);
    objc::send<void>(self.get(), SEL_("holdByReference:"), asShape);
    // m_held already holds the box; assigning it again gives up one reference for another, so the
    // count stays at 3.
    EXPECT_EQ(box->retainCount(), 3);
    // The new shape pushes the box out of m_held, taking the box from 3 to 2. Its own temporaries
    // end with the statement, which leaves m_held as its one holder.
    objc::send<void>(self.get(), SEL_("hold:"), Strong<ArgShape>(objc::make<ArgShape>()));
    EXPECT_EQ(box->retainCount(), 2);
    EXPECT_EQ(self->m_held->retainCount(), 1);
    // An owning argument is cast back like a plain one.
    EXPECT_THROW(objc::send<void>(self.get(), SEL_("hold:"), Strong<NSObject>(objc::make<NSObject>())), NSException);
}

TEST(RuntimeObjectArgument, OwningResultsComeOutWithOneReferenceForTheCaller) {
    auto self = objc::make<ArgShape>();
    self->m_held = objc::make<ArgBox>();
    ArgShape* held = self->m_held.get();
    for (int i = 0; i < 3; ++i) {
        Strong<ArgShape> got = objc::send<Strong<ArgShape>>(self.get(), SEL_("held"));
        EXPECT_EQ(got.get(), held);
        EXPECT_EQ(held->retainCount(), 2);
        Strong<ArgBox> asBox = objc::send<Strong<ArgBox>>(self.get(), SEL_("held"));
        EXPECT_EQ(asBox.get(), held);
        // Held by m_held, `got` and `asBox`. Both locals end with the round, so the next one
        // starts from 1 again.
        EXPECT_EQ(held->retainCount(), 3);
    }
    EXPECT_EQ(held->retainCount(), 1);

    Weak<NSObject> fresh;
    {
        Strong<NSObject> made = objc::send<Strong<NSObject>>(self.get(), SEL_("fresh"));
        fresh = made.get();
        EXPECT_EQ(made->retainCount(), 1);
    }
    // A reference left over from the send would keep the object alive past the block.
    EXPECT_TRUE(fresh.expired());
}

TEST(RuntimeObjectArgument, AResultOfAnotherClassIsRefusedAndReleased) {
    auto self = objc::make<ArgShape>();
    self->m_plain = objc::make<NSObject>();
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(objc::send<Strong<ArgShape>>(self.get(), SEL_("plain")), NSException);
        // The method returned a second reference, which must be dropped as the exception leaves;
        // otherwise the count would be 2 here and grow with each round.
        EXPECT_EQ(self->m_plain->retainCount(), 1);
        EXPECT_EQ(objc::send<Strong<NSObject>>(self.get(), SEL_("plain")), self->m_plain);
    }
    self->m_held = objc::make<ArgShape>();
    EXPECT_EQ(objc::send<ArgShape*>(self.get(), SEL_("borrowed")), self->m_held.get());
    // The object's own class decides, not the ArgShape* that the method declares: a shape is
    // refused as a box, and the same send passes once m_held is a box.
    EXPECT_THROW(objc::send<ArgBox*>(self.get(), SEL_("borrowed")), NSException);
    self->m_held = objc::make<ArgBox>();
    EXPECT_EQ(objc::send<ArgBox*>(self.get(), SEL_("borrowed")), self->m_held.get());
    self->m_held = nullptr;
    EXPECT_EQ(objc::send<ArgBox*>(self.get(), SEL_("borrowed")), nullptr);
}

} // namespace
