// lustrine-hooks: the install table as the library holds it.
//
//   lustrine-hooks pending   the hooks whose bodies are still to be built
//   lustrine-hooks list      every hook, with its mark
//
// One line per method, in install order: the row, the class's role (or its
// name), the method as "-[Class selector]" ("+[...]" on the class side), what
// the extension does with it, its mark and the group file under
// lustrine/hooks/ that holds or will hold its body. The last line counts.
//
// Exit codes: 0 done, 2 bad input.

#include "lustrine/hooks/loader/LSInstallTable.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

int usage(FILE* to) {
    std::fputs("usage: lustrine-hooks pending | list\n"
               "  pending  the hooks whose bodies are still to be built\n"
               "  list     every hook of the install table, with its mark\n",
               to);
    return to == stdout ? 0 : 2;
}

std::string roleOf(const LSInstallRow& row) {
    if (row.hostClass.role) return LSHostNameEntryForRole(*row.hostClass.role).roleName;
    return row.hostClass.literalName;
}

void printLine(const LSInstallRow& row, const std::string& cls, bool classSide, const char* selector, const char* what,
               bool pending) {
    const std::string method = std::string(classSide ? "+[" : "-[") + cls + " " + selector + "]";
    std::printf("%3d  %-24s %-72s %-8s %-7s %s\n", row.number, roleOf(row).c_str(), method.c_str(), what,
                pending ? "pending" : "built", row.group);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage(stderr);
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h") return usage(stdout);
    if (command != "pending" && command != "list") return usage(stderr);
    const bool onlyPending = command == "pending";

    int replaced = 0, replacedPending = 0, added = 0, addedPending = 0;
    for (const LSInstallRow& row : LSInstallTable()) {
        const std::string cls = row.hostClass.name();
        for (const LSReplacedSite& site : row.replaced) {
            ++replaced;
            replacedPending += site.pending;
            if (!onlyPending || site.pending) printLine(row, cls, site.classSide, site.selector, "replaced", site.pending);
        }
        for (const LSAddedSite& method : row.added) {
            ++added;
            addedPending += method.pending;
            if (!onlyPending || method.pending) printLine(row, cls, false, method.selector, "added", method.pending);
        }
    }
    std::printf("%d of %d replaced methods and %d of %d added methods are still to be built\n", replacedPending,
                replaced, addedPending, added);
    return 0;
}
