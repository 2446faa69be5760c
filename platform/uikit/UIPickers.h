#pragma once
// The system pickers as models: presented like any controller, answered by
// a test (or a model of the user) through each class's
// answerPresentedPicker, which finds the presented picker of that class and
// calls its delegate on the main thread as the system would.
//
// Who dismisses, as with UIKit:
// - the colour picker: the system, when the user finishes (then
//   colorPickerViewControllerDidFinish:);
// - the document picker: the system, before the delegate hears of the pick;
// - the image picker and the photo picker: the delegate (the image picker
//   dismisses itself when its delegate lacks the method).
//
// Delegate selectors (sent when the delegate responds):
//   colorPickerViewController:didSelectColor:continuously:   v@:@@B
//   colorPickerViewControllerDidSelectColor:                  v@:@ (when the first is missing)
//   colorPickerViewControllerDidFinish:                       v@:@
//   documentPicker:didPickDocumentsAtURLs:                    v@:@@
//   documentPickerWasCancelled:                               v@:@
//   imagePickerController:didFinishPickingMediaWithInfo:      v@:@@
//   imagePickerControllerDidCancel:                           v@:@
//   picker:didFinishPicking:                                  v@:@@

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Colour

class UIColorPickerViewController : public UIViewController {
    OBJC_CLASS(UIColorPickerViewController)
public:
    UIColorPickerViewController() = default;
    UIColor* selectedColor() const { return m_selectedColor.get(); }
    void setSelectedColor(UIColor* c) { m_selectedColor = c; }
    bool supportsAlpha() const { return m_supportsAlpha; }
    void setSupportsAlpha(bool v) { m_supportsAlpha = v; }
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    /// The user picks `color` (continuously: while dragging); with `finish`
    /// the picker is then closed. Answers whether a colour picker was presented.
    static bool answerPresentedPicker(Arg<UIColor> color, bool continuously = false, bool finish = true);
    /// The user closes the picker without picking.
    static bool finishPresentedPicker();

private:
    Strong<UIColor> m_selectedColor = Strong<UIColor>(UIColor::whiteColor());
    bool m_supportsAlpha = true;
    Weak<NSObject> m_delegate;
};

// ---------------------------------------------------------------------------
// Documents

class UIDocumentPickerViewController : public UIViewController {
    OBJC_CLASS(UIDocumentPickerViewController)
public:
    UIDocumentPickerViewController() = default;
    /// Content types are UTType objects (anything answering "identifier") or
    /// identifier strings ("public.image").
    static Strong<UIDocumentPickerViewController> initForOpeningContentTypes(Arg<NSArray> types, bool asCopy = false);

    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool v) { m_allowsMultipleSelection = v; }
    bool shouldShowFileExtensions() const { return m_showFileExtensions; }
    void setShouldShowFileExtensions(bool v) { m_showFileExtensions = v; }
    NSURL* directoryURL() const { return m_directoryURL.get(); }
    void setDirectoryURL(NSURL* u) { m_directoryURL = u; }
    bool isCopy() const { return m_asCopy; }
    /// The identifiers of the content types, in order.
    std::vector<std::string> contentTypeIdentifiers() const;
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    /// The user picks `urls` (nil or empty: cancels). Without multiple
    /// selection only the first URL is delivered.
    static bool answerPresentedPicker(NSArray* urls);

private:
    Strong<NSArray> m_contentTypes;
    Strong<NSURL> m_directoryURL;
    bool m_asCopy = false;
    bool m_allowsMultipleSelection = false;
    bool m_showFileExtensions = false;
    Weak<NSObject> m_delegate;
};

// ---------------------------------------------------------------------------
// Camera and library

enum UIImagePickerControllerSourceType : NSInteger {
    UIImagePickerControllerSourceTypePhotoLibrary = 0,
    UIImagePickerControllerSourceTypeCamera = 1,
    UIImagePickerControllerSourceTypeSavedPhotosAlbum = 2,
};

inline const char* const UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline const char* const UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
inline const char* const UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline const char* const UIImagePickerControllerImageURL = "UIImagePickerControllerImageURL";

class UIImagePickerController : public UINavigationController {
    OBJC_CLASS(UIImagePickerController)
public:
    UIImagePickerController() = default;
    /// The camera is not available on this device model; the library is.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
        return type != UIImagePickerControllerSourceTypeCamera;
    }

    UIImagePickerControllerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(UIImagePickerControllerSourceType t) { m_sourceType = t; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool v) { m_allowsEditing = v; }
    Strong<NSArray> mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(NSArray* t) { m_mediaTypes = t; }
    // The delegate is the navigation controller's (setDelegate), as UIKit's is.

    /// The user picks `original` (the edited image is reported only when
    /// editing is allowed; nil: `original`). A nil original cancels.
    static bool answerPresentedPicker(UIImage* original, UIImage* edited = nullptr);

