/*
 * Implements the method bodies that reusable views and cells answer by selector, and registers
 * them on their runtime classes. The inline C++ methods of both classes send selectors, which land
 * in the static handlers here, so an override in a subclass is honoured for C++ callers too.
 * Changes to selection, highlight or a background view end in updateBackgrounds(), which decides
 * from the stored flags and views what sits beneath the content view. Layout passes then size
 * these views to the cell.
 */
#include "platform/uikit/UICollectionViewCell.h"

#include "platform/uikit/UICollectionViewFlowLayout.h"

// Both view classes name this struct as a friend, which lets the handlers use private fields such
// as m_selected directly. Going through the public methods there would send the selector again and
// re-enter the same handler.
struct UICollectionViewCellImpl {
    static void UICollectionReusableView_setupClass(Class cls);
    static void UICollectionViewCell_setupClass(Class cls);

static NSString* Reusable_reuseIdentifier(UICollectionReusableView* self, SEL) { return self->m_reuseIdentifier.get(); }
static void Reusable_prepareForReuse(UICollectionReusableView*, SEL) {}
// Null attributes leave the view as it is. Each setter runs only when its value differs, so a view
// already in place is not sent needless changes. The zIndex of the attributes is not applied here.
static void Reusable_applyLayoutAttributes(UICollectionReusableView* self, SEL, UICollectionViewLayoutAttributes* attributes) {
    if (!attributes) return;
    if (!(self->frame() == attributes->frame())) self->setFrame(attributes->frame());
    if (self->alpha() != attributes->alpha()) self->setAlpha(attributes->alpha());
    if (self->isHidden() != attributes->isHidden()) self->setHidden(attributes->isHidden());
}

static Strong<UIView> Cell_initWithFrame(UICollectionViewCell* self, SEL, CGRect frame) {
    // The lookup starts above UICollectionViewCell, not above the object's own class; with the
    // latter, a subclass instance would find this handler again and recurse.
    Strong<UIView> base = objc::sendSuper<Strong<UIView>>(self, UICollectionViewCell::class_(), SEL_("initWithFrame:"), frame);
    if (!base) return nullptr;
    // Uses bounds, not frame, because the content view lives in the cell's own coordinates: a cell
    // at (10, 20) sized 100 × 50 gets a content view at (0, 0) of the same size.
    self->m_contentView = UIView::make(self->bounds());
    self->addSubview(self->m_contentView);
    return Strong<UIView>(self);
}

static UIView* Cell_contentView(UICollectionViewCell* self, SEL) { return self->m_contentView.get(); }
static UIView* Cell_backgroundView(UICollectionViewCell* self, SEL) { return self->m_backgroundView.get(); }
static void Cell_setBackgroundView(UICollectionViewCell* self, SEL, UIView* view) {
    if (self->m_backgroundView == view) return;
    // The old view must be detached before the field is overwritten, as the pointer to it is lost
    // afterwards. The superview check leaves it alone if it has since been added to some other
    // parent.
    if (self->m_backgroundView && self->m_backgroundView->superview() == self) self->m_backgroundView->removeFromSuperview();
    self->m_backgroundView = view;
    self->updateBackgrounds();
}
static UIView* Cell_selectedBackgroundView(UICollectionViewCell* self, SEL) { return self->m_selectedBackgroundView.get(); }
static void Cell_setSelectedBackgroundView(UICollectionViewCell* self, SEL, UIView* view) {
    if (self->m_selectedBackgroundView == view) return;
    if (self->m_selectedBackgroundView && self->m_selectedBackgroundView->superview() == self) {
        self->m_selectedBackgroundView->removeFromSuperview();
    }
    self->m_selectedBackgroundView = view;
    self->updateBackgrounds();
}
static bool Cell_isSelected(UICollectionViewCell* self, SEL) { return self->m_selected; }
static void Cell_setSelected(UICollectionViewCell* self, SEL, bool selected) {
    self->m_selected = selected;
    // Clearing selection does not necessarily hide the selected background: it stays while the
    // cell is still highlighted.
    self->updateBackgrounds();
}
static bool Cell_isHighlighted(UICollectionViewCell* self, SEL) { return self->m_highlighted; }
static void Cell_setHighlighted(UICollectionViewCell* self, SEL, bool highlighted) {
    self->m_highlighted = highlighted;
    self->updateBackgrounds();
}
static void Cell_prepareForReuse(UICollectionViewCell* self, SEL) {
    objc::sendSuper<void>(self, UICollectionViewCell::class_(), SEL_("prepareForReuse"));
    // The flags are written directly, so overrides of setSelected: and setHighlighted: do not run
    // on reuse, and one updateBackgrounds() call covers both. The background views themselves are
    // kept for the next use.
    self->m_selected = false;
    self->m_highlighted = false;
    self->updateBackgrounds();
}
static void Cell_layoutSubviews(UICollectionViewCell* self, SEL) {
    objc::sendSuper<void>(self, UICollectionViewCell::class_(), SEL_("layoutSubviews"));
    CGRect b = self->bounds();
    if (self->m_contentView) self->m_contentView->setFrame(b);
    if (self->m_backgroundView) self->m_backgroundView->setFrame(b);
    if (self->m_selectedBackgroundView) self->m_selectedBackgroundView->setFrame(b);
}

};

