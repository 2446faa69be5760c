/*
 * Answers a picture request from memory, then from a file, then from the network, and a hit at a
 * later level fills the memory level for next time. The memory lookup runs on the caller's thread,
 * file reading and decoding on a global queue, and a download ends in the session's handler. Both
 * cache levels use the URL string as given: it is the memory key, and its hash names the file.
 */
#include "lustrine/core/LSPreviewLoader.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/uikit/UIImage.h"

#include <cstdio>

namespace {

struct PreviewShared {
    Strong<NSCache> memory;
    Strong<NSURLSession> session;
    Strong<NSString> folder;
};

PreviewShared& previewShared() {
    // Built once, on first use, and never freed, so queued work and late downloads can still reach
    // it.
    static PreviewShared* const s_shared = [] {
        auto* shared = new PreviewShared;
        shared->memory = objc::make<NSCache>();
        // The limit counts pictures, not their bytes.
        shared->memory->setCountLimit(80);

        Strong<NSURLSessionConfiguration> config = NSURLSessionConfiguration::defaultSessionConfiguration();
        config->setHTTPMaximumConnectionsPerHost(4);
        config->setTimeoutIntervalForRequest(15.0);
        // A picture that drips in is given up as a whole, not only when it
        // stops coming.
        config->setTimeoutIntervalForResource(kLSPreviewDeadline);
        // A stored reply is used whatever its age, so a picture changed under the same address may
        // still show its old version.
        config->setRequestCachePolicy(NSURLRequestReturnCacheDataElseLoad);
        shared->session = NSURLSession::sessionWithConfiguration(config);

        Strong<NSArray> caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
        auto* first = caches ? objc::as<NSString>(caches->firstObject()) : nullptr;
        Strong<NSString> base = first ? Strong<NSString>(first) : NSTemporaryDirectory();
        shared->folder = base->stringByAppendingPathComponent("LSPreviewCache");
        NSFileManager::defaultManager()->createDirectoryAtPath(shared->folder, true);
        return shared;
    }();
    return *s_shared;
}

// The queued block holds the image until the completion has run.
void deliverOnMain(const LSPreviewCompletion& completion, Strong<UIImage> image) {
    if (!completion) return;
    dispatch_async(dispatch_get_main_queue(), [completion, image] { completion(image.get()); });
}

// A reply that is not HTTP fails the cast and counts as no success; 204 passes here, 304 and 404
// do not.
bool isSuccessStatus(NSURLResponse* response) {
    auto* http = objc::as<NSHTTPURLResponse>(response);
    return http && http->statusCode() >= 200 && http->statusCode() < 300;
}

bool isWebURL(const NSURL* url) {
    if (!url || !url->scheme() || !url->host() || url->host()->length() == 0) return false;
    Strong<NSString> scheme = url->scheme()->lowercaseString();
    return scheme->isEqualToString("http") || scheme->isEqualToString("https");
}

} // namespace

Strong<NSString> LSPreviewCacheFilePath(NSStringArg urlString) {
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(urlString.view().data(), urlString.view().size(), digest);
    char name[33];
    // Each turn writes two digits and a NUL that the next turn overwrites: bytes 0a ff give
    // "0aff", and the last NUL lands at index 32.
    for (int i = 0; i < 16; ++i) std::snprintf(name + 2 * i, 3, "%02x", digest[i]);
    return previewShared().folder->stringByAppendingPathComponent(name);
}

void LSLoadPreviewImage(NSStringArg urlString, LSPreviewCompletion completion) {
    if (urlString.isNil() || urlString.view().empty()) {
        if (completion) completion(nullptr);
        return;
    }
    PreviewShared& shared = previewShared();
    // An owned string, which the queued work can hold after this call has returned.
    Strong<NSString> key = NSString::make(urlString.view());
    if (auto cached = objc::as<UIImage>(shared.memory->objectForKey(key.get()))) {
        if (completion) completion(cached.get());
        return;
    }
    Strong<NSString> file = LSPreviewCacheFilePath(key);

    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0), [key, file, completion] {
        PreviewShared& shared = previewShared();
        if (Strong<NSData> bytes = NSData::dataWithContentsOfFile(file)) {
            // A file that does not decode falls through to the download, which replaces it when it
            // succeeds.
            if (Strong<UIImage> image = UIImage::imageWithData(bytes)) {
                shared.memory->setObject(image, key.get());
                return deliverOnMain(completion, image);
            }
        }
        // Only web addresses are fetched: a file or custom-scheme address in
        // a theme list must not make the loader read local files.
        Strong<NSURL> url = NSURL::URLWithString(key);
        if (!isWebURL(url.get())) return deliverOnMain(completion, nullptr);

        Strong<NSMutableURLRequest> request = NSMutableURLRequest::requestWithURL(url);
        request->setValue("identity", "Accept-Encoding");
        Strong<NSURLSessionDataTask> task = shared.session->dataTaskWithRequest(
            request, [key, file, completion](NSData* data, NSURLResponse* response, NSError* error) {
                // A server's "not found" picture is no preview: only a
                // successful reply is kept, and only when it decodes.
                Strong<UIImage> image;
                if (data && !error && isSuccessStatus(response)) image = UIImage::imageWithData(data);
                if (image) {
                    previewShared().memory->setObject(image, key.get());
                    // Written atomically, so a reader meets a whole file or none; if the write
                    // fails, the picture is still delivered.
                    data->writeToFile(file, true);
                }
                deliverOnMain(completion, image);
            });
        // A task starts suspended, so the limit is in place before the first byte arrives.
        task->setMaximumBytesToReceive(kLSPreviewMaxBytes);
        task->resume();
    });
}

// A download that ends after this puts its picture back in memory and on disk.
void LSClearPreviewCache() {
    PreviewShared& shared = previewShared();
    shared.memory->removeAllObjects();
    NSFileManager* fm = NSFileManager::defaultManager();
    Strong<NSArray> items = fm->contentsOfDirectoryAtPath(shared.folder);
    for (NSUInteger i = 0; items && i < items->count(); ++i) {
        if (NSString* name = NSTyped::stringAt(items, i)) fm->removeItemAtPath(shared.folder->stringByAppendingPathComponent(name));
    }
}
