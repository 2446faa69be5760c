/*
 * Plays the user's part for presented system pickers and supplies picked images through item
 * providers. Each answerPresentedPicker looks up the live picker of its class with presentedOf,
 * shapes the answer by that picker's settings and messages the delegate, returning false when no
 * such picker is up. The photo picker wraps the providers it accepts in results. A provider's load
 * methods capture what they need at the call and run the handler later on a global queue, so
 * handlers must not assume the main thread.
 */
#include "platform/uikit/UIPickers.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/uikit/UIKitDelegateCall.h"

#include <atomic>

namespace {

/// The most recently presented controller of class T that is not being dismissed.
template <class T>
T* presentedOf() {
    auto all = UIViewController::LSPresentedControllers();
    // Walked from the back, so a picker presented over another of the same class is answered
    // first. One already on its way out is skipped, so it is not answered again while it leaves.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto* p = objc::as<T>(*it);
        if (p && !p->isBeingDismissed()) return p;
    }
    return nullptr;
}

// Delegate methods are optional: a selector the delegate does not implement is silently skipped.
void send1(NSObject* d, SEL sel, NSObject* a) {
    if (uikit::responds(d, sel)) objc::send<void>(d, sel, a);
}
void send2(NSObject* d, SEL sel, NSObject* a, Arg<NSObject> b) {
    if (uikit::responds(d, sel)) objc::send<void>(d, sel, a, b);
}

// Exact match against a fixed list; a new image type has to be added here before the general types
// and the photo picker's images filter accept it.
bool isImageType(const std::string& type) {
    return type == "public.image" || type == "public.png" || type == "public.jpeg" || type == "com.compuserve.gif" ||
           type == "public.heic" || type == "org.webmproject.webp" || type == "public.tiff";
}

} // namespace

// ---------------------------------------------------------------------------
// Colour

bool UIColorPickerViewController::answerPresentedPicker(Arg<UIColor> color, bool continuously, bool finish) {
    // The strong reference keeps the picker alive through the delegate calls and the dismissal,
    // either of which may drop the last other one.
    Strong<UIColorPickerViewController> picker(presentedOf<UIColorPickerViewController>());
    if (!picker) return false;
    if (color) {
        // Stored before the delegate is told, so selectedColor already answers the new colour.
        // Without alpha support, red at alpha 0.5 is stored as opaque red.
        picker->m_selectedColor = picker->m_supportsAlpha ? Strong<UIColor>(color) : color->colorWithAlphaComponent(1);
        Strong<NSObject> d(picker->delegate());
        SEL full = SEL_("colorPickerViewController:didSelectColor:continuously:");
        // Only one of the two selectors is sent; the fallback does not carry the continuously
        // flag.
        if (uikit::responds(d, full)) objc::send<void>(d.get(), full, picker.get(), picker->m_selectedColor.get(), continuously);
        else send1(d, SEL_("colorPickerViewControllerDidSelectColor:"), picker);
    }
    // Looks the picker up again instead of using the one above. With a nil colour this is the only
    // step, so the picker closes with no selection message.
    if (finish) finishPresentedPicker();
    return true;
}

bool UIColorPickerViewController::finishPresentedPicker() {
    Strong<UIColorPickerViewController> picker(presentedOf<UIColorPickerViewController>());
    if (!picker) return false;
    picker->dismissViewControllerAnimated(false);
    send1(picker->delegate(), SEL_("colorPickerViewControllerDidFinish:"), picker);
    return true;
}

OBJC_CLASS_IMPL(UIColorPickerViewController, UIViewController) {
    // Makes the member reachable by ivar name through the runtime.
    objc::class_addIvar(cls, "_selectedColor", &UIColorPickerViewController::m_selectedColor);
}

// ---------------------------------------------------------------------------
// Documents

Strong<UIDocumentPickerViewController> UIDocumentPickerViewController::initForOpeningContentTypes(Arg<NSArray> types, bool asCopy) {
    auto picker = create<UIDocumentPickerViewController>();
    picker->m_contentTypes = types;
    picker->m_asCopy = asCopy;
    return picker;
}

