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

}  // namespace

int main() {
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