OBJC_CLASS_IMPL_WITH(UICollectionReusableView, UIView, UICollectionViewCellImpl) {
    objc::class_addMethod(cls, SEL_("reuseIdentifier"), &Reusable_reuseIdentifier);
    objc::class_addMethod(cls, SEL_("prepareForReuse"), &Reusable_prepareForReuse);
    objc::class_addMethod(cls, SEL_("applyLayoutAttributes:"), &Reusable_applyLayoutAttributes);
    objc::class_addIvar(cls, "_reuseIdentifier", &UICollectionReusableView::m_reuseIdentifier);
}

OBJC_CLASS_IMPL_WITH(UICollectionViewCell, UICollectionReusableView, UICollectionViewCellImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Cell_initWithFrame);
    objc::class_addMethod(cls, SEL_("contentView"), &Cell_contentView);
    objc::class_addMethod(cls, SEL_("backgroundView"), &Cell_backgroundView);
    objc::class_addMethod(cls, SEL_("setBackgroundView:"), &Cell_setBackgroundView);
    objc::class_addMethod(cls, SEL_("selectedBackgroundView"), &Cell_selectedBackgroundView);
    objc::class_addMethod(cls, SEL_("setSelectedBackgroundView:"), &Cell_setSelectedBackgroundView);
    objc::class_addMethod(cls, SEL_("isSelected"), &Cell_isSelected);
    objc::class_addMethod(cls, SEL_("setSelected:"), &Cell_setSelected);
    objc::class_addMethod(cls, SEL_("isHighlighted"), &Cell_isHighlighted);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &Cell_setHighlighted);
    objc::class_addMethod(cls, SEL_("prepareForReuse"), &Cell_prepareForReuse);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Cell_layoutSubviews);
    objc::class_addIvar(cls, "_contentView", &UICollectionViewCell::m_contentView);
    objc::class_addIvar(cls, "_backgroundView", &UICollectionViewCell::m_backgroundView);
}

// Index counts the views placed so far. With both backgrounds set and the cell selected, they take
// slots 0 and 1 and the content view moves to 2; without a plain background the selected one takes
// slot 0.
void UICollectionViewCell::updateBackgrounds() {
    CGRect b = bounds();
    NSInteger index = 0;
    auto place = [&](UIView* v) {
        v->setFrame(b);
        const auto& subs = subviews();
        // Skips the insertion when the view already holds its slot, so repeated state changes do
        // not disturb the hierarchy. The size test must come before subs[index].
        if (!(v->superview() == this && index < static_cast<NSInteger>(subs.size()) && subs[index].get() == v)) {
            insertSubview(v, index);
        }
        ++index;
    };
    if (m_backgroundView) place(m_backgroundView);
    if (m_selectedBackgroundView) {
        // Detaching leaves m_selectedBackgroundView set, so the next selection or highlight can
        // insert the same view again.
        if (m_selected || m_highlighted) place(m_selectedBackgroundView);
        else if (m_selectedBackgroundView->superview() == this) m_selectedBackgroundView->removeFromSuperview();
    }
}
