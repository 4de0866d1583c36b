// The library's typical paths, as an agent module walks them.
#include <vdi/Browse.h>
#include <vdi/Convert.h>

#include <tqx/TQXMemoryMessage.h>

#include <cstdio>
#include <string>

namespace {

// Each unit takes at most six bytes of `item`: a space, four hex digits and the terminator. The
// final zero unit is part of the buffer, so it is printed too, as 0000.
std::string hexUnits(const WideBuffer& units) {
    std::string out;
    char item[8];
    for (WideChar unit : units) {
        std::snprintf(item, sizeof(item), " %04X", static_cast<unsigned>(unit));
        out += item;
    }
    return out;
}

std::string hexBytes(const std::string& bytes) {
    std::string out;
    char item[8];
    for (char byte : bytes) {
        // Through unsigned char first: where char is signed, C3 would otherwise widen to FFFFFFC3
        // and be cut off to fit `item`.
        std::snprintf(item, sizeof(item), " %02X",
                      static_cast<unsigned>(static_cast<unsigned char>(byte)));
        out += item;
    }
    return out;
}

void identifierPath() {
    std::printf("1. A managed desktop from the bridge becomes the framework's TQXEID\n");
    // The braces zero the numbers and flags that are not set below; the strings start empty.
    IWcfBridge::ManagedDesktop desktop{};
    desktop.name = VDI_WIDE("finance-desk-017");  // a wide literal on every platform
    desktop.eid = VDI_WIDE("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
    const TQX::TQXEID eid = Convert::toEid(desktop);
    std::printf("   desktop.eid (UTF-16):  %s\n", Convert::toString(desktop.eid).c_str());
    // The nil value stands for a failed parse here, so text that spells the all-zero identifier
    // would get the same note.
    std::printf("   TQXEID:                %s%s\n", eid.toString().c_str(),
                eid == TQX::TQXEID() ? "  (nil: the text did not parse)" : "");

    std::printf("   A desktop pool's GUID goes to the framework and back to UTF-16:\n");
    IWcfBridge::DesktopPool pool{};
    // Bare, lower-case text of 36 units; it comes back braced and with its final zero, 39 units.
    pool.guid = VDI_WIDE("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    const WideBuffer back = Convert::toVector(Convert::toTQXGUID(pool));
    std::printf("   pool.guid:             %s\n", Convert::toString(pool.guid).c_str());
    // Only a pointer is passed, so the string's end is found by the final zero in `back`.
    std::printf("   back (%zu code units):  %s\n", back.size(),
                Convert::toString(WideString(back.data())).c_str());
    std::printf("   (the text form is the framework's: braced, upper case, and a final zero)\n");
}

void textPath() {
    std::printf("\n2. Text between UTF-16 and UTF-8, to the byte\n");
    // Sequences of one to four bytes: 14 bytes become 9 units and the final zero, the last
    // character (U+1F600) as the surrogate pair D83D DE00.
    const std::string name = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    const WideBuffer wide = Convert::toVector(name);
    const std::string back = Convert::toString(WideString(wide.data()));
    std::printf("   UTF-8:                 %s\n", hexBytes(name).c_str());
    std::printf("   toVector:              %s\n", hexUnits(wide).c_str());
    std::printf("   toString of that:      %s  (%s)\n", hexBytes(back).c_str(),
                back == name ? "round trip exact" : "ROUND TRIP DIFFERS");
    // The payload bits alone would give 2F, but a three-byte sequence is well-formed only from
    // U+0800 up.
    const std::string overlongSlash = "\xE0\x80\xAF";
    std::printf("   ill-formed E0 80 AF:   %s  (an overlong '/' never decodes to '/')\n",
                hexUnits(Convert::toVector(overlongSlash)).c_str());
}

// Paging and sorting are read from one message but report separate statuses, so one can be usable
// when the other is not.
void readBrowseRequest(const char* what, const TQX::TQXMemoryMessage& request) {
    const TQX::TQXMemoryMessageIterator iterator(request);
    VDI::Browse::Paging paging;
    VDI::Browse::Sorting sorting;
    const int pagingStatus = VDI::Browse::Paging::Reader()(iterator, paging);
    const int sortingStatus = VDI::Browse::Sorting::Reader()(iterator, sorting);
    std::printf("   %-28s paging status %2d: 1087=%d 1377=%d\n", what, pagingStatus,
                paging.value1087, paging.value1377);
    std::printf("   %-28s sorting status %d: ascending=%s order-by=\"%s\"\n", "", sortingStatus,
                sorting.ascending ? "true" : "false", sorting.orderBy.c_str());
}

void browsePath() {
    std::printf("\n3. A browse request is read into Paging and Sorting (status 0: use them)\n");
    // The temporary message lives until the call returns, which is as long as the iterator needs
    // it.
    readBrowseRequest("complete request:", TQX::TQXMemoryMessage()
                                               .addInt("offset", 1087, 40)
                                               .addInt("limit", 1377, 20)
                                               .addInt("ascending", 2001, 1)
                                               .addString("order-by", 2002, "name"));
    // Tag 2001 is left out as well, so sorting finds only its order-by.
    readBrowseRequest(
        "without tag 1377:",
        TQX::TQXMemoryMessage().addInt("offset", 1087, 40).addString("order-by", 2002, "state"));
    // Each reader finds just one of its two fields here.
    readBrowseRequest(
        "without 1087 and order-by:",
        TQX::TQXMemoryMessage().addInt("limit", 1377, 20).addInt("ascending", 2001, 0));
}

}  // namespace

// The printed headings are numbered, so the calls keep this order; no data passes between them.
int main() {
    identifierPath();
    textPath();
    browsePath();
    return 0;
}