private:
    UIImagePickerControllerSourceType m_sourceType = UIImagePickerControllerSourceTypePhotoLibrary;
    bool m_allowsEditing = false;
    Strong<NSArray> m_mediaTypes;
};

// ---------------------------------------------------------------------------
// Item providers

/// What a picked photo carries: a value delivered on a background queue.
class NSItemProvider : public NSObject {
    OBJC_CLASS(NSItemProvider)
public:
    NSItemProvider() = default;
    /// A provider of an image: its data (PNG of the image unless given) under
    /// `typeIdentifier` ("public.png", "public.jpeg", "com.compuserve.gif"…).
    static Strong<NSItemProvider> providerWithImage(UIImage* image, Arg<NSData> data = nullptr,
                                                     NSStringArg typeIdentifier = "public.png",
                                                     NSStringArg suggestedName = nullptr);

    NSString* suggestedName() const { return m_suggestedName.get(); }
    void setSuggestedName(NSString* n) { m_suggestedName = n; }
    Strong<NSArray> registeredTypeIdentifiers() const;
    /// "public.image" matches every image type.
    bool hasItemConformingToTypeIdentifier(NSStringArg type) const;
    /// UIImage only.
    bool canLoadObjectOfClass(Class cls) const { return objc::send<bool>(this, SEL_("canLoadObjectOfClass:"), cls); }
    /// `handler` is a Block<void(id object, id error)>, called on a global queue.
    void loadObjectOfClass(Class cls, Arg<NSObject> handler) {
        objc::send<void>(this, SEL_("loadObjectOfClass:completionHandler:"), cls, handler);
    }
    /// `handler` is a Block<void(id data, id error)>, called on a global queue.
    void loadDataRepresentationForTypeIdentifier(NSStringArg type, Arg<NSObject> handler) {
        objc::send<void>(this, SEL_("loadDataRepresentationForTypeIdentifier:completionHandler:"), NSString::make(type.view()), handler);
    }
    /// `handler` is a Block<void(id url, id error)>: a temporary file that
    /// exists while the handler runs.
    void loadFileRepresentationForTypeIdentifier(NSStringArg type, Arg<NSObject> handler) {
        objc::send<void>(this, SEL_("loadFileRepresentationForTypeIdentifier:completionHandler:"), NSString::make(type.view()), handler);
    }

private:
    friend struct NSItemProviderImpl;

    Strong<UIImage> m_image;
    Strong<NSData> m_data;
    Strong<NSString> m_typeIdentifier;
    Strong<NSString> m_suggestedName;
};

// ---------------------------------------------------------------------------
// Photos

class PHPickerFilter : public NSObject {
    OBJC_CLASS(PHPickerFilter)
public:
    PHPickerFilter() = default;
    static PHPickerFilter* imagesFilter();
    static PHPickerFilter* videosFilter();
    static PHPickerFilter* livePhotosFilter();
    const std::string& kind() const { return m_kind; }
private:
    friend struct PHPickerFilterImpl;

    std::string m_kind;
};

class PHPickerConfiguration : public NSObject {
    OBJC_CLASS(PHPickerConfiguration)
public:
    PHPickerConfiguration() = default;
    /// 0: no limit.
    NSInteger selectionLimit() const { return m_selectionLimit; }
    void setSelectionLimit(NSInteger n) { m_selectionLimit = n; }
    PHPickerFilter* filter() const { return m_filter.get(); }
    void setFilter(PHPickerFilter* f) { m_filter = f; }

private:
    NSInteger m_selectionLimit = 1;
    Strong<PHPickerFilter> m_filter;
};

class PHPickerResult : public NSObject {
    OBJC_CLASS(PHPickerResult)
public:
    PHPickerResult() = default;
    NSItemProvider* itemProvider() const { return m_itemProvider.get(); }
    NSString* assetIdentifier() const { return m_assetIdentifier.get(); }

private:
    friend class PHPickerViewController;  // which makes the results

    Strong<NSItemProvider> m_itemProvider;
    Strong<NSString> m_assetIdentifier;
};

class PHPickerViewController : public UIViewController {
    OBJC_CLASS(PHPickerViewController)
public:
    PHPickerViewController() = default;
    static Strong<PHPickerViewController> initWithConfiguration(PHPickerConfiguration* configuration);
    PHPickerConfiguration* configuration() const { return m_configuration.get(); }
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    /// The user picks these (empty: cancels, delivering no results). The
    /// selection limit (when not 0) and the images filter (which drops
    /// providers of no image type) apply.
    static bool answerPresentedPicker(const std::vector<Strong<NSItemProvider>>& picked);

private:
    Strong<PHPickerConfiguration> m_configuration;
    Weak<NSObject> m_delegate;
};
