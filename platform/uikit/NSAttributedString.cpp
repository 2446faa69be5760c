/*
 * Keeps text and styling side by side: one string, and a list of runs whose lengths add up to the
 * string's length. Readers walk the runs from the front, summing lengths to find positions. Edits
 * go through modifyRange or replaceRange, which check the range, split the runs at both its ends,
 * rework what lies between and merge equal neighbours again. A run's dictionary is swapped for a
 * new one, not edited in place, so substrings and copies can share it. The paragraph style, shadow
 * and attachment classes are values to put in those dictionaries.
 */
#include "platform/uikit/NSAttributedString.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

namespace {

/// One immortal empty dictionary, shared by every run without attributes.
NSDictionary* emptyAttributes() {
    // Built on first use and kept for the life of the program, so the raw pointer handed out stays
    // valid.
    static Strong<NSDictionary> s_empty = [] {
        Strong<NSDictionary> d = NSDictionary::dictionary();
        d->makeImmortal();
        return d;
    }();
    return s_empty.get();
}

// Copies the caller's dictionary so that later changes to it can't reach a run. Null and empty
// input both give the one shared empty dictionary, so a run's attributes are not null and two bare
// runs match by pointer.
Strong<NSDictionary> frozenCopy(const NSDictionary* d) {
    if (!d || d->count() == 0) return emptyAttributes();
    return NSDictionary::dictionaryWithDictionary(d);
}

// The pointer test comes first because split and copied runs share dictionaries, which saves the
// full comparison. Null counts as empty.
bool sameAttributes(const NSDictionary* a, const NSDictionary* b) {
    if (a == b) return true;
    if (!a || !b) return (!a || a->count() == 0) && (!b || b->count() == 0);
    return a->isEqualToDictionary(b);
}

bool Para_isEqual(NSParagraphStyle* self, SEL, NSObject* other) {
    return self->equals(objc::as<NSParagraphStyle>(other));
}
// A mutable style is duplicated so that later setter calls on the original don't show in the copy;
// an immutable one can hand out itself.
Strong<NSObject> Para_copy(NSParagraphStyle* self, SEL) {
    if (objc::as<NSMutableParagraphStyle>(self)) return self->mutableCopyStyle();
    return Strong<NSObject>(self);
}
Strong<NSObject> Para_mutableCopy(NSParagraphStyle* self, SEL) { return self->mutableCopyStyle(); }

Strong<NSString> AS_string(NSAttributedString* self, SEL) { return Strong<NSString>(self->string()); }
NSUInteger AS_length(NSAttributedString* self, SEL) { return self->length(); }
bool AS_isEqual(NSAttributedString* self, SEL, NSObject* other) {
    return self->isEqualToAttributedString(objc::as<NSAttributedString>(other));
}
// The substring over the full length is built as a plain NSAttributedString, so copying a mutable
// string gives a fixed snapshot.
Strong<NSObject> AS_copy(NSAttributedString* self, SEL) {
    if (objc::as<NSMutableAttributedString>(self)) {
        return self->attributedSubstringFromRange(NSMakeRange(0, self->length()));
    }
    return Strong<NSObject>(self);
}
Strong<NSObject> AS_mutableCopy(NSAttributedString* self, SEL) { return self->mutableCopyAttributed(); }
Strong<NSString> AS_description(NSAttributedString* self, SEL) { return Strong<NSString>(self->string()); }

} // namespace

