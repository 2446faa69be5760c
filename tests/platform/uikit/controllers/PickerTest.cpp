/*
 * Presents the colour, document, image and photo pickers and answers them from code through
 * answerPresentedPicker(), which plays the part of the user. A delegate defined here turns its
 * callbacks into short strings that the tests compare, and for images and photos it keeps the
 * delivered object for a closer look. Those two callbacks also dismiss their picker, while the
 * colour and document pickers go away without the delegate's help. The photo test goes on to load
 * item data through handlers that run off the main thread.
 */
#include "ControllerTestSupport.h"

#include "platform/foundation/LSFileFaults.h"
#include "platform/foundation/NSFileManager.h"

#include <atomic>

using namespace lstest;

namespace {

// Declares no callbacks as C++ members: the functions below are attached under their selectors, so
// the pickers reach them through Objective-C dispatch.
struct PickerDelegate : NSObject {
    OBJC_CLASS(PickerDelegate)
public:
    std::vector<std::string> calls;
    // A strong reference, because the tests read the dictionary or array after the callback has
    // returned.
    Strong<NSObject> last;
};
void PD_colorSelected(PickerDelegate* self, SEL, UIColorPickerViewController*, UIColor* color, bool continuously) {
    CGFloat r, g, b, a;
    color->getRed(&r, &g, &b, &a);
    // The casts cut off the fraction: a red of 0.5 gives 127.5 and is written as 127.
    self->calls.push_back("color " + std::to_string(static_cast<int>(r * 255)) + (continuously ? " continuously" : "") +
                          " alpha " + std::to_string(static_cast<int>(a * 100)));
}
void PD_colorFinished(PickerDelegate* self, SEL, UIColorPickerViewController* picker) {
    // Records whether the picker is still presented when the call arrives; the colour test expects
    // that it no longer is.
    self->calls.push_back(std::string("finish presented=") + (picker->presentingViewController() ? "yes" : "no"));
}
void PD_documents(PickerDelegate* self, SEL, UIDocumentPickerViewController*, NSArray* urls) {
    self->calls.push_back("documents " + std::to_string(urls->count()));
}
void PD_documentsCancelled(PickerDelegate* self, SEL, UIDocumentPickerViewController*) { self->calls.push_back("cancelled"); }
void PD_image(PickerDelegate* self, SEL, UIImagePickerController* picker, NSDictionary* info) {
    self->last = info;
    self->calls.push_back(std::string("image edited=") + (info->objectForKey(UIImagePickerControllerEditedImage) ? "yes" : "no"));
    // The delegate has to dismiss this picker itself. Without animation it is gone before
    // answerPresentedPicker() returns, so the test needs no settle() afterwards.
    picker->dismissViewControllerAnimated(false);
}
void PD_photos(PickerDelegate* self, SEL, PHPickerViewController* picker, NSArray* results) {
    self->last = results;
    self->calls.push_back("photos " + std::to_string(results->count()));
    picker->dismissViewControllerAnimated(false);
}

Strong<UIImage> solidImage() {
    // The drawing block is empty: the tests need a real image object, not particular pixels.
    return UIGraphicsImageRenderer::initWithSize(CGSize{4, 4})->imageWithActions([](UIGraphicsImageRendererContext*) {});
}

} // namespace

OBJC_CLASS_IMPL(PickerDelegate, NSObject) {
    // Each selector string has to match the delegate method's full name, colons included, or the
    // picker will not find the function.
    objc::class_addMethod(cls, SEL_("colorPickerViewController:didSelectColor:continuously:"), &PD_colorSelected);
    objc::class_addMethod(cls, SEL_("colorPickerViewControllerDidFinish:"), &PD_colorFinished);
    objc::class_addMethod(cls, SEL_("documentPicker:didPickDocumentsAtURLs:"), &PD_documents);
    objc::class_addMethod(cls, SEL_("documentPickerWasCancelled:"), &PD_documentsCancelled);
    objc::class_addMethod(cls, SEL_("imagePickerController:didFinishPickingMediaWithInfo:"), &PD_image);
    objc::class_addMethod(cls, SEL_("picker:didFinishPicking:"), &PD_photos);
}

