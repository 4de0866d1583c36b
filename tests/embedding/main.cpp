// Links the library taken in with add_subdirectory() or FetchContent and
// converts a text.
#include <vdi/Convert.h>

int main() {
    return Convert::toVector("ok").size() == 3 ? 0 : 1;
}
