/*
 * Looks the folder up anew for each read, and reads in binary mode so that no byte is changed.
 */
#include "SharedData.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vdi::test {

std::string sharedDir() {
    const char* fromEnvironment = std::getenv("VDI_SHARED_DIR");
    // A variable set to an empty text counts as unset.
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                  : VDI_TEST_SHARED_DIR;
}

std::optional<std::string> readSharedFile(const std::string& relativePath) {
    std::ifstream file(sharedDir() + "/" + relativePath, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt.
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace vdi::test
