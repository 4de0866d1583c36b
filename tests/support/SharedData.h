// Files of the shared test data folder, which a plain clone does not have.
// The folder is the environment's VDI_SHARED_DIR, or the one set at build time.
#pragma once

#include <optional>
#include <string>

namespace vdi::test {

std::string sharedDir();

// The file's bytes, or nothing when the folder or the file is absent.
std::optional<std::string> readSharedFile(const std::string& relativePath);

}  // namespace vdi::test