OBJC_CLASS_IMPL(NSParagraphStyle, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &Para_isEqual);
    objc::class_addMethod(cls, SEL_("copy"), &Para_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &Para_mutableCopy);
}
OBJC_CLASS_IMPL(NSMutableParagraphStyle, NSParagraphStyle) {}
OBJC_CLASS_IMPL(NSShadow, NSObject) {}
OBJC_CLASS_IMPL(NSTextAttachment, NSObject) {}
OBJC_CLASS_IMPL(NSAttributedString, NSObject) {
    objc::class_addMethod(cls, SEL_("string"), &AS_string);
    objc::class_addMethod(cls, SEL_("length"), &AS_length);
    objc::class_addMethod(cls, SEL_("isEqual:"), &AS_isEqual);
    objc::class_addMethod(cls, SEL_("copy"), &AS_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &AS_mutableCopy);
    objc::class_addMethod(cls, SEL_("description"), &AS_description);
}
// Needs no methods of its own: selectors resolve through the superclass, whose AS_copy tests for
// this class.
OBJC_CLASS_IMPL(NSMutableAttributedString, NSAttributedString) {}

// ---------------------------------------------------------------------------

NSParagraphStyle* NSParagraphStyle::defaultParagraphStyle() {
    static NSParagraphStyle* s_default = [] {
        auto* p = new NSParagraphStyle();
        p->makeImmortal();
        return p;
    }();
    return s_default;
}

// Copies field by field. A new field must be added both here and in equals, or copies lose it and
// styles that differ only in it compare equal.
Strong<NSObject> NSParagraphStyle::mutableCopyStyle() const {
    auto p = objc::make<NSMutableParagraphStyle>();
    p->setAlignment(m_alignment);
    p->setLineBreakMode(m_lineBreakMode);
    p->setLineSpacing(m_lineSpacing);
    p->setParagraphSpacing(m_paragraphSpacing);
    p->setMinimumLineHeight(m_minimumLineHeight);
    p->setMaximumLineHeight(m_maximumLineHeight);
    p->setLineHeightMultiple(m_lineHeightMultiple);
    p->setFirstLineHeadIndent(m_firstLineHeadIndent);
    p->setHeadIndent(m_headIndent);
    return p;
}

bool NSParagraphStyle::equals(const NSParagraphStyle* o) const {
    return o && m_alignment == o->m_alignment && m_lineBreakMode == o->m_lineBreakMode &&
           m_lineSpacing == o->m_lineSpacing && m_paragraphSpacing == o->m_paragraphSpacing &&
           m_minimumLineHeight == o->m_minimumLineHeight && m_maximumLineHeight == o->m_maximumLineHeight &&
           m_lineHeightMultiple == o->m_lineHeightMultiple && m_firstLineHeadIndent == o->m_firstLineHeadIndent &&
           m_headIndent == o->m_headIndent;
}

UIColor* NSShadow::shadowColor() const {
    if (auto* c = objc::as<UIColor>(m_color.get())) return c;
    static UIColor* s_default = [] {
        Strong<UIColor> c = UIColor::colorWithWhite(0, 1.0 / 3);
        c->makeImmortal();
        return c.leak();
    }();
    return s_default;
}
// Defined here and not in the header because turning a UIColor pointer into an NSObject needs the
// complete class.
void NSShadow::setShadowColor(UIColor* c) { m_color = c; }

UIImage* NSTextAttachment::image() const { return objc::as<UIImage>(m_image.get()); }
void NSTextAttachment::setImage(UIImage* image) { m_image = image; }

// ---------------------------------------------------------------------------

Strong<NSAttributedString> NSAttributedString::make(NSStringArg string, const NSDictionary* attributes) {
    auto s = objc::make<NSAttributedString>();
    s->m_string = NSString::make(string.view());
    NSUInteger len = s->m_string->length();
    // An empty string gets no run, so attributes passed with it are dropped. This keeps
    // zero-length runs out of the list.
    if (len) s->m_runs.push_back({len, frozenCopy(attributes)});
    return s;
}

NSUInteger NSAttributedString::length() const { return m_string->length(); }

// Subtracts instead of adding location and length, since that sum could wrap round and pass. With
// length 10, {8, 3} raises because 3 > 2, while {10, 0} is accepted, which is what lets text be
// appended at the end.
void NSAttributedString::checkRange(NSRange range) const {
    if (range.location > length() || range.length > length() - range.location) {
        NSException::raise(NSRangeException, "attributed string range out of bounds");
    }
}