std::vector<std::string> UIDocumentPickerViewController::contentTypeIdentifiers() const {
    std::vector<std::string> out;
    if (!m_contentTypes) return out;
    for (const auto& t : *m_contentTypes) {
        // Strings are taken as they are, other objects are asked for their identifier, and
        // elements offering neither are left out. The result can therefore be shorter than the
        // array.
        if (auto* s = objc::as<NSString>(t.get())) out.emplace_back(s->view());
        else if (uikit::responds(t.get(), SEL_("identifier")))
            if (auto id = uikit::sendForObject<NSString>(t.get(), SEL_("identifier"))) out.emplace_back(id->view());
    }
    return out;
}

bool UIDocumentPickerViewController::answerPresentedPicker(NSArray* urls) {
    Strong<UIDocumentPickerViewController> picker(presentedOf<UIDocumentPickerViewController>());
    if (!picker) return false;
    // Comes before both delegate messages, so the delegate can present something else from its
    // callback.
    picker->dismissViewControllerAnimated(false);
    Strong<NSObject> d(picker->delegate());
    if (!urls || urls->count() == 0) {
        send1(d, SEL_("documentPickerWasCancelled:"), picker);
        return true;
    }
    Strong<NSArray> picked(urls);
    // With single selection, three URLs become an array holding just the first.
    if (!picker->m_allowsMultipleSelection && urls->count() > 1) picked = NSArray::arrayWithObject(urls->firstObject());
    send2(d, SEL_("documentPicker:didPickDocumentsAtURLs:"), picker, picked);
    return true;
}

OBJC_CLASS_IMPL(UIDocumentPickerViewController, UIViewController) {}

// ---------------------------------------------------------------------------
// Camera and library

bool UIImagePickerController::answerPresentedPicker(UIImage* original, UIImage* edited) {
    Strong<UIImagePickerController> picker(presentedOf<UIImagePickerController>());
    if (!picker) return false;
    Strong<NSObject> d(picker->delegate());
    // Without an original this is a cancel, and the edited image is ignored.
    if (!original) {
        SEL cancel = SEL_("imagePickerControllerDidCancel:");
        // A delegate that implements the method takes over the dismissal; the picker is left up
        // for it. The finish message below follows the same rule.
        if (uikit::responds(d, cancel)) objc::send<void>(d.get(), cancel, picker.get());
        else picker->dismissViewControllerAnimated(true);
        return true;
    }
    auto info = NSMutableDictionary::dictionary();
    info->setObject(original, UIImagePickerControllerOriginalImage);
    info->setObject(NSStr("public.image"), UIImagePickerControllerMediaType);
    // The key is absent when editing is off, even if an edited image was passed in.
    if (picker->m_allowsEditing) info->setObject(edited ? edited : original, UIImagePickerControllerEditedImage);
    SEL finish = SEL_("imagePickerController:didFinishPickingMediaWithInfo:");
    if (uikit::responds(d, finish)) objc::send<void>(d.get(), finish, picker.get(), static_cast<NSDictionary*>(info.get()));
    else picker->dismissViewControllerAnimated(true);
    return true;
}

OBJC_CLASS_IMPL(UIImagePickerController, UINavigationController) {}

// ---------------------------------------------------------------------------
// Item providers

Strong<NSItemProvider> NSItemProvider::providerWithImage(UIImage* image, Arg<NSData> data, NSStringArg typeIdentifier,
                                                         NSStringArg suggestedName) {
    auto p = objc::make<NSItemProvider>();
    p->m_image = image;
    // Given data wins over encoding the image, and with neither the provider has no data. The
    // fallback encoding is PNG, so a caller naming another type supplies the matching data.
    p->m_data = data ? Strong<NSData>(data) : (image ? UIImagePNGRepresentation(image) : nullptr);
    p->m_typeIdentifier = NSString::make(typeIdentifier.isNil() ? std::string_view("public.png") : typeIdentifier.view());
    if (!suggestedName.isNil()) p->m_suggestedName = NSString::make(suggestedName.view());
    return p;
}

Strong<NSArray> NSItemProvider::registeredTypeIdentifiers() const {
    // A provider made without the factory has no identifier and answers an empty array, not nil.
    if (!m_typeIdentifier) return NSArray::array();
    return NSArray::arrayWithObject(m_typeIdentifier);
}