TEST_F(ControllerTest, ColourPickerIsAnsweredLikeTheSystemDoes) {
    auto root = recorder("R");
    window->setRootViewController(root);
    auto d = objc::make<PickerDelegate>();
    // Nothing is presented yet, so there is no picker to answer and the call reports false.
    EXPECT_FALSE(UIColorPickerViewController::answerPresentedPicker(UIColor::systemRedColor()));
    auto picker = UIViewController::create<UIColorPickerViewController>();
    // With alpha switched off, the first answer's alpha of 0.5 reaches the delegate as 100
    // percent.
    picker->setSupportsAlpha(false);
    picker->setDelegate(d);
    root->presentViewController(picker, true);
    settle();
    // A continuous change that leaves the picker open, as while dragging. The second answer uses
    // the defaults, reports a final colour and finishes, so "finish" appears just once.
    EXPECT_TRUE(UIColorPickerViewController::answerPresentedPicker(UIColor::colorWithRed(1, 0, 0, 0.5), true, false));
    EXPECT_TRUE(UIColorPickerViewController::answerPresentedPicker(UIColor::colorWithRed(0.5, 0, 0, 1)));
    EXPECT_EQ(d->calls, (std::vector<std::string>{"color 255 continuously alpha 100", "color 127 alpha 100", "finish presented=no"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ControllerTest, DocumentPickerDeliversOneURLUnlessMultipleSelectionIsAllowed) {
    auto root = recorder("R");
    window->setRootViewController(root);
    auto d = objc::make<PickerDelegate>();
    auto picker = UIDocumentPickerViewController::initForOpeningContentTypes(NSArray::arrayWithStrings({"public.image"}), true);
    EXPECT_EQ(picker->contentTypeIdentifiers(), (std::vector<std::string>{"public.image"}));
    picker->setDelegate(d);
    root->presentViewController(picker, false);
    auto urls = NSArray::arrayWithObjects({NSURL::fileURLWithPath("/tmp/a.png"), NSURL::fileURLWithPath("/tmp/b.png")});
    // Two URLs are offered, but multiple selection is still off, so the delegate gets one. The
    // same pair gives "documents 2" once it is allowed.
    EXPECT_TRUE(UIDocumentPickerViewController::answerPresentedPicker(urls));
    picker->setAllowsMultipleSelection(true);
    // The same picker can be presented again because each answer has dismissed it.
    root->presentViewController(picker, false);
    EXPECT_TRUE(UIDocumentPickerViewController::answerPresentedPicker(urls));
    root->presentViewController(picker, false);
    // A null list stands for the user cancelling and reaches the other delegate method.
    EXPECT_TRUE(UIDocumentPickerViewController::answerPresentedPicker(nullptr));
    EXPECT_EQ(d->calls, (std::vector<std::string>{"documents 1", "documents 2", "cancelled"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ControllerTest, ImagePickerReportsTheOriginalAndTheEditedImage) {
    auto root = recorder("R");
    window->setRootViewController(root);
    auto d = objc::make<PickerDelegate>();
    auto picker = UIViewController::create<UIImagePickerController>();
    picker->setDelegate(d);
    // Editing is on, so the dictionary carries an edited image beside the original; the original
    // must be the very object that was passed in.
    picker->setAllowsEditing(true);
    root->presentViewController(picker, false);
    auto image = solidImage();
    EXPECT_TRUE(UIImagePickerController::answerPresentedPicker(image));
    EXPECT_EQ(d->calls, (std::vector<std::string>{"image edited=yes"}));
    auto* info = objc::as<NSDictionary>(d->last.get());
    EXPECT_EQ(info->objectForKey(UIImagePickerControllerOriginalImage), image.get());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(ControllerTest, PhotoPickerFiltersAndLimitsAndItsProvidersLoadInTheBackground) {
    auto root = recorder("R");
    window->setRootViewController(root);
    auto d = objc::make<PickerDelegate>();
    auto config = objc::make<PHPickerConfiguration>();
    config->setSelectionLimit(2);
    config->setFilter(PHPickerFilter::imagesFilter());
    auto picker = PHPickerViewController::initWithConfiguration(config);
    picker->setDelegate(d);
    root->presentViewController(picker, true);
    settle();
    auto image = solidImage();
    // Offers plain text and no image, so the images filter has to drop it.
    auto notImage = NSItemProvider::providerWithImage(nullptr, NSData::dataWithBytes("x", 1), "public.plain-text");
    // The filter works before the limit: of four items three are images, and the limit of 2 keeps
    // the first two. Limiting first would leave only one.
    std::vector<Strong<NSItemProvider>> picked{NSItemProvider::providerWithImage(image, nullptr, "public.png", "shot"), notImage,
                                               NSItemProvider::providerWithImage(image), NSItemProvider::providerWithImage(image)};
    EXPECT_TRUE(PHPickerViewController::answerPresentedPicker(picked));
    EXPECT_EQ(d->calls, (std::vector<std::string>{"photos 2"}));
    auto* results = objc::as<NSArray>(d->last.get());
    NSItemProvider* provider = results->objectAtIndexAs<PHPickerResult>(0)->itemProvider();
    EXPECT_EQ(provider->suggestedName()->view(), "shot");
    EXPECT_TRUE(provider->canLoadObjectOfClass(UIImage::class_()));
    // The item was registered as "public.png", which conforms to the broader "public.image", so
    // asking for the general type succeeds too.
    EXPECT_TRUE(provider->hasItemConformingToTypeIdentifier("public.image"));

    // Atomic because the handlers write from another thread. onMain starts as true, so only a
    // handler can make it false, and it is written before the count goes up.
    std::atomic<int> loaded{0};
    std::atomic<bool> onMain{true};
    provider->loadObjectOfClass(UIImage::class_(), objc::makeBlock<void(id, id)>([&](id object, id) {
        onMain = LSPlatformIsMainThread();
        if (objc::as<UIImage>(object)) ++loaded;
    }));
    provider->loadDataRepresentationForTypeIdentifier("public.image", objc::makeBlock<void(id, id)>([&](id data, id) {
        if (auto* d = objc::as<NSData>(data); d && d->length() > 8) ++loaded;
    }));
    provider->loadFileRepresentationForTypeIdentifier("public.png", objc::makeBlock<void(id, id)>([&](id url, id) {
        auto* u = objc::as<NSURL>(url);
        // Checked inside the handler, since the system promises the temporary file only until the
        // handler returns.
        if (u && NSFileManager::defaultManager()->fileExistsAtPath(u->path())) ++loaded;
    }));
    // Keeps the main loop running while it waits for all three handlers, instead of blocking the
    // main thread.
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return loaded.load() == 3; }, 5));
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // With no room for the file, the handler hears why instead of getting a
    // location where nothing is.
    LSScopedFileWriteFailure full(NSTemporaryDirectory()->str());
    std::atomic<bool> answered{false};
    Strong<NSError> failure;
    // Starts as true, so the later check passes only if the handler really ran and was given no
    // URL.
    bool hadURL = true;
    provider->loadFileRepresentationForTypeIdentifier("public.png", objc::makeBlock<void(id, id)>([&](id url, id error) {
        hadURL = url != nullptr;
        failure = Strong<NSError>(objc::as<NSError>(error));
        // Set last: the main thread reads the other two variables only after it sees this flag.
        answered = true;
    }));
    ASSERT_TRUE(LSPlatformRunMainLoopUntil([&] { return answered.load(); }, 5));
    EXPECT_FALSE(hadURL);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), NSFileWriteOutOfSpaceError);
}