NSDictionary* NSAttributedString::attributesAtIndex(NSUInteger index, NSRange* effectiveRange) const {
    if (index >= length()) NSException::raise(NSRangeException, "attributed string index out of bounds");
    NSUInteger start = 0;
    for (const Run& r : m_runs) {
        // With runs of 3 and 4, index 3 fails 3 < 3, start becomes 3, and 3 < 7 picks the second
        // run with range {3, 4}.
        if (index < start + r.length) {
            if (effectiveRange) *effectiveRange = NSMakeRange(start, r.length);
            return r.attributes.get();
        }
        start += r.length;
    }
    return emptyAttributes();
}

// Finds the run at the index, then widens run by run in both directions, but only if the caller
// wants the range. With runs of 2, 3 and 1 holding red, red and blue, index 3 starts from {2, 3}
// and ends with {0, 5}.
NSObject* NSAttributedString::attributeAtIndex(NSStringArg name, NSUInteger index, NSRange* effectiveRange) const {
    NSRange runRange;
    NSDictionary* attrs = attributesAtIndex(index, &runRange);
    NSObject* value = attrs->objectForKey(name.view());
    if (effectiveRange) {
        // Widen over neighbouring runs with the same value for this attribute.
        NSUInteger start = runRange.location, end = runRange.end();
        while (start > 0) {
            NSRange prev;
            NSObject* v = attributesAtIndex(start - 1, &prev)->objectForKey(name.view());
            // Pointer equality also covers the attribute being absent on both sides; absent on
            // just one side ends the stretch.
            if (v != value && !(v && value && v->isEqual(value))) break;
            start = prev.location;
        }
        while (end < length()) {
            NSRange next;
            NSObject* v = attributesAtIndex(end, &next)->objectForKey(name.view());
            if (v != value && !(v && value && v->isEqual(value))) break;
            end = next.end();
        }
        *effectiveRange = NSMakeRange(start, end - start);
    }
    return value;
}

// Clips each run to the range and skips those outside it. With runs of 4 and 4, the range {2, 4}
// gives {2, 2} and then {4, 2}. The callback runs while m_runs is being walked, so it must not
// edit this string.
void NSAttributedString::enumerateAttributes(
    NSRange range, const std::function<void(NSDictionary*, NSRange, bool*)>& fn) const {
    checkRange(range);
    NSUInteger start = 0;
    bool stop = false;
    for (const Run& r : m_runs) {
        NSUInteger a = std::max(start, range.location), b = std::min(start + r.length, range.end());
        if (a < b) {
            fn(r.attributes.get(), NSMakeRange(a, b - a), &stop);
            if (stop) return;
        }
        start += r.length;
    }
}

// Reports one stretch late: runs with an equal value grow pending, and fn is called once a
// different value shows where the stretch ended. Runs of 2, 1 and 3 holding A, A and nil give A
// over {0, 3}, then nil over {3, 3}.
void NSAttributedString::enumerateAttribute(NSStringArg name, NSRange range,
                                            const std::function<void(NSObject*, NSRange, bool*)>& fn) const {
    checkRange(range);
    std::string key = name.str();
    NSObject* current = nullptr;
    NSRange pending{range.location, 0};
    bool stop = false;
    // Tells "no run seen yet" from "the value is nil", since current is null in both cases.
    bool any = false;
    enumerateAttributes(range, [&](NSDictionary* attrs, NSRange r, bool* stopOuter) {
        NSObject* v = attrs->objectForKey(key);
        bool same = any && (v == current || (v && current && v->isEqual(current)));
        if (!any || same) {
            pending.length += r.length;
            current = v;
            any = true;
            return;
        }
        fn(current, pending, &stop);
        if (stop) {
            *stopOuter = true;
            return;
        }
        current = v;
        pending = r;
    });
    // The last stretch has no later value to flush it. An empty range never sets any, so fn isn't
    // called at all.
    if (any && !stop && pending.length) fn(current, pending, &stop);
}