bool NSItemProvider::hasItemConformingToTypeIdentifier(NSStringArg type) const {
    if (!m_typeIdentifier || type.isNil()) return false;
    std::string t(type.view());
    if (m_typeIdentifier->view() == t) return true;
    // The three general types match only when the provider's own type is an image type. A
    // "public.jpeg" provider conforms to "public.jpeg", "public.image" and "public.data", but not
    // to "public.png".
    return (t == "public.image" || t == "public.data" || t == "public.item") && isImageType(std::string(m_typeIdentifier->view()));
}

// A friend of NSItemProvider, which lets these plain functions, used as runtime methods, read its
// private fields.
struct NSItemProviderImpl {
    static void NSItemProvider_setupClass(Class cls);

using Provider = NSItemProvider;

static void deliverLater(std::function<void()> fn) {
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), std::move(fn));
}

static bool Provider_canLoad(Provider* self, SEL, Class cls) {
    // Asks whether UIImage descends from cls, not the reverse: a superclass such as NSObject is
    // accepted, a subclass of UIImage is not.
    return self->m_image && cls && objc::class_isSubclassOf(UIImage::class_(), cls);
}

static void Provider_loadObject(Provider* self, SEL, Class cls, id handler) {
    if (!handler) return;
    Strong<NSObject> h(handler);
    // A class that cannot be loaded still gets its handler called, with nil for both the object
    // and the error.
    Strong<UIImage> image = Provider_canLoad(self, nullptr, cls) ? self->m_image : nullptr;
    // The closure holds its own references to the handler and the image, so caller and provider
    // may be gone by the time it runs.
    deliverLater([h, image] { objc::callBlock<void(id, id)>(h.get(), static_cast<id>(image.get()), static_cast<id>(nullptr)); });
}

static void Provider_loadData(Provider* self, SEL, NSString* type, id handler) {
    if (!handler) return;
    Strong<NSObject> h(handler);
    // A type that does not conform delivers nil data and a nil error.
    Strong<NSData> data = type && self->hasItemConformingToTypeIdentifier(type) ? self->m_data : nullptr;
    deliverLater([h, data] { objc::callBlock<void(id, id)>(h.get(), static_cast<id>(data.get()), static_cast<id>(nullptr)); });
}

static void Provider_loadFile(Provider* self, SEL, NSString* type, id handler) {
    if (!handler) return;
    Strong<NSObject> h(handler);
    Strong<NSData> data = type && self->hasItemConformingToTypeIdentifier(type) ? self->m_data : nullptr;
    // The extension follows the provider's own type, not the requested one: asking a "public.jpeg"
    // provider for "public.image" gives a .jpeg file. Types not listed keep png.
    std::string ext = "png";
    if (self->m_typeIdentifier) {
        auto t = self->m_typeIdentifier->view();
        if (t == "public.jpeg") ext = "jpeg";
        else if (t == "com.compuserve.gif") ext = "gif";
        else if (t == "org.webmproject.webp") ext = "webp";
    }
    // Read here and not in the closure, so a later setSuggestedName does not affect a load already
    // queued.
    std::string base = self->m_suggestedName ? std::string(self->m_suggestedName->view()) : "item";
    deliverLater([h, data, ext, base] {
        // Atomic because closures on a global queue can run at the same time. Each load gets its
        // own directory, so two files named item.png do not collide.
        static std::atomic<int> s_counter{0};
        if (!data) {
            objc::callBlock<void(id, id)>(h.get(), static_cast<id>(nullptr), static_cast<id>(nullptr));
            return;
        }
        std::string dir = std::string(NSTemporaryDirectory()->view()) + "LSItemProvider-" + std::to_string(++s_counter);
        std::string path = dir + "/" + base + "." + ext;
        Strong<NSError> error;
        // The write is tried only if the directory was made; whichever step fails fills the error.
        if (!NSFileManager::defaultManager()->createDirectoryAtPath(dir, true, nullptr, &error) ||
            !data->writeToFile(path, NSDataWritingAtomic, &error)) {
            // No file to hand over: the handler hears why instead.
            NSFileManager::defaultManager()->removeItemAtPath(dir, nullptr);
            objc::callBlock<void(id, id)>(h.get(), static_cast<id>(nullptr), static_cast<id>(error.get()));
            return;
        }
        Strong<NSURL> url = NSURL::fileURLWithPath(path);
        // The handler runs to its end inside this call; to keep the file it has to copy or move it
        // before returning.
        objc::callBlock<void(id, id)>(h.get(), static_cast<id>(url.get()), static_cast<id>(nullptr));
        // The file lives only while the handler runs.
        NSFileManager::defaultManager()->removeItemAtPath(dir, nullptr);
    });
}

};

