#include "lustrine/core/LSThemeNameRegistration.h"

#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/LSThemeResourceTables.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::string_view stripScale(std::string_view base) {
    if (base.ends_with("@3x") || base.ends_with("@2x")) base.remove_suffix(3);
    return base;
}

NSString* immortalString(std::string_view text) {
    NSString* s = NSStr(text).leak();
    s->makeImmortal();
    return s;
}

/// The keys that a resource of one alias writes into the host-name and icon
/// tables. The alias table is fixed, so they are made once for the process
/// instead of a few thousand new strings at every load.
struct AliasKeys {
    /// Every form of every host name of the alias, each once.
    std::vector<NSString*> hostForms;
    /// The host names with nothing, "@3x" and "@2x" appended; [1] for dark
    /// resources, with "_dark" before those.
    std::vector<NSString*> iconNames[2];
};

const AliasKeys* keysForAlias(std::string_view alias) {
    // Never destroyed, like the strings it holds: the process keeps them to
    // its end, and a table torn down at exit would leave them unowned.
    static const std::unordered_map<std::string_view, AliasKeys>& s_keys = *[] {
        auto* made = new std::unordered_map<std::string_view, AliasKeys>;
        auto& all = *made;
        for (const LSThemeAliasRow& row : LSThemeAliasTable()) {
            AliasKeys& keys = all[row.alias];
            std::unordered_set<std::string> seen;
            for (std::string_view host : row.hostNames) {
                LSForEachHostNameForm(host, [&](std::string_view form) {
                    if (seen.insert(std::string(form)).second) keys.hostForms.push_back(immortalString(form));
                });
                for (int dark = 0; dark < 2; ++dark) {
                    const std::string name = std::string(host) + (dark ? "_dark" : "");
                    for (const char* scale : {"", "@3x", "@2x"}) keys.iconNames[dark].push_back(immortalString(name + scale));
                }
            }
        }
        return made;
    }();
    auto it = s_keys.find(alias);
    return it == s_keys.end() ? nullptr : &it->second;
}

void putVariant(NSMutableDictionary* lists, std::string_view base, size_t index, NSString* reference) {
    auto* list = dynamic_cast<NSMutableArray*>(lists->objectForKey(base));
    if (!list) {
        Strong<NSMutableArray> made = NSMutableArray::array();
        lists->setObject(made, base);
        list = made.get();
    }
    static NSString* const s_gap = NSStr("").leak();
    while (list->count() <= index) list->addObject(s_gap);
    list->replaceObjectAtIndex(index, reference);
}

void setIfAbsent(NSMutableDictionary* table, std::string_view key, NSString* reference) {
    if (!key.empty() && !table->objectForKey(key)) table->setObject(reference, key);
}

} // namespace

void LSRegisterThemeResource(LSThemeResourceStore* self, std::string_view file, Arg<NSString> reference) {
    const std::string_view ext = LSPathExtension(file);
    const bool gif = LSExtensionIs(ext, "gif");
    if (!gif && !LSExtensionIs(ext, "png") && !LSExtensionIs(ext, "jpg")) return;

    std::string_view alias = stripScale(LSFileBaseName(file));
    const bool dark = alias.ends_with("_dark");
    if (dark) alias.remove_suffix(5);
    if (alias.empty()) return;
    if (!LSResourceCategoryEnabled(LSResourceCategoryForName(alias))) return;

    NSMutableDictionary* aliases = dark ? self->m_aliasDarkMappings.get() : self->m_aliasMappings.get();
    if (!gif) {
        // An animated background is never replaced by a still picture of the
        // same alias, whichever the listing gives first.
        auto* held = dynamic_cast<NSString*>(aliases->objectForKey(alias));
        if (held && LSExtensionIs(LSPathExtension(held->view()), "gif")) return;
    }
    aliases->setObject(reference, alias);
    aliases->setObject(reference, file);
    // A GIF only stands for its alias: the host's image names want stills.
    if (gif) return;

    // The same keys as LSRegisterHostNameMapping for each host name of the
    // alias, made once.
    if (const AliasKeys* keys = keysForAlias(alias)) {
        NSMutableDictionary* hostNames = dark ? self->m_darkMappings.get() : self->m_mappings.get();
        for (NSString* key : keys->hostForms) hostNames->setObject(reference, key);
        for (NSString* key : keys->iconNames[dark ? 1 : 0]) self->m_iconMappings->setObject(reference, key);
    }

    for (std::string_view base : {std::string_view("bubble_send"), std::string_view("bubble_recv")}) {
        if (!alias.starts_with(base)) continue;
        NSMutableDictionary* lists = dark ? self->m_darkBubbleVariants.get() : self->m_bubbleVariants.get();
        if (alias == base) putVariant(lists, base, 0, reference);
        else if (alias.size() == base.size() + 1 && alias.back() >= '1' && alias.back() <= '9')
            putVariant(lists, base, static_cast<size_t>(alias.back() - '0'), reference);
        break;
    }
}

void LSRegisterThemeIcon(LSThemeResourceStore* self, std::string_view file, Arg<NSString> reference) {
    const std::string_view ext = LSPathExtension(file);
    if (!LSExtensionIs(ext, "png") && !LSExtensionIs(ext, "jpg")) return;
    NSMutableDictionary* icons = self->m_iconMappings.get();
    const std::string_view base = LSFileBaseName(file);
    setIfAbsent(icons, base, reference);
    setIfAbsent(icons, file, reference);
    if (base.ends_with("@3x") || base.ends_with("@2x")) {
        std::string stripped(base.substr(0, base.size() - 3));
        setIfAbsent(icons, stripped, reference);
        stripped.push_back('.');
        for (char c : ext) stripped.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        setIfAbsent(icons, stripped, reference);
    }
}