Strong<NSAttributedString> NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    checkRange(range);
    auto s = objc::make<NSAttributedString>();
    s->m_string = m_string->substringWithRange(range);
    enumerateAttributes(range, [&](NSDictionary* attrs, NSRange r, bool*) {
        // Shares the dictionary and keeps just the clipped length, as runs store no start
        // position.
        s->m_runs.push_back({r.length, Strong<NSDictionary>(attrs)});
    });
    s->coalesce();
    return s;
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString* other) const {
    if (!other) return false;
    if (!m_string->isEqualToString(other->m_string.get())) return false;
    // Comparing run by run works because both lists are coalesced: equal styling is then divided
    // at the same places.
    if (m_runs.size() != other->m_runs.size()) return false;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i].length != other->m_runs[i].length) return false;
        if (!sameAttributes(m_runs[i].attributes.get(), other->m_runs[i].attributes.get())) return false;
    }
    return true;
}

Strong<NSObject> NSAttributedString::mutableCopyAttributed() const {
    return NSMutableAttributedString::withAttributedString(this);
}

// Makes a run begin at index, without changing what any character looks like. Runs of 5 and 3
// split at 6 become 5, 1 and 2. An index on an existing boundary, or at the end of the text,
// changes nothing.
void NSAttributedString::splitAt(NSUInteger index) {
    NSUInteger start = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        Run& r = m_runs[i];
        if (index == start) return;
        if (index < start + r.length) {
            // The tail must be measured before r is shortened, and r must not be used after the
            // insert, which can move the vector's storage.
            Run tail{start + r.length - index, r.attributes};
            r.length = index - start;
            m_runs.insert(m_runs.begin() + static_cast<long>(i) + 1, tail);
            return;
        }
        start += r.length;
    }
}

// Restores the rule that neighbours differ and no run is empty. Lengths 2, 1 and 1 with attributes
// A, A and B become 3 and 1. Call it after anything that splits runs or changes their attributes.
void NSAttributedString::coalesce() {
    std::vector<Run> out;
    for (Run& r : m_runs) {
        if (r.length == 0) continue;
        if (!out.empty() && sameAttributes(out.back().attributes.get(), r.attributes.get())) {
            out.back().length += r.length;
        } else {
            out.push_back(std::move(r));
        }
    }
    m_runs = std::move(out);
}

// After the two splits, each run lies wholly inside or wholly outside the range, so fn never
// touches characters beyond it.
void NSAttributedString::modifyRange(NSRange range, const std::function<void(NSMutableDictionary*)>& fn) {
    checkRange(range);
    if (range.length == 0) return;
    splitAt(range.location);
    splitAt(range.end());
    NSUInteger start = 0;
    for (Run& r : m_runs) {
        if (start >= range.location && start + r.length <= range.end()) {
            // Works on a copy because other strings may hold the same dictionary.
            Strong<NSMutableDictionary> d = NSMutableDictionary::dictionaryWithDictionary(r.attributes.get());
            fn(d.get());
            r.attributes = frozenCopy(d.get());
        }
        start += r.length;
    }
    coalesce();
}

