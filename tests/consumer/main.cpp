// Uses each family of the installed library once and checks the results.
#include <vdi/Browse.h>
#include <vdi/Convert.h>
#include <vdi/Version.h>

#include <tqx/TQXMemoryMessage.h>

#include <cstdio>
#include <cstring>

// Runs four independent checks and keeps each result as a bool, so a failing one does not stop
// those after it. The exit code is 0 only when all four hold. The printed line names three of
// them, and a version mismatch shows in the exit code alone.
int main() {
    const WideBuffer wide = Convert::toVector("caf\xC3\xA9");
    // The two bytes C3 A9 become the single unit E9, so five bytes give four units and the
    // terminating zero that wide[4] checks.
    const bool text = wide.size() == 5 && wide[3] == 0xE9 && wide[4] == 0 &&
                      Convert::toString(WideString(wide.data())) == "caf\xC3\xA9";

    IWcfBridge::DesktopPool pool{};
    const WideBuffer guidText = Convert::toVector("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    pool.guid = WideString(guidText.data());
    const bool identifiers = Convert::toVector(Convert::toTQXGUID(pool)) == guidText;

    TQX::TQXMemoryMessage request;
    request.addInt("offset", 1087, 10).addInt("limit", 1377, 5);
    VDI::Browse::Paging paging;
    const bool browse =
        VDI::Browse::Paging::Reader()(TQX::TQXMemoryMessageIterator(request), paging) == 0 &&
        paging.value1087 == 10 && paging.value1377 == 5;

    char version[32];
    std::snprintf(version, sizeof(version), "%d.%d.%d", VDIINTEROP_VERSION_MAJOR,
                  VDIINTEROP_VERSION_MINOR, VDIINTEROP_VERSION_PATCH);
    const bool versioned = std::strcmp(version, VDIINTEROP_VERSION_STRING) == 0;

    std::printf("vdiinterop %s: text %s, identifiers %s, browse %s\n", VDIINTEROP_VERSION_STRING,
                text ? "ok" : "FAILED", identifiers ? "ok" : "FAILED", browse ? "ok" : "FAILED");
    return text && identifiers && browse && versioned ? 0 : 1;
}
