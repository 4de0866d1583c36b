// The library's typical roads, as an agent module walks them.
#include <vdi/Convert.h>

#include <cstdio>
#include <string>

namespace {

void printUnits(const char* label, const WideBuffer& units) {
    std::printf("%s", label);
    for (WideChar unit : units) {
        std::printf(" %04X", static_cast<unsigned>(unit));
    }
    std::printf("\n");
}

void printBytes(const char* label, const std::string& bytes) {
    std::printf("%s", label);
    for (char byte : bytes) {
        std::printf(" %02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    }
    std::printf("\n");
}

WideString wideText(const char* ascii) {
    std::basic_string<WideChar> units(ascii, ascii + std::char_traits<char>::length(ascii));
    return WideString(units.c_str());
}

}  // namespace

int main() {
    std::printf("A managed desktop from the bridge becomes the framework's identifier\n");
    IWcfBridge::ManagedDesktop desktop{};
    desktop.name = wideText("finance-desk-017");
    desktop.eid = wideText("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    const TQX::TQXEID eid = Convert::toEid(desktop);
    std::printf("  eid text:  %s\n", Convert::toString(desktop.eid).c_str());
    std::printf("  TQXEID:    %s (%s)\n", eid.toString().c_str(),
                eid == TQX::TQXEID() ? "nil: did not parse" : "parsed");

    std::printf("A desktop pool's GUID goes to the framework and back\n");
    IWcfBridge::DesktopPool pool{};
    pool.guid = wideText("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    const TQX::TQXGUID guid = Convert::toTQXGUID(pool);
    printUnits("  back as UTF-16:", Convert::toVector(guid));
    std::printf("  (the framework's canonical text: %s)\n\n", guid.toString().c_str());

    std::printf("Text between the bridge (UTF-16) and the framework (UTF-8)\n");
    const std::string name = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    const WideBuffer wide = Convert::toVector(name);
    printBytes("  UTF-8 name:           ", name);
    printUnits("  toVector gives UTF-16:", wide);
    const std::string back = Convert::toString(WideString(wide.data()));
    printBytes("  toString gives back:  ", back);
    std::printf("  round trip %s\n", back == name ? "exact" : "DIFFERS");

    printUnits("  ill-formed E0 80 AF 41:", Convert::toVector("\xE0\x80\xAF"
                                                              "A"));
    return back == name ? 0 : 1;
}
