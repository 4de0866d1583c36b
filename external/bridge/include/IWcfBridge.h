// Records of the bridge interface. Identifiers travel as text: a `guid` member
// holds GUID text, an `eid` member EID text, both in the framework's form.
#pragma once

#include <atlstr.h>

#include <cstddef>
#include <cstdint>

namespace IWcfBridge {

struct DesktopPool {
    CStringW guid;
    CStringW name;
    CStringW description;
    std::int32_t desktopCount;
    bool enabled;
};

struct VirtualEnvironmentInfo {
    CStringW guid;
    CStringW eid;
    CStringW name;
    CStringW version;
};

struct VirtualizationHost {
    CStringW eid;
    CStringW name;
    CStringW address;
    std::int32_t state;
};

struct ManagedDesktop {
    CStringW name;
    CStringW dnsName;
    CStringW poolGuid;
    CStringW hostEid;
    CStringW assignedUser;
    CStringW ipAddress;
    CStringW operatingSystem;
    std::int32_t state;
    std::int32_t powerState;
    bool maintenanceMode;
    CStringW eid;
    CStringW agentVersion;
};

// Callers on 32-bit Windows depend on where `eid` lies in a managed desktop.
static_assert(sizeof(void*) != 4 || offsetof(ManagedDesktop, eid) == 40);
static_assert(sizeof(CStringW) == sizeof(void*));

}  // namespace IWcfBridge
