/*
 * Builds error values and turns errno codes into them. The factories here all end in
 * errorWithDomain, which fills in domain, code and user info; make adds a message on the way and
 * posix supplies strerror's text as that message. LSFileError wraps a POSIX error inside a Cocoa
 * one, so the caller gets a readable sentence with the cause beneath it. The accessors look up the
 * user info by key and treat a value of an unexpected type as absent. Equality, hash and
 * description are free functions, registered under their selectors at the end.
 */
#include "platform/foundation/NSError.h"

#include "platform/foundation/NSValue.h"

#include <cerrno>
#include <cstring>

Strong<NSError> NSError::errorWithDomain(NSStringArg domain, NSInteger code, Arg<const NSDictionary> userInfo) {
    auto e = objc::make<NSError>();
    e->m_domain = NSString::make(domain.view());
    e->m_code = code;
    // A null userInfo becomes an empty dictionary, so the accessors below can look up keys without
    // a null check.
    e->m_userInfo = userInfo ? NSDictionary::dictionaryWithDictionary(userInfo) : NSDictionary::dictionary();
    return e;
}

Strong<NSError> NSError::make(NSStringArg domain, NSInteger code, NSStringArg message) {
    return errorWithDomain(domain, code, NSDictionary::fromPairs({{NSLocalizedDescriptionKey, NSString::make(message.view())}}));
}

Strong<NSError> NSError::posix(int err) { return make(NSPOSIXErrorDomain, err, std::strerror(err)); }

Strong<NSString> NSError::localizedDescription() const {
    if (auto* s = dynamic_cast<NSString*>(m_userInfo->objectForKey(NSLocalizedDescriptionKey))) return Strong<NSString>(s);
    return NSString::stringWithFormat("The operation couldn’t be completed. (%@ error %ld.)", m_domain, m_code);
}

NSString* NSError::localizedFailureReason() const {
    return dynamic_cast<NSString*>(m_userInfo->objectForKey(NSLocalizedFailureReasonErrorKey));
}

NSError* NSError::underlyingError() const { return dynamic_cast<NSError*>(m_userInfo->objectForKey(NSUnderlyingErrorKey)); }

Strong<NSError> LSFileError(int err, const std::string& path, bool writing) {
    NSInteger code;
    const char* text;
    // The same errno gives different codes for reading and writing where such a pair exists. The
    // existing-item, out-of-space and read-only cases have just a write code, which is used
    // whatever `writing` says.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        code = writing ? NSFileNoSuchFileError : NSFileReadNoSuchFileError;
        text = "because there is no such file.";
        break;
    case EACCES:
    case EPERM:
        code = writing ? NSFileWriteNoPermissionError : NSFileReadNoPermissionError;
        text = "because you don’t have permission.";
        break;
    case EEXIST:
    case ENOTEMPTY:
        code = NSFileWriteFileExistsError;
        text = "because an item with the same name already exists.";
        break;
    case ENOSPC:
    case EDQUOT:
        code = NSFileWriteOutOfSpaceError;
        text = "because there isn’t enough space.";
        break;
    case EROFS:
        code = NSFileWriteVolumeReadOnlyError;
        text = "because the volume is read only.";
        break;
    case ENAMETOOLONG:
        code = writing ? NSFileWriteInvalidFileNameError : NSFileReadInvalidFileNameError;
        text = "because the file name is invalid.";
        break;
    default:
        code = writing ? NSFileWriteUnknownError : NSFileReadUnknownError;
        text = "because an unknown error occurred.";
        break;
    }
    std::string name = path;
    size_t slash = name.find_last_of('/');
    // The sentence names just the last component: "/tmp/a.txt" gives "a.txt". With a trailing
    // slash nothing follows the slash, so "/tmp/" stays whole. The full path is kept under
    // NSFilePathErrorKey.
    if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
    std::string message = std::string("The file “") + name + (writing ? "” couldn’t be saved " : "” couldn’t be opened ") + text;
    auto info = NSMutableDictionary::dictionary();
    info->setObject(NSString::make(message), NSLocalizedDescriptionKey);
    info->setObject(NSString::make(path), NSFilePathErrorKey);
    info->setObject(NSError::posix(err), NSUnderlyingErrorKey);
    return NSError::errorWithDomain(NSCocoaErrorDomain, code, info);
}

namespace {
bool NSError_isEqual(NSError* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSError*>(other);
    return o && o->code() == self->code() && o->domain()->isEqual(self->domain()) && o->userInfo()->isEqual(self->userInfo());
}
// User info is left out: equal errors share domain and code and so the hash, while errors that
// differ only in user info merely collide.
NSUInteger NSError_hash(NSError* self, SEL) { return self->domain()->hash() ^ static_cast<NSUInteger>(self->code()); }
Strong<NSString> NSError_description(NSError* self, SEL) {
    return NSString::stringWithFormat("Error Domain=%@ Code=%ld \"%@\"", self->domain(), self->code(), self->localizedDescription());
}
} // namespace

OBJC_CLASS_IMPL(NSError, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSError_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSError_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSError_description);
}