OBJC_CLASS_IMPL_WITH(NSItemProvider, NSObject, NSItemProviderImpl) {
    objc::class_addMethod(cls, SEL_("canLoadObjectOfClass:"), &Provider_canLoad);
    objc::class_addMethod(cls, SEL_("loadObjectOfClass:completionHandler:"), &Provider_loadObject);
    objc::class_addMethod(cls, SEL_("loadDataRepresentationForTypeIdentifier:completionHandler:"), &Provider_loadData);
    objc::class_addMethod(cls, SEL_("loadFileRepresentationForTypeIdentifier:completionHandler:"), &Provider_loadFile);
}

// ---------------------------------------------------------------------------
// Photos

struct PHPickerFilterImpl {
static PHPickerFilter* filterOfKind(const char* kind) {
    auto f = objc::make<PHPickerFilter>();
    f->m_kind = kind;
    // Hands the reference over to the caller's static, which does not release it.
    return f.leak();  // one shared instance per kind, alive for ever
}
};

PHPickerFilter* PHPickerFilter::imagesFilter() {
    // Made on the first call only. A filter is recognised by its address, as the photo picker does
    // with the images filter, so there must be no second instance of a kind.
    static PHPickerFilter* s_filter = PHPickerFilterImpl::filterOfKind("images");
    return s_filter;
}
PHPickerFilter* PHPickerFilter::videosFilter() {
    static PHPickerFilter* s_filter = PHPickerFilterImpl::filterOfKind("videos");
    return s_filter;
}
PHPickerFilter* PHPickerFilter::livePhotosFilter() {
    static PHPickerFilter* s_filter = PHPickerFilterImpl::filterOfKind("livePhotos");
    return s_filter;
}

Strong<PHPickerViewController> PHPickerViewController::initWithConfiguration(PHPickerConfiguration* configuration) {
    auto picker = create<PHPickerViewController>();
    // A nil configuration becomes a default one: one item at most, no filter.
    picker->m_configuration = configuration ? Strong<PHPickerConfiguration>(configuration) : objc::make<PHPickerConfiguration>();
    return picker;
}

bool PHPickerViewController::answerPresentedPicker(const std::vector<Strong<NSItemProvider>>& picked) {
    Strong<PHPickerViewController> picker(presentedOf<PHPickerViewController>());
    if (!picker) return false;
    PHPickerConfiguration* config = picker->configuration();
    bool imagesOnly = config && config->filter() == PHPickerFilter::imagesFilter();
    NSInteger limit = config ? config->selectionLimit() : 1;
    NSArray::Storage results;
    int n = 0;
    for (const auto& p : picked) {
        if (!p) continue;
        // Filtering comes before the limit check, so dropped providers use up no place. With the
        // images filter and a limit of 2, a JPEG, a PDF, a PNG and a GIF give the JPEG and the
        // PNG.
        if (imagesOnly && !p->hasItemConformingToTypeIdentifier("public.image")) continue;
        if (limit > 0 && static_cast<NSInteger>(results.size()) >= limit) break;
        auto r = objc::make<PHPickerResult>();
        r->m_itemProvider = p;
        // Numbers the accepted providers from 1 in each answer, so identifiers repeat between
        // answers and do not identify a photo across them.
        r->m_assetIdentifier = NSString::make("LSAsset-" + std::to_string(++n));
        results.emplace_back(r);
    }
    // Sent with an empty array too, which is how the delegate learns of a cancel. The picker stays
    // presented until the delegate dismisses it.
    send2(picker->delegate(), SEL_("picker:didFinishPicking:"), picker, NSArray::arrayWithVector(std::move(results)));
    return true;
}

// The empty bodies add no runtime methods or ivars for these classes; their header accessors are
// plain C++ calls.
OBJC_CLASS_IMPL(PHPickerFilter, NSObject) {}
OBJC_CLASS_IMPL(PHPickerConfiguration, NSObject) {}
OBJC_CLASS_IMPL(PHPickerResult, NSObject) {}
OBJC_CLASS_IMPL(PHPickerViewController, UIViewController) {}