// Rebuilds the run list, then the text, so that both change by the same amount. With runs of 4 and
// 2, replacing {2, 3} by one character splits them into 2, 2, 1 and 1, keeps the first and last,
// and puts the new run between: 2, 1, 1, matching the new length of 4. A null replacement just
// deletes. Passing this same string works too, as the new runs are gathered in out and the old
// text is read before it is replaced.
void NSAttributedString::replaceRange(NSRange range, const NSAttributedString* replacement) {
    checkRange(range);
    splitAt(range.location);
    splitAt(range.end());
    std::vector<Run> out;
    NSUInteger start = 0;
    bool inserted = false;
    auto insert = [&] {
        if (inserted) return;
        inserted = true;
        if (replacement) out.insert(out.end(), replacement->m_runs.begin(), replacement->m_runs.end());
    };
    for (Run& r : m_runs) {
        if (start == range.location) insert();
        if (start < range.location || start >= range.end()) out.push_back(r);
        start += r.length;
    }
    // Covers a location at the end of the text, which no run starts at, and an empty string. The
    // inserted flag makes this a no-op otherwise.
    insert();
    m_runs = std::move(out);
    // Edited as UTF-16 because the range counts those units; byte offsets would differ for
    // non-ASCII text.
    std::u16string text = m_string->utf16();
    std::u16string repl = replacement ? replacement->m_string->utf16() : std::u16string();
    text.replace(range.location, range.length, repl);
    m_string = NSString::stringWithUTF16(text);
    coalesce();
}

// ---------------------------------------------------------------------------

Strong<NSMutableAttributedString> NSMutableAttributedString::make(NSStringArg string, const NSDictionary* attributes) {
    // Repeats the base class's make because that one creates the immutable class.
    auto s = objc::make<NSMutableAttributedString>();
    s->m_string = NSString::make(string.view());
    NSUInteger len = s->m_string->length();
    if (len) s->m_runs.push_back({len, frozenCopy(attributes)});
    return s;
}

// Copies the run list but shares its dictionaries; edits to either string swap in new ones, so the
// other is unaffected. Null gives an empty string.
Strong<NSMutableAttributedString> NSMutableAttributedString::withAttributedString(const NSAttributedString* other) {
    auto s = objc::make<NSMutableAttributedString>();
    if (other) {
        s->m_string = NSString::make(other->string()->view());
        s->m_runs = other->runs();
    }
    return s;
}

void NSMutableAttributedString::addAttribute(NSStringArg name, NSObject* value, NSRange range) {
    // Checked before modifyRange, so a nil value leaves the string as it was.
    if (!value) NSException::raise(NSInvalidArgumentException, "nil attribute value");
    std::string key = name.str();
    modifyRange(range, [&](NSMutableDictionary* d) { d->setObject(value, key); });
}

void NSMutableAttributedString::addAttributes(const NSDictionary* attributes, NSRange range) {
    modifyRange(range, [&](NSMutableDictionary* d) { d->addEntriesFromDictionary(attributes); });
}

void NSMutableAttributedString::setAttributes(const NSDictionary* attributes, NSRange range) {
    modifyRange(range, [&](NSMutableDictionary* d) { d->setDictionary(attributes); });
}

void NSMutableAttributedString::removeAttribute(NSStringArg name, NSRange range) {
    std::string key = name.str();
    modifyRange(range, [&](NSMutableDictionary* d) { d->removeObjectForKey(key); });
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, NSStringArg text) {
    checkRange(range);
    NSDictionary* attrs = nullptr;
    if (length() > 0) {
        // At location 0 this picks the first character even when it is itself being replaced, so
        // its style carries over. An empty string has nothing to inherit and the new text gets no
        // attributes.
        NSUInteger at = range.location > 0 ? range.location - 1 : 0;
        if (at < length()) attrs = attributesAtIndex(at);
    }
    Strong<NSAttributedString> repl = NSAttributedString::make(text, attrs);
    replaceRange(range, repl.get());
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const NSAttributedString* text) {
    replaceRange(range, text);
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString* text, NSUInteger index) {
    // A zero-length range removes nothing; an index past the end raises in checkRange.
    replaceRange(NSMakeRange(index, 0), text);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString* text) {
    replaceRange(NSMakeRange(length(), 0), text);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) { replaceRange(range, nullptr); }

void NSMutableAttributedString::setAttributedString(const NSAttributedString* text) {
    replaceRange(NSMakeRange(0, length()), text);
}
